#pragma once
// Merging two neighbouring elements of a path of lines and arcs into one line or one arc that
// stays within a tolerance of both and keeps their outer end tangents (within 5 degrees).
//
// Each routine answers the merged element, no element when the pair cannot be merged, or a
// failure: kBadArgument when the two do not meet (squared gap 1e-13 or more), kDegenerate when
// the blend point of two arcs has no direction to their ends, kBadElement for another type.

#include <optional>

#include "kelvra/kernel/result.h"
#include "kelvra/kernel/segment/segment.h"

namespace kelvra {

/// The merged line or arc; none when the pair cannot be merged.
using MergeResult = Result<std::optional<Segment>>;

/// Two lines that continue each other within 5 degrees and whose joint lies within the
/// tolerance of the line between their outer ends; a line of no length always merges.
MergeResult MergeLines(const Line& a, const Line& b, double tolerance);

/// A line and an arc, in either order. An arc through the outer ends and the joint is tried
/// first; with `allow_line`, a line between the outer ends after it.
MergeResult MergeLineAndArc(const Segment& first, const Segment& second, double tolerance,
                            bool allow_line);

/// Two arcs: an arc through the outer ends and a blend of the joint with the arcs' middles,
/// then, with `allow_line`, a line between the outer ends.
MergeResult MergeArcs(const Arc& a, const Arc& b, double tolerance, bool allow_line);

/// Dispatches by the pair of kinds: lines and arcs in any order; kBadElement for a cubic.
MergeResult MergeElementPair(const Segment& a, const Segment& b, double tolerance, bool allow_line);

}  // namespace kelvra
