#pragma once
// How far a cubic strays from the line or the arc that replaces it, measured along the whole
// curve rather than at a few points: even samples, then the worst of them refined to the
// local maximum between its neighbours.

#include <functional>

#include "host/geometry_types.h"
#include "kelvra/kernel/segment/line.h"

namespace kelvra {

using host::Cubic;
using host::Point2D;

/// The largest value of `distance` over the cubic's points, t in 0..1. Found to within about
/// 1e-6 of the curve's parameter around the worst of 32 even samples; for the smooth distance
/// of a cubic to a line or circle that is the true maximum for all practical shapes.
double LargestDistanceAlong(const Cubic& curve, const std::function<double(Point2D)>& distance);

/// The largest distance of the cubic from the circle about `centre` with `radius`.
double CubicDeviationFromCircle(const Cubic& curve, Point2D centre, double radius);

/// The largest distance of the cubic from the line segment.
double CubicDeviationFromLine(const Cubic& curve, const Line& line);

}  // namespace kelvra
