#include "kelvra/effects/kerning/segment_gap.h"

#include <algorithm>
#include <cmath>

#include "kelvra/kernel/primitives/lines.h"

namespace kelvra {

namespace {

bool WithinSlack(double t) { return t >= -kGapParameterSlack && t <= 1.0 + kGapParameterSlack; }
bool StrictlyWithinSlack(double t) {
  return t > -kGapParameterSlack && t < 1.0 + kGapParameterSlack;
}
double OntoSegment(double t) { return std::clamp(t, 0.0, 1.0); }

struct RayHit {
  Point2D point;
  double t = 0.0;  // on the segment that was hit
};

/// Where the horizontal line through `from` meets the segment a b; none when it runs parallel
/// to the segment or passes beside it.
std::optional<RayHit> HorizontalRayHit(Point2D from, Point2D a, Point2D b) {
  const LineIntersection hit = IntersectLines(from, from + Point2D{kGapRayLength, 0.0}, a, b);
  if (hit.kind != LineMeeting::kCrossing || !StrictlyWithinSlack(hit.t_second)) {
    return std::nullopt;
  }
  return RayHit{hit.point, OntoSegment(hit.t_second)};
}

}  // namespace

std::optional<GapEnds> SegmentHorizontalGap(Point2D p1, Point2D p2, Point2D q1, Point2D q2) {
  const double low = std::max(std::min(p1.y, p2.y), std::min(q1.y, q2.y));
  const double high = std::min(std::max(p1.y, p2.y), std::max(q1.y, q2.y));
  if (low > high) return std::nullopt;
  const LineIntersection meet = IntersectLines(p1, p2, q1, q2);
  if (meet.kind == LineMeeting::kCrossing && WithinSlack(meet.t_first) &&
      WithinSlack(meet.t_second)) {
    return GapEnds{0.0, meet.point, meet.point, OntoSegment(meet.t_first),
                   OntoSegment(meet.t_second)};
  }
  // The horizontal distance between two straight segments changes linearly with the height, so
  // it is smallest at the end of the common range that lies nearer to where the lines meet;
  // parallel segments are equally far apart everywhere.
  double height = low;
  if (meet.kind == LineMeeting::kCrossing &&
      std::abs(meet.point.y - high) < std::abs(meet.point.y - low)) {
    height = high;
  }
  std::optional<GapEnds> best;
  auto measure_from = [&](Point2D end, double t_end, bool end_is_left) {
    if (end.y != height) return;
    const std::optional<RayHit> hit =
        end_is_left ? HorizontalRayHit(end, q1, q2) : HorizontalRayHit(end, p1, p2);
    if (!hit) return;
    const double gap = std::abs(hit->point.x - end.x);
    if (best && best->gap <= gap) return;
    best = end_is_left ? GapEnds{gap, end, hit->point, t_end, hit->t}
                       : GapEnds{gap, hit->point, end, hit->t, t_end};
  };
  measure_from(p1, 0.0, true);
  measure_from(p2, 1.0, true);
  measure_from(q1, 0.0, false);
  measure_from(q2, 1.0, false);
  return best;
}

std::optional<PolylineGap> PolylineHorizontalGap(std::span<const Point2D> left,
                                                 std::span<const Point2D> right) {
  std::optional<PolylineGap> best;
  for (std::size_t i = 0; i + 1 < left.size(); ++i) {
    for (std::size_t j = 0; j + 1 < right.size(); ++j) {
      const std::optional<GapEnds> gap =
          SegmentHorizontalGap(left[i], left[i + 1], right[j], right[j + 1]);
      if (gap && gap->gap < (best ? best->ends.gap : kNoGapYet)) best = PolylineGap{*gap, i, j};
    }
  }
  return best;
}

}  // namespace kelvra
