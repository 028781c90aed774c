/*
 * Turns an entity record into a contour of lines and cubics, and measures such contours.
 * OutlineOfShape picks a builder by the record's kind; the builder works in the shape's own
 * coordinates, and OutlineWriter puts each point through a Placement that turns and moves it into
 * the document. Lines and arcs are already given in document coordinates, so their placement
 * changes nothing. OutlineBox needs only a finished contour and not the record it came from.
 */
#include "standin/pallund/shape_outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "host/geometry.h"

namespace standin::pallund {

namespace {

using host::Point2D;

/// The handle length of a quarter circle of radius 1 drawn as one cubic.
const double kQuarterHandle = 4.0 / 3.0 * std::tan(std::numbers::pi / 8.0);

/// Places local coordinates: turned by an angle about the origin, then moved to the centre.
struct Placement {
  Point2D centre;
  double cos = 1.0;
  double sin = 0.0;
  Placement(Point2D at, double angle) : centre(at), cos(std::cos(angle)), sin(std::sin(angle)) {}
  Point2D operator()(Point2D p) const {
    // The turn comes before the move, so the shape turns about its own centre. At a quarter turn
    // the local point (1, 0) lands at centre + (0, 1).
    return centre + Point2D{p.x * cos - p.y * sin, p.x * sin + p.y * cos};
  }
};

// Collects one contour from local points. A segment stores only its end, and begins where the one
// before it ended, so the order of the calls is the path. Close and Open move the contour out, so
// a writer is finished after either.
class OutlineWriter {
 public:
  OutlineWriter(Point2D start, const Placement& place) : place_(place) {
    contour_.start = place_(start);
  }
  void Line(Point2D to) { contour_.segments.push_back({true, {}, {}, place_(to)}); }
  void Curve(Point2D c1, Point2D c2, Point2D to) {
    contour_.segments.push_back({false, place_(c1), place_(c2), place_(to)});
  }
  /// Ends a closed outline exactly on its start, whatever the rounding of the placement.
  standin::OutlineContour Close() {
    if (!contour_.segments.empty()) contour_.segments.back().end = contour_.start;
    return std::move(contour_);
  }
  standin::OutlineContour Open() { return std::move(contour_); }

 private:
  Placement place_;
  standin::OutlineContour contour_;
};

standin::OutlineContour Ellipse(const host::EntityRecord& shape) {
  const Point2D radii{std::fabs(shape.x1), std::fabs(shape.y1)};
  // Entry 1 is the start point, and from entry 2 on each three entries are two control points and
  // an end; entry 0 is not used. With 14 points the loop below runs at i = 2, 5, 8 and 11 and
  // writes four curves.
  const std::vector<Point2D> unit = host::ArcToCurvePoints({}, 1.0, 0.0, host::kFullTurn);
  // The radii are applied before the placement turns the point, so they lie along the ellipse's
  // own axes.
  auto scaled = [&](Point2D p) { return Point2D{p.x * radii.x, p.y * radii.y}; };
  OutlineWriter writer(scaled(unit[1]), Placement(shape.first(), shape.angle));
  for (std::size_t i = 2; i + 3 <= unit.size(); i += 3) {
    writer.Curve(scaled(unit[i]), scaled(unit[i + 1]), scaled(unit[i + 2]));
  }
  return writer.Close();
}

/// A rectangle of half sizes h, its corners rounded by quarter ellipses of radii r (0 for sharp).
standin::OutlineContour Rectangle(Point2D half, Point2D r, const Placement& place) {
  const double k = kQuarterHandle;
  OutlineWriter writer({-half.x + r.x, -half.y}, place);
  auto corner = [&](Point2D from, Point2D corner_point, Point2D to) {
    // With radii of 0 both ends of the corner are the corner point itself, so the four lines alone
    // make the rectangle.
    if (r.x <= 0.0 || r.y <= 0.0) return;
    // Each control point lies the fraction k, about 0.552, of the way from its end to the sharp
    // corner. With half sizes (10, 5) and radii (2, 1), the first corner runs from (8, -5) to (10,
    // -4) with controls near (9.10, -5) and (10, -4.55).
    writer.Curve(from + (corner_point - from) * k, to + (corner_point - to) * k, to);
  };
  writer.Line({half.x - r.x, -half.y});
  corner({half.x - r.x, -half.y}, {half.x, -half.y}, {half.x, -half.y + r.y});
  writer.Line({half.x, half.y - r.y});
  corner({half.x, half.y - r.y}, {half.x, half.y}, {half.x - r.x, half.y});
  writer.Line({-half.x + r.x, half.y});
  corner({-half.x + r.x, half.y}, {-half.x, half.y}, {-half.x, half.y - r.y});
  writer.Line({-half.x, -half.y + r.y});
  corner({-half.x, -half.y + r.y}, {-half.x, -half.y}, {-half.x + r.x, -half.y});
  return writer.Close();
}

Point2D CornerRadii(const host::EntityRecord& shape, Point2D half) {
  const auto* detail = shape.As<host::RectangleDetail>();
  if (detail == nullptr || detail->rounded == 0) return {};
  // A radius beyond half the side would make the straight edges run backwards. With a half width
  // of 10, a corner width of 15 becomes 10 and the horizontal edges shrink to length 0. The half
  // sizes must not be negative, as std::clamp needs its lower bound at or below its upper one.
  return {std::clamp(detail->corner_width, 0.0, half.x),
          std::clamp(detail->corner_height, 0.0, half.y)};
}

standin::OutlineContour Arc(const host::ArcDetail& arc) {
  const std::vector<Point2D> points =
      host::ArcToCurvePoints(arc.centre, arc.radius, arc.start, arc.sweep);
  OutlineWriter writer(points[1], Placement({}, 0.0));
  for (std::size_t i = 2; i + 3 <= points.size(); i += 3) {
    writer.Curve(points[i], points[i + 1], points[i + 2]);
  }
  return writer.Open();
}

}  // namespace

std::optional<ShapeOutline> OutlineOfShape(const host::EntityRecord& shape) {
  using host::EntityKind;
  // For ellipses, boxes and rectangles x1 and y1 are measured from the centre in first(), and
  // their sign carries no meaning here. Lines and arcs do not use this value.
  const Point2D half{std::fabs(shape.x1), std::fabs(shape.y1)};
  switch (shape.kind) {
    case EntityKind::kLine: {
      OutlineWriter writer(shape.first(), Placement({}, 0.0));
      writer.Line(shape.second());
      return ShapeOutline{writer.Open(), false};
    }
    case EntityKind::kEllipse:
      return ShapeOutline{Ellipse(shape), true};
    case EntityKind::kBox:
      // A box ignores the record's angle and any corner detail; a rectangle honours both.
      return ShapeOutline{Rectangle(half, {}, Placement(shape.first(), 0.0)), true};
    case EntityKind::kRectangle:
      return ShapeOutline{
          Rectangle(half, CornerRadii(shape, half), Placement(shape.first(), shape.angle)), true};
    case EntityKind::kArc:
      if (const auto* arc = shape.As<host::ArcDetail>()) return ShapeOutline{Arc(*arc), false};
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

host::Box2D OutlineBox(const standin::OutlineContour& contour) {
  // Starting from the start point gives a contour without segments a box of that single point.
  host::Box2D box = host::MinMaxOfPoints(contour.start, contour.start);
  Point2D from = contour.start;
  for (const standin::OutlineSegment& segment : contour.segments) {
    if (segment.is_line) {
      ExtendBBox(segment.end, box);
    } else {
      // The curve's own box is used, since its control points can lie well outside the curve.
      ExtendBBox(host::GetCurveBox({from, segment.control1, segment.control2, segment.end}), box);
    }
    from = segment.end;
  }
  return box;
}

}  // namespace standin::pallund
