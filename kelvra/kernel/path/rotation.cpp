/*
 * Turns and scales points, segments and whole paths about a centre, forward or back. The forward
 * step subtracts the centre, turns and multiplies by k; the inverse turns with the transposed
 * matrix, divides by k and adds the centre. RotatePath reads the path as segments, turns each and
 * has RewritePath store them in the path's own form.
 */
#include "kelvra/kernel/path/rotation.h"

#include <cmath>

#include "kelvra/kernel/path/path_rewrite.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/segment/segment_points.h"

namespace kelvra {

namespace {

Point2D Times(const Matrix2& m, Point2D v) {
  return {m.m0 * v.x + m.m1 * v.y, m.m2 * v.x + m.m3 * v.y};
}
// For a matrix from RotationMatrix the transpose is the inverse, so this undoes Times.
Point2D TransposedTimes(const Matrix2& m, Point2D v) {
  return {m.m0 * v.x + m.m2 * v.y, m.m1 * v.x + m.m3 * v.y};
}

/// An arc's start direction turns with the frame; its sweep stays.
double TurnStartAngle(RotateDirection direction, const Matrix2& m, double angle) {
  const Point2D start{std::cos(angle), std::sin(angle)};
  const Point2D turned =
      direction == RotateDirection::kForward ? Times(m, start) : TransposedTimes(m, start);
  return std::atan2(turned.y, turned.x);
}

}  // namespace

// The matrix turns the frame by `angle`, so points turn the other way: at 90 degrees (1, 0)
// becomes (0, -1).
Matrix2 RotationMatrix(double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  return {c, s, -s, c};
}

Point2D RotatePoint(Point2D centre, const Matrix2& m, double k, Point2D p) {
  return Times(m, p - centre) * k;
}

Result<Point2D> InverseRotatePoint(Point2D centre, const Matrix2& m, double k, Point2D p) {
  if (std::fabs(k) <= kSmallestScale) return Code::kUndecided;
  return TransposedTimes(m, p) / k + centre;
}

Segment RotateSegment(RotateDirection direction, Point2D centre, const Matrix2& m, double k,
                      const Segment& segment) {
  const bool forward = direction == RotateDirection::kForward;
  const Segment moved = MovePoints(segment, [&](Point2D p) {
    // The inverse is dereferenced unchecked, so callers must pass a k whose size is above
    // kSmallestScale; RotatePath tests this beforehand.
    return forward ? RotatePoint(centre, m, k, p) : *InverseRotatePoint(centre, m, k, p);
  });
  const Arc* arc = moved.arc();
  if (!arc) return moved;
  Arc turned = *arc;
  turned.start_angle = TurnStartAngle(direction, m, arc->start_angle);
  return turned;
}

Code RotatePath(RotateDirection direction, bool skip_boxes, Point2D centre, const Matrix2& m,
                double k, PathRecord* path) {
  if (!path || path->codes.size() != path->points.size()) return Code::kUndecided;
  if (direction == RotateDirection::kInverse && std::fabs(k) <= kSmallestScale) {
    return Code::kUndecided;
  }
  Result<std::vector<Segment>> segments = ReadSegments(*path);
  if (!segments) return Code::kBadElement;
  for (Segment& segment : *segments) segment = RotateSegment(direction, centre, m, k, segment);
  if (!skip_boxes) return RewritePath(*path, *segments);
  // The boxes are left for the caller to rebuild, as they were.
  std::vector<Box2D> boxes = std::move(path->element_boxes);
  const Box2D box = path->box;
  const std::int32_t count = path->element_count;
  const Code code = RewritePath(*path, *segments);
  // RewritePath has measured new boxes on success, so the old ones are put back over them. On
  // failure this returns the boxes moved out above, so the path keeps them either way.
  path->element_boxes = std::move(boxes);
  path->box = box;
  path->element_count = count;
  return code;
}

}  // namespace kelvra
