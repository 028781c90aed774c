#include "kelvra/kernel/path/rotation.h"

#include <cmath>

#include "kelvra/kernel/path/path_boxes.h"

namespace kelvra {

namespace {

Point2D Times(const Matrix2& m, Point2D v) {
  return {m.m0 * v.x + m.m1 * v.y, m.m2 * v.x + m.m3 * v.y};
}
Point2D TransposedTimes(const Matrix2& m, Point2D v) {
  return {m.m0 * v.x + m.m2 * v.y, m.m1 * v.x + m.m3 * v.y};
}

/// The angles slot of an arc: the start direction turns with the frame; the sweep stays.
Point2D TurnArcAngles(RotateDirection direction, const Matrix2& m, Point2D angles) {
  const Point2D start{std::cos(angles.x), std::sin(angles.x)};
  const Point2D turned =
      direction == RotateDirection::kForward ? Times(m, start) : TransposedTimes(m, start);
  return {std::atan2(turned.y, turned.x), angles.y};
}

}  // namespace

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

Code RotatePath(RotateDirection direction, bool skip_boxes, Point2D centre, const Matrix2& m,
                double k, PathRecord* path) {
  if (!path || path->codes.size() != path->points.size()) return Code::kUndecided;
  const bool forward = direction == RotateDirection::kForward;
  if (!forward && std::fabs(k) <= kSmallestScale) return Code::kUndecided;
  for (std::size_t slot = 0; slot < path->points.size(); ++slot) {
    Point2D& p = path->points[slot];
    if (path->codes[slot] == ElementCode::kArcAngles) {
      p = TurnArcAngles(forward ? RotateDirection::kForward : RotateDirection::kInverse, m, p);
    } else {
      p = forward ? RotatePoint(centre, m, k, p) : *InverseRotatePoint(centre, m, k, p);
    }
  }
  return skip_boxes ? Code::kDone : ComputeElementBBoxes(*path);
}

}  // namespace kelvra
