#include "kelvra/kernel/intersect/segment_intersection.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/lines.h"
#include "kelvra/kernel/primitives/vectors.h"

namespace kelvra {

namespace {

/// A crossing a little beyond an end, in parameter, is still looked at.
constexpr double kParameterSlack = 1e-4;
/// Along a coordinate that changes less than this, a segment's parameter is its range.
constexpr double kFlatCoordinate = 1e-8;

/// The sum of the coordinate differences: a cheap length.
double SpanLength(const RangedSegment& s) {
  return std::fabs(s.p1.x - s.p0.x) + std::fabs(s.p1.y - s.p0.y);
}

Hits OneHit(double t_a, double t_b, Point2D point) {
  return {{{t_a, t_b, point}}, HitKind::kCrossing};
}

bool Within(Point2D a, Point2D b, double tol) { return DistSquared(a, b) <= tol * tol; }

/// Where a point of a point-like segment lies on the other segment, as the other's parameter.
std::optional<double> ParameterOnSegment(Point2D probe, const RangedSegment& segment, double tol) {
  const Projection projection = ProjectPointOnSegment(probe, segment.p0, segment.p1);
  if (projection.distance > tol || projection.t < 0.0 || projection.t > 1.0) return std::nullopt;
  return segment.MapParameter(projection.t);
}

/// Moves a crossing found just beyond an end of `s` onto that end, when it lies within `tol`
/// of it; false when it lies farther.
bool SnapToEnd(const RangedSegment& s, double& t, Point2D& point, double tol) {
  if (t < 0.0) {
    if (!Within(point, s.p0, tol)) return false;
    t = 0.0;
    point = s.p0;
  } else if (t > 1.0) {
    if (!Within(point, s.p1, tol)) return false;
    t = 1.0;
    point = s.p1;
  }
  return true;
}

bool BothAtOrAbove(double c0, double c1, double limit) { return c0 >= limit && c1 >= limit; }

/// The common stretch of two collinear segments, worked along the coordinate in which both
/// extend more.
Hits CollinearOverlap(const RangedSegment& a, const RangedSegment& b) {
  const double x_extent = std::min(std::fabs(a.p1.x - a.p0.x), std::fabs(b.p1.x - b.p0.x));
  const double y_extent = std::min(std::fabs(a.p1.y - a.p0.y), std::fabs(b.p1.y - b.p0.y));
  const bool along_x = x_extent >= y_extent;
  auto coordinate = [along_x](Point2D p) { return along_x ? p.x : p.y; };

  Point2D first = a.p0;
  Point2D second = a.p1;
  if (!(coordinate(a.p0) < coordinate(a.p1))) std::swap(first, second);
  const double b_min = std::min(coordinate(b.p0), coordinate(b.p1));
  const double b_max = std::max(coordinate(b.p0), coordinate(b.p1));
  for (Point2D end : {b.p0, b.p1}) {
    if (coordinate(end) == b_min && !(coordinate(first) > coordinate(end))) {
      first = end;
    } else if (coordinate(end) == b_max && !(coordinate(second) < coordinate(end))) {
      second = end;
    }
  }

  // A segment that barely moves in the working coordinate has no parameter there: its ends
  // stand for its range.
  auto parameters = [&](const RangedSegment& s) -> std::pair<double, double> {
    const double run = coordinate(s.p1) - coordinate(s.p0);
    if (std::fabs(run) < kFlatCoordinate) return {s.r0, s.r1};
    double t_first = (coordinate(first) - coordinate(s.p0)) / run;
    double t_second = (coordinate(second) - coordinate(s.p0)) / run;
    ClampToUnit(t_first);
    ClampToUnit(t_second);
    return {s.MapParameter(t_first), s.MapParameter(t_second)};
  };
  const auto [a_first, a_second] = parameters(a);
  const auto [b_first, b_second] = parameters(b);
  Hits overlap{{{a_first, b_first, first}, {a_second, b_second, second}}, HitKind::kOverlap};
  if (overlap.hits[0].t_a > overlap.hits[1].t_a) std::swap(overlap.hits[0], overlap.hits[1]);
  return overlap;
}

Result<Hits> GeneralCase(const RangedSegment& a, const RangedSegment& b, Overlaps overlaps,
                         double tol) {
  const Point2D da = a.p1 - a.p0;
  const Point2D db = b.p1 - b.p0;
  Point2D ua = da;
  Point2D ub = db;
  if (Failed(NormalizeVector(ua)) || Failed(NormalizeVector(ub))) return Code::kDegenerate;

  const double a_band = 2.0 * tol * SpanLength(a);
  const double ca0 = Cross2D(da, b.p0 - a.p0);
  const double ca1 = Cross2D(da, b.p1 - a.p0);
  const bool collinear =
      std::fabs(Cross2D(ua, ub)) <= a_band && std::fabs(ca0) <= a_band && std::fabs(ca1) <= a_band;
  if (collinear) return overlaps == Overlaps::kReport ? CollinearOverlap(a, b) : Hits{};

  if (BothAtOrAbove(ca0, ca1, a_band) || BothAtOrAbove(-ca0, -ca1, a_band)) return Hits{};
  const double b_band = 2.0 * tol * SpanLength(b);
  const double cb0 = Cross2D(db, a.p0 - b.p0);
  const double cb1 = Cross2D(db, a.p1 - b.p0);
  if (BothAtOrAbove(cb0, cb1, b_band) || (cb0 < -b_band && cb1 < -b_band)) return Hits{};
  // Both ends of each segment lie apart from the other's line by less than its band only for
  // near-parallel segments; equal cross products have no crossing to divide out.
  if (cb0 == cb1 || ca0 == ca1) return Hits{};

  double sa = cb0 / (cb0 - cb1);
  double sb = ca0 / (ca0 - ca1);
  // On a short segment the distance tolerance reaches further in parameter than the slack:
  // a crossing within `tol` of an end is snapped onto it below, whatever its parameter.
  auto in_window = [tol](double s, Point2D along) {
    const double slack = std::max(kParameterSlack, tol / host::Length(along));
    return s >= -slack && s <= 1.0 + slack;
  };
  if (!in_window(sa, da) || !in_window(sb, db)) return Hits{};

  Point2D point = a.p0 + sa * da;
  if (!SnapToEnd(a, sa, point, tol) || !SnapToEnd(b, sb, point, tol)) return Hits{};
  return OneHit(a.MapParameter(sa), b.MapParameter(sb), point);
}

}  // namespace

void ClampToUnit(double& t) { t = std::clamp(t, 0.0, 1.0); }

Result<Hits> IntersectLineSegments(const RangedSegment& a, const RangedSegment& b,
                                   Overlaps overlaps, double tol) {
  if (!BoxesWithinMargin(MinMaxOfPoints(a.p0, a.p1), MinMaxOfPoints(b.p0, b.p1), tol))
    return Hits{};
  const bool a_tiny = SpanLength(a) <= tol;
  const bool b_tiny = SpanLength(b) <= tol;
  if (a_tiny && b_tiny) {
    if (!Within(a.p0, b.p0, tol)) return Hits{};
    return OneHit(a.r0, b.r0, a.p0);
  }
  if (a_tiny) {
    // The hit is reported at the near end, and its parameter on b is that end's: one taken at
    // the far end would place it a tiny length along b, enough to order it past a hit there.
    const std::optional<double> t_b = ParameterOnSegment(a.p0, b, tol);
    if (!t_b) return Hits{};
    return OneHit(a.r0, *t_b, a.p0);
  }
  if (b_tiny) {
    const std::optional<double> t_a = ParameterOnSegment(b.p0, a, tol);
    if (!t_a) return Hits{};
    return OneHit(*t_a, b.r0, b.p0);
  }
  return GeneralCase(a, b, overlaps, tol);
}

}  // namespace kelvra
