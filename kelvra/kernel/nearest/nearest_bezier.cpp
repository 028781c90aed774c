#include "kelvra/kernel/nearest/nearest_bezier.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "host/geometry.h"
#include "kelvra/kernel/fit/flatten_bezier.h"
#include "kelvra/kernel/nearest/control_point_hull.h"
#include "kelvra/kernel/nearest/nearest_segment.h"
#include "kelvra/kernel/primitives/curve_points.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/tolerances.h"

namespace kelvra {

namespace {

/// The coarse samples lie this far apart, the fine ones an eighth of that.
constexpr double kCoarseStep = 0.125;
constexpr double kFineStep = 0.03125;
constexpr int kSamples = 7;
/// Index of the bracket's upper end in the fine sample table.
constexpr std::size_t kUpperIndex = 8;
/// The Newton start lies half a fine step from the best sample.
constexpr double kStartOffset = 0.015625;
/// The first Newton step must land within this of the best sample.
constexpr double kFirstStepWindow = 0.047;
/// Later steps may not leave -0.05 .. 1.05.
constexpr double kStepLowest = -0.05;
constexpr double kStepHighest = 1.05;
constexpr int kFurtherSteps = 19;
/// A second derivative within this of 0 stops the search.
constexpr double kFlatSecond = 1e-8;
/// Flattening for the fallback always uses the callers' resolution count.
constexpr std::int16_t kFlattenResolution = 4;

/// The squared distance from q to the curve as a polynomial of degree six, lowest term first.
struct DistancePolynomial {
  std::array<double, 7> c{};

  DistancePolynomial(const host::PowerBasis& b, Point2D q) {
    const Point2D r = b.a0 - q;
    c[6] = Dot2D(b.a3, b.a3);
    c[5] = 2.0 * Dot2D(b.a3, b.a2);
    c[4] = 2.0 * Dot2D(b.a3, b.a1) + Dot2D(b.a2, b.a2);
    c[3] = 2.0 * (Dot2D(b.a3, r) + Dot2D(b.a2, b.a1));
    c[2] = 2.0 * Dot2D(b.a2, r) + Dot2D(b.a1, b.a1);
    c[1] = 2.0 * Dot2D(b.a1, r);
    c[0] = Dot2D(b.a0, b.a0) + Dot2D(q, q) - 2.0 * Dot2D(b.a0, q);
  }
  double At(double t) const {
    double value = 0.0;
    for (std::size_t i = c.size(); i-- > 0;) value = value * t + c[i];
    return value;
  }
  double First(double t) const {
    double value = 0.0;
    for (std::size_t i = c.size() - 1; i >= 1; --i)
      value = value * t + static_cast<double>(i) * c[i];
    return value;
  }
  double Second(double t) const {
    double value = 0.0;
    for (std::size_t i = c.size() - 1; i >= 2; --i) {
      value = value * t + static_cast<double>(i * (i - 1)) * c[i];
    }
    return value;
  }
  double AtOne() const {
    double sum = 0.0;
    for (std::size_t i = c.size(); i-- > 0;) sum += c[i];
    return sum;
  }
};

struct Bracket {
  /// Index 0 the value at the lower end, 1..7 the fine samples, 8 the value at the upper end.
  std::array<double, kUpperIndex + 1> samples{};
  double lower = 0.0;
  double upper = 0.0;
  double fine_start = 0.0;
  std::size_t best = 0;
  double best_t = 0.0;
};

Bracket ChooseBracket(const DistancePolynomial& d) {
  std::array<double, kSamples + 1> coarse{};
  coarse[0] = d.c[0];
  std::size_t best = 0;
  for (std::size_t i = 1; i <= kSamples; ++i) {
    coarse[i] = d.At(kCoarseStep * static_cast<double>(i));
    if (coarse[i] < coarse[best]) best = i;
  }
  const double at_one = d.AtOne();
  Bracket bracket;
  if (coarse[best] > at_one) {
    bracket.lower = 1.0 - 2.0 * kCoarseStep;
    bracket.samples.front() = coarse[kSamples - 1];
    bracket.samples.back() = at_one;
  } else if (best == 0) {
    bracket.lower = 0.0;
    bracket.samples.front() = coarse[0];
    bracket.samples.back() = coarse[2];
  } else {
    bracket.lower = kCoarseStep * static_cast<double>(best - 1);
    bracket.samples.front() = coarse[best - 1];
    bracket.samples.back() = best == kSamples ? at_one : coarse[best + 1];
  }
  bracket.upper = bracket.lower + 2.0 * kCoarseStep;
  bracket.fine_start = bracket.lower + kFineStep;
  bracket.best_t = bracket.lower;
  return bracket;
}

void SampleFinely(const DistancePolynomial& d, Bracket& bracket) {
  for (std::size_t i = 1; i <= kSamples; ++i) {
    const double t = bracket.fine_start + kFineStep * static_cast<double>(i - 1);
    bracket.samples[i] = d.At(t);
    if (bracket.samples[i] < bracket.samples[bracket.best]) {
      bracket.best = i;
      bracket.best_t = t;
    }
  }
  if (bracket.samples[bracket.best] > bracket.samples.back()) {
    bracket.best = kUpperIndex;
    bracket.best_t = bracket.upper;
  }
}

double NewtonStart(const Bracket& bracket) {
  if (bracket.best == 0) return kStartOffset;
  if (bracket.best == kUpperIndex) return 1.0 - kStartOffset;
  const bool falls_onward = bracket.samples[bracket.best - 1] >= bracket.samples[bracket.best + 1];
  return falls_onward ? bracket.best_t + kStartOffset : bracket.best_t - kStartOffset;
}

/// Newton's method on the derivative of the squared distance; the converged parameter.
std::optional<double> IterateNearestParameter(const DistancePolynomial& d, const Bracket& bracket,
                                              double tol) {
  double t = NewtonStart(bracket);
  double second = d.Second(t);
  if (host::IsNearlyEqual(second, 0.0, kFlatSecond)) return std::nullopt;
  t -= d.First(t) / second;
  if (std::fabs(t - bracket.best_t) > kFirstStepWindow || !std::isfinite(t)) return std::nullopt;

  for (int step = 0; step < kFurtherSteps; ++step) {
    second = d.Second(t);
    if (host::IsNearlyEqual(second, 0.0, kFlatSecond)) return std::nullopt;
    const double next = t - d.First(t) / second;
    if (!(next >= kStepLowest && next <= kStepHighest)) return std::nullopt;
    if (host::IsNearlyEqual(t - next, 0.0, tol)) {
      if (next < -tol || next > 1.0 + tol) return std::nullopt;
      return next;
    }
    t = next;
  }
  return std::nullopt;
}

Point2D HornerPoint(const host::PowerBasis& b, double t) {
  return ((b.a3 * t + b.a2) * t + b.a1) * t + b.a0;
}

}  // namespace

std::optional<CurveNearest> NearestEndByHull(const Cubic& curve, Point2D q) {
  std::vector<Point2D> hull = ControlPointHull(curve);
  if (hull.size() == 1) return CurveNearest{curve.p0, 0.0};
  // The hull is a closed polygon: without its closing edge an end would answer for points
  // that lie nearer to the inside of the curve.
  if (hull.size() > 2) hull.push_back(hull.front());
  const std::optional<PolylineNearest> nearest = NearestPointOnPolyline(hull, q);
  if (!nearest) return std::nullopt;
  if (DistSquared(curve.p0, nearest->point) < kPointsMeetSq)
    return CurveNearest{nearest->point, 0.0};
  if (DistSquared(curve.p3, nearest->point) < kPointsMeetSq)
    return CurveNearest{nearest->point, 1.0};
  return std::nullopt;
}

std::optional<IterationResult> NearestPointByIteration(const Cubic& curve, Point2D q, double tol) {
  const host::PowerBasis basis = host::CopyCubic(curve);
  const DistancePolynomial d(basis, q);
  Bracket bracket = ChooseBracket(d);
  SampleFinely(d, bracket);
  const std::optional<double> t = IterateNearestParameter(d, bracket, tol);
  if (!t) return std::nullopt;
  const Point2D point = HornerPoint(basis, *t);
  return IterationResult{{point, *t}, host::PointDistance(point, q)};
}

Result<CurveNearest> NearestPointByFlattening(const Cubic& curve, Point2D q, double tol) {
  Result<Flattening> flat = FlattenBezier({tol, kFlattenResolution, curve});
  if (!flat) return flat.code();
  const std::optional<PolylineNearest> nearest = NearestPointOnPolyline(flat->points, q);
  if (!nearest) return Code::kDegenerate;
  const auto i = static_cast<std::size_t>(nearest->segment);
  const double t = flat->params[i] + (flat->params[i + 1] - flat->params[i]) * nearest->s;
  const Result<Point2D> point = BezierTangentAt(curve, t, EvalOrder::kPoint);
  return CurveNearest{point.value_or(nearest->point), t};
}

Result<CurveNearest> NearestPointOnBezier(const Cubic& curve, Point2D q, double tol) {
  if (std::optional<CurveNearest> end = NearestEndByHull(curve, q)) return *end;
  if (std::optional<IterationResult> found = NearestPointByIteration(curve, q, tol)) {
    return found->nearest;
  }
  return NearestPointByFlattening(curve, q, tol);
}

}  // namespace kelvra
