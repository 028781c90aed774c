#pragma once
// The convex hull of a cubic's control points, as the nearest-point search uses it to settle
// the cases where an end of the curve is nearest.

#include <vector>

#include "host/geometry_types.h"

namespace kelvra {

using host::Cubic;
using host::Point2D;

/// The distinct control points (squared distance 1e-13 or more from every one kept before),
/// P0 first.
std::vector<Point2D> DistinctControlPoints(const Cubic& curve);

/// The hull's vertices counter-clockwise from the lowest one: up to four vertices; with two or
/// fewer distinct control points, those points in order. The polygon is closed implicitly, from
/// the last vertex back to the first.
std::vector<Point2D> ControlPointHull(const Cubic& curve);

}  // namespace kelvra
