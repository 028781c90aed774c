/*
 * Rejects a far point by the segment's grown box first, then measures the squared distance by the
 * segment's kind and compares it with the squared reach.
 */
#include "kelvra/kernel/nearest/near_segment.h"

#include "kelvra/kernel/nearest/nearest_arc.h"
#include "kelvra/kernel/nearest/nearest_bezier.h"
#include "kelvra/kernel/nearest/nearest_segment.h"
#include "kelvra/kernel/primitives/distances.h"

namespace kelvra {

Result<bool> NearSegment(const Segment& segment, host::Point2D point, double reach) {
  const host::Box2D box = segment.Bounds();
  if (point.x < box.min.x - reach || point.x > box.max.x + reach || point.y < box.min.y - reach ||
      point.y > box.max.y + reach) {
    return false;
  }
  double distance_sq = 0.0;
  if (const Line* line = segment.line()) {
    distance_sq = NearestPointOnSegment(point, *line).distance_squared;
  } else if (const Cubic* cubic = segment.cubic()) {
    // Of the three measures this is the one whose result can be a failure, which must be checked
    // before the point is read.
    const Result<CurveNearest> nearest = NearestPointOnBezier(*cubic, point, kNearCurveTolerance);
    if (!nearest.ok()) return nearest.code();
    distance_sq = DistSquared(nearest->point, point);
  } else if (const Arc* arc = segment.arc()) {
    const double distance = DistanceToArc(point, *arc);
    distance_sq = distance * distance;
  }
  // The comparison is strict: a point exactly at `reach` is not near, and a reach of 0 answers
  // false even on the segment.
  return distance_sq < reach * reach;
}

}  // namespace kelvra
