#pragma once
// The point of a cubic Bézier curve nearest to a given point, with its parameter.
//
// Three stages: the control points' convex hull settles the cases where an end of the curve is
// nearest; otherwise Newton's method runs on the squared distance, started from a sampled
// bracket; when that does not converge, the nearest point of the curve flattened to the
// tolerance answers, its parameter interpolated between the flattening's parameters.

#include <optional>

#include "host/geometry_types.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

using host::Cubic;
using host::Point2D;

struct CurveNearest {
  Point2D point;
  double t = 0.0;  // may lie up to `tol` outside 0..1 when the iteration answers
};

/// The nearest point to q. tol bounds the last Newton step and is the flattening's tolerance;
/// kOutOfMemory when the flattening cannot be made. A curve whose control points coincide
/// answers P0, t = 0.
Result<CurveNearest> NearestPointOnBezier(const Cubic& curve, Point2D q, double tol);

/// The answer when an end of the curve is the hull's nearest point to q: t = 0 or t = 1.
std::optional<CurveNearest> NearestEndByHull(const Cubic& curve, Point2D q);

struct IterationResult {
  CurveNearest nearest;
  double distance = 0.0;
};
/// Newton's method on the squared distance; none when it fails to converge within 20 steps,
/// leaves its window, or meets a vanishing second derivative.
std::optional<IterationResult> NearestPointByIteration(const Cubic& curve, Point2D q, double tol);

/// The nearest point of the curve flattened to tol, with its parameter interpolated.
Result<CurveNearest> NearestPointByFlattening(const Cubic& curve, Point2D q, double tol);

}  // namespace kelvra
