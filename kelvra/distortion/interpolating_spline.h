#pragma once
// The uniform cubic B-spline that passes through a row of points, as the cylinder preview draws
// its bent top and bottom edges.

#include <span>
#include <vector>

#include "host/geometry.h"
#include "host/geometry_types.h"

namespace kelvra {

/// The n + 2 control points C0 to Cn+1 of the spline through n points: from three points on,
/// its spans start at P0 to Pn-2 and the last ends at Pn-1. Two points give the thirds of their
/// line as inner controls, which the spline does not pass through exactly. Empty for fewer
/// than two points.
std::vector<host::Point2D> SplineThroughPoints(std::span<const host::Point2D> points);

/// The first estimate of the controls: C0 = P0 and Cn+1 = Pn-1, and C1 and Cn from the
/// parabola through the first and the last three points (for two points, the thirds of the
/// line). The controls between are left at the origin.
std::vector<host::Point2D> SplineEndEstimates(std::span<const host::Point2D> points);

/// Turns the end estimates into the spline's own end controls, so that the first span starts
/// at C0's point and the last ends at Cn+1's.
void SplineEnds(std::vector<host::Point2D>& controls);

/// The spans of the controls in the power basis, one for each window of four controls.
std::vector<host::PowerBasis> SplineSpans(std::span<const host::Point2D> controls);

}  // namespace kelvra
