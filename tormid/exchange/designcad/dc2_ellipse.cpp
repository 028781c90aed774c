/*
 * Recovers an ellipse's radii and tilt from three points, and cuts an elliptical arc into cubic
 * control points. Both functions work in a frame turned about the centre so that an axis lies
 * along x. The arc walk pairs the first radius with the start angle, so the start has to lie on
 * the first axis.
 */
#include "tormid/exchange/designcad/dc2_ellipse.h"

#include <cmath>

#include "host/geometry.h"
#include "tormid/exchange/reader_geometry.h"

namespace tormid::designcad {

namespace {

constexpr double kQuarterHandle = 0.552276388;
constexpr double kShortPieceExponent = 0.65;

}  // namespace

std::optional<EllipseAxes> EllipseFromThreePoints(host::Point2D centre, host::Point2D axis_point,
                                                  host::Point2D on_curve) {
  const std::optional<double> angle = host::GetLineAngle(centre, axis_point);
  if (!angle) return std::nullopt;
  const host::Point2D axis = RotatePoint(axis_point, centre, -*angle);
  const host::Point2D point = RotatePoint(on_curve, centre, -*angle);
  const double a = std::fabs(axis.x - centre.x);
  const double along = point.x - centre.x;
  const double across = point.y - centre.y;
  // From x²/a² + y²/b² = 1 follows b² = y²a² / (a² - x²): a = 5 and a point at (3, 1.6) give 2.56
  // * 25 / 16 = 4, so b = 2.
  const double d = a * a - along * along;
  if (host::IsEqualReal(d, 0.0)) return std::nullopt;
  const double m = across * across * a * a / d;
  if (host::IsEqualReal(m, 0.0) || !std::isfinite(m)) return std::nullopt;
  return EllipseAxes{a, std::sqrt(std::fabs(m)), *angle};
}

std::vector<host::Point2D> EllipseArcToBezierPoints(const EllipseAxes& axes, host::Point2D end,
                                                    host::Point2D centre, double start,
                                                    double sweep) {
  while (sweep - host::kFullTurn > kReaderTolerance) sweep -= host::kFullTurn;
  std::vector<host::Point2D> points;
  auto store = [&](host::Point2D relative, double angle) {
    points.push_back(RotatePoint(centre + relative, centre, angle));
  };
  double angle = start;
  double rest = sweep;
  double radius = 0.0;
  double other = 0.0;
  double share = 1.0;
  for (int piece = 0;; ++piece) {
    // Each quarter turn of the frame swaps which radius lies along its x axis.
    const bool even = piece % 2 == 0;
    radius = even ? axes.first_radius : axes.second_radius;
    other = even ? axes.second_radius : axes.first_radius;
    const double handle = kQuarterHandle * other;
    const bool last = rest < host::kQuarterTurn;
    // A 135 degree sweep leaves 45 after one quarter, so share is 0.5^0.65, about 0.64; an exact
    // quarter leaves 0 and adds a piece with collapsed handles.
    share =
        last ? (rest > 0.0 ? std::pow(rest / host::kQuarterTurn, kShortPieceExponent) : 0.0) : 1.0;
    // Not shortened by share, since it closes the preceding piece, a whole quarter.
    store({radius, -handle}, angle);
    store({radius, 0.0}, angle);
    store({radius, handle * share}, angle);
    if (last) break;
    angle += host::kQuarterTurn;
    rest -= host::kQuarterTurn;
  }
  const host::Point2D local = RotatePoint(end, centre, -angle) - centre;
  // Slope of the ellipse at the end point, -(b²/a²) * x / y; at y = 0 the tangent is vertical and
  // the division is avoided.
  const double tangent = host::IsEqualReal(local.y, 0.0)
                             ? -host::kQuarterTurn
                             : std::atan(-(other * other) / (radius * radius) * local.x / local.y);
  const double handle = kQuarterHandle * radius * share;
  const host::Point2D arm{handle * std::cos(tangent), handle * std::sin(tangent)};
  store(local + arm, angle);
  store(local, angle);
  store(local - arm, angle);
  return points;
}

}  // namespace tormid::designcad
