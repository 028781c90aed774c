#include "kelvra/kernel/fit/cubic_deviation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace kelvra {

namespace {

/// Rounding in a point of the curve and its distance stays far below this share of the size of
/// the coordinates involved.
constexpr double kRoundingShare = 1e-12;

double LargestMagnitude(std::initializer_list<Point2D> points) {
  double largest = 0.0;
  for (const Point2D& p : points) largest = std::max({largest, std::fabs(p.x), std::fabs(p.y)});
  return largest;
}

}  // namespace

double deviation_detail::PointRounding(const Cubic& curve) {
  return kRoundingShare * (1.0 + LargestMagnitude({curve.p0, curve.p1, curve.p2, curve.p3}));
}

namespace {

/// What bounds the bend of a cubic's distance from a circle: worked out once, and read for
/// samples of any spacing.
struct CircleBend {
  double radius = 0.0;
  double speed = 0.0;
  double bend = 0.0;
  double rounding = 0.0;

  CircleBend(const Cubic& curve, Point2D centre, double circle_radius) : radius(circle_radius) {
    using host::Length;
    // The hodographs' control points bound the curve's speed and its second derivative.
    speed = SpeedBound(curve);
    bend = 6.0 * std::max(Length(curve.p0 - 2.0 * curve.p1 + curve.p2),
                          Length(curve.p1 - 2.0 * curve.p2 + curve.p3));
    rounding = kRoundingShare *
               (1.0 + radius + LargestMagnitude({curve.p0, curve.p1, curve.p2, curve.p3, centre}));
  }

  /// How far above the larger of two samples `step` apart, the largest of all being `largest`,
  /// the distance can rise between them.
  double Rise(double largest, double step) const {
    // Within a sample step of a sample the curve keeps at least this far from the centre.
    const double nearest = radius - largest - rounding - speed * step;
    if (!(nearest > 0.0)) return std::numeric_limits<double>::infinity();
    // |d''| of the distance to the centre is at most |C''| + |C'|^2 / |C - centre|; between two
    // samples a smooth function rises above the larger of them by at most |f''| step^2 / 8.
    const double curvature = bend + speed * speed / nearest;
    return curvature * step * step / 8.0 + 2.0 * rounding;
  }
};

}  // namespace

double deviation_detail::CircleRefinementBound(const Cubic& curve, Point2D centre, double radius,
                                               double largest) {
  return CircleBend(curve, centre, radius).Rise(largest, 1.0 / kSamples);
}

double CubicDeviationFromCircle(const Cubic& curve, Point2D centre, double radius) {
  return LargestDistanceAlong(
      curve, [&](Point2D p) { return std::fabs(host::PointDistance(p, centre) - radius); });
}

CircleDeviationSamples SampleCircleDeviation(const Cubic& curve, Point2D centre, double radius) {
  using namespace deviation_detail;
  CircleDeviationSamples samples{curve, centre, radius, {}, 0.0};
  samples.found = SampleEvenly([&](int i) {
    return std::fabs(host::PointDistance(SamplePoint(curve, i), centre) - radius);
  });
  samples.bound = CircleRefinementBound(curve, centre, radius, samples.found.largest);
  return samples;
}

std::optional<CircleDeviationSamples> SampleCircleDeviationAbove(const Cubic& curve, Point2D centre,
                                                                 double radius, double settled) {
  using namespace deviation_detail;
  const CircleBend bend(curve, centre, radius);
  std::array<double, kSamples + 1> values{};
  double largest = 0.0;
  bool unmeasured = false;
  const auto take = [&](int from, int stride) {
    for (int i = from; i <= kSamples; i += stride) {
      const double value = std::fabs(host::PointDistance(SamplePoint(curve, i), centre) - radius);
      values[static_cast<std::size_t>(i)] = value;
      unmeasured = unmeasured || std::isnan(value);
      largest = std::max(largest, value);
    }
  };
  // Every fourth sample, then those halfway between them: 9 and 17 of the 33. A sample that is
  // NaN settles nothing; the full measure answers it.
  constexpr int kCoarse = 4;
  constexpr int kMiddle = 2;
  take(0, kCoarse);
  if (!unmeasured && largest + bend.Rise(largest, 1.0 * kCoarse / kSamples) <= settled) {
    return std::nullopt;
  }
  take(kMiddle, kCoarse);
  if (!unmeasured && largest + bend.Rise(largest, 1.0 * kMiddle / kSamples) <= settled) {
    return std::nullopt;
  }
  take(1, 2);
  CircleDeviationSamples samples{curve, centre, radius, {}, 0.0};
  samples.found = SampleEvenly([&](int i) { return values[static_cast<std::size_t>(i)]; });
  samples.bound = bend.Rise(samples.found.largest, 1.0 / kSamples);
  return samples;
}

double RefineCircleDeviation(const CircleDeviationSamples& samples) {
  const auto at = [&](double t) {
    return std::fabs(host::PointDistance(samples.curve.At(t), samples.centre) - samples.radius);
  };
  return deviation_detail::RefineWorst(at, samples.found);
}

double LargestWithPending(double largest, std::span<const CircleDeviationSamples> pending) {
  // Each measure lies between its samples' low and high: below the largest low, or below the
  // largest so far, none is worth refining.
  for (const CircleDeviationSamples& samples : pending) largest = std::max(largest, samples.low());
  for (const CircleDeviationSamples& samples : pending) {
    // NaN never settles: the full measure answers it.
    if (!(samples.high() <= largest)) largest = std::max(largest, RefineCircleDeviation(samples));
  }
  return largest;
}

double CubicDeviationFromCircleAbove(const Cubic& curve, Point2D centre, double radius,
                                     double settled) {
  const CircleDeviationSamples samples = SampleCircleDeviation(curve, centre, radius);
  // NaN never settles: the full measure answers it.
  if (samples.high() <= settled) return settled;
  return RefineCircleDeviation(samples);
}

double CubicDeviationFromLine(const Cubic& curve, const Line& line) {
  const Point2D a = line.start;
  const Point2D d = line.end - a;
  const double length_sq = host::VectorLengthSquared(d);
  return LargestDistanceAlong(curve, [&](Point2D p) {
    const double t =
        length_sq > 0.0 ? std::clamp(host::Dot2D(p - a, d) / length_sq, 0.0, 1.0) : 0.0;
    return host::PointDistance(p, a + d * t);
  });
}

}  // namespace kelvra
