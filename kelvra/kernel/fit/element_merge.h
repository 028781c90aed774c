#pragma once
// Merging two neighbouring elements of a path of lines and arcs into one line or one arc that
// stays within a tolerance of both and keeps their outer end tangents (within 5 degrees).
//
// Each routine answers the merged element, no element when the pair cannot be merged, or a
// failure: kBadArgument when the two do not meet (squared gap 1e-13 or more), kDegenerate when
// the blend point of two arcs has no direction to their ends, kBadElement for another type.

#include <array>
#include <optional>
#include <span>

#include "host/geometry_types.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

using host::Point2D;

enum class MergedType : std::int16_t { kLine = 1, kArc = 7 };

struct MergedElement {
  MergedType type = MergedType::kLine;
  /// Two points for a line; five slots for an arc: start, middle, centre, (start angle, sweep),
  /// end.
  std::array<Point2D, kArcSlots> points{};
};

using MergeResult = Result<std::optional<MergedElement>>;

/// Two lines that continue each other within 5 degrees and whose joint lies within the
/// tolerance of the line between their outer ends; a line of no length always merges.
MergeResult MergeLines(std::span<const Point2D> a, std::span<const Point2D> b, double tolerance);

/// A line and an arc, in the order given by `line_first`. An arc through the outer ends and
/// the joint is tried first; with `allow_line`, a line between the outer ends after it.
MergeResult MergeLineAndArc(std::span<const Point2D> first, std::span<const Point2D> second,
                            bool line_first, double tolerance, bool allow_line);

/// Two arcs: an arc through the outer ends and a blend of the joint with the arcs' middles,
/// then, with `allow_line`, a line between the outer ends.
MergeResult MergeArcs(std::span<const Point2D> a, std::span<const Point2D> b, double tolerance,
                      bool allow_line);

/// Dispatches by the pair of types: line (1) and arc (4 or 7) in any order.
MergeResult MergeElementPair(std::int16_t type_a, std::span<const Point2D> a, std::int16_t type_b,
                             std::span<const Point2D> b, double tolerance, bool allow_line);

}  // namespace kelvra
