#pragma once
// How far a cubic strays from the line or the arc that replaces it, measured along the whole
// curve rather than at a few points: even samples, then the worst of them refined to the
// local maximum between its neighbours.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>

#include "host/geometry_types.h"
#include "kelvra/kernel/segment/cubic.h"
#include "kelvra/kernel/segment/line.h"

namespace kelvra {

using host::Cubic;
using host::Point2D;

namespace deviation_detail {

inline constexpr int kSamples = 32;
/// Golden-section steps: each keeps 0.618 of the bracket, 2/32 wide at first.
inline constexpr int kRefineSteps = 30;
inline constexpr double kGoldenShare = 0.6180339887498949;

/// The largest value of f on [low, high], assuming one peak there. `settled(best, reach)` is
/// asked before each step, with the largest value so far and how far a point of the bracket can
/// lie from the nearer of the two measured inside it; once it says yes the search ends there
/// with that largest value, as every later step looks only within the bracket.
template <class F, class Settled>
double RefinePeak(const F& f, double low, double high, const Settled& settled) {
  double a = high - kGoldenShare * (high - low);
  double b = low + kGoldenShare * (high - low);
  double fa = f(a);
  double fb = f(b);
  double best = std::max(fa, fb);
  for (int step = 0; step < kRefineSteps; ++step) {
    if (settled(best, std::max({a - low, high - b, 0.5 * std::fabs(b - a)}))) break;
    if (fa >= fb) {
      high = b;
      b = a;
      fb = fa;
      a = high - kGoldenShare * (high - low);
      fa = f(a);
    } else {
      low = a;
      a = b;
      fa = fb;
      b = low + kGoldenShare * (high - low);
      fb = f(b);
    }
    best = std::max({best, fa, fb});
  }
  return best;
}

template <class F>
double RefinePeak(const F& f, double low, double high) {
  return RefinePeak(f, low, high, [](double, double) { return false; });
}

/// The worst of the even samples, t = i / kSamples.
struct EvenSamples {
  double largest = 0.0;
  int worst = 0;
};

/// A point's two coordinates side by side, weighed by one instruction for both. Each lane is
/// rounded as the same expression on the coordinate alone, so the sums are the same bit for bit.
using Lanes = double __attribute__((vector_size(16)));

/// The weights of the control points at each even sample, t = i / kSamples, worked out as
/// Cubic::At works them out, so that a sample is the curve's own point there; each weight is
/// held twice, once for either coordinate.
struct SampleWeights {
  Lanes w0, w1, w2, w3;
};
inline constexpr std::array<SampleWeights, kSamples + 1> kSampleWeights = [] {
  std::array<SampleWeights, kSamples + 1> weights{};
  for (int i = 0; i <= kSamples; ++i) {
    const double t = static_cast<double>(i) / kSamples;
    const double s = 1.0 - t;
    const double w0 = s * s * s;
    const double w1 = 3.0 * s * s * t;
    const double w2 = 3.0 * s * t * t;
    const double w3 = t * t * t;
    weights[static_cast<std::size_t>(i)] = {Lanes{w0, w0}, Lanes{w1, w1}, Lanes{w2, w2},
                                            Lanes{w3, w3}};
  }
  return weights;
}();

/// The curve's point at the even sample i: Cubic::At(i / kSamples).
inline Point2D SamplePoint(const Cubic& curve, int i) {
  const SampleWeights& w = kSampleWeights[static_cast<std::size_t>(i)];
  const auto lanes = [](Point2D p) { return Lanes{p.x, p.y}; };
  const Lanes sum = lanes(curve.p0) * w.w0 + lanes(curve.p1) * w.w1 + lanes(curve.p2) * w.w2 +
                    lanes(curve.p3) * w.w3;
  return {sum[0], sum[1]};
}

/// `sample(i)` is the value at t = i / kSamples.
template <class F>
EvenSamples SampleEvenly(const F& sample) {
  EvenSamples found;
  for (int i = 0; i <= kSamples; ++i) {
    const double value = sample(i);
    // NaN never counts as small.
    if (!(value <= found.largest)) {
      found.largest = value;
      found.worst = i;
    }
  }
  return found;
}

/// The worst sample refined to the local maximum between its neighbours, the refinement ended
/// early as RefinePeak's `settled` says.
template <class F, class Settled>
double RefineWorst(const F& at, const EvenSamples& found, const Settled& settled) {
  if (std::isnan(found.largest)) return found.largest;
  const double low = static_cast<double>(std::max(found.worst - 1, 0)) / kSamples;
  const double high = static_cast<double>(std::min(found.worst + 1, kSamples)) / kSamples;
  return std::max(found.largest, RefinePeak(at, low, high, settled));
}

template <class F>
double RefineWorst(const F& at, const EvenSamples& found) {
  return RefineWorst(at, found, [](double, double) { return false; });
}

/// A bound on the rounding of a point of the curve, and of a distance measured from it.
double PointRounding(const Cubic& curve);

}  // namespace deviation_detail

/// The largest value of `distance` (a function of a point) over the cubic's points, t in 0..1.
/// Found to within about 1e-6 of the curve's parameter around the worst of 32 even samples; for
/// the smooth distance of a cubic to a line or circle that is the true maximum for all
/// practical shapes. A template, as it sits in the inner loops of the fits.
template <class Distance>
double LargestDistanceAlong(const Cubic& curve, const Distance& distance) {
  const auto at = [&](double t) { return distance(curve.At(t)); };
  const auto sample = [&](int i) { return distance(deviation_detail::SamplePoint(curve, i)); };
  return deviation_detail::RefineWorst(at, deviation_detail::SampleEvenly(sample));
}

namespace deviation_detail {

/// The refinement of DistanceStaysWithin, once the even samples `found` lie within the
/// tolerance: its answer. `at(t)` is the distance at the curve's point t.
template <class At>
bool RefinedStaysWithin(const Cubic& curve, const At& at, const EvenSamples& found,
                        double tolerance, double leap) {
  // A later value lies within the bracket's reach of a measured one, which the curve covers at
  // no more than its speed; the rounding of both points and of their distances comes on top.
  const double speed = SpeedBound(curve);
  const double rise = leap + 2.0 * PointRounding(curve);
  const auto settled = [&](double best, double reach) {
    // A NaN value never counts as the largest, as in the full refinement.
    const double largest = std::max(found.largest, best);
    return largest > tolerance || largest + speed * reach + rise <= tolerance;
  };
  return RefineWorst(at, found, settled) <= tolerance;
}

}  // namespace deviation_detail

/// LargestDistanceAlong(curve, distance) <= tolerance, the same answer for less work: when the
/// worst of the even samples already lies beyond the tolerance, the refined peak, never below
/// it, is not looked for. Every sample is still taken, as the worst is the one that the full
/// measure picks. The refinement ends as soon as its answer is known: when a value passes the
/// tolerance, or when its bracket has grown so narrow that no later value can. That takes a
/// distance that rises, between two points of the curve, by at most the length of the curve
/// between them and `leap`; an infinite `leap` refines to the end.
template <class Distance>
bool DistanceStaysWithin(const Cubic& curve, const Distance& distance, double tolerance,
                         double leap) {
  const auto at = [&](double t) { return distance(curve.At(t)); };
  const auto sample = [&](int i) { return distance(deviation_detail::SamplePoint(curve, i)); };
  const deviation_detail::EvenSamples found = deviation_detail::SampleEvenly(sample);
  if (found.largest > tolerance) return false;
  return deviation_detail::RefinedStaysWithin(curve, at, found, tolerance, leap);
}

/// The largest distance of the cubic from the circle about `centre` with `radius`.
double CubicDeviationFromCircle(const Cubic& curve, Point2D centre, double radius);

/// CubicDeviationFromCircle, or `settled` itself when the even samples already show that the
/// measure cannot exceed `settled`: the worst sample is then not refined. So the answer and the
/// full measure agree in every comparison with a value of `settled` or more, and in their
/// largest with `settled`; a caller that keeps only the largest deviation of many hands in
/// the largest so far.
double CubicDeviationFromCircleAbove(const Cubic& curve, Point2D centre, double radius,
                                     double settled);

/// A bound on CubicDeviationFromCircle that takes no samples. The squared distance from the
/// centre, less the squared radius, is a polynomial of degree six in t whose Bernstein
/// coefficients enclose it; a piece whose enclosure still reaches beyond `threshold` is halved,
/// at most `depth` times (up to kMostHalvings). The answer is never below the full measure, the
/// rounding of both included, and lies within a few percent of it for a near-circular cubic
/// after three halvings; NaN when an input is.
double CircleDeviationBound(const Cubic& curve, Point2D centre, double radius, double threshold,
                            int depth);
inline constexpr int kMostHalvings = 8;

/// A bound on CubicDeviationFromCircle from the squared distance less the squared radius,
/// g(t), split as t (1 - t) (1 - 2 t) h(t) + R(t): for a circle drawn through the cubic's ends
/// and middle, R holds only the rounding, and the rest is at most 0.0963 of the largest of |h|.
/// Never below the full measure, the rounding of both included, whatever the circle; infinite
/// when g may reach the squared radius or an input is NaN. No halving: it is tight for such a
/// circle on the whole curve.
double FactoredCircleDeviationBound(const Cubic& curve, const Point2D& centre, double radius);

/// What is known of one accepted arc's deviation before it is measured: `low` is never above
/// the full measure and `high` never below it.
struct CircleDeviationBounds {
  Cubic curve;
  Point2D centre;
  double radius = 0.0;
  double low = 0.0;
  double high = 0.0;
  /// When not negative, the even sample at which `low`, the largest of them, lies: the full
  /// measure refines it without sampling again.
  int worst = -1;
};

/// CubicDeviationFromCircle, or one of its even samples when that already lies beyond
/// `tolerance` (one between an end and its quarter point, looked at first, else the worst): the
/// full measure, never below its samples, then does too, and its peak is not refined. So the
/// answer and the full measure agree in every comparison with `tolerance`.
/// Where the samples and the bend between them already keep the full measure within the
/// tolerance, the peak is not refined either: the answer is then the worst sample, and
/// `bounds` hold it as `low`, with its place as `worst`, and what refining can reach as `high`.
struct CircleDeviationWithin {
  double deviation = 0.0;
  std::optional<CircleDeviationBounds> bounds;
};
CircleDeviationWithin CubicDeviationFromCircleWithin(const Cubic& curve, Point2D centre,
                                                     double radius, double tolerance);

/// The larger of `largest` and every bounded curve's full measure. A curve whose bound does not
/// reach above the largest so far, every `low` included, is not measured.
double LargestWithPending(double largest, std::span<const CircleDeviationBounds> pending);

namespace deviation_detail {

/// What the refined peak of the distance from a circle can at most add to the worst even sample:
/// the curve's bend between two samples (its second derivative's bound over the squared sample
/// step, an eighth of it) and a share of the coordinates' size for rounding. Infinite when the
/// curve may come near the centre, where the distance is not smooth.
double CircleRefinementBound(const Cubic& curve, Point2D centre, double radius, double largest);
/// How far a distance from the circle, measured at a point of the curve, can stray by rounding
/// from the true one, the point's own rounding included.
double CircleMeasureRounding(const Cubic& curve, Point2D centre, double radius);

}  // namespace deviation_detail

/// The largest distance of the cubic from the line segment.
double CubicDeviationFromLine(const Cubic& curve, const Line& line);

}  // namespace kelvra
