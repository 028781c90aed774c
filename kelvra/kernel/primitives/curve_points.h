#pragma once
// Points and derivatives on a segment or a cubic, and the box of a run of points.

#include <optional>
#include <span>

#include "host/geometry_types.h"
#include "kelvra/kernel/primitives/eval_order.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

using host::Box2D;
using host::Cubic;
using host::Point2D;

/// kPoint: p0 + t (p1 - p0); kTangent: the derivative p1 - p0, kDegenerate when the ends are
/// one point within 1e-8. Any other order is kBadArgument.
Result<Point2D> PointOnSegment(Point2D p0, Point2D p1, double t, EvalOrder order);

/// kPoint: the point at t; kTangent: the first derivative there that does not vanish, taking
/// the control points in turn from t on when the curve stalls (from the end backwards at
/// t = 1, within 1e-8). kDegenerate when all vanish; any other order is kBadArgument.
Result<Point2D> BezierTangentAt(const Cubic& curve, double t, EvalOrder order);

/// The box of the points; none for no points.
std::optional<Box2D> PointsBoundingBox(std::span<const Point2D> points);

}  // namespace kelvra
