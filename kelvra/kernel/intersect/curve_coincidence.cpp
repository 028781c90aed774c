/*
 * Decides whether two cubics share a path by comparing control points, not by sampling. Each range
 * is cut out as a cubic of its own, and the two cuts are matched end to end, forwards or reversed.
 * Whole curves take the same route over 0 to 1, while a partial overlap is first bounded by
 * projecting curve ends onto the other curve.
 */
#include "kelvra/kernel/intersect/curve_coincidence.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "host/geometry.h"

namespace kelvra {

namespace {

constexpr double kShortestRange = 1e-8;
/// Control points may stray this many times what the ends leave of the tolerance.
constexpr double kControlSlack = 9.0;

bool ControlsAgree(double e0, double e3, double f1, double f2, double tol) {
  // With tol 0.01 and end gaps 0.002 and 0.003, 0.005 is left, so f1 + f2 may reach 0.045. End
  // gaps that together exceed tol leave a negative rest, and only the first test can pass.
  return (f1 <= tol && f2 <= tol) || (tol - e0 - e3) * kControlSlack >= f1 + f2;
}

Coincidence CompareParts(const Cubic& a, const Cubic& b, double tol) {
  using host::PointDistance;
  const double e0 = PointDistance(a.p0, b.p0);
  const double e3 = PointDistance(a.p3, b.p3);
  // The forward pairing is tried first, so it decides when both pairings of the ends fit.
  if (e0 <= tol && e3 <= tol) {
    return {ControlsAgree(e0, e3, PointDistance(a.p1, b.p1), PointDistance(a.p2, b.p2), tol), true};
  }
  const double r0 = PointDistance(a.p0, b.p3);
  const double r3 = PointDistance(a.p3, b.p0);
  if (r0 > tol || r3 > tol) return {};
  return {ControlsAgree(r0, r3, PointDistance(a.p1, b.p2), PointDistance(a.p2, b.p1), tol), false};
}

/// Where a point lies on a curve within `tol`: the curve's parameter and its point there.
std::optional<host::NearestPoint> PointOnCurve(const Cubic& curve, Point2D p, double tol) {
  const host::NearestPoint nearest = host::NearestPointOnCurve(curve, p);
  if (nearest.distance > tol) return std::nullopt;
  return nearest;
}

}  // namespace

Result<Cubic> ExtractSubCurve(const Cubic& curve, double t0, double t1) {
  if (t1 - t0 < kShortestRange || 1.0 - t0 < kShortestRange) return Code::kBadArgument;
  const Cubic right = host::SplitCubic(curve, t0).second;
  // t1 is rescaled to the right-hand piece: 0.2 to 0.6 splits it at 0.4 / 0.8 = 0.5.
  return host::SplitCubic(right, (t1 - t0) / (1.0 - t0)).first;
}

Coincidence SubCurvesCoincide(const Cubic& a, double a0, double a1, const Cubic& b, double b0,
                              double b1, double tol) {
  if (a1 - a0 <= kShortestRange || 1.0 - a0 <= kShortestRange || b1 - b0 <= kShortestRange ||
      1.0 - b0 <= kShortestRange) {
    return {};
  }
  const Result<Cubic> part_a = ExtractSubCurve(a, a0, a1);
  const Result<Cubic> part_b = ExtractSubCurve(b, b0, b1);
  if (!part_a.ok() || !part_b.ok()) return {};
  return CompareParts(*part_a, *part_b, tol);
}

Hits WholeCurvesCoincide(const Cubic& a, const Cubic& b, double tol) {
  const Coincidence same = SubCurvesCoincide(a, 0.0, 1.0, b, 0.0, 1.0, tol);
  if (!same.coincide) return {};
  const double b_start = same.same_direction ? 0.0 : 1.0;
  return {{{0.0, b_start, a.p0}, {1.0, 1.0 - b_start, a.p3}}, HitKind::kCoincident};
}

Hits FindEndOverlap(const Cubic& a, const Cubic& b, double tol) {
  std::vector<Hit> ends;
  auto probe = [&](const Cubic& on, Point2D end, double end_t, bool end_of_a) {
    // A's ends are probed first; if both lie on B, B's ends are not looked at. Curves that merely
    // join end to start give the same place twice, and the empty range between is rejected below.
    if (ends.size() >= 2) return;
    const auto nearest = PointOnCurve(on, end, tol);
    if (!nearest) return;
    if (end_of_a) {
      ends.push_back({end_t, nearest->t, nearest->point});
    } else {
      ends.push_back({nearest->t, end_t, nearest->point});
    }
  };
  probe(b, a.p0, 0.0, true);
  probe(b, a.p3, 1.0, true);
  probe(a, b.p0, 0.0, false);
  probe(a, b.p3, 1.0, false);
  if (ends.size() < 2) return {};

  // The range test needs rising parameters on both curves, hence this swap and the sorted B
  // bounds.
  if (ends[0].t_a > ends[1].t_a) std::swap(ends[0], ends[1]);
  const double b_low = std::min(ends[0].t_b, ends[1].t_b);
  const double b_high = std::max(ends[0].t_b, ends[1].t_b);
  const Coincidence shared = SubCurvesCoincide(a, ends[0].t_a, ends[1].t_a, b, b_low, b_high, tol);
  if (!shared.coincide) return {};
  // B's parameters follow the direction found: reversed over 0.2 to 0.7, the first hit gets 0.7.
  ends[0].t_b = shared.same_direction ? b_low : b_high;
  ends[1].t_b = shared.same_direction ? b_high : b_low;
  return {std::move(ends), HitKind::kOverlap};
}

}  // namespace kelvra
