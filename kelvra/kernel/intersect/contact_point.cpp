#include "kelvra/kernel/intersect/contact_point.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "host/geometry.h"
#include "kelvra/kernel/intersect/curve_coincidence.h"

namespace kelvra {

namespace {

using host::Cross2D;
using host::Dot2D;

constexpr int kMaxNewtonSteps = 20;
/// A Newton step shorter than this in both parameters has arrived.
constexpr double kSettledStep = 1e-12;
/// A move shorter than this in both parameters leaves the hit where it is.
constexpr double kNegligibleMove = 1e-8;
/// An end this near the other curve, as a fraction of the tolerance, lies on it: the rest is
/// rounding.
constexpr double kOnCurveFraction = 1e-3;
/// The first step into a curve from its end, as a parameter; the steps double from there.
constexpr double kFirstReach = 1e-6;
/// Halvings that place a crossing between two hits.
constexpr int kBisections = 52;
/// Sides read nearer a hit than this share of the hits' spacing would lie in the band about it.
constexpr double kLeastReach = 0.5;

/// A curve's point and its first two derivatives at one parameter.
struct Jet {
  Point2D point, first, second;
};

Jet JetAt(const host::PowerBasis& c, double t) {
  return {((c.a3 * t + c.a2) * t + c.a1) * t + c.a0, (c.a3 * (3.0 * t) + c.a2 * 2.0) * t + c.a1,
          c.a3 * (6.0 * t) + c.a2 * 2.0};
}

struct Parameters {
  double s = 0.0;  // on A
  double t = 0.0;  // on B
};

/// One Newton step on the two conditions of a contact: the gap A(s) - B(t) is normal to B, and
/// the tangents are parallel. None when the conditions have no unique solution nearby.
std::optional<Parameters> NewtonStep(const Jet& a, const Jet& b) {
  const Point2D gap = a.point - b.point;
  const double normal = Dot2D(gap, b.first);
  const double parallel = Cross2D(a.first, b.first);
  const double normal_s = Dot2D(a.first, b.first);
  const double normal_t = Dot2D(gap, b.second) - Dot2D(b.first, b.first);
  const double parallel_s = Cross2D(a.second, b.first);
  const double parallel_t = Cross2D(a.first, b.second);
  const double det = normal_s * parallel_t - normal_t * parallel_s;
  if (det == 0.0) return std::nullopt;
  const Parameters step{(normal_t * parallel - parallel_t * normal) / det,
                        (parallel_s * normal - normal_s * parallel) / det};
  if (!std::isfinite(step.s) || !std::isfinite(step.t)) return std::nullopt;
  return step;
}

bool OnCurve(double t) { return t >= 0.0 && t <= 1.0; }

std::optional<Parameters> SolveContact(const host::PowerBasis& a, const host::PowerBasis& b,
                                       Parameters at) {
  for (int i = 0; i < kMaxNewtonSteps; ++i) {
    const std::optional<Parameters> step = NewtonStep(JetAt(a, at.s), JetAt(b, at.t));
    if (!step) return std::nullopt;
    at.s += step->s;
    at.t += step->t;
    if (!OnCurve(at.s) || !OnCurve(at.t)) return std::nullopt;
    if (std::fabs(step->s) < kSettledStep && std::fabs(step->t) < kSettledStep) return at;
  }
  return std::nullopt;
}

/// The gap from B to A across B's tangent, signed by the side of B on which A lies.
double SideGap(const host::PowerBasis& a, double s, const host::PowerBasis& b, double t) {
  const Jet on_b = JetAt(b, t);
  return Cross2D(on_b.first, JetAt(a, s).point - on_b.point);
}

/// The distance from A at `s` to B, signed by the side of B on which A lies, measured at the
/// foot of the perpendicular from A(s) that Newton's method finds from `t`, which it updates.
/// None when the foot leaves B.
std::optional<double> GapFromFoot(const host::PowerBasis& a, double s, const host::PowerBasis& b,
                                  double& t) {
  const Point2D p = JetAt(a, s).point;
  for (int i = 0; i < kMaxNewtonSteps; ++i) {
    const Jet on_b = JetAt(b, t);
    const Point2D off = on_b.point - p;
    const double slope = Dot2D(on_b.first, on_b.first) + Dot2D(off, on_b.second);
    if (slope == 0.0) return std::nullopt;
    const double step = Dot2D(off, on_b.first) / slope;
    t -= step;
    if (!OnCurve(t)) return std::nullopt;
    if (std::fabs(step) < kSettledStep) break;
  }
  const Jet on_b = JetAt(b, t);
  const double speed = host::Length(on_b.first);
  if (speed == 0.0) return std::nullopt;
  return Cross2D(on_b.first, p - on_b.point) / speed;
}

/// How far, as a share of `step` and at most the whole of it, both curves go on from a hit in
/// the step's direction (`sign` 1) or against it (-1), both parameters moving together.
double ReachOnCurves(const Hit& hit, const Parameters& step, double sign) {
  double reach = 1.0;
  for (const auto& [at, by] :
       {std::pair{hit.t_a, sign * step.s}, std::pair{hit.t_b, sign * step.t}}) {
    if (by > 0.0) reach = std::fmin(reach, (1.0 - at) / by);
    if (by < 0.0) reach = std::fmin(reach, at / -by);
  }
  return reach;
}

}  // namespace

bool SidesChangeAt(const Cubic& a, const Cubic& b, const Hit& hit, const Hit& contact, double tol,
                   const Hit* next) {
  return SidesChangeReading(a, b, hit, contact, tol, next).value_or(false);
}

std::optional<bool> SidesChangeReading(const Cubic& a, const Cubic& b, const Hit& hit,
                                       const Hit& contact, double tol, const Hit* next) {
  const host::PowerBasis basis_a = host::CopyCubic(a);
  const host::PowerBasis basis_b = host::CopyCubic(b);
  const double at_contact = SideGap(basis_a, contact.t_a, basis_b, contact.t_b);
  const Parameters step{hit.t_a - contact.t_a, hit.t_b - contact.t_b};
  // How far along the step the sides may be read: halfway to the next hit.
  double farthest = std::numeric_limits<double>::infinity();
  if (next && step.s != 0.0) {
    const double to_next = (next->t_a - hit.t_a) / step.s;
    if (to_next > 0.0) farthest = 0.5 * to_next;
  }
  // As far beyond the hit as the contact lies before it, then twice as far, and so on while
  // the curves still run within the tolerance there: a hit deep in a lens finds the crossing
  // that bounds it further on.
  for (double reach = 1.0;; reach *= 2.0) {
    const bool last = reach >= farthest;
    const double at = last ? farthest : reach;
    const Parameters beyond{hit.t_a + at * step.s, hit.t_b + at * step.t};
    if (!OnCurve(beyond.s) || !OnCurve(beyond.t)) return std::nullopt;
    const double past_hit = SideGap(basis_a, beyond.s, basis_b, beyond.t);
    if ((at_contact < 0.0 && past_hit > 0.0) || (at_contact > 0.0 && past_hit < 0.0)) return true;
    if (last) return false;
    const double speed = host::Length(JetAt(basis_b, beyond.t).first);
    if (!(std::fabs(past_hit) <= tol * speed)) return false;
  }
}

namespace {

/// Going into A from its end nearer `hit`, the parameter distance from that end at which A
/// first lies farther than `tol` from B, having stayed on the side of B on which the end lies.
/// None where the end lies on B or farther than `tol` from it (the hit lies inside A, near its
/// end), where A changes sides first, or where a perpendicular from A misses B.
std::optional<double> PartingReachFromEnd(const Cubic& a, const Cubic& b, const Hit& hit,
                                          double tol) {
  const host::PowerBasis basis_a = host::CopyCubic(a);
  const host::PowerBasis basis_b = host::CopyCubic(b);
  const double end = hit.t_a < 0.5 ? 0.0 : 1.0;
  const double inward = end == 0.0 ? 1.0 : -1.0;
  double t = hit.t_b;
  // The signed distance from A at `s` to B, from the foot of the perpendicular found from the
  // last one.
  auto gap = [&](double s) { return GapFromFoot(basis_a, s, basis_b, t); };
  const std::optional<double> at_end = gap(end);
  if (!at_end || std::fabs(*at_end) <= kOnCurveFraction * tol || std::fabs(*at_end) > tol) {
    return std::nullopt;
  }
  for (double reach = kFirstReach; reach <= 1.0; reach *= 2.0) {
    const std::optional<double> inside = gap(end + inward * reach);
    if (!inside) return std::nullopt;
    if ((*inside < 0.0) != (*at_end < 0.0)) return std::nullopt;
    if (std::fabs(*inside) > tol) return reach;
  }
  return std::nullopt;
}

}  // namespace

bool CrossesBeforeEnd(const Cubic& a, const Cubic& b, const Hit& hit, double tol) {
  return !PartingReachFromEnd(a, b, hit, tol);
}

bool NearOnlyInEndBand(const Cubic& a, const Cubic& b, const Hit& hit, double tol) {
  const std::optional<double> parted = PartingReachFromEnd(a, b, hit, tol);
  const double from_end = hit.t_a < 0.5 ? hit.t_a : 1.0 - hit.t_a;
  return parted && *parted > from_end;
}

std::optional<Hit> CrossingBetween(const Cubic& a, const Cubic& b, const Hit& from, const Hit& to) {
  const Parameters before{2.0 * from.t_a - to.t_a, 2.0 * from.t_b - to.t_b};
  const Parameters after{2.0 * to.t_a - from.t_a, 2.0 * to.t_b - from.t_b};
  if (!OnCurve(before.s) || !OnCurve(before.t) || !OnCurve(after.s) || !OnCurve(after.t)) {
    return std::nullopt;
  }
  const host::PowerBasis basis_a = host::CopyCubic(a);
  const host::PowerBasis basis_b = host::CopyCubic(b);
  auto gap = [&](double u) {
    return SideGap(basis_a, before.s + u * (after.s - before.s), basis_b,
                   before.t + u * (after.t - before.t));
  };
  double low = 0.0, high = 1.0;
  const double at_low = gap(low), at_high = gap(high);
  if (!((at_low < 0.0 && at_high > 0.0) || (at_low > 0.0 && at_high < 0.0))) return std::nullopt;
  for (int i = 0; i < kBisections; ++i) {
    const double middle = 0.5 * (low + high);
    const double at_middle = gap(middle);
    if ((at_middle < 0.0) == (at_low < 0.0)) {
      low = middle;
    } else {
      high = middle;
    }
  }
  const double u = 0.5 * (low + high);
  const Parameters at{before.s + u * (after.s - before.s), before.t + u * (after.t - before.t)};
  return Hit{at.s, at.t, (JetAt(basis_a, at.s).point + JetAt(basis_b, at.t).point) * 0.5};
}

std::optional<Hit> CrossingBetweenNearEnds(const Cubic& a, const Cubic& b, const Hit& from,
                                           const Hit& to) {
  const Parameters step{to.t_a - from.t_a, to.t_b - from.t_b};
  const double back = ReachOnCurves(from, step, -1.0), on = ReachOnCurves(to, step, 1.0);
  if (back < kLeastReach || on < kLeastReach) return std::nullopt;
  if (back == 1.0 && on == 1.0) return std::nullopt;  // CrossingBetween reads these
  // Paired evenly, the parameters stray from each other's point on the other curve: the
  // crossing is placed by the perpendicular feet.
  return CrossingInsideStretch(a, b, Hit{from.t_a - back * step.s, from.t_b - back * step.t, {}},
                               Hit{to.t_a + on * step.s, to.t_b + on * step.t, {}}, 0.0);
}

std::optional<Hit> CrossingInsideStretch(const Cubic& a, const Cubic& b, const Hit& from,
                                         const Hit& to, double tol) {
  const host::PowerBasis basis_a = host::CopyCubic(a);
  const host::PowerBasis basis_b = host::CopyCubic(b);
  auto gap = [&](double s, double& t) { return GapFromFoot(basis_a, s, basis_b, t); };
  double low = from.t_a, high = to.t_a;
  double t_low = from.t_b, t_high = to.t_b;
  const std::optional<double> at_low = gap(low, t_low), at_high = gap(high, t_high);
  if (!at_low || !at_high) return std::nullopt;
  // Which side of B a gap puts A on: 0 within a thousandth of the tolerance, where it lies on B.
  auto side = [near = kOnCurveFraction * tol](double gap_across) {
    if (gap_across < -near) return -1;
    return gap_across > near ? 1 : 0;
  };
  if (side(*at_low) * side(*at_high) != -1) return std::nullopt;
  double t = 0.0;
  for (int i = 0; i < kBisections; ++i) {
    const double middle = 0.5 * (low + high);
    t = 0.5 * (t_low + t_high);
    const std::optional<double> at_middle = gap(middle, t);
    if (!at_middle) return std::nullopt;
    if ((*at_middle < 0.0) == (*at_low < 0.0)) {
      low = middle;
      t_low = t;
    } else {
      high = middle;
      t_high = t;
    }
  }
  const double s = 0.5 * (low + high);
  t = 0.5 * (t_low + t_high);
  if (!gap(s, t)) return std::nullopt;
  return Hit{s, t, (JetAt(basis_a, s).point + JetAt(basis_b, t).point) * 0.5};
}

std::optional<Hit> ContactNear(const Cubic& a, const Cubic& b, const Hit& hit, double tol) {
  const host::PowerBasis basis_a = host::CopyCubic(a);
  const host::PowerBasis basis_b = host::CopyCubic(b);
  const std::optional<Parameters> contact = SolveContact(basis_a, basis_b, {hit.t_a, hit.t_b});
  if (!contact) return std::nullopt;
  const Point2D on_a = JetAt(basis_a, contact->s).point;
  const Point2D on_b = JetAt(basis_b, contact->t).point;
  if (host::PointDistance(on_a, on_b) > tol) return std::nullopt;
  const bool moved = std::fabs(contact->s - hit.t_a) > kNegligibleMove ||
                     std::fabs(contact->t - hit.t_b) > kNegligibleMove;
  if (moved &&
      !SubCurvesCoincide(a, std::min(hit.t_a, contact->s), std::max(hit.t_a, contact->s), b,
                         std::min(hit.t_b, contact->t), std::max(hit.t_b, contact->t), tol)
           .coincide) {
    return std::nullopt;
  }
  return Hit{contact->s, contact->t, (on_a + on_b) * 0.5};
}

}  // namespace kelvra
