#pragma once
// The unit direction in which each slot of a path of lines and arcs (long form) moves when the
// path is offset to one side.

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/primitives/vectors.h"
#include "kelvra/kernel/result.h"
#include "kelvra/kernel/segment/segment.h"
#include "kelvra/regions/offset/offset_modes.h"

namespace kelvra {

struct SlotDirection {
  enum class Kind {
    kUnit,      // `unit` is the direction
    kNone,      // a point without a direction of its own: a zero-length line, an arc point
                // at its centre
    kNotAPoint  // an arc's centre or angle slot, which does not move
  };
  Kind kind = Kind::kNone;
  Point2D unit;

  bool has_direction() const { return kind == Kind::kUnit; }
};

/// The direction of a line's two slots: its unit normal on the side; none for a line of no
/// length.
inline SlotDirection LineSlotDirection(const Line& line, OffsetSide side) {
  const Point2D d = line.end - line.start;
  Point2D normal = IsRightSide(side) ? Point2D{d.y, -d.x} : Point2D{-d.y, d.x};
  if (NormalizeVector(normal) == Code::kDegenerate) return {};
  return {SlotDirection::Kind::kUnit, normal};
}

/// The directions of an arc's start, middle and end: radial, outward when the side lies away
/// from the centre (a clockwise arc moved left, or a counter-clockwise one moved right); none
/// for a point at the centre.
inline std::array<SlotDirection, 3> ArcNodeDirections(const Arc& arc, OffsetSide side) {
  const double sweep = arc.sweep;
  const bool outward = (sweep <= 0.0 && !IsRightSide(side)) || (sweep > 0.0 && IsRightSide(side));
  std::array<SlotDirection, 3> directions;
  const Point2D nodes[] = {arc.start, arc.middle, arc.end};
  for (std::size_t i = 0; i < directions.size(); ++i) {
    Point2D radial = outward ? nodes[i] - arc.centre : -(nodes[i] - arc.centre);
    if (NormalizeVector(radial) == Code::kDone) {
      directions[i] = {SlotDirection::Kind::kUnit, radial};
    }
  }
  return directions;
}

/// One direction per slot: a line's normal on the side, an arc point's radial direction
/// (outward when the side lies away from the centre). Slots without a direction borrow one:
/// those before the first slot that has one take its direction, every later one the direction
/// of the nearest slot before it. kBadArgument for an element other than a long-form line or
/// arc. When no slot has a direction, the slots stay without one.
Result<std::vector<SlotDirection>> ComputeNodeDirections(const PathRecord& path, OffsetSide side);
/// The same, with the segments read from the path handed back in `segments` for the caller
/// to move.
Result<std::vector<SlotDirection>> ComputeNodeDirections(const PathRecord& path, OffsetSide side,
                                                         std::vector<Segment>& segments);
/// The directions of a long-form path of `slot_count` slots whose lines and arcs, in order,
/// are `segments`.
std::vector<SlotDirection> SegmentNodeDirections(const std::vector<Segment>& segments,
                                                 std::size_t slot_count, OffsetSide side);

/// The first slot at or after `from` that has a direction; none when no slot has one.
std::optional<std::size_t> FindFirstDirection(const std::vector<SlotDirection>& directions,
                                              std::size_t from);

}  // namespace kelvra
