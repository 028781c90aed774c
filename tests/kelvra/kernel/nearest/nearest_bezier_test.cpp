// The nearest point of a cubic: the hull stage, the Newton stage and the flattened fallback,
// against dense sampling; and the nearest point of a segment and of a polyline.
#include "kelvra/kernel/nearest/nearest_bezier.h"

#include <gtest/gtest.h>

#include <random>

#include "kelvra/kernel/nearest/control_point_hull.h"
#include "kelvra/kernel/nearest/nearest_segment.h"
#include "tests/kelvra/kernel/fit/sampling.h"
#include "tests/kelvra/kernel/test_paths.h"

namespace kelvra {
namespace {

using testing::Arch;

constexpr double kTol = 1e-9;

TEST(NearestPointOnBezier, ArchCases) {
  struct Case {
    Point2D q;
    double t;
    double distance;
  };
  // Below and left of the start, the hull settles t = 0. Left of the start but above it, the
  // hull's closing edge is nearer than the start, so the inner point is found.
  for (const Case& c : {Case{{1.5, 2.0}, 0.5, 1.25}, Case{{-1, -1}, 0.0, std::sqrt(2.0)},
                        Case{{-0.1, 0.3}, 0.0316, 0.28512}, Case{{4, -1}, 1.0, std::sqrt(2.0)}}) {
    const Result<CurveNearest> nearest = NearestPointOnBezier(Arch(), c.q, kTol);
    ASSERT_TRUE(nearest);
    EXPECT_NEAR(nearest->t, c.t, 5e-5) << c.q.x << ", " << c.q.y;
    EXPECT_NEAR(host::PointDistance(nearest->point, c.q), c.distance, 5e-5);
    EXPECT_NEAR(host::PointDistance(nearest->point, Arch().At(nearest->t)), 0.0, 1e-12);
  }
}

TEST(NearestPointOnBezier, HullSettlesOnlyTrueEnds) {
  // Beyond P0 on the line from P1 through P0: the start, without iterating.
  const std::optional<CurveNearest> start = NearestEndByHull(Arch(), {-1, -1});
  ASSERT_TRUE(start);
  EXPECT_EQ(start->t, 0.0);
  EXPECT_EQ(start->point, Arch().p0);
  EXPECT_FALSE(NearestEndByHull(Arch(), {-0.1, 0.3}));
  EXPECT_FALSE(NearestEndByHull(Arch(), {1.5, 2}));
}

TEST(NearestPointOnBezier, CurveOfOnePointAnswersItsStart) {
  const Cubic dot{{2, 3}, {2, 3}, {2, 3}, {2, 3}};
  const Result<CurveNearest> nearest = NearestPointOnBezier(dot, {5, 7}, kTol);
  ASSERT_TRUE(nearest);
  EXPECT_EQ(nearest->t, 0.0);
  EXPECT_EQ(nearest->point, dot.p0);
}

TEST(NearestPointOnBezier, FlatteningFallbackLiesOnTheCurveNearTheTrueAnswer) {
  const Point2D q{1.5, 2.0};
  const Result<CurveNearest> nearest = NearestPointByFlattening(Arch(), q, 1e-6);
  ASSERT_TRUE(nearest);
  EXPECT_NEAR(nearest->t, 0.5, 1e-3);
  EXPECT_NEAR(host::PointDistance(nearest->point, Arch().At(nearest->t)), 0.0, 1e-12);
  EXPECT_NEAR(host::PointDistance(nearest->point, q), 1.25, 1e-6);
}

TEST(NearestPointOnBezier, ControlPointHullIsConvexFromTheLowestVertex) {
  EXPECT_EQ(ControlPointHull(Arch()), (std::vector<Point2D>{{0, 0}, {3, 0}, {2, 1}, {1, 1}}));
  // A control point inside the triangle of the others is dropped.
  EXPECT_EQ(ControlPointHull({{0, 0}, {1, 0.2}, {0, 2}, {3, 0}}),
            (std::vector<Point2D>{{0, 0}, {3, 0}, {0, 2}}));
  EXPECT_EQ(ControlPointHull({{0, 0}, {0, 0}, {1, 1}, {1, 1}}),
            (std::vector<Point2D>{{0, 0}, {1, 1}}));
}

TEST(NearestPointOnBezier, RandomCurvesAgreeWithDenseSampling) {
  std::mt19937 random(112);
  constexpr int kSamples = 20000;
  int worse = 0;
  for (int round = 0; round < 300; ++round) {
    const Cubic curve = testing::RandomCubic(random, 3.0);
    const Point2D q = testing::RandomPoint(random, 4.0);
    const Result<CurveNearest> nearest = NearestPointOnBezier(curve, q, kTol);
    ASSERT_TRUE(nearest);
    ASSERT_TRUE(std::isfinite(nearest->t));
    EXPECT_GE(nearest->t, -1e-6);
    EXPECT_LE(nearest->t, 1.0 + 1e-6);
    EXPECT_NEAR(host::PointDistance(nearest->point, curve.At(nearest->t)), 0.0, 1e-9);
    double sampled = host::PointDistance(q, curve.p0);
    for (int i = 1; i <= kSamples; ++i) {
      sampled =
          std::min(sampled, host::PointDistance(q, curve.At(static_cast<double>(i) / kSamples)));
    }
    if (host::PointDistance(nearest->point, q) > sampled + 1e-6) ++worse;
  }
  EXPECT_EQ(worse, 0);
}

TEST(NearestPointOnSegment, EndsInsideAndDegenerate) {
  struct Case {
    Point2D q, s0, s1, point;
    double t;
  };
  for (const Case& c :
       {Case{{-1, 1}, {0, 0}, {2, 0}, {0, 0}, 0.0}, Case{{0.5, 1}, {0, 0}, {2, 0}, {0.5, 0}, 0.25},
        Case{{3, -1}, {0, 0}, {2, 0}, {2, 0}, 1.0}, Case{{3, -1}, {1, 1}, {1, 1}, {1, 1}, 1.0}}) {
    const SegmentNearest nearest = NearestPointOnSegment(c.q, {c.s0, c.s1});
    EXPECT_EQ(nearest.point, c.point);
    EXPECT_EQ(nearest.t, c.t);
    EXPECT_DOUBLE_EQ(nearest.distance_squared, host::VectorLengthSquared(c.q - c.point));
  }
}

TEST(NearestPointOnSegment, LooseSearchKeepsFeetJustBeyondTheEnds) {
  const LooseNearest inside = NearestPointOnSegmentLoose({-0.00005, 1}, {{0, 0}, {1, 0}});
  EXPECT_NEAR(inside.t, -0.00005, 1e-15);
  EXPECT_NEAR(inside.point.x, -0.00005, 1e-15);
  const LooseNearest beyond = NearestPointOnSegmentLoose({-0.0001, 1}, {{0, 0}, {1, 0}});
  EXPECT_EQ(beyond.t, 0.0);
  EXPECT_EQ(beyond.point, (Point2D{0, 0}));

  const std::vector<Point2D> polyline{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const std::optional<PolylineNearest> corner = NearestPointOnPolyline(polyline, {2, 0.5});
  ASSERT_TRUE(corner);
  EXPECT_EQ(corner->segment, 1);
  EXPECT_DOUBLE_EQ(corner->s, 0.5);
  // Equally near two segments: the first wins.
  EXPECT_EQ(NearestPointOnPolyline(polyline, {0.5, 0.5})->segment, 0);
  EXPECT_FALSE(NearestPointOnPolyline(std::vector<Point2D>{{1, 1}}, {0, 0}));
}

}  // namespace
}  // namespace kelvra
