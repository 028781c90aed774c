#pragma once
// The circular arc through three points.

#include "host/geometry_types.h"
#include "kelvra/kernel/code.h"

namespace kelvra {

using host::Point2D;

struct ThreePointArc {
  /// kDone; kDegenerate when two points coincide, the points lie on one line with the middle
  /// one outside the others, or the radius is below 1e-8; kCollinearArc when they lie on one
  /// line with the middle one between the others.
  Code status = Code::kDone;
  Point2D centre;
  double radius = 0.0;
  double start_angle = 0.0;  // of `first` about the centre, in [0, 2 pi)
  double sweep = 0.0;        // signed: negative when the arc runs clockwise through `middle`
  double length = 0.0;
};

/// The status of three points on one line with the middle one between the others.
inline constexpr Code kCollinearArc = static_cast<Code>(101);

/// The arc from `first` through `middle` to `last`.
ThreePointArc ArcFromThreePoints(Point2D first, Point2D middle, Point2D last);

/// The circle of that arc alone: the status, centre and radius, without the angles, which cost
/// the most, for callers that test the circle before they take the arc.
ThreePointArc CircleFromThreePoints(Point2D first, Point2D middle, Point2D last);
/// CircleFromThreePoints from the unit arms that the caller has already worked out:
/// UnitVectorBetween(middle, first) and UnitVectorBetween(middle, last), both of length.
ThreePointArc CircleFromArms(Point2D first, Point2D middle, Point2D last, Point2D to_first,
                             Point2D to_last);
/// Gives a circle of status kDone its arc's start angle, sweep and length.
void AddArcAngles(Point2D first, Point2D middle, Point2D last, ThreePointArc& arc);

}  // namespace kelvra
