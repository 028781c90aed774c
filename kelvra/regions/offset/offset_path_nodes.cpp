#include "kelvra/regions/offset/offset_path_nodes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/path/path_form.h"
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

/// The raw offset of a segment, each of its points moved by a direction: a line's by those of
/// its two slots, an arc's by those of its start, middle and end.
class SegmentMover {
 public:
  SegmentMover(OffsetSide side, double distance) : side_(side), distance_(distance) {}

  Line MoveLine(const Line& line, Point2D start, Point2D end) const {
    return {Moved(line.start, start), Moved(line.end, end)};
  }

  Arc MoveArc(const Arc& arc, Point2D start, Point2D middle, Point2D end) const {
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
    return Arc::Through(Moved(arc.start, start), Moved(arc.middle, middle), centre, start_angle,
                        sweep, Moved(arc.end, end));
  }

 private:
  Point2D Moved(Point2D point, Point2D unit) const { return point + unit * distance_; }

  OffsetSide side_;
  double distance_;
};

/// The codes of an arc's slots after its start, in the short form.
constexpr std::array<ElementCode, kArcSlots - 1> kShortArcCodes = {
    ElementCode::kArcMiddle, ElementCode::kArcCentre, ElementCode::kArcAngles,
    ElementCode::kArcEnd};

/// How a walk of a path's whole lines and arcs ended.
enum class WholeWalk { kWalked, kStopped, kNotWhole };

/// Hands the segments of a short-form path that opens with a start slot and holds nothing but
/// whole lines and arcs to `take`, in order, as its long form would give them; `take` returns
/// false to stop the walk. kNotWhole, at the first slot that breaks the pattern, for any other
/// path.
template <class Take>
WholeWalk WalkWholeLinesAndArcs(const PathRecord& path, Take take) {
  const std::size_t n = path.points.size();
  if (n < 2 || path.codes.size() != n || path.codes.front() != ElementCode::kStart) {
    return WholeWalk::kNotWhole;
  }
  const std::span<const Point2D> points(path.points);
  for (std::size_t slot = 1; slot < n;) {
    const bool line = path.codes[slot] == ElementCode::kLineEnd;
    const std::size_t after = line ? 1 : kShortArcCodes.size();
    if (!line && (slot + after > n || !std::equal(kShortArcCodes.begin(), kShortArcCodes.end(),
                                                  path.codes.begin() + static_cast<long>(slot)))) {
      return WholeWalk::kNotWhole;
    }
    if (!take(SegmentOf(ElementRef{static_cast<std::int32_t>(slot - 1),
                                   line ? ElementType::kLine : ElementType::kArc,
                                   points.subspan(slot - 1, after + 1)}))) {
      return WholeWalk::kStopped;
    }
    slot += after;
  }
  return WholeWalk::kWalked;
}

/// The segments of such a path; none for any other path.
std::optional<std::vector<Segment>> ReadWholeLinesAndArcs(const PathRecord& path) {
  std::vector<Segment> segments;
  segments.reserve(static_cast<std::size_t>(std::max(path.element_count, 0)));
  const WholeWalk walk = WalkWholeLinesAndArcs(path, [&](const Segment& segment) {
    segments.push_back(segment);
    return true;
  });
  if (walk == WholeWalk::kNotWhole) return std::nullopt;
  return segments;
}

/// The segments moved in place, with the slots' directions of the path's long form.
Result<std::optional<std::vector<Segment>>> MoveSegments(
    OffsetSide side, double distance, std::vector<Segment> segments,
    const std::vector<SlotDirection>& directions, std::int32_t element_count) {
  // A path of zero-length elements has nowhere to move to.
  if (!HasAnyDirection(directions)) return std::optional<std::vector<Segment>>();
  if (segments.size() != static_cast<std::size_t>(element_count)) return Code::kBadElement;
  const SegmentMover mover(side, distance);
  const auto unit = [&](std::size_t slot) { return directions[slot].unit; };
  std::size_t slot = 0;
  for (Segment& segment : segments) {
    if (const Line* line = segment.line()) {
      segment = mover.MoveLine(*line, unit(slot), unit(slot + 1));
      slot += kLineSlots;
    } else {
      const Arc& arc = *segment.arc();
      segment =
          mover.MoveArc(arc, unit(slot), unit(slot + kArcMiddleSlot), unit(slot + kArcEndSlot));
      slot += kArcSlots;
    }
  }
  return std::optional<std::vector<Segment>>(std::move(segments));
}

/// The segment moved by the directions of its own slots, where each of its points has one; none
/// where a point has none. Where every point of a path has a direction of its own, no slot
/// borrows one, and the moves are those of MoveSegments with the path's directions.
std::optional<Segment> MovedByOwnDirections(const SegmentMover& mover, OffsetSide side,
                                            const Segment& segment) {
  if (const Line* line = segment.line()) {
    const SlotDirection both = LineSlotDirection(*line, side);
    if (!both.has_direction()) return std::nullopt;
    return mover.MoveLine(*line, both.unit, both.unit);
  }
  const Arc& arc = *segment.arc();
  const std::array<SlotDirection, 3> nodes = ArcNodeDirections(arc, side);
  for (const SlotDirection& node : nodes) {
    if (!node.has_direction()) return std::nullopt;
  }
  return mover.MoveArc(arc, nodes[0].unit, nodes[1].unit, nodes[2].unit);
}

}  // namespace

Result<std::optional<std::vector<Segment>>> OffsetPathSegments(OffsetSide side, double distance,
                                                               const PathRecord& path) {
  if (path.points.empty() || path.element_count <= 0) return std::optional<std::vector<Segment>>();
  std::vector<Segment> segments;
  const Result<std::vector<SlotDirection>> directions = ComputeNodeDirections(path, side, segments);
  if (!directions) return directions.code();
  return MoveSegments(side, distance, std::move(segments), *directions, path.element_count);
}

Result<std::optional<std::vector<Segment>>> OffsetShortPathSegments(OffsetSide side,
                                                                    double distance,
                                                                    const PathRecord& path) {
  // Each segment is moved as it is read, while every point has a direction of its own.
  std::vector<Segment> moved;
  moved.reserve(static_cast<std::size_t>(std::max(path.element_count, 0)));
  const SegmentMover mover(side, distance);
  const WholeWalk walk = WalkWholeLinesAndArcs(path, [&](const Segment& segment) {
    std::optional<Segment> one = MovedByOwnDirections(mover, side, segment);
    if (one) moved.push_back(*one);
    return one.has_value();
  });
  // The long form repeats each element's start after the first.
  if (walk == WholeWalk::kWalked && path.element_count > 0 &&
      moved.size() == static_cast<std::size_t>(path.element_count)) {
    CheckLongFormNumbering(path, path.points.size() + moved.size() - 1);
    return std::optional<std::vector<Segment>>(std::move(moved));
  }
  // A point borrows its direction, the count is not the path's, or the walk stopped before the
  // path showed itself not to be whole lines and arcs: the path, as it was, is read again.
  std::optional<std::vector<Segment>> read =
      walk == WholeWalk::kNotWhole ? std::nullopt : ReadWholeLinesAndArcs(path);
  if (!read) {
    PathRecord long_form = path;
    if (const Code code = short2long(long_form); Failed(code)) return code;
    return OffsetPathSegments(side, distance, long_form);
  }
  const std::size_t long_slots = path.points.size() + read->size() - 1;
  CheckLongFormNumbering(path, long_slots);
  if (path.element_count <= 0) return std::optional<std::vector<Segment>>();
  const std::vector<SlotDirection> directions = SegmentNodeDirections(*read, long_slots, side);
  return MoveSegments(side, distance, std::move(*read), directions, path.element_count);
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
