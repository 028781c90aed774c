/*
 * Evaluates points and first derivatives on segments and cubics, and boxes runs of points. An
 * unsupported order or a vanishing derivative comes back as a code, so callers must test the
 * result before using it.
 */
#include "kelvra/kernel/primitives/curve_points.h"

#include <array>

#include "host/geometry.h"
#include "kelvra/kernel/primitives/tolerances.h"

namespace kelvra {

Result<Point2D> PointOnSegment(Point2D p0, Point2D p1, double t, EvalOrder order) {
  switch (order) {
    case EvalOrder::kPoint:
      return p0 + (p1 - p0) * t;
    case EvalOrder::kTangent:
      if (host::IsSamePoint(p0, p1)) return Code::kDegenerate;
      return p1 - p0;
    default:
      return Code::kBadArgument;
  }
}

Result<Point2D> BezierTangentAt(const Cubic& curve, double t, EvalOrder order) {
  if (order != EvalOrder::kPoint && order != EvalOrder::kTangent) return Code::kBadArgument;
  // The curve from t on, or read backwards from its end at t = 1.
  const bool backward = !host::IsNearlyEqual(t, 0.0, kCollinearDistance) &&
                        host::IsNearlyEqual(t, 1.0, kCollinearDistance);
  // In all three cases r starts at the evaluated point, so r[0] answers kPoint and the tangent
  // search walks away from it.
  std::array<Point2D, 4> r{curve.p0, curve.p1, curve.p2, curve.p3};
  if (backward) {
    r = {curve.p3, curve.p2, curve.p1, curve.p0};
  } else if (!host::IsNearlyEqual(t, 0.0, kCollinearDistance)) {
    const Cubic rest = host::SplitCubic(curve, t).second;
    r = {rest.p0, rest.p1, rest.p2, rest.p3};
  }
  if (order == EvalOrder::kPoint) return r[0];

  // With control points at x = 0, 1, 2, 3 and t = 0.5, the rest runs 1.5, 2, 2.5, 3, and 3 * 0.5 /
  // 0.5 gives the derivative 3.
  for (std::size_t k = 1; k < r.size(); ++k) {
    // The half from t on is reparametrised by 1 - t; undo that to get d/dt.
    const Point2D candidate =
        backward ? 3.0 * (r[k - 1] - r[k]) : 3.0 * (r[k] - r[k - 1]) / (1.0 - t);
    if (!host::IsSamePoint(candidate, {})) return candidate;
  }
  return Code::kDegenerate;
}

std::optional<Box2D> PointsBoundingBox(std::span<const Point2D> points) {
  if (points.empty()) return std::nullopt;
  // Seeded from a real point, so the box covers nothing but the given points.
  Box2D box = MinMaxOfPoints(points.front(), points.front());
  for (const Point2D& p : points) ExtendBBox(p, box);
  return box;
}

}  // namespace kelvra
