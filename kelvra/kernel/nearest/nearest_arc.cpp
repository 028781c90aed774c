#include "kelvra/kernel/nearest/nearest_arc.h"

#include <cmath>

#include "kelvra/kernel/intersect/arc_angles.h"
#include "kelvra/kernel/nearest/nearest_segment.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/vectors.h"

namespace kelvra {

namespace {

/// Parameters within this of 0 or 1 lie at a segment's start or end.
constexpr double kAtStart = 0.0001;
constexpr double kAtEnd = 0.9999;

Result<PathNearest> NearestOnSegment(Point2D point, const Segment& segment, std::int32_t index) {
  if (const Line* line = segment.line()) {
    const SegmentNearest nearest = NearestPointOnSegment(point, *line);
    return PathNearest{index, nearest.t, nearest.point, std::sqrt(nearest.distance_squared)};
  }
  if (const Arc* arc = segment.arc()) {
    const ArcNearest nearest = NearestPointOnArc(point, *arc);
    return PathNearest{index, nearest.t, nearest.point, nearest.distance};
  }
  return Code::kBadElement;
}

Result<PathNearest> ScanSegments(Point2D point, std::span<const Segment> segments) {
  std::optional<PathNearest> best;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const Result<PathNearest> here =
        NearestOnSegment(point, segments[i], static_cast<std::int32_t>(i));
    if (!here) return here.code();
    if (!best || best->distance > here->distance) best = *here;
  }
  return *best;
}

Result<PathNearest> WalkSegments(Point2D point, std::span<const Segment> segments,
                                 std::int32_t from) {
  enum class Way { kUnset, kForward, kBackward };
  Way way = Way::kUnset;
  const auto last = static_cast<std::int32_t>(segments.size()) - 1;
  for (std::int32_t i = from;;) {
    const Result<PathNearest> here =
        NearestOnSegment(point, segments[static_cast<std::size_t>(i)], i);
    if (!here) return here.code();
    const double t = here->t;
    if (t > kAtStart && t < kAtEnd) return here;
    if (way == Way::kUnset) {
      way = t < kAtStart ? Way::kBackward : Way::kForward;
    } else if ((way == Way::kForward && t < kAtStart) || (way == Way::kBackward && t > kAtEnd)) {
      return here;  // the walk would turn back
    }
    if (way == Way::kBackward && i <= 0) return here;
    if (way == Way::kForward && i >= last) return here;
    i += way == Way::kForward ? 1 : -1;
  }
}

}  // namespace

ArcNearest NearestPointOnArc(Point2D point, const Arc& arc) {
  const Point2D centre = arc.centre;
  const double radius = arc.radius;
  const double start_angle = arc.start_angle;
  const double sweep = arc.sweep;
  const Point2D start_point = arc.start;
  const Point2D end_point = arc.end;
  const Result<Point2D> v = UnitVectorBetween(centre, point);
  if (!v) return {start_point, 0.0, radius};
  const double a = std::atan2(v->y, v->x);
  switch (ClassifyAngleOnArc(start_angle, start_angle + 0.5 * sweep, start_angle + sweep, a)) {
    case ArcSector::kBeforeStart:
      return {start_point, 0.0, host::PointDistance(point, start_point)};
    case ArcSector::kBeyondEnd:
      return {end_point, 1.0, host::PointDistance(point, end_point)};
    case ArcSector::kOnArc:
      break;
  }
  const double turn = NormalizeAngle(a) - NormalizeAngle(start_angle);
  const double m = sweep > 0.0 ? AngleTo0To2Pi(turn) : AngleToMinus2PiTo0(turn);
  // An arc without sweep has no parameter but its start.
  const double t = sweep == 0.0 ? 0.0 : m / sweep;
  return {centre + radius * Point2D{std::cos(a), std::sin(a)}, t,
          std::fabs(radius - host::PointDistance(point, centre))};
}

Result<PathNearest> NearestPointOnLineArcRun(Point2D point, std::span<const Segment> segments,
                                             std::optional<std::int32_t> walk_from) {
  if (segments.empty()) return Code::kBadArgument;
  if (!walk_from) return ScanSegments(point, segments);
  if (*walk_from < 0 || static_cast<std::size_t>(*walk_from) >= segments.size()) {
    return Code::kBadArgument;
  }
  return WalkSegments(point, segments, *walk_from);
}

}  // namespace kelvra
