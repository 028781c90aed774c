#pragma once
// The common currency of all geometry: points in inches (y up) and boxes, minimum corner first.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace host {

/// Angles are in radians, counter-clockwise from +x.
inline constexpr double kFullTurn = 2.0 * std::numbers::pi;
inline constexpr double kQuarterTurn = std::numbers::pi / 2.0;

struct Point2D {
  double x = 0.0;
  double y = 0.0;

  constexpr Point2D& operator+=(Point2D p) {
    x += p.x;
    y += p.y;
    return *this;
  }
  constexpr Point2D& operator-=(Point2D p) {
    x -= p.x;
    y -= p.y;
    return *this;
  }
  constexpr Point2D& operator*=(double k) {
    x *= k;
    y *= k;
    return *this;
  }
  friend constexpr Point2D operator+(Point2D a, Point2D b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Point2D operator-(Point2D a, Point2D b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Point2D operator-(Point2D a) { return {-a.x, -a.y}; }
  friend constexpr Point2D operator*(Point2D a, double k) { return {a.x * k, a.y * k}; }
  friend constexpr Point2D operator*(double k, Point2D a) { return {a.x * k, a.y * k}; }
  friend constexpr Point2D operator/(Point2D a, double k) { return {a.x / k, a.y / k}; }
  friend constexpr bool operator==(Point2D a, Point2D b) = default;
};

constexpr double Dot2D(Point2D a, Point2D b) { return a.x * b.x + a.y * b.y; }
/// The z component of a x b: positive when b lies counter-clockwise of a.
constexpr double Cross2D(Point2D a, Point2D b) { return a.x * b.y - a.y * b.x; }
constexpr double VectorLengthSquared(Point2D a) { return Dot2D(a, a); }
inline double Length(Point2D a) { return std::sqrt(VectorLengthSquared(a)); }
/// The distance of two points, unguarded: every distance above 0 counts.
inline double PointDistance(Point2D a, Point2D b) { return Length(b - a); }
/// The left normal: a turned a quarter counter-clockwise.
constexpr Point2D Perpendicular(Point2D a) { return {-a.y, a.x}; }
constexpr Point2D Lerp(Point2D a, Point2D b, double t) { return a + (b - a) * t; }
inline bool IsFinite(Point2D p) { return std::isfinite(p.x) && std::isfinite(p.y); }

/// Coordinates beyond this are outside any drawing; the empty box spans from +limit to -limit.
inline constexpr double kEmptyBoxLimit = 4e8;

/// An axis-aligned box. The empty box has its minimum above its maximum and meets nothing;
/// extending it by a point (ExtendBBox) gives that point.
struct Box2D {
  Point2D min{kEmptyBoxLimit, kEmptyBoxLimit};
  Point2D max{-kEmptyBoxLimit, -kEmptyBoxLimit};

  static constexpr Box2D Empty() { return {}; }

  constexpr bool IsEmpty() const { return min.x > max.x || min.y > max.y; }
  constexpr double Width() const { return max.x - min.x; }
  constexpr double Height() const { return max.y - min.y; }
  constexpr Point2D Centre() const { return (min + max) * 0.5; }

  constexpr Box2D Grown(double margin) const {
    if (IsEmpty()) return *this;
    return {{min.x - margin, min.y - margin}, {max.x + margin, max.y + margin}};
  }
  /// On the edge counts.
  constexpr bool Contains(Point2D p) const {
    return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y;
  }
  friend constexpr bool operator==(const Box2D&, const Box2D&) = default;
};

/// Whether two boxes meet; touching counts, also for flat boxes. The empty box meets none.
constexpr bool BoxesOverlap(const Box2D& a, const Box2D& b) {
  return !a.IsEmpty() && !b.IsEmpty() && a.min.x <= b.max.x && b.min.x <= a.max.x &&
         a.min.y <= b.max.y && b.min.y <= a.max.y;
}
/// The box with the corners of two points: their componentwise minimum and maximum.
constexpr Box2D MinMaxOfPoints(Point2D a, Point2D b) {
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}
/// Grows `into` to hold the point.
constexpr void ExtendBBox(Point2D p, Box2D& into) {
  into.min = {std::min(into.min.x, p.x), std::min(into.min.y, p.y)};
  into.max = {std::max(into.max.x, p.x), std::max(into.max.y, p.y)};
}
/// Grows `into` to hold the box; the empty box leaves it as it is.
constexpr void ExtendBBox(const Box2D& box, Box2D& into) {
  if (box.IsEmpty()) return;
  ExtendBBox(box.min, into);
  ExtendBBox(box.max, into);
}

}  // namespace host

namespace host {

/// A cubic Bézier curve: start, two control points, end.
struct Cubic {
  Point2D p0;
  Point2D p1;
  Point2D p2;
  Point2D p3;

  constexpr Point2D At(double t) const {
    const double s = 1.0 - t;
    return p0 * (s * s * s) + p1 * (3.0 * s * s * t) + p2 * (3.0 * s * t * t) + p3 * (t * t * t);
  }
  constexpr Point2D DerivativeAt(double t) const {
    const double s = 1.0 - t;
    return (p1 - p0) * (3.0 * s * s) + (p2 - p1) * (6.0 * s * t) + (p3 - p2) * (3.0 * t * t);
  }
  constexpr Cubic Reversed() const { return {p3, p2, p1, p0}; }
  /// The halves at t by de Casteljau's construction; both share the point at t exactly.
  constexpr std::pair<Cubic, Cubic> SplitAt(double t) const {
    const Point2D p01 = Lerp(p0, p1, t);
    const Point2D p12 = Lerp(p1, p2, t);
    const Point2D p23 = Lerp(p2, p3, t);
    const Point2D p012 = Lerp(p01, p12, t);
    const Point2D p123 = Lerp(p12, p23, t);
    const Point2D middle = Lerp(p012, p123, t);
    return {{p0, p01, p012, middle}, {middle, p123, p23, p3}};
  }
  /// The exact box, axis by axis.
  Box2D Bounds() const;
  friend constexpr bool operator==(const Cubic&, const Cubic&) = default;
};

}  // namespace host
