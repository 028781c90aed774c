/*
 * Places a line, a cubic or an arc against a rectangle, trying cheap rejections before real
 * intersections. Outcodes sort the ends by side, and code 0, boundary included, counts as inside.
 * The line test goes on with outcode arithmetic alone, while the cubic and arc tests first compare
 * bounding boxes and, with no tested point inside, intersect the four edges in turn until one is
 * met. Nothing is kept between calls, and each test relies on corner0 being the minimum.
 */
#include "kelvra/kernel/intersect/box_tests.h"

#include <array>
#include <cmath>
#include <utility>

#include "kelvra/kernel/intersect/arc_intersection.h"
#include "kelvra/kernel/intersect/curve_intersection.h"
#include "kelvra/kernel/path/path_boxes.h"

namespace kelvra {

namespace {

/// The tolerance of a curve's edge crossings.
constexpr double kEdgeTolerance = 0.01;

struct Edge {
  Point2D from;
  Point2D to;
};

bool StrictlyBetween(double v, double lo, double hi) { return lo < v && v < hi; }

// The comparisons are strict, so a bounding box that only touches the rectangle goes on to the
// finer tests.
bool Apart(const Box2D& box, Point2D corner0, Point2D corner1) {
  return corner0.x > box.max.x || corner1.x < box.min.x || corner0.y > box.max.y ||
         corner1.y < box.min.y;
}

// Takes two outcodes and returns 0 when neither end is inside, which callers read as undecided.
// The values combine by bits: 5 | 6 is 7, kBothInside.
std::int16_t EndsInside(std::int16_t first, std::int16_t second) {
  std::int16_t result = 0;
  if (first == 0) result = static_cast<std::int16_t>(BoxMeeting::kFirstInside);
  if (second == 0) result |= static_cast<std::int16_t>(BoxMeeting::kSecondInside);
  return result;
}

Point2D Corner(double x, double y) { return {x, y}; }

}  // namespace

// At most one bit is set per axis. For a rectangle from (0, 0) to (10, 10), the point (12, -3)
// gives kBelow | kRightOf, 6, and (10, 10) gives 0.
std::int16_t BoxOutcode(Point2D corner0, Point2D corner1, Point2D point) {
  std::int16_t code = 0;
  if (point.y > corner1.y) {
    code = kAbove;
  } else if (point.y < corner0.y) {
    code = kBelow;
  }
  if (point.x > corner1.x) {
    code |= kRightOf;
  } else if (point.x < corner0.x) {
    code |= kLeftOf;
  }
  return code;
}

BoxMeeting LineBoxTest(Point2D corner0, Point2D corner1, const Line& line) {
  const Point2D p = line.start;
  const Point2D q = line.end;
  const std::int16_t cp = BoxOutcode(corner0, corner1, p);
  const std::int16_t cq = BoxOutcode(corner0, corner1, q);
  if (const std::int16_t inside = EndsInside(cp, cq); inside != 0) {
    return static_cast<BoxMeeting>(inside);
  }
  // A shared bit puts both ends beyond the same side, and the segment between them cannot come
  // back over it.
  if ((cp & cq) != 0) return BoxMeeting::kApart;

  // Both ends beyond a side have that bit in common and left above, so no divisor is zero.
  const Point2D d = q - p;
  // A side whose bit is set has one end beyond it and the other not, so the point computed on it
  // lies on the segment, not on its extension. From (-5, 4) to (5, 14) against (0, 0) to (10, 10),
  // x_at(10) is 1, which crosses the top.
  const std::int16_t either = cp | cq;
  auto x_at = [&](double y) { return p.x + d.x * (y - p.y) / d.y; };
  auto y_at = [&](double x) { return p.y + d.y * (x - p.x) / d.x; };
  const bool crosses =
      ((either & kAbove) && StrictlyBetween(x_at(corner1.y), corner0.x, corner1.x)) ||
      ((either & kBelow) && StrictlyBetween(x_at(corner0.y), corner0.x, corner1.x)) ||
      ((either & kLeftOf) && StrictlyBetween(y_at(corner0.x), corner0.y, corner1.y)) ||
      ((either & kRightOf) && StrictlyBetween(y_at(corner1.x), corner0.y, corner1.y));
  return crosses ? BoxMeeting::kCrosses : BoxMeeting::kApart;
}

Point2D PointOnCircle(Point2D centre, double radius, double angle) {
  return centre + Point2D{std::cos(angle), std::sin(angle)} * radius;
}

/// A curve with both ends outside meets the rectangle when it crosses one of its four edges.
/// A degenerate curve apart from an edge crosses nothing; other failures count as a meeting.
BoxMeeting CurveBoxTest(Point2D c0, Point2D c1, const Cubic& curve) {
  if (Apart(CubicBBox(curve), c0, c1)) return BoxMeeting::kApart;
  const std::int16_t inside =
      EndsInside(BoxOutcode(c0, c1, curve.p0), BoxOutcode(c0, c1, curve.p3));
  if (inside != 0) return static_cast<BoxMeeting>(inside);
  const std::array<Edge, 4> edges{{{Corner(c0.x, c0.y), Corner(c1.x, c0.y)},
                                   {Corner(c1.x, c0.y), Corner(c1.x, c1.y)},
                                   {Corner(c0.x, c1.y), Corner(c1.x, c1.y)},
                                   {Corner(c0.x, c0.y), Corner(c0.x, c1.y)}}};
  for (const Edge& edge : edges) {
    const Result<Hits> found =
        IntersectLineCurve({edge.from, edge.to}, curve, kEdgeTolerance, Progress{});
    // Must come before the ok() check, which would turn this failure into a crossing.
    if (IsDegenerateApart(found)) continue;
    if (!found.ok() || !found->empty()) return BoxMeeting::kCrosses;
  }
  return BoxMeeting::kApart;
}

bool ArcBoxTest(Point2D c0, Point2D c1, const Arc& arc) {
  if (Apart(arc.Bounds(), c0, c1)) return false;
  // One of these points inside settles the answer without intersecting an edge.
  for (const Point2D p : {arc.start, arc.end, arc.middle}) {
    if (BoxOutcode(c0, c1, p) == 0) return true;
  }
  const std::array<Edge, 4> edges{{{Corner(c0.x, c0.y), Corner(c1.x, c0.y)},
                                   {Corner(c0.x, c0.y), Corner(c0.x, c1.y)},
                                   {Corner(c1.x, c1.y), Corner(c1.x, c0.y)},
                                   {Corner(c1.x, c1.y), Corner(c0.x, c1.y)}}};
  for (const Edge& edge : edges) {
    if (!IntersectLineArc({edge.from, edge.to}, arc).hits.empty()) return true;
  }
  // An arc that runs round the rectangle without touching it ends here: a full circle of radius 10
  // about a small rectangle at its centre passes the bounds check but hits no edge.
  return false;
}

}  // namespace kelvra
