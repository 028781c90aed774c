// A line against a cubic by the roots of its distance polynomial.
#include "kelvra/kernel/intersect/line_cubic_roots.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kelvra/kernel/intersect/curve_intersection.h"

namespace kelvra {
namespace {

constexpr double kTol = 1e-6;
const Cubic kArch{{0, 0}, {1, 1}, {2, 1}, {3, 0}};
const Cubic kWave{{0, -1}, {1, 3}, {2, -3}, {3, 1}};

Hits Roots(const Cubic& cubic, Point2D a, Point2D b) {
  Result<Hits> found = IntersectLineCubicRoots(cubic, {a, b}, kTol);
  EXPECT_TRUE(found.ok()) << static_cast<int>(found.code());
  return found.ok() ? *found : Hits{};
}

TEST(IntersectLineCubicRoots, ArchCutByAHorizontalLine) {
  const Hits hits = Roots(kArch, {-1, 0.5}, {4, 0.5});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits.kind, HitKind::kCrossing);
  EXPECT_NEAR(hits.hits[0].t_a, 0.788675, 1e-6);
  EXPECT_NEAR(hits.hits[1].t_a, 0.211325, 1e-6);
  EXPECT_NEAR(hits.hits[0].t_b, 0.673205, 1e-6);
  EXPECT_NEAR(hits.hits[1].t_b, 0.326795, 1e-6);
  for (const Hit& hit : hits.hits) EXPECT_NEAR(hit.point.y, 0.5, 1e-12);
}

TEST(IntersectLineCubicRoots, WaveCrossedThreeTimesAgreesWithSubdivision) {
  const Hits roots = Roots(kWave, {-1, 0}, {4, 0});
  ASSERT_EQ(roots.size(), 3u);
  EXPECT_NEAR(roots.hits[0].t_a, 0.887298, 1e-6);
  EXPECT_NEAR(roots.hits[1].t_a, 0.112702, 1e-6);
  EXPECT_NEAR(roots.hits[2].t_a, 0.5, 1e-9);

  const Result<Hits> subdivided = IntersectLineCurve({{-1, 0}, {4, 0}}, kWave, kTol);
  ASSERT_TRUE(subdivided.ok());
  ASSERT_EQ(subdivided->size(), 3u);
  const double along_line[] = {0.112702, 0.5, 0.887298};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(subdivided->hits[i].t_b, along_line[i], 1e-5);
    EXPECT_NEAR(subdivided->hits[i].t_a, (kWave.At(along_line[i]).x + 1.0) / 5.0, 1e-5);
  }
}

TEST(IntersectLineCubicRoots, CubicLyingAlongTheLineGoesToSubdivision) {
  // Every coefficient vanishes: no division by zero, the stretch the two share comes back.
  const Hits along = Roots({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {-1, 0}, {4, 0});
  EXPECT_EQ(along.kind, HitKind::kOverlap);
  ASSERT_EQ(along.size(), 2u);
  for (const Hit& hit : along.hits) {
    EXPECT_TRUE(std::isfinite(hit.t_a) && std::isfinite(hit.t_b));
  }
  EXPECT_NEAR(along.hits[0].t_a, 0.0, 1e-6);
  EXPECT_NEAR(along.hits[1].t_a, 1.0, 1e-6);
  EXPECT_NEAR(along.hits[0].t_b, 0.2, 1e-6);
  EXPECT_NEAR(along.hits[1].t_b, 0.8, 1e-6);
}

TEST(IntersectLineCubicRoots, TouchingLineGivesOneHit) {
  // The arch peaks at y = 0.75 at t = 0.5.
  const Hits touch = Roots(kArch, {0, 0.75}, {3, 0.75});
  ASSERT_EQ(touch.size(), 1u);
  EXPECT_NEAR(touch.hits[0].t_a, 0.5, 1e-3);
}

TEST(IntersectLineCubicRoots, DegenerateInputs) {
  EXPECT_EQ(Roots(kArch, {1, 1}, {1, 1}).kind, HitKind::kDegenerate);
  EXPECT_EQ(Roots({{1, 1}, {1, 1}, {1, 1}, {1, 1}}, {0, 0}, {2, 2}).kind, HitKind::kDegenerate);
}

TEST(IntersectLineCubicRoots, StraightAndNearQuadraticCubics) {
  // Controls at thirds of a slanted chord: the polynomial is linear in t.
  const Cubic straight{{0, 0}, {1, 1}, {2, 2}, {3, 3}};
  const Hits linear = Roots(straight, {0, 3}, {3, 0});
  ASSERT_EQ(linear.size(), 1u);
  EXPECT_NEAR(linear.hits[0].t_a, 0.5, 1e-9);

  // A quadratic raised to a cubic, as converted outlines hold them: a tiny cubic term.
  const Point2D q0{0, 0}, q1{5, 10}, q2{10, 0};
  const Cubic raised{q0, q0 + (q1 - q0) * (2.0 / 3.0), q2 + (q1 - q2) * (2.0 / 3.0), q2};
  const Hits two = Roots(raised, {-1, 4.9}, {11, 4.9});
  ASSERT_EQ(two.size(), 2u);
  for (const Hit& hit : two.hits) EXPECT_NEAR(raised.At(hit.t_a).y, 4.9, 1e-9);
}

TEST(IntersectLineCubicRoots, RootJustBeforeTheStartCountsWithinTheMargin) {
  // The line crosses the cubic at x = -0.005 * tol past its start.
  const Cubic straight{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
  const double x = -0.005 * kTol * 3.0;
  const Hits hits = Roots(straight, {x, -1}, {x, 1});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_LT(hits.hits[0].t_a, 0.0);
}

}  // namespace
}  // namespace kelvra
