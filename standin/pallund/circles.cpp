// Points on circles, the circle through three points and the smooth curve through a run of
// points.

#include <cmath>

#include "host/geometry.h"

namespace host {

namespace {
/// The share of a neighbour's chord that a smooth curve's handle reaches out.
constexpr double kCatmullRomHandle = 1.0 / 6.0;
}  // namespace

Point2D PolarOffset(Point2D centre, double radius, double angle) {
  return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

Point2D PointTowards(Point2D a, Point2D b, double distance) {
  const Point2D d = b - a;
  return a + d * (distance / Length(d));
}

std::optional<CircleArc> CircleThroughThreePoints(Point2D first, Point2D middle, Point2D last) {
  const Point2D b = middle - first;
  const Point2D c = last - first;
  const double d = 2.0 * Cross2D(b, c);
  const double scale = VectorLengthSquared(b) * VectorLengthSquared(c);
  if (!(std::fabs(d) * std::fabs(d) > kEqualRealTolerance * kEqualRealTolerance * scale)) {
    return std::nullopt;
  }
  const double bb = VectorLengthSquared(b);
  const double cc = VectorLengthSquared(c);
  const Point2D centre = first + Point2D{(c.y * bb - b.y * cc) / d, (b.x * cc - c.x * bb) / d};
  const auto start = GetLineAngle(centre, first);
  const auto through = GetLineAngle(centre, middle);
  const auto end = GetLineAngle(centre, last);
  if (!start || !through || !end) return std::nullopt;
  auto turn = [&](double angle) {
    double t = angle - *start;
    if (t < 0.0) t += kFullTurn;
    return t;
  };
  // Counter-clockwise from the first point; when the middle point is not on the way to the
  // last, the arc runs the other way round.
  double sweep = turn(*end);
  if (turn(*through) > sweep) sweep -= kFullTurn;
  CircleArc arc{centre, PointDistance(centre, first), *start, sweep};
  if (sweep < 0.0) arc = {centre, arc.radius, *end, -sweep};
  return arc;
}

std::array<Point2D, 3> PointsToNodeArray(Point2D before, Point2D from, Point2D to, Point2D after) {
  return {from + (to - before) * kCatmullRomHandle, to - (after - from) * kCatmullRomHandle, to};
}

}  // namespace host
