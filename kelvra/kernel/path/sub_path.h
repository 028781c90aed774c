#pragma once
// The piece of a path between two positions, as a new path. Both ends of the piece are the
// points the caller gives, so pieces cut at one crossing meet exactly. Positions in reverse
// order run through the path's end back to its start.

#include <cstdint>
#include <optional>
#include <span>

#include "host/geometry_types.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

/// True when position a lies after position b along the path.
bool PositionAfter(PathPosition a, PathPosition b);

/// The piece of the element at `slot` between start_t < end_t, as a one-element path in the
/// short form.
Result<PathRecord> ExtractElementPiece(const PathRecord& path, std::int32_t slot, double start_t,
                                       Point2D start_point, double end_t, Point2D end_point);

/// Where a sub-path really starts and ends once ends on element boundaries are moved onto the
/// neighbouring element.
struct SubPathEnds {
  std::int32_t start_slot = 0;
  std::int32_t end_slot = 0;
  bool reversed = false;       // the start lies after the end
  bool start_interior = true;  // false when the start lies on an element boundary
  bool end_interior = true;    // false when the end lies on an element boundary
  Code status = Code::kDone;   // kDegenerate: the piece is empty; kDistortion: there is none
};
/// kBadArgument when `ordered` and the positions are in reverse order.
Result<SubPathEnds> NormalizeSubPathEnds(const PathRecord& path, bool ordered, PathPosition start,
                                         Point2D start_point, PathPosition end, Point2D end_point);

/// The part of the path from `start` to `end`. With `ordered`, positions in reverse order are
/// kBadArgument; without, the piece runs through the path's end. Two coinciding positions give
/// a one-element path of no length at the start point, unless they are the path's very start
/// and end, which give the whole path. None when a long-form path does not close where the
/// piece would cross its end.
Result<std::optional<PathRecord>> ExtractSubPath(const PathRecord& path, bool ordered,
                                                 PathPosition start, Point2D start_point,
                                                 PathPosition end, Point2D end_point);

/// The same, for a caller that cuts many pieces from one path: `elements` is the path's
/// ListElements, listed once.
Result<std::optional<PathRecord>> ExtractSubPath(const PathRecord& path,
                                                 std::span<const ElementRef> elements, bool ordered,
                                                 PathPosition start, Point2D start_point,
                                                 PathPosition end, Point2D end_point);

}  // namespace kelvra
