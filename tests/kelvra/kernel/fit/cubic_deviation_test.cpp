// The deviation of a cubic along its whole length, and the yes-or-no test against a tolerance
// that answers as the full measure does.
#include "kelvra/kernel/fit/cubic_deviation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <span>
#include <vector>

namespace kelvra {
namespace {

/// A quarter circle of radius 1 about the origin, as a cubic.
constexpr Cubic kQuarter{{1, 0}, {1, 0.5523}, {0.5523, 1}, {0, 1}};

double FromUnitCircle(Point2D p) { return std::fabs(std::hypot(p.x, p.y) - 1.0); }
/// The distance from a circle rises no faster than the point moves.
constexpr double kNoLeap = 0.0;
constexpr double kAnyLeap = std::numeric_limits<double>::infinity();

TEST(LargestDistanceAlong, EvenSamplesAreTheCurvesOwnPoints) {
  std::mt19937 random(9);
  std::uniform_real_distribution<double> coordinate(-50.0, 50.0);
  auto point = [&] { return Point2D{coordinate(random), coordinate(random)}; };
  for (int n = 0; n < 200; ++n) {
    const Cubic curve{point(), point(), point(), point()};
    for (int i = 0; i <= deviation_detail::kSamples; ++i) {
      // Bit for bit, as the fits compare the measure with their tolerances exactly.
      const double t = static_cast<double>(i) / deviation_detail::kSamples;
      EXPECT_EQ(deviation_detail::SamplePoint(curve, i), curve.At(t)) << n << " " << i;
    }
  }
}

TEST(DistanceStaysWithin, AnswersAsTheFullMeasureAtItsVeryValue) {
  const Cubic bulging{{1, 0}, {1, 0.7}, {0.7, 1}, {0, 1}};
  for (const Cubic& curve : {kQuarter, bulging}) {
    const double measure = LargestDistanceAlong(curve, FromUnitCircle);
    ASSERT_GT(measure, 0.0);
    // At the measure itself there is no margin: one step below must fail.
    EXPECT_TRUE(DistanceStaysWithin(curve, FromUnitCircle, measure, kNoLeap));
    EXPECT_FALSE(DistanceStaysWithin(curve, FromUnitCircle, std::nextafter(measure, 0.0), kNoLeap));
    // Well below every sample, where the refinement is skipped, and well above.
    EXPECT_FALSE(DistanceStaysWithin(curve, FromUnitCircle, 0.01 * measure, kNoLeap));
    EXPECT_TRUE(DistanceStaysWithin(curve, FromUnitCircle, 2.0 * measure, kNoLeap));
  }
}

TEST(DistanceStaysWithin, EndsTheRefinementOnlyWhereNoLaterValueCanPassTheTolerance) {
  // A tent that rises at the curve's full speed to a peak between two samples, along a line of
  // even speed: the early end has no slack to spare at the measure or one step below it.
  const Cubic line{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
  for (const double peak_t : {0.5 + 0.3 / 32, 0.2 + 0.61 / 32, 0.9 + 0.05 / 32}) {
    const Point2D peak = line.At(peak_t);
    const auto tent = [&](Point2D p) { return 1.0 - host::PointDistance(p, peak); };
    const double measure = LargestDistanceAlong(line, tent);
    EXPECT_TRUE(DistanceStaysWithin(line, tent, measure, kNoLeap)) << peak_t;
    EXPECT_FALSE(DistanceStaysWithin(line, tent, std::nextafter(measure, 0.0), kNoLeap)) << peak_t;
  }
}

TEST(DistanceStaysWithin, ANaNSampleGivesTheFullMeasuresAnswer) {
  // A NaN among the samples gives way to the next one, smaller or not, in the full measure; a
  // test that stopped at the first sample beyond the tolerance would answer otherwise.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const auto spiky = [&](Point2D p) {
    if (p.x > 0.999) return 5.0;  // the first sample, far beyond
    if (std::fabs(p.x - p.y) < 0.05) return nan;
    return FromUnitCircle(p);
  };
  const double measure = LargestDistanceAlong(kQuarter, spiky);
  ASSERT_LT(measure, 1.0);  // the fixture holds the case: a first sample of 5, a measure below
  for (const double tolerance : {0.001, 1.0, 10.0}) {
    EXPECT_EQ(DistanceStaysWithin(kQuarter, spiky, tolerance, kAnyLeap), measure <= tolerance)
        << tolerance;
  }
}

/// Cubics near arcs of circles, as letters hold them: far from the origin, of every size, their
/// handles a little too long or short, with the circle through their ends and middle.
struct NearCircle {
  Cubic curve;
  Point2D centre;
  double radius = 0.0;
};
std::vector<NearCircle> NearCircles(int count) {
  std::mt19937 random(17);
  std::uniform_real_distribution<double> place(-500.0, 500.0);
  std::uniform_real_distribution<double> size(-3.0, 1.0);  // radius 10^size
  std::uniform_real_distribution<double> turn(0.1, 1.6);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::vector<NearCircle> cases;
  for (int n = 0; n < count; ++n) {
    const Point2D centre{place(random), place(random)};
    const double radius = std::pow(10.0, size(random));
    const double from = 3.0 * unit(random);
    const double sweep = turn(random);
    const double handle = 4.0 / 3.0 * std::tan(sweep / 4.0) * radius;
    const Point2D u0{std::cos(from), std::sin(from)};
    const Point2D u1{std::cos(from + sweep), std::sin(from + sweep)};
    const Point2D p0 = centre + u0 * radius;
    const Point2D p3 = centre + u1 * radius;
    const Point2D p1 = p0 + host::Perpendicular(u0) * (handle * (1.0 + 0.1 * unit(random)));
    const Point2D p2 = p3 - host::Perpendicular(u1) * (handle * (1.0 + 0.1 * unit(random)));
    const Cubic curve{p0, p1, p2, p3};
    // Measured against the circle that the arc fit takes: through the ends and the middle.
    const Point2D middle = curve.At(0.5);
    const double a = 2.0 * host::Cross2D(p3 - p0, middle - p0);
    const double b0 = host::VectorLengthSquared(p3 - p0);
    const double b1 = host::VectorLengthSquared(middle - p0);
    const Point2D c = p0 + Point2D{((middle - p0).y * b0 - (p3 - p0).y * b1) / a,
                                   ((p3 - p0).x * b1 - (middle - p0).x * b0) / a};
    cases.push_back({curve, c, host::PointDistance(p0, c)});
  }
  return cases;
}

TEST(CubicDeviationFromCircleAbove, SettlesOnlyWhatTheFullMeasureCannotExceed) {
  int settled_early = 0;
  for (const NearCircle& c : NearCircles(2000)) {
    const double measure = CubicDeviationFromCircle(c.curve, c.centre, c.radius);
    ASSERT_GT(measure, 0.0);
    // Just below the measure nothing may settle, however close the call: a bound without its
    // margin for the curve's bend between samples fails here.
    EXPECT_EQ(
        CubicDeviationFromCircleAbove(c.curve, c.centre, c.radius, std::nextafter(measure, 0.0)),
        measure);
    EXPECT_EQ(CubicDeviationFromCircleAbove(c.curve, c.centre, c.radius, 0.0), measure);
    for (const double settled : {measure, 1.01 * measure, 2.0 * measure, 100.0 * measure}) {
      const double answer = CubicDeviationFromCircleAbove(c.curve, c.centre, c.radius, settled);
      EXPECT_TRUE(answer == measure || (answer == settled && measure <= settled));
      if (answer != measure) ++settled_early;
    }
  }
  // The fixture holds the case: most curves settle well above their measure.
  EXPECT_GT(settled_early, 2000);
}

TEST(CubicDeviationFromCircleWithin, AgreesWithTheFullMeasureAgainstTheTolerance) {
  int rejected_early = 0;
  int bounded = 0;
  for (const NearCircle& c : NearCircles(2000)) {
    const double measure = CubicDeviationFromCircle(c.curve, c.centre, c.radius);
    // At the measure and above it the full measure is the answer, unless the samples bound it
    // within the tolerance; just below it and further down the answer need only lie beyond the
    // tolerance, as the measure does.
    for (const double tolerance : {2.0 * measure, measure, std::nextafter(measure, 0.0),
                                   0.9 * measure, 0.5 * measure, 0.0}) {
      const CircleDeviationWithin answer =
          CubicDeviationFromCircleWithin(c.curve, c.centre, c.radius, tolerance);
      EXPECT_EQ(answer.deviation <= tolerance, measure <= tolerance);
      EXPECT_LE(answer.deviation, measure);
      if (answer.bounds) {
        // Bounds that the measure may break, or samples that do not refine to it bit for bit,
        // fail here.
        const CircleDeviationBounds& bounds = *answer.bounds;
        EXPECT_EQ(bounds.low, answer.deviation);
        EXPECT_LE(bounds.high, tolerance);
        EXPECT_GE(bounds.high, measure);
        EXPECT_EQ(LargestWithPending(0.0, {&bounds, 1}), measure);
        ++bounded;
      } else if (measure <= tolerance) {
        EXPECT_EQ(answer.deviation, measure);
      }
      if (!answer.bounds && answer.deviation != measure) ++rejected_early;
    }
  }
  // The fixture holds both cases: a peak well beyond the tolerance is not refined, nor one that
  // the samples keep well within it.
  EXPECT_GT(rejected_early, 1000);
  EXPECT_GT(bounded, 1000);
}

TEST(CircleDeviationBound, NeverBelowTheFullMeasureAndCloseToItWhenHalved) {
  std::vector<NearCircle> cases = NearCircles(2000);
  const std::size_t near = cases.size();
  // Far from circular too: a curve that passes by the centre, and one that loops.
  cases.push_back({{{-1, -1}, {0.2, 0.1}, {-0.1, 0.2}, {1, 1}}, {0, 0}, 1.0});
  cases.push_back({{{0, 0}, {3, 2}, {-2, 2}, {1, 0}}, {0.5, 0.5}, 0.7});
  double loosest = 0.0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const NearCircle& c = cases[i];
    const double measure = CubicDeviationFromCircle(c.curve, c.centre, c.radius);
    for (int depth = 0; depth <= kMostHalvings; ++depth) {
      for (const double threshold : {0.0, measure, std::numeric_limits<double>::infinity()}) {
        const double bound = CircleDeviationBound(c.curve, c.centre, c.radius, threshold, depth);
        EXPECT_GE(bound, measure) << depth << " " << threshold;
      }
    }
    const double halved = CircleDeviationBound(c.curve, c.centre, c.radius, 0.0, 3);
    // Where the measure is hardly above the rounding, the rounding's allowance is all there is.
    const double rounding = deviation_detail::CircleMeasureRounding(c.curve, c.centre, c.radius);
    if (i < near) loosest = std::max(loosest, (halved - 2.0 * rounding) / measure);
  }
  // A bound that only holds when loose would settle nothing.
  EXPECT_LT(loosest, 1.1);
  const Cubic broken{{0, 0}, {1, std::numeric_limits<double>::quiet_NaN()}, {2, 0}, {3, 0}};
  EXPECT_TRUE(std::isnan(CircleDeviationBound(broken, {1, -5}, 5.0, 1.0, 3)));
}

/// The largest distance from the circle over many even samples, rounding and all.
double DenselySampledDeviation(const NearCircle& c) {
  constexpr int kDense = 4096;
  double largest = 0.0;
  for (int i = 0; i <= kDense; ++i) {
    const Point2D p = c.curve.At(static_cast<double>(i) / kDense);
    largest = std::max(largest, std::fabs(host::PointDistance(p, c.centre) - c.radius));
  }
  return largest;
}

TEST(FactoredCircleDeviationBound, NeverBelowADenseMeasureAndTightForCirclesThroughTheNodes) {
  std::vector<NearCircle> cases = NearCircles(3000);
  const std::size_t near = cases.size();
  // Circles that miss the nodes, one about a point the curve passes by, and a loop.
  cases.push_back({kQuarter, {0.01, -0.02}, 1.0});
  cases.push_back({kQuarter, {0, 0}, 0.98});
  cases.push_back({{{-1, -1}, {0.2, 0.1}, {-0.1, 0.2}, {1, 1}}, {0, 0}, 1.0});
  cases.push_back({{{0, 0}, {3, 2}, {-2, 2}, {1, 0}}, {0.5, 0.5}, 0.7});
  double tightest = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const NearCircle& c = cases[i];
    const double measure =
        std::max(DenselySampledDeviation(c), CubicDeviationFromCircle(c.curve, c.centre, c.radius));
    const double bound = FactoredCircleDeviationBound(c.curve, c.centre, c.radius);
    EXPECT_GE(bound, measure) << i;
    if (i < near) tightest = std::min(tightest, bound / measure);
  }
  // Some cases lie within 9% of the bound (its product of two largest values is exact only
  // where both peak together): one made 10% smaller falls below them.
  EXPECT_LT(tightest, 1.1);
  const Cubic broken{{0, 0}, {1, std::numeric_limits<double>::quiet_NaN()}, {2, 0}, {3, 0}};
  EXPECT_FALSE(FactoredCircleDeviationBound(broken, {1, -5}, 5.0) <= 1.0);
}

TEST(LargestWithPending, IsTheLargestFullMeasure) {
  const std::vector<NearCircle> cases = NearCircles(600);
  std::vector<CircleDeviationBounds> pending;
  std::vector<double> measures;
  int with_samples = 0;
  for (const NearCircle& c : cases) {
    measures.push_back(CubicDeviationFromCircle(c.curve, c.centre, c.radius));
    // Bounds of every kind: their samples, refined only as far as they may count, or a bound
    // with nothing known below it, or with most of the measure, as the quarter points give.
    if (pending.size() % 3 == 0) {
      const CircleDeviationWithin sampled =
          CubicDeviationFromCircleWithin(c.curve, c.centre, c.radius, 2.0 * measures.back());
      if (sampled.bounds) {
        pending.push_back(*sampled.bounds);
        ++with_samples;
        continue;
      }
    }
    const double low = pending.size() % 3 == 1 ? 0.0 : 0.9 * measures.back();
    pending.push_back({c.curve, c.centre, c.radius, low,
                       CircleDeviationBound(c.curve, c.centre, c.radius, 0.0, 1)});
  }
  // Groups of a few, as a path's arcs come: the answer is the largest measure, bit for bit, also
  // when the largest lies just above what the others or the caller already hold.
  for (std::size_t first = 0; first + 5 <= pending.size(); first += 5) {
    const std::span<const CircleDeviationBounds> group(pending.data() + first, 5);
    double largest = 0.0;
    for (std::size_t i = first; i < first + 5; ++i) largest = std::max(largest, measures[i]);
    EXPECT_EQ(LargestWithPending(0.0, group), largest);
    EXPECT_EQ(LargestWithPending(std::nextafter(largest, 0.0), group), largest);
    EXPECT_EQ(LargestWithPending(largest, group), largest);
    EXPECT_EQ(LargestWithPending(2.0 * largest, group), 2.0 * largest);
  }
  // The fixture holds the case: many arcs wait with their samples.
  EXPECT_GT(with_samples, 100);
}

}  // namespace
}  // namespace kelvra
