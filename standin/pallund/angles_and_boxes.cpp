// Angles, point boxes, handle hits and the scalings that the pick tools hand their points to.

#include <cmath>
#include <limits>

#include "host/geometry.h"
#include "host/state.h"

namespace host {

// The result lies in [0, full turn): straight down, atan2 gives minus a quarter turn, which
// becomes three quarters. Coinciding points have no direction, hence no angle.
std::optional<double> GetLineAngle(Point2D from, Point2D to) {
  if (IsSamePoint(from, to)) return std::nullopt;
  return SetNormalizedAngle(std::atan2(to.y - from.y, to.x - from.x));
}

// fmod keeps the sign of its first argument, so a negative remainder needs one full turn added.
double SetNormalizedAngle(double angle) {
  double normal = std::fmod(angle, kFullTurn);
  if (normal < 0.0) normal += kFullTurn;
  // A tiny negative angle wraps to exactly 2 pi in floating point: that is 0.
  return normal >= kFullTurn ? 0.0 : normal;
}

// The counter-clockwise way from one angle to the other: from three quarters of a turn to one
// quarter is half a turn. Equal angles give 0, not a full turn.
double GetAngleSweep(double from, double to) { return SetNormalizedAngle(to - from); }

Box2D GetPointsBox(std::span<const Point2D> points) {
  Box2D box;
  for (Point2D p : points) ExtendBBox(p, box);
  return box;
}

bool LineMeetsBox(Point2D a, Point2D b, const Box2D& box) {
  if (box.IsEmpty()) return false;
  // Clip the parameter range of a + t (b - a) to the box, slab by slab.
  double low = 0.0;
  // The range 0 to 1 limits the test to the segment between a and b. From (0,0) to (4,0) with a
  // box of x 1 to 2, the x slab leaves 0.25 to 0.5. Both calls of clip narrow the same low and
  // high.
  double high = 1.0;
  const Point2D d = b - a;
  auto clip = [&](double start, double step, double min, double max) {
    // Parallel to the slab, the segment is inside it for its whole length or not at all, and
    // dividing by step would fail to give a range.
    if (step == 0.0) return min <= start && start <= max;
    double enter = (min - start) / step;
    double leave = (max - start) / step;
    if (enter > leave) std::swap(enter, leave);
    low = std::max(low, enter);
    high = std::min(high, leave);
    return low <= high;
  };
  return clip(a.x, d.x, box.min.x, box.max.x) && clip(a.y, d.y, box.min.y, box.max.y);
}

// Returns the index of the nearest handle in reach, or none. The strict comparison below lets the
// earlier handle win a tie.
std::optional<std::size_t> HitTestHandles(Point2D point, std::span<const Point2D> handles) {
  const double tolerance = GetViewRecord().near_tolerance;
  std::optional<std::size_t> nearest;
  double nearest_distance = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < handles.size(); ++i) {
    const Point2D offset = handles[i] - point;
    // The reach is a square, edges included: a handle off by the full tolerance in both x and y
    // still counts, though it is about 1.41 tolerances away.
    if (std::fabs(offset.x) > tolerance || std::fabs(offset.y) > tolerance) continue;
    const double distance = VectorLengthSquared(offset);
    if (distance < nearest_distance) {
      nearest = i;
      nearest_distance = distance;
    }
  }
  return nearest;
}

// The shift is added before scaling and so is scaled too: with point 3, shift 1, anchor 2 and
// factor 2, the result is 2 + 2 * 2 = 6.
Point2D ScalePointInPlace(Point2D point, Point2D anchor, Point2D shift, double x_factor,
                          double y_factor) {
  const Point2D from_anchor = point + shift - anchor;
  return {anchor.x + from_anchor.x * x_factor, anchor.y + from_anchor.y * y_factor};
}

// Splits the offset from the anchor into parts along and across the axis towards the second point
// and scales each. Factors of 1 and -1 mirror the point in that axis.
Point2D RotatePointInPlace(Point2D point, Point2D anchor, Point2D towards, double along,
                           double across) {
  const double axis_length = PointDistance(anchor, towards);
  // Coinciding anchor and second point give no axis, so the x axis stands in and a division by
  // zero is avoided.
  const Point2D axis = axis_length > 0.0 ? (towards - anchor) / axis_length : Point2D{1.0, 0.0};
  const Point2D normal = Perpendicular(axis);
  const Point2D from_anchor = point - anchor;
  return anchor + axis * (Dot2D(from_anchor, axis) * along) +
         normal * (Dot2D(from_anchor, normal) * across);
}

// Even indices are corners and odd ones the middles of sides, from the minimum corner through (min
// x, max y) and round. Turning keeps this order, so an index names the same handle at any angle.
std::array<Point2D, 8> OffsetPointsByAngle(const Box2D& frame, double angle) {
  const Point2D centre = frame.Centre();
  const Point2D low = frame.min - centre;
  const Point2D high = frame.max - centre;
  const std::array<Point2D, 8> upright{{{low.x, low.y},
                                        {low.x, 0.0},
                                        {low.x, high.y},
                                        {0.0, high.y},
                                        {high.x, high.y},
                                        {high.x, 0.0},
                                        {high.x, low.y},
                                        {0.0, low.y}}};
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  std::array<Point2D, 8> handles{};
  for (std::size_t i = 0; i < upright.size(); ++i) {
    const Point2D p = upright[i];
    handles[i] = centre + Point2D{p.x * c - p.y * s, p.x * s + p.y * c};
  }
  return handles;
}

}  // namespace host

namespace host {

std::array<Point2D, 3> ArcDistributeHandles(const ArcRunRecord& run, double start, double radius,
                                            int flags) {
  constexpr int kInside = 0x100;
  constexpr double kOutsideBase = kQuarterTurn;
  constexpr double kInsideBase = 3.0 * kQuarterTurn;
  const bool inside = (flags & kInside) != 0;
  const double middle = start + (inside ? kInsideBase : kOutsideBase);
  // Arc length over radius gives the angle, so radius must not be zero: a run from 0 to 2 at
  // radius 4 has a half span of 0.25 radians.
  const double half_span = (run.x1 - run.x0) / radius * 0.5;
  const Point2D centre{run.centre_x, run.centre_y};
  const auto at = [&](double angle) { return centre + AngleToUnitVector(angle) * radius; };
  // The ends swap sides between outside and inside, because the run goes clockwise on the outside
  // and counter-clockwise on the inside.
  const double x0_end = inside ? middle - half_span : middle + half_span;
  const double x1_end = inside ? middle + half_span : middle - half_span;
  return {at(x0_end), at(x1_end), at(middle)};
}

}  // namespace host
