#pragma once
// Polygons and measures for the curve fit's tests: dense polylines of simple shapes, the crack
// outline of a pixel disc, and the distances and areas by which a fitted path is judged.

#include <cmath>
#include <numbers>
#include <span>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/tracing/fitting/vertex_list.h"
#include "tests/kelvra/kernel/fit/sampling.h"

namespace kelvra::testing {

/// The vertex list of a polyline with every attribute computed: edge lengths, angles,
/// direction codes and turn senses.
inline VertexList AttributesOf(const std::vector<Point2D>& points, bool closed) {
  VertexList list(static_cast<std::int32_t>(points.size()));
  ComputeVertexAttributes(list, points,
                          kEdgeLengths | kVertexAngles | kDirectionCodes | kTurnSenses, closed);
  return list;
}

/// `count` points round a circle, counter-clockwise from angle 0, without repeating the first.
inline std::vector<Point2D> CirclePolygon(Point2D centre, double radius, int count) {
  std::vector<Point2D> points;
  for (int i = 0; i < count; ++i) {
    const double a = 2 * std::numbers::pi * i / count;
    points.push_back(centre + Point2D{std::cos(a), std::sin(a)} * radius);
  }
  return points;
}

/// The corners of a polygon with `per_side` points on each side (the corners among them).
inline std::vector<Point2D> DensePolygon(std::span<const Point2D> corners, int per_side) {
  std::vector<Point2D> points;
  for (std::size_t c = 0; c < corners.size(); ++c) {
    const Point2D a = corners[c];
    const Point2D b = corners[(c + 1) % corners.size()];
    for (int i = 0; i < per_side; ++i) points.push_back(host::Lerp(a, b, double(i) / per_side));
  }
  return points;
}

/// The crack outline (pixel corners, y down) of the pixels whose centres lie inside a circle,
/// counter-clockwise on the screen as a traced outer chain runs: up the right side first.
inline std::vector<Point2D> PixelDiscOutline(double cx, double cy, double radius) {
  const auto inside = [&](int x, int y) {
    const double dx = x + 0.5 - cx;
    const double dy = y + 0.5 - cy;
    return dx * dx + dy * dy <= radius * radius;
  };
  const int top = static_cast<int>(std::floor(cy - radius)) - 1;
  const int bottom = static_cast<int>(std::ceil(cy + radius)) + 1;
  std::vector<std::pair<int, int>> rows;  // [left, right) per row from the top
  std::vector<int> ys;
  for (int y = top; y <= bottom; ++y) {
    int left = 1 << 20;
    int right = -(1 << 20);
    for (int x = static_cast<int>(cx - radius) - 2; x <= static_cast<int>(cx + radius) + 2; ++x) {
      if (inside(x, y)) {
        left = std::min(left, x);
        right = std::max(right, x + 1);
      }
    }
    if (left < right) {
      rows.push_back({left, right});
      ys.push_back(y);
    }
  }
  // Down the left side, then up the right side: a convex row outline.
  std::vector<Point2D> points;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    points.push_back({double(rows[r].first), double(ys[r])});
    points.push_back({double(rows[r].first), double(ys[r] + 1)});
  }
  for (std::size_t r = rows.size(); r-- > 0;) {
    points.push_back({double(rows[r].second), double(ys[r] + 1)});
    points.push_back({double(rows[r].second), double(ys[r])});
  }
  // Drop repeated and collinear points so that only the crack corners remain.
  std::vector<Point2D> corners;
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Point2D a = points[(i + n - 1) % n];
    const Point2D b = points[i];
    const Point2D c = points[(i + 1) % n];
    if (b == c) continue;
    if (std::fabs(host::Cross2D(b - a, c - b)) < 1e-12 && !(a == b)) continue;
    corners.push_back(b);
  }
  return corners;
}

/// The signed area of a polygon (counter-clockwise positive).
inline double PolygonArea(std::span<const Point2D> points) {
  double twice = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    twice += host::Cross2D(points[i], points[(i + 1) % points.size()]);
  }
  return twice / 2;
}

/// The largest distance of the fitted path from the polygon and of the polygon from the path.
inline double TwoWayDistance(const PathRecord& path, std::span<const Point2D> polygon,
                             bool closed) {
  std::vector<Point2D> ring(polygon.begin(), polygon.end());
  if (closed) ring.push_back(polygon.front());
  const std::vector<Point2D> samples = SamplePath(path, 40);
  std::vector<Point2D> dense;
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
    for (int k = 0; k < 10; ++k) dense.push_back(host::Lerp(ring[i], ring[i + 1], k / 10.0));
  }
  dense.push_back(ring.back());
  return std::max(LargestDeviation(samples, ring), LargestDeviation(dense, samples));
}

}  // namespace kelvra::testing
