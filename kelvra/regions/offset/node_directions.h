#pragma once
// The unit direction in which each slot of a path of lines and arcs (long form) moves when the
// path is offset to one side.

#include <cstddef>
#include <optional>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/path_record.h"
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
