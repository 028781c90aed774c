#include "kelvra/regions/offset/node_directions.h"

#include <optional>

#include "kelvra/kernel/primitives/vectors.h"
#include "kelvra/regions/offset/offset_elements.h"

namespace kelvra {

namespace {

SlotDirection UnitOrNone(Point2D v) {
  if (NormalizeVector(v) == Code::kDegenerate) return {};
  return {SlotDirection::Kind::kUnit, v};
}

void LineDirections(const PathRecord& path, std::size_t i, OffsetSide side,
                    std::vector<SlotDirection>& directions) {
  const Point2D d = path.points[i + 1] - path.points[i];
  const Point2D normal = IsRightSide(side) ? Point2D{d.y, -d.x} : Point2D{-d.y, d.x};
  directions[i] = directions[i + 1] = UnitOrNone(normal);
}

void ArcDirections(const PathRecord& path, std::size_t i, OffsetSide side,
                   std::vector<SlotDirection>& directions) {
  const Point2D centre = path.points[i + kArcCentreSlot];
  const double sweep = path.points[i + kArcAnglesSlot].y;
  // The side lies away from the centre for a clockwise arc moved left, or a counter-clockwise
  // one moved right.
  const bool outward = (sweep <= 0.0 && !IsRightSide(side)) || (sweep > 0.0 && IsRightSide(side));
  for (const std::size_t slot : {i, i + kArcMiddleSlot, i + kArcEndSlot}) {
    const Point2D radial = path.points[slot] - centre;
    directions[slot] = UnitOrNone(outward ? radial : -radial);
  }
  directions[i + kArcCentreSlot] =
      directions[i + kArcAnglesSlot] = {SlotDirection::Kind::kNotAPoint, {}};
}

/// Gives every point slot without a direction the one it borrows.
void BorrowDirections(std::vector<SlotDirection>& directions) {
  const std::optional<std::size_t> first = FindFirstDirection(directions, 0);
  if (!first) return;
  for (std::size_t slot = 0; slot < *first; ++slot) {
    if (directions[slot].kind == SlotDirection::Kind::kNone) directions[slot] = directions[*first];
  }
  const SlotDirection* last = &directions[*first];
  for (std::size_t slot = *first + 1; slot < directions.size(); ++slot) {
    if (directions[slot].has_direction()) {
      last = &directions[slot];
    } else if (directions[slot].kind == SlotDirection::Kind::kNone) {
      directions[slot] = *last;
    }
  }
}

}  // namespace

std::optional<std::size_t> FindFirstDirection(const std::vector<SlotDirection>& directions,
                                              std::size_t from) {
  for (std::size_t slot = from; slot < directions.size(); ++slot) {
    if (directions[slot].has_direction()) return slot;
  }
  return std::nullopt;
}

Result<std::vector<SlotDirection>> ComputeNodeDirections(const PathRecord& path, OffsetSide side) {
  std::vector<SlotDirection> directions(path.points.size());
  for (std::size_t i = 0; i < path.points.size();) {
    const Result<OffsetElementShape> shape = OffsetElementAt(path, i);
    if (!shape) return shape.code();
    if (*shape == OffsetElementShape::kLine) {
      LineDirections(path, i, side, directions);
    } else {
      ArcDirections(path, i, side, directions);
    }
    i += SlotsOf(*shape);
  }
  BorrowDirections(directions);
  return directions;
}

}  // namespace kelvra
