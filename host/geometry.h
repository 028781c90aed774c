#pragma once
// The host's pure geometry: equality tests, line crossings, cubic boxes, splits and nearest
// points, and arcs as cubics. Lengths in inches, angles in radians.

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "host/geometry_types.h"

namespace host {

/// Two reals or points count as equal within this, on each axis.
inline constexpr double kEqualRealTolerance = 1e-8;

bool IsNearlyEqual(double a, double b, double tolerance);
bool IsEqualReal(double a, double b);
bool IsSamePoint(Point2D a, Point2D b);

/// The unit vector at an angle (cos, sin).
Point2D AngleToUnitVector(double angle);

struct LineCrossing {
  Point2D point;
  double t_first = 0.0;   // along a0 -> a1
  double t_second = 0.0;  // along b0 -> b1
};
/// Where the infinite lines through two segments cross, with unclamped parameters; none when the
/// lines are parallel (a test relative to the segments' lengths).
std::optional<LineCrossing> IntersectSegments(Point2D a0, Point2D a1, Point2D b0, Point2D b1);

/// The two halves of a cubic split at t.
std::pair<Cubic, Cubic> SplitCubic(const Cubic& curve, double t);
Point2D EvalCurvePoint(const Cubic& curve, double t);

struct Interval {
  double min = 0.0;
  double max = 0.0;
};
/// The exact range over 0 <= t <= 1 of one coordinate of a cubic with these control values.
Interval CubicCoordinateRange(double c0, double c1, double c2, double c3);
/// The exact box of a cubic.
Box2D GetCurveBox(const Cubic& curve);
/// The exact box of an arc; a negative radius or sweep is allowed.
Box2D GetArcEndPoints(Point2D centre, double radius, double start, double sweep);

/// A cubic in the power basis: p(t) = a3 t^3 + a2 t^2 + a1 t + a0, cubic term first.
struct PowerBasis {
  Point2D a3;
  Point2D a2;
  Point2D a1;
  Point2D a0;
};
PowerBasis CopyCubic(const Cubic& curve);

/// The cubics of an arc, in steps of at most 90 degrees (a right angle in one), following the
/// sweep's sign: 3n + 3 points for n cubics, the first and the last unused.
std::vector<Point2D> ArcToCurvePoints(Point2D centre, double radius, double start, double sweep);

/// One piece of a cubic given as lines and arcs. A line runs from `start` to `end`; an arc about
/// `centre` from `start_angle` through `sweep` (radians, counter-clockwise positive), with a
/// radius of |radius| that is positive for an arc travelled clockwise and negative otherwise.
struct CurvePiece {
  bool is_arc = false;
  Point2D start;
  Point2D end;
  Point2D centre;
  double radius = 0.0;
  double start_angle = 0.0;
  double sweep = 0.0;
};
/// The cubic as joined lines and arcs in order along it, each within `tolerance` of the curve.
/// A cubic of no length gives one line of no length.
std::vector<CurvePiece> CurveToOffsetElements(double tolerance, const Cubic& curve);

enum class HitResult : int { kMiss = 0, kHit = 1, kNear = 2 };
struct NearestPoint {
  double t = 0.0;
  Point2D point;
  double distance = 0.0;
  HitResult hit = HitResult::kMiss;
};
/// The point of a cubic nearest to p, to 1e-9 in t; hit when within the view's hit tolerance,
/// near when within its near tolerance.
NearestPoint NearestPointOnCurve(const Cubic& curve, Point2D p);

struct SegmentHit {
  double t_first = 0.0;   // along a0 -> a1, in 0 ... 1
  double t_second = 0.0;  // along b0 -> b1, in 0 ... 1
  Point2D point;
};
/// Where two straight segments meet: one crossing, or the two ends of a stretch that collinear
/// segments share, ordered along the first. The tolerance only widens the box test that comes
/// first; parameters are never reported outside 0 ... 1.
std::vector<SegmentHit> IntersectCubicPair(Point2D a0, Point2D a1, Point2D b0, Point2D b1,
                                           double tolerance);

/// The exact box of an ellipse of these radii turned by the angle about its centre.
Box2D GetEllipseBox(Point2D centre, Point2D radii, double angle);
/// The exact box of a rectangle of these half sizes turned by the angle about its centre.
Box2D GetRotatedRectBox(Point2D centre, Point2D half_sizes, double angle);
/// True when the value exceeds the limit by more than the tolerance.
bool CompareWithTolerance(double value, double limit, double tolerance);
/// The box with the corners of two points.
Box2D OrderBoxCorners(Point2D a, Point2D b);

}  // namespace host

namespace host {

/// Every crossing of two cubics, each as t on the first, t on the second (both 0 to 1) and the
/// point, in no set order; polished, without duplicates. A hit within 1e-8 of a cubic's end is
/// snapped to t 0 or 1 and to that end's exact point. Two cubics that are one curve (the same
/// points, or reversed) give the two ends of the stretch they share. The tolerance is the
/// distance under which two candidate points count as one crossing.
std::vector<SegmentHit> IntersectCurveSegments(const Cubic& first, const Cubic& second,
                                               double tolerance);

/// Among the parameters from `first` on, the index of the smallest one that is larger than
/// `previous` (ties to the lowest index); none when there is none.
std::optional<std::size_t> NextCrossingByParameter(const std::vector<double>& parameters,
                                                   std::size_t first, double previous);

/// Sums whose combination 0.5 (line + c0) + 0.3 c1 + 0.2 c2 + 0.15 c3 + 0.05 c4 is the integral
/// of y dx along the segments added, negative for a counter-clockwise loop.
struct SegmentMeasureSums {
  double line = 0.0;
  double c0 = 0.0;
  double c1 = 0.0;
  double c2 = 0.0;
  double c3 = 0.0;
  double c4 = 0.0;
  double Integral() const {
    return (line + c0) * 0.5 + 0.3 * c1 + 0.2 * c2 + 0.15 * c3 + 0.05 * c4;
  }
};
/// Adds a straight segment: (x1 - x0)(y0 + y1) to the line sum.
void LineSegmentMeasure(Point2D start, Point2D end, SegmentMeasureSums& sums);
/// Adds a cubic segment to the five curve sums.
void CurveSegmentMeasure(const Cubic& curve, SegmentMeasureSums& sums);

}  // namespace host
