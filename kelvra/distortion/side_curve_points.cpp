/*
 * Finds a point on a side made of cubic pieces that share their end points, either straight from
 * the curve parameter or by solving for a coordinate. CurvePt checks the input once and picks the
 * way, so both helpers rely on at least four points and a finite share. Solving turns the wanted
 * coordinate into a vertical or horizontal line, and Newton's method finds where the chosen piece
 * crosses it.
 */
#include "kelvra/distortion/side_curve_points.h"

#include <cmath>
#include <cstddef>

#include "kelvra/distortion/box_local.h"

namespace kelvra {

using host::Point2D;

namespace {

constexpr int kNewtonSteps = 16;
constexpr int kStepsBeforeRunOffTest = 5;
constexpr double kFlatSlope = 1e-8;
constexpr double kRunOffLow = -0.3;
constexpr double kRunOffHigh = 1.3;

Point2D PowerBasisAt(const host::PowerBasis& c, double t) {
  return {((c.a3.x * t + c.a2.x) * t + c.a1.x) * t + c.a0.x,
          ((c.a3.y * t + c.a2.y) * t + c.a1.y) * t + c.a0.y};
}

Result<Point2D> PointByParameter(std::span<const Point2D> points, double s) {
  const auto pieces = static_cast<int>((points.size() - 1) / 3);
  const double whole = std::trunc(s * pieces);
  int piece = 0;
  double t = 0.0;
  // Caught before the cast to int below, so a huge share cannot overflow it.
  if (whole >= pieces) {  // the end of the side, or beyond it
    piece = pieces - 1;
    t = 1.0;
  } else if (whole >= 0) {
    // With 7 points there are 2 pieces: s = 0.75 gives whole 1, so piece 1 at t = (0.75 - 0.5) * 2
    // = 0.5, read from points 3 to 6. A share of -0.2 truncates to zero and extends piece 0 to t =
    // -0.4.
    piece = static_cast<int>(whole);
    t = (s - static_cast<double>(piece) / pieces) * pieces;
  }
  const std::size_t first = 3 * static_cast<std::size_t>(piece);
  const Point2D* p = &points[first];
  return Point2D{EvaluateBezierCoordinate(p[0].x, p[1].x, p[2].x, p[3].x, t),
                 EvaluateBezierCoordinate(p[0].y, p[1].y, p[2].y, p[3].y, t)};
}

Result<Point2D> PointBySolving(std::span<const Point2D> points, SideDirection direction, double s) {
  const bool along_x = direction == SideDirection::kAlongX;
  const auto coordinate = [along_x](Point2D p) { return along_x ? p.x : p.y; };
  const double first = coordinate(points.front());
  const double target = first + s * (coordinate(points.back()) - first);
  // Neighbouring pieces share a point, hence steps of 3; the bound of 7 keeps a whole piece after
  // each step.
  std::size_t start = 0;
  while (start + 7 <= points.size() && coordinate(points[start + 3]) < target) start += 3;
  const host::Cubic piece{points[start], points[start + 1], points[start + 2], points[start + 3]};
  const Line2D line = along_x ? Line2D{1.0, 0.0, -target} : Line2D{0.0, 1.0, -target};
  Result<CubicRoot> root = FastCubicLineRoot(host::CopyCubic(piece), line, kSideRootTolerance);
  if (!root) return root.code();
  return root->point;
}

}  // namespace

Result<CubicRoot> FastCubicLineRoot(const host::PowerBasis& curve, Line2D line, double tolerance) {
  // Putting the curve into the line's equation leaves one cubic in t, whose root is the crossing.
  const double a = line.a * curve.a3.x + line.b * curve.a3.y;
  const double b = line.a * curve.a2.x + line.b * curve.a2.y;
  const double g = line.a * curve.a1.x + line.b * curve.a1.y;
  const double d = line.a * curve.a0.x + line.b * curve.a0.y + line.c;
  double t = 0.5;
  for (int step = 1; step <= kNewtonSteps; ++step) {
    const double f = ((a * t + b) * t + g) * t + d;
    const double slope = (3.0 * a * t + 2.0 * b) * t + g;
    if (std::fabs(slope) <= kFlatSlope) return Code::kDistortion;
    const double next = t - f / slope;
    // Early steps may overshoot and still come back, so running off counts only from the sixth
    // step.
    if (step > kStepsBeforeRunOffTest && (next > kRunOffHigh || next < kRunOffLow)) {
      return Code::kDistortion;
    }
    if (std::fabs(t - next) <= tolerance) {
      // A root off the curve gives no point of the side.
      if (!(-tolerance < next && next < 1.0 + tolerance)) return Code::kDistortion;
      return CubicRoot{next, PowerBasisAt(curve, next)};
    }
    t = next;
  }
  return Code::kDistortion;
}

Result<Point2D> CurvePt(std::span<const Point2D> points, bool by_parameter, SideDirection direction,
                        double s) {
  if (points.size() < 4 || !std::isfinite(s)) return Code::kBadArgument;
  return by_parameter ? PointByParameter(points, s) : PointBySolving(points, direction, s);
}

}  // namespace kelvra
