#include "kelvra/kernel/primitives/three_point_arc.h"

#include <cmath>

#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/kernel/primitives/vectors.h"

namespace kelvra {

namespace {

/// A turn beyond this between the two arms means the three points lie (nearly) on one line.
constexpr double kStraightTurn = 3.140719989;
constexpr double kSmallestRadius = 1e-8;

/// The angle of `p` about `centre`, in [0, 2 pi).
double AngleAbout(Point2D centre, Point2D p) {
  return AngleTo0To2Pi(std::atan2(p.y - centre.y, p.x - centre.x));
}

/// The circle through the three points from the unit arms of the middle one.
ThreePointArc CircleOnArms(Point2D first, Point2D middle, Point2D last, Point2D to_first,
                           Point2D to_last) {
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

}  // namespace

ThreePointArc CircleFromThreePoints(Point2D first, Point2D middle, Point2D last) {
  const Result<Point2D> d1 = UnitVectorBetween(middle, first);
  const Result<Point2D> d2 = UnitVectorBetween(middle, last);
  if (!d1 || !d2) {
    ThreePointArc arc;
    arc.status = Code::kDegenerate;
    return arc;
  }
  return CircleOnArms(first, middle, last, *d1, *d2);
}

ThreePointArc CircleFromArms(Point2D first, Point2D middle, Point2D last, Point2D to_first,
                             Point2D to_last) {
  return CircleOnArms(first, middle, last, to_first, to_last);
}

void AddArcAngles(Point2D first, Point2D middle, Point2D last, ThreePointArc& arc) {
  const double theta_first = AngleAbout(arc.centre, first);
  const double to_last = AngleTo0To2Pi(WrapAngle2Pi(AngleAbout(arc.centre, last) - theta_first));
  const double to_middle =
      AngleTo0To2Pi(WrapAngle2Pi(AngleAbout(arc.centre, middle) - theta_first));
  // The counter-clockwise way from first to last misses the middle point: go clockwise.
  arc.sweep = to_middle > to_last ? ShiftAngleByTurn(to_last) : to_last;
  arc.start_angle = theta_first;
  arc.length = std::fabs(arc.sweep * arc.radius);
}

ThreePointArc ArcFromThreePoints(Point2D first, Point2D middle, Point2D last) {
  ThreePointArc arc = CircleFromThreePoints(first, middle, last);
  if (arc.status == Code::kDone) AddArcAngles(first, middle, last, arc);
  return arc;
}

}  // namespace kelvra
