/*
 * Projects points onto infinite lines, tells sides by a cross product and sorts out how two lines
 * meet, with the projection separating collinear lines from parallel ones.
 */
#include "kelvra/kernel/primitives/lines.h"

#include "host/geometry.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/tolerances.h"

namespace kelvra {

Projection ProjectPointOnSegment(Point2D point, Point2D start, Point2D end) {
  const Point2D s = end - start;
  const double length_sq = VectorLengthSquared(s);
  Projection projection;
  if (length_sq >= kPointsMeetSq) {
    // For the line (0, 0) to (4, 0) and the point (6, 3), t is 24 / 16 = 1.5 and the foot (6, 0),
    // past the end.
    projection.t = Dot2D(point - start, s) / length_sq;
    projection.foot = start + s * projection.t;
  } else {
    projection.t = 1.0;
    projection.foot = end;
  }
  projection.distance = host::Length(point - projection.foot);
  return projection;
}

LineSide SideOfLine(Point2D start, Point2D end, Point2D point) {
  // The product grows with the line's length: a point 1e-5 to the left is on a line of length 1,
  // but left of one of length 100.
  const double k = Cross2D(end - start, point - start);
  if (k > kParallelTolerance) return LineSide::kLeft;
  if (k < -kParallelTolerance) return LineSide::kRight;
  return LineSide::kOn;
}

Result<LineSide> PathSideOfLine(Point2D start, Point2D end, const PathRecord* path) {
  if (!path) return Code::kEmpty;
  for (const Point2D& point : path->points) {
    // The first point off the line decides, so a path that crosses the line reports only the side
    // it shows first.
    const LineSide side = SideOfLine(start, end, point);
    if (side != LineSide::kOn) return side;
  }
  return LineSide::kOn;
}

LineIntersection IntersectLines(Point2D a0, Point2D a1, Point2D b0, Point2D b1) {
  LineIntersection result;
  if (const auto crossing = host::IntersectSegments(a0, a1, b0, b1)) {
    result.t_first = crossing->t_first;
    result.t_second = crossing->t_second;
    result.point = crossing->point;
    return result;
  }
  // Lines without a crossing are taken as parallel, so testing one point of the second is enough.
  const bool collinear = ProjectPointOnSegment(b0, a0, a1).distance <= kCollinearDistance;
  result.kind = collinear ? LineMeeting::kCollinear : LineMeeting::kParallel;
  return result;
}

bool BoxesWithinMargin(const Box2D& a, const Box2D& b, double margin) {
  return a.max.x + margin >= b.min.x && b.max.x + margin >= a.min.x &&
         a.max.y + margin >= b.min.y && b.max.y + margin >= a.min.y;
}

}  // namespace kelvra
