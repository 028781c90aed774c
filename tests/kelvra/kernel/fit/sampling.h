#pragma once
// Dense sampling of curves and paths, the plain measure against which the fitting routines are
// checked: distances from points to polylines and to paths of lines, cubics and arcs.

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <span>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path_record.h"

namespace kelvra::testing {

using host::Cubic;
using host::Point2D;

inline double DistanceToSegment(Point2D q, Point2D a, Point2D b) {
  const Point2D d = b - a;
  const double length_sq = host::VectorLengthSquared(d);
  const double t = length_sq > 0.0 ? std::clamp(host::Dot2D(q - a, d) / length_sq, 0.0, 1.0) : 0.0;
  return host::PointDistance(q, a + d * t);
}

inline double DistanceToPolyline(Point2D q, std::span<const Point2D> points) {
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    best = std::min(best, DistanceToSegment(q, points[i], points[i + 1]));
  }
  return best;
}

/// The point of an element at t: lines and cubics by their formulas, arcs by their angles.
inline Point2D ElementPointAt(const ElementRef& element, double t) {
  switch (element.type) {
    case ElementType::kLine:
      return host::Lerp(element.start(), element.end(), t);
    case ElementType::kCubic:
      return element.cubic().At(t);
    default: {
      const Point2D centre = element.points[2];
      const double radius = host::PointDistance(element.start(), centre);
      const double angle = element.points[3].x + t * element.points[3].y;
      return centre + radius * Point2D{std::cos(angle), std::sin(angle)};
    }
  }
}

/// `per_element` + 1 points of every element of the path, in order.
inline std::vector<Point2D> SamplePath(const PathRecord& path, int per_element) {
  std::vector<Point2D> samples;
  const std::vector<ElementRef> elements = ListElements(path).value();
  for (const ElementRef& element : elements) {
    for (int i = 0; i <= per_element; ++i) {
      samples.push_back(ElementPointAt(element, static_cast<double>(i) / per_element));
    }
  }
  return samples;
}

inline std::vector<Point2D> SampleCubic(const Cubic& curve, int count) {
  std::vector<Point2D> samples;
  for (int i = 0; i <= count; ++i) samples.push_back(curve.At(static_cast<double>(i) / count));
  return samples;
}

/// The largest distance from a sample of `from` to the polyline through the samples of `to`.
inline double LargestDeviation(std::span<const Point2D> from, std::span<const Point2D> to) {
  double largest = 0.0;
  for (const Point2D& q : from) largest = std::max(largest, DistanceToPolyline(q, to));
  return largest;
}

inline Point2D RandomPoint(std::mt19937& random, double extent) {
  std::uniform_real_distribution<double> coordinate(-extent, extent);
  return {coordinate(random), coordinate(random)};
}

inline Cubic RandomCubic(std::mt19937& random, double extent) {
  return {RandomPoint(random, extent), RandomPoint(random, extent), RandomPoint(random, extent),
          RandomPoint(random, extent)};
}

inline bool AllFinite(std::span<const Point2D> points) {
  return std::all_of(points.begin(), points.end(), [](Point2D p) { return host::IsFinite(p); });
}

}  // namespace kelvra::testing
