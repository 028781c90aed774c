#include "kelvra/kernel/fit/cubic_deviation.h"

#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

constexpr int kSamples = 32;
/// Golden-section steps: each keeps 0.618 of the bracket, 2/32 wide at first.
constexpr int kRefineSteps = 30;
constexpr double kGoldenShare = 0.6180339887498949;

/// The largest value of f on [low, high], assuming one peak there.
double RefinePeak(const std::function<double(double)>& f, double low, double high) {
  double a = high - kGoldenShare * (high - low);
  double b = low + kGoldenShare * (high - low);
  double fa = f(a);
  double fb = f(b);
  double best = std::max(fa, fb);
  for (int step = 0; step < kRefineSteps; ++step) {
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

}  // namespace

double LargestDistanceAlong(const Cubic& curve, const std::function<double(Point2D)>& distance) {
  const auto at = [&](double t) { return distance(curve.At(t)); };
  double largest = 0.0;
  int worst = 0;
  for (int i = 0; i <= kSamples; ++i) {
    const double value = at(static_cast<double>(i) / kSamples);
    // NaN never counts as small: it makes the whole measure NaN.
    if (!(value <= largest)) {
      largest = value;
      worst = i;
    }
  }
  if (std::isnan(largest)) return largest;
  const double low = static_cast<double>(std::max(worst - 1, 0)) / kSamples;
  const double high = static_cast<double>(std::min(worst + 1, kSamples)) / kSamples;
  return std::max(largest, RefinePeak(at, low, high));
}

double CubicDeviationFromCircle(const Cubic& curve, Point2D centre, double radius) {
  return LargestDistanceAlong(
      curve, [&](Point2D p) { return std::fabs(host::PointDistance(p, centre) - radius); });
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
