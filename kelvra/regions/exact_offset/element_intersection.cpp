#include "kelvra/regions/exact_offset/element_intersection.h"

#include <cmath>

#include "host/geometry.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/regions/exact_offset/element_geometry.h"

namespace kelvra {

namespace {

/// The host's segment meeting widens its box test by this.
constexpr double kSegmentBoxTolerance = 0.001;
/// A line whose squared length is this near 0, or a discriminant at or below this, meets no
/// circle.
constexpr double kLineCircleZero = 1e-8;
/// Circles whose centres are this near (squared) are concentric and never meet.
constexpr double kConcentricSq = 1e-7;
/// A squared half chord at or below this is a tangency.
constexpr double kTangentHalfChordSq = 1e-8;
/// Angles this far past an arc's ends still lie on it.
constexpr double kAngleSlack = 1e-13;
/// Sweeps at most this small give the middle parameter.
constexpr double kNoSweep = 1e-7;

host::Box2D CircleBox(const OffsetElement& arc) {
  const double r = std::fabs(arc.radius);
  return {{arc.centre.x - r, arc.centre.y - r}, {arc.centre.x + r, arc.centre.y + r}};
}

ElementHits IntersectOffsetLines(const OffsetElement& a, const OffsetElement& b) {
  ElementHits result;
  for (const host::SegmentHit& hit :
       host::IntersectCubicPair(a.start, a.end, b.start, b.end, kSegmentBoxTolerance)) {
    result.Add({hit.t_first, hit.t_second, hit.point});
  }
  return result;
}

/// The line's meetings with the arc, with the line's parameter first, in order along it.
ElementHits IntersectOffsetLineArc(const OffsetElement& line, const OffsetElement& arc) {
  ElementHits result;
  if (!host::BoxesOverlap(host::MinMaxOfPoints(line.start, line.end), CircleBox(arc)))
    return result;
  const Point2D d = line.end - line.start;
  const Point2D f = line.start - arc.centre;
  const double e = host::Dot2D(d, d);
  const double g = host::Dot2D(f, d);
  const double k = host::Dot2D(f, f) - arc.radius * arc.radius;
  if (std::fabs(e) <= kLineCircleZero) return result;
  const double discriminant = g * g - e * k;
  if (discriminant <= kLineCircleZero) return result;
  const double root = std::sqrt(discriminant);
  for (const double t : {(-g - root) / e, (root - g) / e}) {
    if (t < 0.0 || t > 1.0) continue;
    const Point2D point = line.start + d * t;
    if (const std::optional<double> u = OffsetArcParameter(point, arc)) {
      result.Add({t, *u, point});
    }
  }
  return result;
}

ElementHits IntersectOffsetArcs(const OffsetElement& a, const OffsetElement& b) {
  ElementHits result;
  const Point2D between = b.centre - a.centre;
  const double s = host::VectorLengthSquared(between);
  const double ra = std::fabs(a.radius);
  const double rb = std::fabs(b.radius);
  if (s > (ra + rb) * (ra + rb) || s < (ra - rb) * (ra - rb) || s <= kConcentricSq) return result;
  const double k = 0.5 - 0.5 * (b.radius * b.radius - a.radius * a.radius) / s;
  const double h_sq = a.radius * a.radius - s * k * k;
  if (h_sq <= kTangentHalfChordSq) return result;
  const Point2D across = host::Perpendicular(between) / std::sqrt(s);
  const double h = std::sqrt(h_sq);
  const Point2D foot = a.centre + between * k;
  for (const Point2D point : {foot + across * h, foot - across * h}) {
    const std::optional<double> ta = OffsetArcParameter(point, a);
    if (!ta) continue;
    if (const std::optional<double> tb = OffsetArcParameter(point, b)) {
      result.Add({*ta, *tb, point});
    }
  }
  return result;
}

ElementHits Swapped(const ElementHits& hits) {
  ElementHits swapped = hits;
  for (std::size_t i = 0; i < swapped.count; ++i) {
    std::swap(swapped.hits[i].t_first, swapped.hits[i].t_second);
  }
  return swapped;
}

}  // namespace

std::optional<double> OffsetArcParameter(Point2D point, const OffsetElement& arc) {
  const std::optional<double> angle = kelvra::GetLineAngle(arc.centre, point);
  if (!angle) return std::nullopt;
  // Start angles of reversed arcs lie anywhere in (-2 pi, 2 pi), so one turn of correction is
  // not enough: reduce the difference fully first.
  double phi = std::fmod(*angle - arc.start_angle, kTwoPi);
  // A whole turn less a rounding error is the start again.
  if (phi > kTwoPi - kAngleSlack) phi -= kTwoPi;
  if (phi < kAngleSlack - kTwoPi) phi += kTwoPi;
  if (arc.sweep < 0.0) {
    if (phi > kAngleSlack) {
      phi -= kTwoPi;
    } else if (phi > 0.0) {
      phi = 0.0;
    }
    if (arc.sweep - phi > kAngleSlack) return std::nullopt;
  } else {
    if (phi < -kAngleSlack) {
      phi += kTwoPi;
    } else if (phi < 0.0) {
      phi = 0.0;
    }
    if (phi - arc.sweep > kAngleSlack) return std::nullopt;
  }
  if (std::fabs(arc.sweep) <= kNoSweep) return 0.5;
  return phi / arc.sweep;
}

ElementHits IntersectOffsetElements(const OffsetElement& first, const OffsetElement& second) {
  if (first.is_line() && second.is_line()) return IntersectOffsetLines(first, second);
  if (first.is_line()) return IntersectOffsetLineArc(first, second);
  if (second.is_line()) return Swapped(IntersectOffsetLineArc(second, first));
  return IntersectOffsetArcs(first, second);
}

}  // namespace kelvra
