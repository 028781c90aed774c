#pragma once
// Ellipses as DesignCAD stores them (a centre, a point at the end of the first axis and one
// more point on the curve) and elliptical arcs as cubic pieces of at most a quarter turn.

#include <optional>
#include <vector>

#include "host/geometry_types.h"

namespace tormid::designcad {

struct EllipseAxes {
  double first_radius = 0.0;   // along the axis angle
  double second_radius = 0.0;  // across it
  double axis_angle = 0.0;     // radians
};

/// The ellipse about a centre whose first axis ends at `axis_point` and which passes through
/// `on_curve`; none when no such ellipse can be found.
std::optional<EllipseAxes> EllipseFromThreePoints(host::Point2D centre, host::Point2D axis_point,
                                                  host::Point2D on_curve);

/// The control and end points of an elliptical arc from the start angle counter-clockwise by
/// a sweep of 0 or more that ends at `end`: for every quarter piece, and for the end, its
/// incoming control, the point and its outgoing control. Quarter handles are 0.552276388 of
/// the other radius, and a shorter last piece has them shortened by (its share)^0.65.
std::vector<host::Point2D> EllipseArcToBezierPoints(const EllipseAxes& axes, host::Point2D end,
                                                    host::Point2D centre, double start,
                                                    double sweep);

}  // namespace tormid::designcad
