/*
 * Builds the hull by sorting: near-duplicate control points are left out, the rest are keyed by
 * angle about their centroid, sorted, rotated to start at the lowest and filtered by the turns
 * they make. The steps share one vector and depend on this order, because the turn tests read
 * neighbours in angular order. ControlPointHull returns one or two points early, so the later
 * steps see three or four.
 */
#include "kelvra/kernel/nearest/control_point_hull.h"

#include <algorithm>
#include <cmath>

#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/tolerances.h"

namespace kelvra {

namespace {

/// A turn whose cross product is at most this is a right turn, and its vertex is reflex.
constexpr double kRightTurn = -1e-8;

struct HullVertex {
  double key = 0.0;  // angle about the centroid, in [0, 2 pi)
  Point2D point;
  bool drop = false;
};

std::vector<HullVertex> KeyedByAngle(const std::vector<Point2D>& points) {
  Point2D centroid;
  for (const Point2D& p : points) centroid += p;
  centroid = centroid / static_cast<double>(points.size());
  std::vector<HullVertex> vertices;
  for (const Point2D& p : points) {
    const double angle = std::atan2(p.y - centroid.y, p.x - centroid.x);
    vertices.push_back({NormalizeAngle(angle), p});
  }
  return vertices;
}

// A selection sort is enough for the four vertices at most that a cubic gives.
void SortHullByAngle(std::vector<HullVertex>& vertices) {
  for (std::size_t position = 0; position < vertices.size(); ++position) {
    std::size_t smallest = position;
    for (std::size_t i = position + 1; i < vertices.size(); ++i) {
      if (vertices[i].key < vertices[smallest].key) smallest = i;
    }
    std::swap(vertices[position], vertices[smallest]);
  }
}

// The strict comparison keeps the first of equally low vertices in angular order.
void RotateHullToLowest(std::vector<HullVertex>& vertices) {
  std::size_t lowest = 0;
  for (std::size_t i = 1; i < vertices.size(); ++i) {
    if (vertices[i].point.y < vertices[lowest].point.y) lowest = i;
  }
  std::rotate(vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(lowest),
              vertices.end());
}

// Straight runs are not right turns: (0,0), (1,0), (2,0) give a cross product of 0, above the
// limit, so the middle point stays. With (2,-1) as the last point it is -1, and the turn counts.
bool IsRightTurn(Point2D a, Point2D b, Point2D c) { return Cross2D(b - a, c - b) <= kRightTurn; }

/// Every decision reads the sorted order, not the order left after earlier drops.
void DropReflexVertices(std::vector<HullVertex>& v) {
  const std::size_t n = v.size();
  // Written as i + 2 < n so that the unsigned size is never subtracted from; with four vertices it
  // judges v[1] and v[2].
  for (std::size_t i = 0; i + 2 < n; ++i) {
    if (IsRightTurn(v[i].point, v[i + 1].point, v[i + 2].point)) v[i + 1].drop = true;
  }
  if (IsRightTurn(v[n - 2].point, v[n - 1].point, v[0].point) ||
      IsRightTurn(v[n - 1].point, v[0].point, v[1].point)) {
    v[n - 1].drop = true;
  }
}

}  // namespace

std::vector<Point2D> DistinctControlPoints(const Cubic& curve) {
  std::vector<Point2D> kept{curve.p0};
  for (const Point2D& p : {curve.p1, curve.p2, curve.p3}) {
    bool distinct = true;
    // Only kept points are compared. At x = 0, 2e-7 and 4e-7 the second is dropped (4e-14 from the
    // first), but the third stays, at 1.6e-13 from the first.
    for (const Point2D& k : kept) distinct = distinct && DistSquared(p, k) >= kPointsMeetSq;
    if (distinct) kept.push_back(p);
  }
  return kept;
}

std::vector<Point2D> ControlPointHull(const Cubic& curve) {
  std::vector<Point2D> distinct = DistinctControlPoints(curve);
  if (distinct.size() <= 2) return distinct;
  std::vector<HullVertex> vertices = KeyedByAngle(distinct);
  SortHullByAngle(vertices);
  RotateHullToLowest(vertices);
  DropReflexVertices(vertices);
  std::vector<Point2D> hull;
  for (const HullVertex& vertex : vertices) {
    if (!vertex.drop) hull.push_back(vertex.point);
  }
  return hull;
}

}  // namespace kelvra
