/*
 * Finds the foot of a point on a segment's line and turns it into the segment's nearest point,
 * either cut off exactly at the ends or with a small allowance beyond them. The polyline search
 * runs the form with the allowance over consecutive point pairs and keeps the closest answer.
 */
#include "kelvra/kernel/nearest/nearest_segment.h"

#include "host/geometry.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/lines.h"
#include "kelvra/kernel/primitives/tolerances.h"

namespace kelvra {

namespace {

/// A foot this far beyond an end of a polyline segment still belongs to the segment.
constexpr double kLooseBefore = -1e-4;
// Both limits are fractions of the segment's length, not distances: on a segment 1000 long, a foot
// almost 0.1 past the end is still kept.
constexpr double kLooseAfter = 1.0001;
}  // namespace

SegmentProjection ProjectOnSegmentLine(Point2D q, const Line& line) {
  const Point2D s0 = line.start;
  const Point2D s1 = line.end;
  const Point2D d = s1 - s0;
  const double length_sq = VectorLengthSquared(d);
  // Leaves before the division by a squared length near zero.
  if (length_sq < kPointsMeetSq) return {1.0, s1};
  const double s = Dot2D(q - s0, d) / length_sq;
  return {s, s0 + s * d};
}

// For a line from (0,0) to (4,0) and q = (5,3), s = 20/16 = 1.25, so the end (4,0) answers with t
// = 1 and squared distance 1 + 9 = 10.
SegmentNearest NearestPointOnSegment(Point2D q, const Line& line) {
  const SegmentProjection projection = ProjectOnSegmentLine(q, line);
  SegmentNearest nearest;
  if (projection.s < 0.0) {
    nearest = {line.start, 0.0};
  } else if (projection.s <= 1.0) {
    nearest = {projection.foot, projection.s};
  } else {
    nearest = {line.end, 1.0};
  }
  nearest.distance_squared = DistSquared(q, nearest.point);
  return nearest;
}

LooseNearest NearestPointOnSegmentLoose(Point2D q, const Line& line) {
  const Point2D s0 = line.start;
  const Point2D s1 = line.end;
  const Projection projection = ProjectPointOnSegment(q, s0, s1);
  if (projection.t <= kLooseBefore) return {s0, 0.0, host::PointDistance(q, s0)};
  if (projection.t >= kLooseAfter) return {s1, 1.0, host::PointDistance(q, s1)};
  return {projection.foot, projection.t, projection.distance};
}

std::optional<PolylineNearest> NearestPointOnPolyline(std::span<const Point2D> points, Point2D q) {
  if (points.size() < 2) return std::nullopt;
  // The first segment answers unless a later one is strictly nearer, also when every distance
  // is beyond the drawing's extent.
  std::optional<PolylineNearest> best;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const LooseNearest candidate = NearestPointOnSegmentLoose(q, {points[i], points[i + 1]});
    // At a corner shared by two segments the distances tie, so the earlier one answers with t = 1.
    if (!best || candidate.distance < best->distance) {
      best = PolylineNearest{candidate.point, candidate.distance, static_cast<std::int32_t>(i),
                             candidate.t};
    }
  }
  return best;
}

}  // namespace kelvra
