#include "kelvra/kernel/nearest/nearest_arc.h"

#include <cmath>

#include "kelvra/kernel/intersect/arc_angles.h"
#include "kelvra/kernel/intersect/arc_slots.h"
#include "kelvra/kernel/nearest/nearest_segment.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_lifetime.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/vectors.h"

namespace kelvra {

namespace {

/// Parameters within this of 0 or 1 lie at an element's start or end.
constexpr double kAtStart = 0.0001;
constexpr double kAtEnd = 0.9999;

Result<PathNearest> NearestOnElement(Point2D point, const PathRecord& path, std::int32_t slot) {
  const Result<ElementRef> element = ElementAt(path, slot);
  if (!element) return element.code();
  switch (element->type) {
    case ElementType::kLine: {
      const SegmentNearest nearest = NearestPointOnSegment(point, element->start(), element->end());
      return PathNearest{slot, nearest.t, nearest.point, std::sqrt(nearest.distance_squared)};
    }
    case ElementType::kArc: {
      const ArcSlots arc = ArcSlots::FromSlots(element->points.data());
      const ArcNearest nearest =
          NearestPointOnArc(point, arc.centre, host::PointDistance(arc.start, arc.centre),
                            arc.start_angle, arc.sweep, arc.start, arc.end);
      return PathNearest{slot, nearest.t, nearest.point, nearest.distance};
    }
    default:
      // A cubic's control points would be read as an arc's centre and angles.
      return Code::kBadElement;
  }
}

Result<PathNearest> ScanElements(Point2D point, const PathRecord& path, std::int32_t first_slot,
                                 std::int32_t last_slot) {
  std::optional<PathNearest> best;
  for (std::int32_t s = first_slot; s <= last_slot;) {
    const Result<PathNearest> here = NearestOnElement(point, path, s);
    if (!here) return here.code();
    if (!best || best->distance > here->distance) best = *here;
    const Result<std::int32_t> next = NextElementStart(path, s);
    if (!next) return next.code();
    s = *next;
  }
  return *best;
}

Result<PathNearest> WalkElements(Point2D point, const PathRecord& path, std::int32_t first_slot,
                                 std::int32_t last_slot, std::int32_t from) {
  enum class Way { kUnset, kForward, kBackward };
  Way way = Way::kUnset;
  for (std::int32_t s = from;;) {
    const Result<PathNearest> here = NearestOnElement(point, path, s);
    if (!here) return here.code();
    const double t = here->t;
    if (t > kAtStart && t < kAtEnd) return here;
    if (way == Way::kUnset) {
      way = t < kAtStart ? Way::kBackward : Way::kForward;
    } else if ((way == Way::kForward && t < kAtStart) || (way == Way::kBackward && t > kAtEnd)) {
      return here;  // the walk would turn back
    }
    if (way == Way::kBackward && s <= first_slot) return here;
    if (way == Way::kForward && s >= last_slot) return here;
    const Result<std::int32_t> step =
        way == Way::kForward ? NextElementStart(path, s) : PreviousElementStart(path, s);
    if (!step) return step.code();
    if (*step > last_slot || *step < first_slot) return here;
    s = *step;
  }
}

}  // namespace

ArcNearest NearestPointOnArc(Point2D point, Point2D centre, double radius, double start_angle,
                             double sweep, Point2D start_point, Point2D end_point) {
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

Result<PathNearest> NearestPointOnLineArcPath(Point2D point, const PathRecord& path,
                                              std::int32_t first_slot, std::int32_t last_slot,
                                              std::optional<std::int32_t> walk_from) {
  if (PathIsInvalid(path)) return Code::kBadArgument;
  if (first_slot < 0 || last_slot < first_slot || last_slot + 1 >= path.slot_count()) {
    return Code::kBadArgument;
  }
  if (!walk_from) return ScanElements(point, path, first_slot, last_slot);
  if (*walk_from < first_slot || *walk_from > last_slot) return Code::kBadArgument;
  return WalkElements(point, path, first_slot, last_slot, *walk_from);
}

}  // namespace kelvra
