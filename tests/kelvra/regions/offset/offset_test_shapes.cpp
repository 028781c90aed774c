/*
 * Builds input for offset tests and measures the results. Letter outlines take one route: a drawn
 * word is copied as paths, each path is walked node by node, cubics are split into arcs or lines,
 * and the resulting contour can be written as a long-form path. Synthetic shapes and polygons are
 * built directly. The measures work on either long-form points or exact elements, and the element
 * distance also decides whether a fitted arc is close enough. Throughout, an arc's radius is
 * negative when it runs counter-clockwise and positive when clockwise, while its sweep has the
 * opposite sign.
 */
#include "tests/kelvra/regions/offset/offset_test_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/entities.h"
#include "host/geometry.h"
#include "host/text.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/path/path_form.h"
#include "kelvra/regions/exact_offset/element_geometry.h"
#include "kelvra/regions/exact_offset/element_intersection.h"
#include "tests/kelvra/kernel/test_paths.h"
#include "tests/support/shapes.h"

namespace kelvra::testing {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
/// How deep the arc splitting of a cubic may go.
constexpr int kDeepestSplit = 24;

// Twice the signed area between an arc and its chord: the sector's r² · sweep less the triangle
// formed with the centre. A unit half circle gives pi - 0 = pi, and a clockwise sweep gives a
// negative value.
double ArcSegmentTwice(Point2D from, Point2D to, Point2D centre, double radius, double sweep) {
  return radius * radius * sweep - host::Cross2D(from - centre, to - centre);
}

/// The circle through three points; none when they are (nearly) on one line.
struct Circle {
  Point2D centre;
  double radius = 0.0;
};
std::optional<Circle> CircleThrough(Point2D a, Point2D b, Point2D c) {
  const double d = 2.0 * host::Cross2D(b - a, c - a);
  // d is four times the triangle's signed area, and the divisions below need it to be clearly
  // non-zero. Coincident points also end here.
  if (std::fabs(d) < 1e-14) return std::nullopt;
  const double ab = host::VectorLengthSquared(b - a);
  const double ac = host::VectorLengthSquared(c - a);
  const Point2D ba = b - a;
  const Point2D ca = c - a;
  // The centre is found relative to a, then moved back. For a (0,0), b (2,0), c (0,2), d is 8 and
  // both squared lengths are 4, so the offset is (1,1).
  const Point2D offset{(ca.y * ab - ba.y * ac) / d, (ba.x * ac - ca.x * ab) / d};
  return Circle{a + offset, host::Length(offset)};
}

/// The arc from a through m to b as an exact offset element.
OffsetElement ArcThrough(Point2D a, Point2D m, Point2D b, const Circle& circle) {
  const double start = std::atan2(a.y - circle.centre.y, a.x - circle.centre.x);
  const double end = std::atan2(b.y - circle.centre.y, b.x - circle.centre.x);
  // The turn at m tells the direction of travel, which the two end angles alone cannot.
  const bool counter_clockwise = host::Cross2D(m - a, b - m) > 0.0;
  double sweep = end - start;
  // atan2 jumps at pi, so the plain difference may have the wrong sign. Counter-clockwise from 3.0
  // to -3.0 gives -6.0, which becomes about 0.283 after a full turn is added.
  if (counter_clockwise && sweep <= 0.0) sweep += kTwoPi;
  if (!counter_clockwise && sweep >= 0.0) sweep -= kTwoPi;
  return OffsetElement::Arc(circle.centre, counter_clockwise ? -circle.radius : circle.radius,
                            start, sweep);
}

/// A piece of a cubic as arcs (or a line where it is straight), each within the tolerance at
/// the quarters of its piece, split in halves until it is.
void AppendArcsOf(const host::Cubic& curve, double t0, double t1, double tolerance, int depth,
                  std::vector<OffsetElement>& out) {
  const Point2D a = curve.At(t0);
  const Point2D b = curve.At(t1);
  const Point2D m = curve.At(0.5 * (t0 + t1));
  const Point2D q1 = curve.At(0.75 * t0 + 0.25 * t1);
  const Point2D q3 = curve.At(0.25 * t0 + 0.75 * t1);
  const std::optional<Circle> circle = CircleThrough(a, m, b);
  bool good = false;
  OffsetElement element;
  // Nearly straight pieces have huge circles, so from a radius of 1000 on they are tried as a
  // line.
  if (circle && circle->radius < 1e3) {
    element = ArcThrough(a, m, b, *circle);
    // The arc passes through m by construction, so only the quarters are measured. The sweep limit
    // of 2 radians forces a split even where the samples fit.
    good = DistanceToElement(q1, element) <= tolerance &&
           DistanceToElement(q3, element) <= tolerance && std::fabs(element.sweep) < 2.0;
  } else {
    element = OffsetElement::Line(a, b);
    // A line is fitted to the ends alone, so here the midpoint has to be checked too.
    good = DistanceToElement(q1, element) <= tolerance &&
           DistanceToElement(q3, element) <= tolerance &&
           DistanceToElement(m, element) <= tolerance;
  }
  // At the depth limit the piece is accepted even outside the tolerance, which guarantees that the
  // recursion ends.
  if (good || depth >= kDeepestSplit) {
    out.push_back(element);
    return;
  }
  const double middle = 0.5 * (t0 + t1);
  // The first half goes first, so the elements stay in order of travel along the curve.
  AppendArcsOf(curve, t0, middle, tolerance, depth + 1, out);
  AppendArcsOf(curve, middle, t1, tolerance, depth + 1, out);
}

Point2D NodeEnd(const host::EntityRecord& node) {
  if (const auto* control = node.As<host::CurveControl>()) return control->end;
  return node.first();
}

LetterContour ContourOfPath(host::Handle path, double tolerance) {
  LetterContour contour;
  bool first = true;
  Point2D from;
  for (const host::Handle node : host::Members(path)) {
    const host::EntityRecord& record = host::GetEntityRecord(node);
    const Point2D end = NodeEnd(record);
    // The first node only supplies the starting point. No closing element is added at the end, so
    // the contour closes only if the last node returns to that point.
    if (first) {
      from = end;
      first = false;
      continue;
    }
    if (const auto* control = record.As<host::CurveControl>()) {
      AppendArcsOf({from, control->control1, control->control2, end}, 0.0, 1.0, tolerance, 0,
                   contour.elements);
    } else if (host::PointDistance(from, end) > 0.0) {
      contour.elements.push_back(OffsetElement::Line(from, end));
    }
    // Only the last element of a node's arcs ends the run. The check guards back() when leading
    // zero-length lines have added nothing.
    if (!contour.elements.empty()) contour.elements.back().ends_run = true;
    from = end;
  }
  contour.counter_clockwise = OFP_PathArea(contour.elements) > 0.0;
  return contour;
}

// Descends through nested compounds to their paths. Other kinds of object add nothing, and paths
// without elements are dropped.
void CollectContours(host::Handle object, double tolerance, std::vector<LetterContour>& out) {
  const host::EntityRecord& record = host::GetEntityRecord(object);
  if (record.IsContainer(host::SubKind::kPath)) {
    LetterContour contour = ContourOfPath(object, tolerance);
    if (!contour.elements.empty()) out.push_back(std::move(contour));
  } else if (record.IsContainer(host::SubKind::kCompound)) {
    for (const host::Handle member : host::Members(object)) {
      CollectContours(member, tolerance, out);
    }
  }
}

}  // namespace

PathRecord KinkedCircle(double kink) {
  // The angle at which (0, 1) is seen from the second centre (-kink, 0). The second arc runs from
  // there round to (0, -1), the mirror image below the axis. With kink 0.1 the angle is about
  // 1.471 and the sweep about 3.341, a little over a half turn.
  const double left_start = std::atan2(1.0, kink);
  return TestPath({0, -1}).Arc({0, 0}, std::numbers::pi).Arc({-kink, 0}, kTwoPi - 2.0 * left_start);
}

PathRecord LongForm(PathRecord path) {
  short2long(path);
  ComputeElementBBoxes(path);
  return path;
}

// Adds the cross product of each chord, and for arcs the segment beyond it. The gap from the last
// point to the first is not added, so the path must end where it starts. Two unit half circles
// about the origin have zero chord terms and pi each from the segments, giving an area of pi.
double LongFormArea(const PathRecord& path) {
  double twice = 0.0;
  for (std::size_t i = 0; i < path.points.size();) {
    if (path.codes[i] == ElementCode::kLineStart) {
      twice += host::Cross2D(path.points[i], path.points[i + 1]);
      i += 2;
    } else {
      // An arc takes five points: start, middle, centre, a pair holding start angle and sweep, and
      // end. A line takes two, so the index must advance by the matching amount.
      const Point2D from = path.points[i];
      const Point2D to = path.points[i + 4];
      const Point2D centre = path.points[i + 2];
      twice += host::Cross2D(from, to) + ArcSegmentTwice(from, to, centre,
                                                         host::PointDistance(from, centre),
                                                         path.points[i + 3].y);
      i += 5;
    }
  }
  return 0.5 * twice;
}

std::vector<Point2D> SampleLongForm(const PathRecord& path, int per_element) {
  std::vector<Point2D> points;
  for (std::size_t i = 0; i < path.points.size();) {
    // Both ends are included, so each element gives per_element + 1 points and a joint between
    // elements appears twice. per_element must be at least 1, as it is the divisor.
    for (int k = 0; k <= per_element; ++k) {
      const double t = static_cast<double>(k) / per_element;
      if (path.codes[i] == ElementCode::kLineStart) {
        points.push_back(host::Lerp(path.points[i], path.points[i + 1], t));
      } else {
        const Point2D centre = path.points[i + 2];
        const Point2D angles = path.points[i + 3];
        points.push_back(centre + host::AngleToUnitVector(angles.x + t * angles.y) *
                                      host::PointDistance(path.points[i], centre));
      }
    }
    i += path.codes[i] == ElementCode::kLineStart ? 2 : 5;
  }
  return points;
}

OffsetElement ArcFrom(Point2D from, Point2D centre, double sweep, bool ends_run) {
  const double radius = host::PointDistance(from, centre);
  const double start = std::atan2(from.y - centre.y, from.x - centre.x);
  return OffsetElement::Arc(centre, sweep > 0.0 ? -radius : radius, start, sweep, ends_run);
}

std::vector<OffsetElement> PolygonElements(std::initializer_list<Point2D> points) {
  std::vector<OffsetElement> elements;
  // Copied because an initializer_list has no indexing. The modulo below joins the last point back
  // to the first.
  const std::vector<Point2D> p(points);
  for (std::size_t i = 0; i < p.size(); ++i) {
    elements.push_back(OffsetElement::Line(p[i], p[(i + 1) % p.size()], true));
  }
  return elements;
}

double DistanceToElement(Point2D p, const OffsetElement& element) {
  if (element.is_line()) {
    const Point2D d = element.end - element.start;
    const double length_sq = host::VectorLengthSquared(d);
    // Clamping keeps the foot on the segment, and a line of no length is measured from its start.
    const double t =
        length_sq > 0.0 ? std::clamp(host::Dot2D(p - element.start, d) / length_sq, 0.0, 1.0) : 0.0;
    return host::PointDistance(p, element.start + d * t);
  }
  const double to_ends =
      std::min(host::PointDistance(p, ElementEndPoint(element, ElementEnd::kStart)),
               host::PointDistance(p, ElementEndPoint(element, ElementEnd::kEnd)));
  const Point2D radial = p - element.centre;
  // From the centre every point of the arc is equally far, and there is no direction to divide out
  // below.
  if (host::VectorLengthSquared(radial) == 0.0) return std::fabs(element.radius);
  const Point2D foot = element.centre + radial / host::Length(radial) * std::fabs(element.radius);
  // The foot is the nearest point of the full circle. When it falls outside the arc's sweep, the
  // nearest point is one of the ends.
  if (!OffsetArcParameter(foot, element)) return to_ends;
  return std::min(to_ends, std::fabs(host::Length(radial) - std::fabs(element.radius)));
}

double DistanceToElements(Point2D p, std::span<const OffsetElement> elements) {
  // With no elements this large value is returned, so an empty result fails any closeness check.
  double nearest = 1e300;
  for (const OffsetElement& element : elements) {
    nearest = std::min(nearest, DistanceToElement(p, element));
  }
  return nearest;
}

std::vector<LetterContour> LetterContours(std::string_view word, std::string_view font,
                                          double tolerance) {
  std::vector<LetterContour> contours;
  const host::Handle text = sarvello::test::DrawWord(word, {.font = font});
  if (text == 0) return contours;
  for (const host::Handle copy : sarvello::test::CopyGlyphPaths(text)) {
    CollectContours(copy, tolerance, contours);
  }
  // The scratch list can be emptied now because the contours hold their own elements rather than
  // handles to the copies.
  host::ClearEntityList(host::lists::kFirstScratch);
  return contours;
}

PathRecord LongFormOf(const LetterContour& contour) {
  PathRecord path;
  for (const OffsetElement& element : contour.elements) {
    if (element.is_line()) {
      path.points.insert(path.points.end(), {element.start, element.end});
      path.codes.insert(path.codes.end(), {ElementCode::kLineStart, ElementCode::kLineEnd});
    } else {
      const Point2D from = ElementEndPoint(element, ElementEnd::kStart);
      const Point2D to = ElementEndPoint(element, ElementEnd::kEnd);
      const Point2D middle = EvalOffsetElement(element, 0.5).point;
      double start = element.start_angle;
      // Moves a negative angle from atan2 into the range up to a full turn, so -1.0 becomes about
      // 5.283. The signed sweep is left alone.
      if (start < 0.0) start += kTwoPi;
      // The order of these points must match the codes below and the offsets that the area and
      // sampling functions read.
      path.points.insert(path.points.end(),
                         {from, middle, element.centre, Point2D{start, element.sweep}, to});
      path.codes.insert(path.codes.end(),
                        {ElementCode::kArcStart, ElementCode::kArcMiddle, ElementCode::kArcCentre,
                         ElementCode::kArcAngles, ElementCode::kArcEnd});
    }
    ++path.element_count;
  }
  ComputeElementBBoxes(path);
  return path;
}

std::vector<std::vector<OffsetElement>> SplitLoops(std::span<const OffsetElement> results) {
  // Starts with one open loop and opens another after each ending element, so end flags of false,
  // true, true give loops of two and one. The empty loop left after a final end flag is removed,
  // which also makes empty input give no loops. Letter contours set the flag at each node, so they
  // would be split there, not by contour.
  std::vector<std::vector<OffsetElement>> loops(1);
  for (const OffsetElement& element : results) {
    loops.back().push_back(element);
    if (element.ends_run) loops.emplace_back();
  }
  if (loops.back().empty()) loops.pop_back();
  return loops;
}

}  // namespace kelvra::testing
