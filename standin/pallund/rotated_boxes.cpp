// Boxes of turned shapes and the small comparisons that the output uses.

#include <cmath>

#include "host/geometry.h"

namespace host {

// Finds axis-aligned boxes around turned ellipses and rectangles by working out half extents and
// laying them on both sides of the centre; angles are in radians.
Box2D GetEllipseBox(Point2D centre, Point2D radii, double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const Point2D half{std::hypot(radii.x * c, radii.y * s), std::hypot(radii.x * s, radii.y * c)};
  return {centre - half, centre + half};
}

Box2D GetRotatedRectBox(Point2D centre, Point2D half_sizes, double angle) {
  const double c = std::fabs(std::cos(angle));
  const double s = std::fabs(std::sin(angle));
  const Point2D hx{std::fabs(half_sizes.x), std::fabs(half_sizes.y)};
  // Absolute values keep the extents positive in every quadrant: half sizes 2 by 1 at a quarter
  // turn give 1 by 2.
  const Point2D half{hx.x * c + hx.y * s, hx.x * s + hx.y * c};
  return {centre - half, centre + half};
}

// The comparison is strict, so a value exactly at limit + tolerance does not count as over.
bool CompareWithTolerance(double value, double limit, double tolerance) {
  return value > limit + tolerance;
}

Box2D OrderBoxCorners(Point2D a, Point2D b) { return MinMaxOfPoints(a, b); }

}  // namespace host
