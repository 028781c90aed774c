/*
 * Solves a 2×2 linear system by cross products for the two inner arm lengths, and judges a cubic's
 * shape from the signs of products alone. Neither function calls the other.
 */
#include "kelvra/kernel/fit/cubic_through_point.h"

#include <cmath>

#include "kelvra/kernel/primitives/distances.h"

namespace kelvra {

namespace {

constexpr double kLowestU = 0.2;
constexpr double kHighestU = 0.8;
constexpr double kParallelTangents = 1e-8;

}  // namespace

Result<std::optional<Cubic>> FitCubicThroughPoint(Point2D f, Point2D m, Point2D e, double u,
                                                  Point2D t0, Point2D t1) {
  // Within this range b1 and b2 stay at 0.096 or more, so the divisions below are by k's size; the
  // negated test also turns away a NaN.
  if (!(u >= kLowestU && u <= kHighestU)) return Code::kBadArgument;
  const std::optional<Cubic> none;
  const double k = Cross2D(t0, t1);
  if (!(std::fabs(k) >= kParallelTangents)) return none;
  const double v = 1.0 - u;
  const double b1 = 3.0 * u * v * v;
  const double b2 = 3.0 * u * u * v;
  const double w0 = v * v * v + b1;
  const double w1 = b2 + u * u * u;
  // What the inner control points must add to the ends' share of the point at u.
  const Point2D r = m - (w0 * f + w1 * e);
  // r = b1 alpha t0 + b2 beta t1; crossing with t1 cancels the beta term.
  const double alpha = Cross2D(r, t1) / (b1 * k);
  if (!(alpha >= 0.0)) return none;
  const double beta = Cross2D(t0, r) / (b2 * k);
  if (!(beta <= 0.0)) return none;
  return std::optional{Cubic{f, f + alpha * t0, e + beta * t1, e}};
}

bool CubicShapeAccepted(const Cubic& c) {
  const Point2D a = c.p1 - c.p0;
  const Point2D b = c.p2 - c.p0;
  const Point2D w = c.p3 - c.p0;
  const Point2D d = c.p3 - c.p2;
  if (Dot2D(a, w) < 0.0 || Dot2D(d, w) < 0.0) return false;
  // An arm of no length gives 0 here and is rejected, though the fit lets alpha or beta be 0.
  if (Cross2D(a, w) * Cross2D(d, w) >= 0.0) return false;
  return Cross2D(a, b) * Cross2D(a, w) > 0.0;
}

}  // namespace kelvra
