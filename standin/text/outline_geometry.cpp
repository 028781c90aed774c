/*
 * Computes areas, boxes, images and polygons by walking a contour segment by segment. A segment
 * stores only its end, so the walks carry the previous end along in `from`, and AsCubic joins the
 * two into a full curve. A line's control points are never read as positions.
 */
#include "standin/text/outline_geometry.h"

#include <algorithm>

#include "host/geometry.h"

namespace standin::text {

namespace {

using host::Point2D;

host::Cubic AsCubic(Point2D from, const OutlineSegment& segment) {
  return {from, segment.control1, segment.control2, segment.end};
}

/// Twice the area swept from the origin by a cubic, by Green's theorem in closed form.
double TwiceCubicArea(const host::Cubic& c) {
  using host::Cross2D;
  constexpr double kTenths = 10.0;
  // A straight cubic checks the weights: with controls at thirds and Cross2D(p0, p3) = C, the
  // terms are 2C + 2C + C + C + 2C + 2C = 10C, which gives C, the same as a line.
  return (6.0 * Cross2D(c.p0, c.p1) + 3.0 * Cross2D(c.p0, c.p2) + Cross2D(c.p0, c.p3) +
          3.0 * Cross2D(c.p1, c.p2) + 3.0 * Cross2D(c.p1, c.p3) + 6.0 * Cross2D(c.p2, c.p3)) /
         kTenths;
}

}  // namespace

// With the start as origin, a closing line would add zero, so an open contour is measured as if
// closed by one. A square (0,0), (2,0), (2,2), (0,2) sums to 0 + 4 + 4 = 8, hence area 4.
double SignedArea(const OutlineContour& contour) {
  // Measured from the start point, which keeps the products small for glyphs far from 0.
  const Point2D origin = contour.start;
  double twice = 0.0;
  Point2D from = contour.start;
  for (const OutlineSegment& segment : contour.segments) {
    if (segment.is_line) {
      twice += host::Cross2D(from - origin, segment.end - origin);
    } else {
      const host::Cubic c = AsCubic(from, segment);
      twice += TwiceCubicArea({c.p0 - origin, c.p1 - origin, c.p2 - origin, c.p3 - origin});
    }
    from = segment.end;
  }
  return twice / 2.0;
}

OutlineContour Reversed(const OutlineContour& contour) {
  OutlineContour reversed;
  reversed.start = contour.segments.empty() ? contour.start : contour.segments.back().end;
  reversed.segments.reserve(contour.segments.size());
  for (std::size_t i = contour.segments.size(); i-- > 0;) {
    const OutlineSegment& segment = contour.segments[i];
    const Point2D from = i == 0 ? contour.start : contour.segments[i - 1].end;
    // Run backwards, a segment ends where it used to begin, and its controls trade places.
    reversed.segments.push_back({segment.is_line, segment.control2, segment.control1, from});
  }
  return reversed;
}

// Mapping the control points is enough, since affine maps preserve Bézier curves. A mirroring map
// flips the sign of SignedArea; the order of segments is not changed to make up for it.
OutlineContour Transformed(const OutlineContour& contour, const Affine& map) {
  OutlineContour image;
  image.start = map(contour.start);
  image.segments.reserve(contour.segments.size());
  for (const OutlineSegment& segment : contour.segments) {
    if (segment.is_line) {
      image.segments.push_back({true, {}, {}, map(segment.end)});
    } else {
      image.segments.push_back(
          {false, map(segment.control1), map(segment.control2), map(segment.end)});
    }
  }
  return image;
}

host::Box2D ContourBox(const OutlineContour& contour) {
  host::Box2D box;
  ExtendBBox(contour.start, box);
  Point2D from = contour.start;
  for (const OutlineSegment& segment : contour.segments) {
    if (segment.is_line) {
      ExtendBBox(segment.end, box);
    } else {
      // Controls may lie outside the curve, so they are not added to the box themselves.
      ExtendBBox(host::GetCurveBox(AsCubic(from, segment)), box);
    }
    from = segment.end;
  }
  return box;
}

std::vector<Point2D> Flattened(const OutlineContour& contour, int steps_per_curve) {
  std::vector<Point2D> polygon;
  polygon.push_back(contour.start);
  Point2D from = contour.start;
  for (const OutlineSegment& segment : contour.segments) {
    if (!segment.is_line) {
      const host::Cubic c = AsCubic(from, segment);
      // The end is left to the push below, which keeps it exact: 4 steps add t = 0.25, 0.5 and
      // 0.75 here.
      for (int step = 1; step < steps_per_curve; ++step) {
        polygon.push_back(c.At(static_cast<double>(step) / steps_per_curve));
      }
    }
    polygon.push_back(segment.end);
    from = segment.end;
  }
  if (polygon.size() > 1 && polygon.back() == polygon.front()) polygon.pop_back();
  return polygon;
}

// Counts crossings of a ray from p towards +x, so the polygon's direction does not matter. An
// empty polygon never enters the loop and gives false.
bool IsInsidePolygon(const std::vector<Point2D>& polygon, Point2D p) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Point2D a = polygon[i];
    const Point2D b = polygon[j];
    // Half-open in y, so that a corner on the ray is counted once.
    if ((a.y > p.y) != (b.y > p.y)) {
      // The test above rules out horizontal edges, so the divisor is not zero.
      const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (p.x < x) inside = !inside;
    }
  }
  return inside;
}

}  // namespace standin::text
