#include "tormid/exchange/reader_geometry.h"

#include <cmath>
#include <numbers>

namespace tormid {

namespace {
constexpr double kHalfTurnDegrees = 180.0;
/// The share of a neighbour's chord that a smooth curve's handle reaches out.
constexpr double kCatmullRomHandle = 1.0 / 6.0;
}  // namespace

double DegreesToRadians(double degrees) { return degrees * std::numbers::pi / kHalfTurnDegrees; }

host::Point2D PolarOffset(host::Point2D centre, double radius, double angle) {
  return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

host::Point2D PointTowards(host::Point2D a, host::Point2D b, double distance) {
  const host::Point2D d = b - a;
  return a + d * (distance / host::Length(d));
}

host::Point2D RotatePoint(host::Point2D p, host::Point2D centre, double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const host::Point2D d = p - centre;
  return {centre.x + d.x * c - d.y * s, centre.y + d.x * s + d.y * c};
}

std::optional<CircleArc> CircleThroughThreePoints(host::Point2D first, host::Point2D middle,
                                                  host::Point2D last) {
  const host::Point2D b = middle - first;
  const host::Point2D c = last - first;
  const double d = 2.0 * host::Cross2D(b, c);
  const double scale = host::VectorLengthSquared(b) * host::VectorLengthSquared(c);
  if (!(std::fabs(d) * std::fabs(d) > kReaderTolerance * kReaderTolerance * scale)) {
    return std::nullopt;
  }
  const double bb = host::VectorLengthSquared(b);
  const double cc = host::VectorLengthSquared(c);
  const host::Point2D centre =
      first + host::Point2D{(c.y * bb - b.y * cc) / d, (b.x * cc - c.x * bb) / d};
  const auto start = host::GetLineAngle(centre, first);
  const auto through = host::GetLineAngle(centre, middle);
  const auto end = host::GetLineAngle(centre, last);
  if (!start || !through || !end) return std::nullopt;
  auto turn = [&](double angle) {
    double t = angle - *start;
    if (t < 0.0) t += host::kFullTurn;
    return t;
  };
  // Counter-clockwise from the first point; when the middle point is not on the way to the
  // last, the arc runs the other way round.
  double sweep = turn(*end);
  if (turn(*through) > sweep) sweep -= host::kFullTurn;
  CircleArc arc{centre, host::PointDistance(centre, first), *start, sweep};
  if (sweep < 0.0) arc = {centre, arc.radius, *end, -sweep};
  return arc;
}

std::array<host::Point2D, 3> PointsToNodeArray(host::Point2D before, host::Point2D from,
                                               host::Point2D to, host::Point2D after) {
  return {from + (to - before) * kCatmullRomHandle, to - (after - from) * kCatmullRomHandle, to};
}

double LimitSweep(double sweep) {
  if (std::fabs(sweep) <= host::kFullTurn) return sweep;
  const double rest = std::fmod(sweep, host::kFullTurn);
  return std::fabs(rest) < kReaderTolerance ? std::copysign(host::kFullTurn, sweep) : rest;
}

}  // namespace tormid
