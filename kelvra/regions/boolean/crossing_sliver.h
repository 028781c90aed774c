#pragma once
// Whether two crossings of a pair of closed contours, neighbours along the first, bound no more
// than a sliver: between them each contour runs within a tolerance of the other, so that the
// second leaves the first there and comes back, or passes outside its corner, by a hair.

#include <cstdint>
#include <iterator>
#include <optional>

#include "kelvra/kernel/result.h"
#include "kelvra/regions/boolean/branch_directions.h"
#include "kelvra/regions/boolean/crossing_record.h"

namespace kelvra {

/// How contour B runs between two crossings that bound a sliver.
enum class SliverRun : std::int16_t {
  kNone,      // the contours part by more than the tolerance between the crossings
  kForward,   // B runs from the first crossing to the second in its own direction
  kBackward,  // B runs from the second crossing to the first
};

/// Each element of a stretch is sampled at its ends and at this many points between them.
inline constexpr int kSliverSamplesBetween = 3;
/// Crossings farther apart than this (inches) bound a sliver only where the contours leave each
/// other beyond them and lie apart between them: contours that run together longer than the
/// longest chord that parts branches, and on past the crossings or on each other, are a
/// stretch, read where it ends.
inline constexpr double kSliverReach = kPartingChords[std::size(kPartingChords) - 1];

/// The run of B between two crossings of the same two closed contours, `second` following
/// `first` along A: a sliver where every sampled point of A's stretch from the one to the other
/// lies within `tolerance` of B's stretch between them, and every sampled point of B's within
/// `tolerance` of A's. Crossings farther apart than kSliverReach bound a sliver only as a loop
/// does that strays out of an outline's side by a hair and comes back: beyond each crossing
/// each contour leaves the other, one of its next two nodes farther than `tolerance` from it,
/// and between them a sampled point of one lies farther than the path search's tolerance from
/// the other. So copies that run together on past the crossings, and outlines that share a
/// stretch, are read where they part. kNone for an open contour. The failures of the path
/// evaluation pass up.
Result<SliverRun> SliverBetween(const CrossingRecord& first, const CrossingRecord& second,
                                double tolerance);

/// The first point of an open piece, sampled as SliverBetween samples a stretch (each element at
/// its ends and between), that lies farther than `tolerance` from every element of `other`;
/// none where the whole piece runs within it. The failures of the path evaluation pass up.
Result<std::optional<Point2D>> FirstPointApart(const PathRecord& piece, const PathRecord& other,
                                               double tolerance);

}  // namespace kelvra
