/*
 * Lays out a dimension as plain point paths, without drawing or storing anything. The input points
 * are first carried into a frame where the measured span runs along x, so a single set of rules
 * places the extension lines, line pieces, text gap and arrowheads for the three kinds. Each
 * finished path, and the text origin, is carried back to drawing coordinates as it is added. The
 * choice of text place and the choice of arrowhead side share the same thresholds and must stay in
 * step.
 */
#include "tormid/arrange/dimension_shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/geometry.h"

namespace tormid::arrange {

namespace {

using host::Point2D;

constexpr double kSamePoint = 1e-8;
/// Tails of the arrowheads outside, and the room they need, in arrowhead lengths.
constexpr double kTail = 3.0;
// Only gives ArrowHead a direction to point its base in; the distance itself does not change the
// head.
constexpr double kDirection = 4.0;
constexpr double kShortSpan = 2.3;
constexpr double kTextRoom = 2.6;
constexpr double kTextClearance = 1.3;

// Multiplies the two as complex numbers, so a unit with its y negated turns back by the same
// angle.
Point2D Turned(Point2D offset, Point2D unit) {
  return {offset.x * unit.x - offset.y * unit.y, offset.x * unit.y + offset.y * unit.x};
}

/// The frame in which the dimension runs along x: a vertical one has x and y swapped, an
/// oblique one is turned about its first point.
class DimensionFrame {
 public:
  DimensionFrame(DimensionKind kind, Point2D origin, double angle)
      : kind_(kind), origin_(origin), unit_(host::AngleToUnitVector(angle)) {}

  // Oblique points turn about the first one: with (0, 0) and (3, 4) the second lands at (5, 0), so
  // both lie level and the span is their true distance.
  Point2D In(Point2D point) const {
    switch (kind_) {
      case DimensionKind::kHorizontal:
        return point;
      case DimensionKind::kVertical:
        return {point.y, point.x};
      case DimensionKind::kOblique:
        return origin_ + Turned(point - origin_, {unit_.x, -unit_.y});
    }
    return point;
  }
  // Must undo In exactly: the swap is its own inverse, and the oblique turn uses the unit with its
  // sign restored.
  Point2D Out(Point2D point) const {
    switch (kind_) {
      case DimensionKind::kHorizontal:
        return point;
      case DimensionKind::kVertical:
        return {point.y, point.x};
      case DimensionKind::kOblique:
        return origin_ + Turned(point - origin_, unit_);
    }
    return point;
  }
  ShapePath Out(ShapePath path) const {
    for (Point2D& point : path.points) point = Out(point);
    return path;
  }

 private:
  DimensionKind kind_;
  Point2D origin_;
  Point2D unit_;
};

}  // namespace

// With length 10, ratio 0.25 and a base towards +x, the corners lie at (10, 2.5) and (10, -2.5)
// from the tip. Where no angle can be had, the base points along +x.
ShapePath ArrowHead(Point2D tip, Point2D towards, const ArrowSize& arrow) {
  const Point2D unit = host::AngleToUnitVector(host::GetLineAngle(tip, towards).value_or(0.0));
  const double a = arrow.length;
  const Point2D first = tip + Turned({a, a * arrow.ratio}, unit);
  const Point2D second = tip + Turned({a, -a * arrow.ratio}, unit);
  ShapePath head{{first, tip, second}, arrow.filled()};
  if (arrow.closed()) head.points.push_back(first);
  return head;
}

std::optional<double> DimensionTextAngle(DimensionKind kind, Point2D first, Point2D second) {
  switch (kind) {
    case DimensionKind::kHorizontal:
      return 0.0;
    case DimensionKind::kVertical:
      return -std::numbers::pi / 2.0;
    case DimensionKind::kOblique:
      if (host::PointDistance(first, second) < kSamePoint) return std::nullopt;
      return host::GetLineAngle(first, second);
  }
  return std::nullopt;
}

std::optional<DimensionShape> LayOutDimension(const DimensionInput& input) {
  const Point2D p1 = input.points[0];
  double angle = 0.0;
  if (input.kind == DimensionKind::kOblique) {
    const std::optional<double> direction = DimensionTextAngle(input.kind, p1, input.points[1]);
    if (!direction) return std::nullopt;
    angle = *direction;
  }
  const DimensionFrame frame(input.kind, p1, angle);
  const Point2D a1 = frame.In(p1);
  const Point2D a2 = frame.In(input.points[1]);
  const Point2D third = frame.In(input.points[2]);

  const double a = input.arrow.length;
  const double t = input.text_width;
  const double h = input.text_height;
  const double u = std::min(a1.x, a2.x);
  const double x = std::max(a1.x, a2.x);
  const double y = third.y;
  const double g = third.x;
  const bool opt = input.outside;
  const bool closed = input.arrow.closed();
  // The dimension line stops an arrowhead's length short of a closed head's tip.
  const double in = closed ? a : 0.0;
  const bool short_span = x - u < kShortSpan * a;

  DimensionShape shape;
  const auto line = [&](double from, double to) {
    shape.paths.push_back(frame.Out(ShapePath{{{from, y}, {to, y}}}));
  };
  for (const Point2D end : {a1, a2}) {
    // The extension line runs half a text height past the dimension line: from 0 with y = 50 and h
    // = 10 it ends at 55. A point closer than that gets a stroke of height h centred on itself,
    // which still crosses the dimension line.
    if (std::abs(y - end.y) >= h / 2.0) {
      const double reach = end.y > y ? y - h / 2.0 : y + h / 2.0;
      shape.paths.push_back(frame.Out(ShapePath{{end, {end.x, reach}}}));
    } else {
      shape.paths.push_back(
          frame.Out(ShapePath{{{end.x, end.y - h / 2.0}, {end.x, end.y + h / 2.0}}}));
    }
  }

  double w = 0.0;
  double v = 0.0;
  // With a = 5 and t = 30, heads inside need a span above 43, while heads outside need only 30.
  const bool fits = x - u > kTextRoom * a + t || (opt && x - u >= t);
  if (fits && u <= g && g <= x) {
    // Text that fits is centred whatever the exact place of the third point: a span from 0 to 100
    // with t = 30 leaves the gap from 35 to 65.
    w = u + (x - u - t) / 2.0;
    v = w + t;
    if (opt) {
      line(u - kTail * a, u - in);
      line(x + in, x + kTail * a);
    } else {
      line(u + in, w);
      line(v, x - in);
    }
  } else if (g > u) {
    // Also taken when the third point lies within the span but the text does not fit; the text
    // then starts at least 1.3 arrowhead lengths past the right end.
    w = std::max(g, x + kTextClearance * a);
    v = w + t;
    if (opt || short_span) {
      line(u - kTail * a, u - in);
      // The line out to the text serves as this head's tail, so only the other side gets one of
      // fixed length.
      line(x + in, w);
    } else if (!closed) {
      line(u, w);
    } else {
      line(u + a, x - a);
      line(x, w);
    }
  } else {
    // On this side the third point sets the text's right edge, so v is found first and w follows;
    // w stays the left edge in every case.
    v = std::min(g, u - kTextClearance * a);
    w = v - t;
    if (opt || short_span) {
      line(v, u - in);
      line(x + in, x + kTail * a);
    } else if (!closed) {
      // To the tip of the open arrowhead, as every other open case runs.
      line(v, x);
    } else {
      line(v, u);
      line(u + a, x - a);
    }
  }
  shape.gap = frame.Out(ShapePath{
      {{w, y}, {w, y + h / 2.0}, {v, y + h / 2.0}, {v, y - h / 2.0}, {w, y - h / 2.0}, {w, y}}});

  // Must match the conditions that chose the line pieces above. Centred text needs no test for a
  // short span, since fitting inside already takes more than 2.6 arrowhead lengths.
  const bool left_outside = opt || short_span;
  const double left_towards = left_outside ? u - kDirection * a : u + kDirection * a;
  const double right_towards = left_outside ? x + kDirection * a : x - kDirection * a;
  shape.paths.push_back(frame.Out(ArrowHead({u, y}, {left_towards, y}, input.arrow)));
  shape.paths.push_back(frame.Out(ArrowHead({x, y}, {right_towards, y}, input.arrow)));

  const double q = h / 4.0;
  // The vertical frame swaps the axes, so the larger value v becomes the upper end, from which
  // text running down has to start.
  shape.text_origin = input.kind == DimensionKind::kVertical ? frame.Out(Point2D{v, y - q})
                                                             : frame.Out(Point2D{w, y - q});
  return shape;
}

}  // namespace tormid::arrange
