// The pick tools' hit tests of points, segments and arcs, and the frame handle helpers.

#include <algorithm>
#include <cmath>

#include "host/geometry.h"

namespace host {

namespace {

// Measures how far a point lies from a point, a segment or an arc and grades that distance; the
// three hit tests share one grading step, which checks the hit tolerance before the near
// tolerance. The other functions are separate pieces of plane geometry: projection, mirroring, box
// references, collinearity and frame handles. They work on their arguments alone and keep no
// state, so the order of calls does not matter.
PointHit Classify(double distance, double near_tolerance, double hit_tolerance) {
  const HitResult hit = distance <= hit_tolerance    ? HitResult::kHit
                        : distance <= near_tolerance ? HitResult::kNear
                                                     : HitResult::kMiss;
  return {hit, distance};
}

/// The angle of a direction, counter-clockwise in [0, 2 pi).
double DirectionAngle(Point2D direction) {
  // atan2 gives negative angles below the x axis, so those gain a full turn: (0, -1) gives -pi/2
  // and becomes 3 pi/2.
  const double angle = std::atan2(direction.y, direction.x);
  return angle < 0.0 ? angle + kFullTurn : angle;
}

}  // namespace

PointHit HitTestPoint(Point2D point, Point2D target, double near_tolerance, double hit_tolerance) {
  return Classify(PointDistance(point, target), near_tolerance, hit_tolerance);
}

PointHit IntersectSegmentCurve(Point2D start, Point2D end, Point2D point, double near_tolerance,
                               double hit_tolerance) {
  const Point2D along = end - start;
  const double length_squared = VectorLengthSquared(along);
  double t = 0.0;
  // The clamp keeps the foot on the segment: from (0, 0) to (10, 0), the point (13, 4) gives 1.3,
  // cut to 1, and distance 5. A segment without length keeps t at 0 and is measured as its start.
  if (length_squared > 0.0) t = std::clamp(Dot2D(point - start, along) / length_squared, 0.0, 1.0);
  return Classify(PointDistance(point, start + along * t), near_tolerance, hit_tolerance);
}

PointHit HitTestArc(Point2D centre, double radius, double start, double sweep, Point2D point,
                    double near_tolerance, double hit_tolerance) {
  const Point2D offset = point - centre;
  double distance = 0.0;
  // Outside the sweep the nearest point of the arc is one of its ends. A point on the centre has
  // no direction and is measured to the ends too.
  if (Length(offset) > 0.0 && IsAngleInSweep(DirectionAngle(offset), start, sweep)) {
    distance = std::abs(Length(offset) - std::abs(radius));
  } else {
    const Point2D first = centre + AngleToUnitVector(start) * radius;
    const Point2D last = centre + AngleToUnitVector(start + sweep) * radius;
    distance = std::min(PointDistance(point, first), PointDistance(point, last));
  }
  return Classify(distance, near_tolerance, hit_tolerance);
}

bool IsAngleInSweep(double angle, double start, double sweep) {
  if (std::abs(sweep) >= kFullTurn) return true;
  // A negative sweep runs clockwise, so the range is counted from its far end. In degrees, start
  // 10 and sweep -30 count from -20; angle 350 is then 10 past it and inside.
  const double from = sweep >= 0.0 ? start : start + sweep;
  double past = std::fmod(angle - from, kFullTurn);
  // fmod keeps the sign of its first argument, so a negative remainder is raised by one turn.
  if (past < 0.0) past += kFullTurn;
  return past <= std::abs(sweep);
}

Point2D ProjectPointOnLine(Point2D point, Point2D a, Point2D b) {
  const Point2D along = b - a;
  const double length_squared = VectorLengthSquared(along);
  // Equal points give no direction, and dividing would fail. Otherwise the foot may lie beyond a
  // or b, since nothing is clamped.
  if (length_squared == 0.0) return a;
  return a + along * (Dot2D(point - a, along) / length_squared);
}

namespace {
constexpr int kLastReference = 8;
constexpr int kBottomLeftReference = 6;
constexpr int kReferencesInARow = 3;
int UsableReference(int reference) {
  return reference < 0 || reference > kLastReference ? kBottomLeftReference : reference;
}
}  // namespace

double ReferenceOffsetX(int reference, double x0, double x1) {
  return (x1 - x0) * 0.5 * (UsableReference(reference) % kReferencesInARow);
}

double ReferenceOffsetY(int reference, double y0, double y1) {
  // Rows count down from the y1 side, so row 0 gives the full height. Reference 6 is row 2, column
  // 0, and both its offsets are 0.
  const int row = UsableReference(reference) / kReferencesInARow;
  return (y1 - y0) * 0.5 * (kReferencesInARow - 1 - row);
}

Point2D MirrorPoint(Point2D point, Point2D axis, int kind) {
  if (kind == 0) return {2.0 * axis.x - point.x, point.y};
  return {point.x, 2.0 * axis.y - point.y};
}

bool ArePointsNear(Point2D a, Point2D b, double tolerance) {
  return PointDistance(a, b) <= tolerance;
}

bool ArePointsCollinear(Point2D a, Point2D b, Point2D c) {
  constexpr double kRelativeArea = 1e-12;
  const Point2D ab = b - a;
  const Point2D ac = c - a;
  const double cross = ab.x * ac.y - ab.y * ac.x;
  // The cross product grows with the square of the size, as this bound does, so the answer does
  // not depend on scale. Three equal points count as collinear.
  const double largest =
      std::max({VectorLengthSquared(ab), VectorLengthSquared(ac), VectorLengthSquared(c - b)});
  return std::fabs(cross) <= kRelativeArea * largest;
}

CornerSides ChooseCornerSide(Point2D first, Point2D first_tangent, Point2D second,
                             Point2D second_tangent, Point2D corner) {
  return {Dot2D(corner - first, first_tangent) > 0.0, Dot2D(corner - second, second_tangent) > 0.0};
}

Point2D DirectionVector(Point2D from, Point2D to) {
  const double length = PointDistance(from, to);
  if (length == 0.0) return {};
  return (to - from) / length;
}

int FindHandleAtPoint(const std::array<Point2D, kFrameHandleCount>& handles, Point2D point) {
  int best = 0;
  for (int i = 1; i < kFrameHandleCount; ++i) {
    // The strict comparison leaves ties with the lowest index; some handle is returned however far
    // the point is.
    if (PointDistance(handles[i], point) < PointDistance(handles[best], point)) best = i;
  }
  return best;
}

ProportionalHandle ProportionalHandlePoint(Point2D centre, Point2D anchor, Point2D axis_point,
                                           Point2D point) {
  const Point2D axis = DirectionVector(anchor, axis_point);
  const Point2D across = Perpendicular(axis);
  // The centre is carried onto the line through the anchor square to the axis. With anchor (0, 0),
  // axis point (10, 0), centre (5, 3) and point (8, 1), the middle is (0, 3) and the results are
  // (4, 3) and (-4, 3).
  const Point2D middle = anchor + across * Dot2D(centre - anchor, across);
  const double reach = Dot2D(point - anchor, axis);
  return {middle + axis * (reach * 0.5), middle - axis * (reach * 0.5)};
}

}  // namespace host
