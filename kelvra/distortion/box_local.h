#pragma once
// Coordinates local to the envelope box (0 at its minimum, 1 at its maximum) and the small
// interpolations that every envelope mapper is written in.

#include "host/geometry_types.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

/// The point in box-local coordinates; kDegenerate for a box without width or height (equal
/// within 1e-8).
Result<host::Point2D> WorldToLocal(host::Point2D p, const host::Box2D& box);
host::Point2D LocalToWorld(host::Point2D local, const host::Box2D& box);

/// The value at s of the line through (s0, t0) and (s1, t1). When s0 equals s1 there is no such
/// line: kDegenerate, traced.
Result<double> LineMap(double s0, double s, double s1, double t0, double t1);
/// LineMap, with the midpoint of t0 and t1 standing in for a range without length.
double LineMapOrMidpoint(double s0, double s, double s1, double t0, double t1);

/// a + (b - a) t.
constexpr double SubdivideLine(double a, double b, double t) { return a + (b - a) * t; }

/// One coordinate of a cubic Bezier at t, by de Casteljau's construction.
constexpr double EvaluateBezierCoordinate(double p0, double p1, double p2, double p3, double t) {
  const double a = SubdivideLine(p0, p1, t);
  const double b = SubdivideLine(p1, p2, t);
  const double c = SubdivideLine(p2, p3, t);
  return SubdivideLine(SubdivideLine(a, b, t), SubdivideLine(b, c, t), t);
}

}  // namespace kelvra
