#pragma once
// Where outlines of several regions of one operand meet the other operand's contour at one
// point (a letter touching two others where they touch each other), the contour is cut there
// into pieces of no length, and the walk can only pass from the outline met first to the one
// met later. Ordering those crossings by where each outline's material lies along the contour
// (further back first) lets every way through the point that the result needs be walked.

#include "kelvra/kernel/code.h"
#include "kelvra/regions/boolean/crossing_record.h"

namespace kelvra {

/// Crossings closer than this share one point.
inline constexpr double kSharedMeetingDistance = 5e-6;

/// Reorders a list sorted along contour B: within every run of crossings at one point that
/// belong to more than one contour A, those whose A material lies further back along B come
/// first. A run across B's start is first brought together at the list's end. Failures of the
/// path evaluation pass up, the list then as it was sorted.
Code OrderSharedMeetings(CrossingList& along_b);

}  // namespace kelvra
