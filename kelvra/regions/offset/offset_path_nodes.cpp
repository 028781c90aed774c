#include "kelvra/regions/offset/offset_path_nodes.h"

#include <cmath>
#include <vector>

#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/path/path_segments.h"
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

/// The raw offset of a segment whose first slot is `slot`, each of its points moved by its
/// slot's direction.
class SegmentMover {
 public:
  SegmentMover(const std::vector<SlotDirection>& directions, OffsetSide side, double distance)
      : directions_(directions), side_(side), distance_(distance) {}

  Segment Move(const Segment& segment, std::size_t slot) const {
    if (const Line* line = segment.line()) {
      return Line{Moved(line->start, slot), Moved(line->end, slot + 1)};
    }
    return MoveArc(*segment.arc(), slot);
  }

 private:
  Point2D Moved(Point2D point, std::size_t slot) const {
    return point + directions_[slot].unit * distance_;
  }

  Segment MoveArc(const Arc& arc, std::size_t slot) const {
    const Point2D centre = arc.centre;
    double start_angle = arc.start_angle;
    const double sweep = arc.sweep;
    const double radius = arc.radius;
    const bool towards_centre =
        (sweep >= 0.0 && !IsRightSide(side_)) || (sweep < 0.0 && IsRightSide(side_));
    if (towards_centre && std::fabs(distance_ - radius) < kArcCollapse) {
      return Arc::Through(centre, centre, centre, start_angle, sweep, centre);
    }
    if (towards_centre && distance_ - radius > kArcCollapse) {
      // Moved through its centre, the arc runs on the other side of it.
      start_angle = NormalizeAngle(start_angle + kPi);
    }
    return Arc::Through(Moved(arc.start, slot), Moved(arc.middle, slot + kArcMiddleSlot), centre,
                        start_angle, sweep, Moved(arc.end, slot + kArcEndSlot));
  }

  const std::vector<SlotDirection>& directions_;
  OffsetSide side_;
  double distance_;
};

}  // namespace

Result<std::optional<std::vector<Segment>>> OffsetPathSegments(OffsetSide side, double distance,
                                                               const PathRecord& path) {
  if (path.points.empty() || path.element_count <= 0) return std::optional<std::vector<Segment>>();
  std::vector<Segment> segments;
  const Result<std::vector<SlotDirection>> directions = ComputeNodeDirections(path, side, segments);
  if (!directions) return directions.code();
  // A path of zero-length elements has nowhere to move to.
  if (!HasAnyDirection(*directions)) return std::optional<std::vector<Segment>>();
  if (segments.size() != static_cast<std::size_t>(path.element_count)) return Code::kBadElement;
  const SegmentMover mover(*directions, side, distance);
  std::vector<Segment> moved;
  moved.reserve(segments.size());
  std::size_t slot = 0;
  for (const Segment& segment : segments) {
    moved.push_back(mover.Move(segment, slot));
    slot += SlotsOf(segment.is_line() ? OffsetElementShape::kLine : OffsetElementShape::kArc);
  }
  return std::optional<std::vector<Segment>>(std::move(moved));
}

Result<std::optional<PathRecord>> OffsetPathNodes(OffsetSide side, double distance,
                                                  const PathRecord& path) {
  const Result<std::optional<std::vector<Segment>>> moved =
      OffsetPathSegments(side, distance, path);
  if (!moved) return moved.code();
  if (!*moved) return std::optional<PathRecord>();
  PathRecord result;
  result.points.reserve(path.points.size());
  result.codes.reserve(path.points.size());
  result.element_boxes.reserve((*moved)->size());
  for (const Segment& segment : **moved) AppendLongSegment(result, segment);
  if (const Code code = RecomputePathBBox(result); Failed(code)) return code;
  return std::optional<PathRecord>(std::move(result));
}

}  // namespace kelvra
