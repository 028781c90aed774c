#pragma once
// The cubic from F to E along given end tangents that passes through a given point, and the
// shape test that the refit and the smoothing of paths apply to such a cubic.

#include <optional>

#include "host/geometry_types.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

using host::Cubic;
using host::Point2D;

/// The cubic (F, F + a T0, E + b T1, E) through M at parameter u, with a >= 0 along the start
/// tangent T0 and b <= 0 against the end tangent T1. None for parallel tangents (cross product
/// below 1e-8) or arms that would point the wrong way; kBadArgument for u outside 0.2 .. 0.8.
Result<std::optional<Cubic>> FitCubicThroughPoint(Point2D f, Point2D m, Point2D e, double u,
                                                  Point2D t0, Point2D t1);

/// True when neither arm points backwards along the chord, both controls lie strictly on one
/// side of it, and P2 and P3 lie on one side of the start tangent.
bool CubicShapeAccepted(const Cubic& curve);

}  // namespace kelvra
