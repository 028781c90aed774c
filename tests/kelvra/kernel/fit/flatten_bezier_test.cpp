// Adaptive flattening: the working tolerance, the points and parameters it reports, and
// deviation from the curve measured by dense sampling.
#include "kelvra/kernel/fit/flatten_bezier.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/kelvra/kernel/fit/sampling.h"
#include "tests/kelvra/kernel/test_paths.h"

namespace kelvra {
namespace {

using testing::Arch;

TEST(FlattenBezier, ArchWithALargeToleranceIsCappedByItsOwnBend) {
  const FlattenRequest request{10.0, 4, Arch()};
  EXPECT_NEAR(FlattenToleranceCap(request), 0.033831, 1e-6);
  const Result<Flattening> flat = FlattenBezier(request);
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->params, (std::vector<double>{0.0, 0.25, 0.5, 0.75, 1.0}));
  ASSERT_EQ(flat->points.size(), 5u);
  EXPECT_NEAR(flat->points[1].x, 0.75, 1e-12);
  EXPECT_NEAR(flat->points[1].y, 0.5625, 1e-12);
  EXPECT_EQ(flat->points.back(), Arch().p3);
}

TEST(FlattenBezier, StraightCurvesGiveTheirTwoEnds) {
  // The second curve is straight but slanted: its bound is rounding noise, which must not drive
  // the subdivision.
  for (const Cubic& straight :
       {Cubic{{0, 0}, {1, 0}, {2, 0}, {3, 0}}, Cubic{{1, 1}, {1.1, 1.7}, {1.2, 2.4}, {1.3, 3.1}}}) {
    const Result<Flattening> flat = FlattenBezier({1e-3, 4, straight});
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->points, (std::vector<Point2D>{straight.p0, straight.p3}));
    EXPECT_EQ(flat->params, (std::vector<double>{0.0, 1.0}));
  }
}

TEST(FlattenBezier, CurvesThatRunBackAlongTheirChordAreFollowed) {
  // Both lie on one line, so nothing measures across the chord: the first doubles back past its
  // ends, the second leaves its start and comes back to it.
  for (const Cubic& curve :
       {Cubic{{0, 0}, {2, 0}, {-1, 0}, {1, 0}}, Cubic{{0, 0}, {1, 0}, {1, 0}, {0, 0}}}) {
    const double tolerance = 1e-3;
    const Result<Flattening> flat = FlattenBezier({tolerance, 4, curve});
    ASSERT_TRUE(flat);
    EXPECT_LE(testing::LargestDeviation(testing::SampleCubic(curve, 2000), flat->points),
              tolerance);
  }
}

TEST(FlattenBezier, BoundFactorFollowsTheSidesOfTheControls) {
  // Controls on opposite sides of the chord take 3/4 of the larger offset, one side 4/9.
  EXPECT_DOUBLE_EQ(DeviationBound({{0, 0}, {1, 1}, {2, -1}, {3, 0}}), 0.75);
  EXPECT_DOUBLE_EQ(DeviationBound({{0, 0}, {1, 1}, {2, 1}, {3, 0}}), 4.0 / 9.0);
  // Fewer pieces asked for: a coarser cap.
  EXPECT_NEAR(FlattenToleranceCap({10.0, 2, Arch()}), 4.0 / 9.0 * 0.29289, 1e-12);
  EXPECT_DOUBLE_EQ(FlattenToleranceCap({0.01, 4, Arch()}), 0.01);
}

TEST(FlattenBezier, NoToleranceOrNoNumberStillEnds) {
  for (double tolerance : {0.0, -1.0, std::nan("")}) {
    const Result<Flattening> flat = FlattenBezier({tolerance, 4, Arch()});
    ASSERT_TRUE(flat);
    EXPECT_GT(flat->points.size(), 2u);
    EXPECT_LT(flat->points.size(), 200000u);
  }
}

TEST(FlattenBezier, RandomCurvesStayWithinTheirToleranceOnTheCurve) {
  std::mt19937 random(113);
  std::uniform_real_distribution<double> tolerance_range(1e-4, 0.2);
  for (int round = 0; round < 400; ++round) {
    const Cubic curve = testing::RandomCubic(random, round % 2 ? 5.0 : 0.05);
    const FlattenRequest request{tolerance_range(random), 4, curve};
    const Result<Flattening> flat = FlattenBezier(request);
    ASSERT_TRUE(flat);
    ASSERT_EQ(flat->points.size(), flat->params.size());
    ASSERT_GE(flat->points.size(), 2u);
    EXPECT_EQ(flat->params.front(), 0.0);
    EXPECT_EQ(flat->params.back(), 1.0);
    ASSERT_TRUE(testing::AllFinite(flat->points));
    for (std::size_t i = 0; i < flat->points.size(); ++i) {
      if (i > 0) {
        EXPECT_LT(flat->params[i - 1], flat->params[i]);
      }
      EXPECT_NEAR(host::PointDistance(flat->points[i], curve.At(flat->params[i])), 0.0, 1e-9);
    }
    // Every stretch of the curve stays near its chord. The one-sided factor 4/9 is below the
    // true bound of 3/4, so a piece may reach 27/16 of the working tolerance.
    const double allowed = FlattenToleranceCap(request) * 27.0 / 16.0 + 1e-12;
    for (std::size_t i = 0; i + 1 < flat->points.size(); ++i) {
      for (int k = 1; k < 16; ++k) {
        const double t = flat->params[i] + (flat->params[i + 1] - flat->params[i]) * k / 16.0;
        ASSERT_LE(testing::DistanceToSegment(curve.At(t), flat->points[i], flat->points[i + 1]),
                  allowed)
            << "round " << round << " piece " << i;
      }
    }
  }
}

}  // namespace
}  // namespace kelvra
