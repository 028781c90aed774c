#include "kelvra/regions/offset/offset_path_nodes.h"

#include <cmath>
#include <vector>

#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/regions/offset/node_directions.h"
#include "kelvra/regions/offset/offset_elements.h"

namespace kelvra {

namespace {

bool HasAnyDirection(const std::vector<SlotDirection>& directions) {
  return FindFirstDirection(directions, 0).has_value();
}

Point2D Moved(const PathRecord& path, const std::vector<SlotDirection>& directions,
              std::size_t slot, double distance) {
  return path.points[slot] + directions[slot].unit * distance;
}

void MoveArc(const PathRecord& path, const std::vector<SlotDirection>& directions, std::size_t i,
             OffsetSide side, double distance, PathRecord& result) {
  const Point2D centre = path.points[i + kArcCentreSlot];
  Point2D angles = path.points[i + kArcAnglesSlot];
  const double sweep = angles.y;
  const double radius = BZ_Distptpt(path.points[i], centre);
  const bool towards_centre =
      (sweep >= 0.0 && !IsRightSide(side)) || (sweep < 0.0 && IsRightSide(side));
  const std::size_t points[] = {i, i + kArcMiddleSlot, i + kArcEndSlot};
  if (towards_centre && std::fabs(distance - radius) < kArcCollapse) {
    for (const std::size_t slot : points) result.points[slot] = centre;
  } else {
    if (towards_centre && distance - radius > kArcCollapse) {
      // Moved through its centre, the arc runs on the other side of it.
      angles.x = NormalizeAngle(angles.x + kPi);
    }
    for (const std::size_t slot : points)
      result.points[slot] = Moved(path, directions, slot, distance);
  }
  result.points[i + kArcCentreSlot] = centre;
  result.points[i + kArcAnglesSlot] = angles;
}

}  // namespace

Result<std::optional<PathRecord>> OffsetPathNodes(OffsetSide side, double distance,
                                                  const PathRecord& path) {
  if (path.points.empty() || path.element_count <= 0) return std::optional<PathRecord>();
  const Result<std::vector<SlotDirection>> directions = ComputeNodeDirections(path, side);
  if (!directions) return directions.code();
  // A path of zero-length elements has nowhere to move to.
  if (!HasAnyDirection(*directions)) return std::optional<PathRecord>();

  PathRecord result;
  result.points.resize(path.points.size());
  result.codes = path.codes;
  result.element_count = path.element_count;
  for (std::size_t i = 0; i < path.points.size();) {
    const OffsetElementShape shape = *OffsetElementAt(path, i);
    if (shape == OffsetElementShape::kLine) {
      result.points[i] = Moved(path, *directions, i, distance);
      result.points[i + 1] = Moved(path, *directions, i + 1, distance);
    } else {
      MoveArc(path, *directions, i, side, distance, result);
    }
    i += SlotsOf(shape);
  }
  if (const Code code = ComputeElementBBoxes(result); Failed(code)) return code;
  return std::optional<PathRecord>(std::move(result));
}

}  // namespace kelvra
