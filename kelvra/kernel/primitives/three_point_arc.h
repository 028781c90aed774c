#pragma once
// The circular arc through three points.

#include <cmath>

#include "host/geometry_types.h"
#include "kelvra/kernel/code.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/kernel/primitives/vectors.h"
#include "kelvra/kernel/result.h"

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

namespace three_point_detail {

/// A turn beyond this between the two arms means the three points lie (nearly) on one line.
inline constexpr double kStraightTurn = 3.140719989;
inline constexpr double kSmallestRadius = 1e-8;

}  // namespace three_point_detail

/// CircleFromThreePoints from the unit arms that the caller has already worked out:
/// UnitVectorBetween(middle, first) and UnitVectorBetween(middle, last), both of length.
/// Defined here, as the arc fits and merges ask for a circle at every trial.
inline ThreePointArc CircleFromArms(Point2D first, Point2D middle, Point2D last, Point2D to_first,
                                    Point2D to_last) {
  using namespace three_point_detail;
  ThreePointArc arc;
  if (TurnExceeds(to_first, to_last, kStraightTurn)) {
    arc.status = kCollinearArc;
    return arc;
  }
  // Equal or opposite arms (first = last, or the middle point outside a straight run) have no
  // circle through them.
  const double cross = Cross2D(to_first, to_last);
  if (std::fabs(cross) < kPointsMeetSq) {
    arc.status = Code::kDegenerate;
    return arc;
  }
  // The centre is on the bisector of first-middle, as far from middle as from last.
  const double offset = Dot2D(last - first, to_last) / (2.0 * cross);
  arc.centre = (first + middle) * 0.5 + host::Perpendicular(to_first) * offset;
  arc.radius = BZ_Distptpt(arc.centre, first);
  if (arc.radius < kSmallestRadius) arc.status = Code::kDegenerate;
  return arc;
}

/// The circle of that arc alone: the status, centre and radius, without the angles, which cost
/// the most, for callers that test the circle before they take the arc.
inline ThreePointArc CircleFromThreePoints(Point2D first, Point2D middle, Point2D last) {
  const Result<Point2D> d1 = UnitVectorBetween(middle, first);
  const Result<Point2D> d2 = UnitVectorBetween(middle, last);
  if (!d1 || !d2) {
    ThreePointArc arc;
    arc.status = Code::kDegenerate;
    return arc;
  }
  return CircleFromArms(first, middle, last, *d1, *d2);
}

/// Gives a circle of status kDone its arc's start angle, sweep and length.
void AddArcAngles(Point2D first, Point2D middle, Point2D last, ThreePointArc& arc);

}  // namespace kelvra
