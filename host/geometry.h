#pragma once
// The host's pure geometry: equality tests, line crossings, cubic boxes, splits and nearest
// points, and arcs as cubics. Lengths in inches, angles in radians.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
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
double DegreesToRadians(double degrees);
/// The angle in [0, pi] of a cosine, which is first brought into [-1, 1].
double AngleFromCosine(double cosine);
/// The point at a distance from a centre in a direction.
Point2D PolarOffset(Point2D centre, double radius, double angle);
/// The point at a signed distance from a, on the line towards b (b must differ from a).
Point2D PointTowards(Point2D a, Point2D b, double distance);

/// A circular arc: where it starts and how far it turns, counter-clockwise when positive.
struct CircleArc {
  Point2D centre;
  double radius = 0.0;
  double start = 0.0;
  double sweep = 0.0;
  Point2D End() const { return PolarOffset(centre, radius, start + sweep); }
};
/// The circle through three points, as the counter-clockwise arc that passes the middle one and
/// ends at the other two (it starts at the first or the last); none when the points are
/// collinear.
std::optional<CircleArc> CircleThroughThreePoints(Point2D first, Point2D middle, Point2D last);
/// The cubic between the middle two of four points of a smooth curve through all of them
/// (Catmull-Rom): its two control points and its end.
std::array<Point2D, 3> PointsToNodeArray(Point2D before, Point2D from, Point2D to, Point2D after);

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
/// The direction in which a cubic leaves its start (`at_end` false) or arrives at its end: the
/// first of its control arms, or its chord, that has a length; (0, 0) for a cubic of one point.
Point2D GetCurveEndTangent(const Cubic& curve, bool at_end);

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
/// ArcToCurvePoints' one cubic for an arc of at most 90 degrees, bit for bit, from the
/// directions of its start angle and of start + sweep (AngleToUnitVector of each) that a caller
/// has at hand; its ends are its circle's points. None for a sweep that takes more cubics.
std::optional<Cubic> ArcToSingleCurve(Point2D centre, double radius, double start, double sweep,
                                      Point2D start_unit, Point2D end_unit);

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

// Angles, counter-clockwise in [0, 2 pi).

/// The direction from `from` to `to`; none when the points are the same (IsSamePoint).
std::optional<double> GetLineAngle(Point2D from, Point2D to);
/// The angle brought into [0, 2 pi).
double SetNormalizedAngle(double angle);
/// The counter-clockwise turn from one angle to another, in [0, 2 pi).
double GetAngleSweep(double from, double to);

// Points and boxes.

/// The squared distance of two points (also called PointPairValue).
constexpr double GetPointsAngle(Point2D a, Point2D b) { return VectorLengthSquared(b - a); }
constexpr double PointPairValue(Point2D a, Point2D b) { return GetPointsAngle(a, b); }
/// The box of the points; the empty box for none.
Box2D GetPointsBox(std::span<const Point2D> points);
/// On the edge counts.
constexpr bool IsPointInBox(Point2D point, const Box2D& box) { return box.Contains(point); }
/// Whether the segment from a to b meets the box; touching counts. The empty box meets none.
bool LineMeetsBox(Point2D a, Point2D b, const Box2D& box);

/// The index of the nearest handle whose x and y both lie within the view's near tolerance of
/// the point, ties to the lowest index; none when no handle is that close.
std::optional<std::size_t> HitTestHandles(Point2D point, std::span<const Point2D> handles);

/// The point scaled about `anchor` by the factors, after a shift:
/// anchor + (point + shift - anchor) * (x_factor, y_factor), axis by axis.
Point2D ScalePointInPlace(Point2D point, Point2D anchor, Point2D shift, double x_factor,
                          double y_factor);
/// The point scaled about `anchor` along the axis towards `towards` by `along`, and across it
/// by `across`. An axis of no length is the x axis.
Point2D RotatePointInPlace(Point2D point, Point2D anchor, Point2D towards, double along,
                           double across);
/// The eight handles of a frame box turned by `angle` about its centre, clockwise from the
/// bottom-left corner: even indexes are corners, odd ones side middles, and handle (i + 4) mod 8
/// lies opposite handle i.
std::array<Point2D, 8> OffsetPointsByAngle(const Box2D& frame, double angle);

// The pick tools' hit tests. A test is a hit within the hit tolerance and near within the near
// tolerance, the outer radius; the distance is the point's true distance from the target.
struct PointHit {
  HitResult hit = HitResult::kMiss;
  double distance = 0.0;
};
PointHit HitTestPoint(Point2D point, Point2D target, double near_tolerance, double hit_tolerance);
/// The point against the segment from `start` to `end` (= point to segment).
PointHit IntersectSegmentCurve(Point2D start, Point2D end, Point2D point, double near_tolerance,
                               double hit_tolerance);
/// The point against an arc about `centre` from `start` through `sweep` (signed radians).
PointHit HitTestArc(Point2D centre, double radius, double start, double sweep, Point2D point,
                    double near_tolerance, double hit_tolerance);
/// Whether an angle lies on the arc from `start` through `sweep`, counter-clockwise for a positive
/// sweep; a sweep of a full turn or more holds every angle.
bool IsAngleInSweep(double angle, double start, double sweep);
/// The foot of the point on the infinite line through a and b (= FootOnLine); a when they
/// coincide.
Point2D ProjectPointOnLine(Point2D point, Point2D a, Point2D b);
/// How far a reference point of a box (0 to 8, by rows from the top left; above 8 the bottom left)
/// lies from its low x, and from its low y.
double ReferenceOffsetX(int reference, double x0, double x1);
double ReferenceOffsetY(int reference, double y0, double y1);
/// The point mirrored across the vertical line through the axis point (kind 0: (2ax - x, y)) or
/// the horizontal one (kind 1: (x, 2ay - y)).
Point2D MirrorPoint(Point2D point, Point2D axis, int kind);
/// Whether two points lie within the tolerance of each other.
bool ArePointsNear(Point2D a, Point2D b, double tolerance);
/// Whether (b - a) x (c - a) is at most 1e-12 times the largest squared distance between the
/// three points in size; true for coincident points.
bool ArePointsCollinear(Point2D a, Point2D b, Point2D c);
/// For each end of a corner's construction, whether the corner point lies ahead of it along
/// its tangent (strictly: a corner on the end is not ahead).
struct CornerSides {
  bool first = false;
  bool second = false;
};
CornerSides ChooseCornerSide(Point2D first, Point2D first_tangent, Point2D second,
                             Point2D second_tangent, Point2D corner);
/// The unit vector from one point to another; (0, 0) when they coincide.
Point2D DirectionVector(Point2D from, Point2D to);
/// Whether the turn at `at`, from the direction `before` -> `at` to `at` -> `after`, is at most
/// `angle` (radians) either way. A side of no length (IsSamePoint) turns nowhere.
bool CornerNodeGeometry(Point2D before, Point2D at, Point2D after, double angle);

/// The eight handles of a frame, clockwise from the bottom left corner: even numbers are
/// corners, odd ones side middles, and handle (i + 4) mod 8 is opposite handle i.
inline constexpr int kFrameHandleCount = 8;
/// The handle nearest to the point, ties to the lowest number.
int FindHandleAtPoint(const std::array<Point2D, kFrameHandleCount>& handles, Point2D point);
/// A side handle dragged to `point` with the proportional switch: the anchor moved to the
/// middle of its side (the foot of the frame's centre on the side through `anchor` that stands
/// across the axis `anchor` -> `axis_point`) and the point moved to span the drag along the axis,
/// so that the two lie symmetric about that middle.
struct ProportionalHandle {
  Point2D point;
  Point2D anchor;
};
ProportionalHandle ProportionalHandlePoint(Point2D centre, Point2D anchor, Point2D axis_point,
                                           Point2D point);

/// A distribution along an arc: the selection's left x0, the run's right end x1 (whose
/// distance from x0 maps to the arc), x0 again and the arc's centre x; the selection's bottom
/// (or a text's baseline), top and middle, and the centre y.
struct ArcRunRecord {
  double x0 = 0.0;
  double x1 = 0.0;
  double x0_again = 0.0;
  double centre_x = 0.0;
  double y0 = 0.0;
  double y1 = 0.0;
  double middle_y = 0.0;
  double centre_y = 0.0;
};
/// Where the run's handles lie on its arc of `radius` about the centre: the x0 end, the x1
/// end, then the middle, which lies in the direction base + start. The run spans
/// (x1 - x0) / radius; outside (base pi/2) its x0 end is the counter-clockwise one, inside
/// (base 3 pi/2, flag 0x100) the clockwise one.
std::array<Point2D, 3> ArcDistributeHandles(const ArcRunRecord& run, double start, double radius,
                                            int flags);

// 3 by 3 matrices of row vectors: a point (x, y, 1) times the matrix.
using Matrix3 = std::array<std::array<double, 3>, 3>;
Matrix3 SetIdentityMatrix();
/// a then b: a point times the product is the point times a, then times b.
Matrix3 MultiplyMatrices(const Matrix3& a, const Matrix3& b);
Point2D TransformPoint(Point2D point, const Matrix3& matrix);

}  // namespace host

namespace host {

/// Every crossing of two cubics, each as t on the first, t on the second (both 0 to 1) and the
/// point, in no set order; polished, without duplicates. A hit within 1e-8 of a cubic's end is
/// snapped to t 0 or 1 and to that end's exact point. Two cubics that are one curve (the same
/// points, or reversed) give the two ends of the stretch they share. The tolerance is the
/// distance under which two candidate points count as one crossing. Where the cubics meet
/// within 1e-3 radian of tangent, a point stands for the stretch each way around it of 1e-4 of
/// their size, or of an inch for smaller ones, short of the hits already found, and is a crossing
/// only where the second lies on opposite sides of the first at the ends of that stretch: a
/// touch, or a run beside the other up to a meeting found elsewhere, is none.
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
