// The deviation of a cubic along its whole length, and the yes-or-no test against a tolerance
// that answers as the full measure does.
#include "kelvra/kernel/fit/cubic_deviation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace kelvra {
namespace {

/// A quarter circle of radius 1 about the origin, as a cubic.
constexpr Cubic kQuarter{{1, 0}, {1, 0.5523}, {0.5523, 1}, {0, 1}};

double FromUnitCircle(Point2D p) { return std::fabs(std::hypot(p.x, p.y) - 1.0); }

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
    EXPECT_TRUE(DistanceStaysWithin(curve, FromUnitCircle, measure));
    EXPECT_FALSE(DistanceStaysWithin(curve, FromUnitCircle, std::nextafter(measure, 0.0)));
    // Well below every sample, where the refinement is skipped, and well above.
    EXPECT_FALSE(DistanceStaysWithin(curve, FromUnitCircle, 0.01 * measure));
    EXPECT_TRUE(DistanceStaysWithin(curve, FromUnitCircle, 2.0 * measure));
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
    EXPECT_EQ(DistanceStaysWithin(kQuarter, spiky, tolerance), measure <= tolerance) << tolerance;
  }
}

}  // namespace
}  // namespace kelvra
