// Segment crossings with parameter ranges, tiny segments and collinear overlaps.
#include "kelvra/kernel/intersect/segment_intersection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvra {
namespace {

constexpr double kTol = 1e-6;

Hits Meet(RangedSegment a, RangedSegment b, Overlaps overlaps = Overlaps::kReport) {
  Result<Hits> found = IntersectLineSegments(a, b, overlaps, kTol);
  EXPECT_TRUE(found.ok());
  return found.ok() ? *found : Hits{};
}

TEST(IntersectLineSegments, CrossingReportsParametersInEachRange) {
  const Hits plain = Meet({{0, 0}, {2, 2}}, {{0, 2}, {2, 0}});
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain.kind, HitKind::kCrossing);
  EXPECT_DOUBLE_EQ(plain.hits[0].t_a, 0.5);
  EXPECT_DOUBLE_EQ(plain.hits[0].t_b, 0.5);
  EXPECT_DOUBLE_EQ(plain.hits[0].point.x, 1.0);

  const Hits ranged = Meet({{0, 0}, {2, 2}, 0.25, 0.5}, {{0, 2}, {2, 0}, 1.0, 0.0});
  ASSERT_EQ(ranged.size(), 1u);
  EXPECT_DOUBLE_EQ(ranged.hits[0].t_a, 0.375);
  EXPECT_DOUBLE_EQ(ranged.hits[0].t_b, 0.5);
}

TEST(IntersectLineSegments, CrossingJustBeforeAnEndSnapsOntoItOnlyWithinTolerance) {
  struct Case {
    double s;  // where B crosses A's line, along A
    bool hit;
  };
  // With A one unit long, -0.00005 lies within the tolerance of A's start; -0.0002 lies
  // beyond the parameter window.
  for (const Case c : {Case{-0.00005, true}, Case{-0.0002, false}}) {
    const RangedSegment a{{0, 0}, {1, 0}, 0.3, 0.7};
    const RangedSegment b{{c.s, -1}, {c.s, 1}};
    const Result<Hits> found = IntersectLineSegments(a, b, Overlaps::kReport, 1e-4);
    ASSERT_TRUE(found.ok());
    ASSERT_EQ(found->size(), c.hit ? 1u : 0u) << c.s;
    if (!c.hit) continue;
    EXPECT_DOUBLE_EQ(found->hits[0].t_a, 0.3);
    EXPECT_EQ(found->hits[0].point, (Point2D{0, 0}));
  }
}

TEST(IntersectLineSegments, TinySegmentMeetsWhereItTouches) {
  const Hits touching = Meet({{1, 0}, {1, 1e-7}}, {{0, 0}, {2, 0}});
  ASSERT_EQ(touching.size(), 1u);
  EXPECT_EQ(touching.hits[0].point, (Point2D{1, 0}));
  EXPECT_DOUBLE_EQ(touching.hits[0].t_a, 0.0);
  EXPECT_NEAR(touching.hits[0].t_b, 0.5, 1e-12);

  // Lying along the other segment, it meets it where its near end lies.
  const Hits along = Meet({{1, 0}, {1 + 9e-7, 0}}, {{0, 0}, {2, 0}});
  ASSERT_EQ(along.size(), 1u);
  EXPECT_EQ(along.hits[0].point, (Point2D{1, 0}));
  EXPECT_NEAR(along.hits[0].t_b, 0.5, 1e-12);

  const Hits second_tiny = Meet({{0, 0}, {2, 0}}, {{1.5, 0}, {1.5, 1e-7}});
  ASSERT_EQ(second_tiny.size(), 1u);
  EXPECT_NEAR(second_tiny.hits[0].t_a, 0.75, 1e-12);

  EXPECT_EQ(Meet({{1, 1e-3}, {1, 1e-3 + 1e-7}}, {{0, 0}, {2, 0}}).size(), 0u);
  EXPECT_EQ(Meet({{1, 0}, {1, 1e-7}}, {{1, 5e-7}, {1, 6e-7}}).size(), 1u);
}

TEST(IntersectLineSegments, CollinearOverlapGivesItsEndsOnlyWhenAsked) {
  const RangedSegment a{{0, 0}, {4, 0}};
  const RangedSegment b{{3, 0}, {1, 0}};
  EXPECT_TRUE(Meet(a, b, Overlaps::kIgnore).empty());

  const Hits overlap = Meet(a, b);
  ASSERT_EQ(overlap.size(), 2u);
  EXPECT_EQ(overlap.kind, HitKind::kOverlap);
  EXPECT_DOUBLE_EQ(overlap.hits[0].t_a, 0.25);
  EXPECT_DOUBLE_EQ(overlap.hits[0].t_b, 1.0);  // B runs the other way
  EXPECT_DOUBLE_EQ(overlap.hits[1].t_a, 0.75);
  EXPECT_DOUBLE_EQ(overlap.hits[1].t_b, 0.0);
  EXPECT_EQ(overlap.hits[1].point, (Point2D{3, 0}));
}

TEST(IntersectLineSegments, CollinearOverlapWithASegmentThatIsFlatAlongTheWorkingAxis) {
  // Vertical segments work along y; a segment that also barely moves in x must not divide by
  // its x run.
  const Hits vertical = Meet({{0, 0}, {0, 4}}, {{0, 1}, {0, 2}});
  ASSERT_EQ(vertical.size(), 2u);
  EXPECT_DOUBLE_EQ(vertical.hits[0].t_a, 0.25);
  EXPECT_DOUBLE_EQ(vertical.hits[1].t_a, 0.5);
  EXPECT_DOUBLE_EQ(vertical.hits[0].t_b, 0.0);
  EXPECT_DOUBLE_EQ(vertical.hits[1].t_b, 1.0);

  // A coarse tolerance takes a short upright B as collinear with a flat A. Neither extends
  // in both axes, so x is chosen, where B does not move at all: B's ends stand for its range.
  const Result<Hits> steep =
      IntersectLineSegments({{0, 0}, {10, 0}}, {{5, 0}, {5, 0.15}}, Overlaps::kReport, 0.1);
  ASSERT_TRUE(steep.ok());
  ASSERT_EQ(steep->kind, HitKind::kOverlap);
  for (const Hit& hit : steep->hits) EXPECT_TRUE(std::isfinite(hit.t_b));
  EXPECT_DOUBLE_EQ(steep->hits[0].t_a, 0.5);
  EXPECT_DOUBLE_EQ(steep->hits[0].t_b, 0.0);
  EXPECT_DOUBLE_EQ(steep->hits[1].t_b, 1.0);
}

TEST(IntersectLineSegments, ParallelOrApartSegmentsDoNotMeet) {
  EXPECT_TRUE(Meet({{0, 0}, {1, 0}}, {{0, 1e-3}, {1, 1e-3}}).empty());
  EXPECT_TRUE(Meet({{0, 0}, {1, 0}}, {{2, -1}, {2, 1}}).empty());
  EXPECT_TRUE(Meet({{0, 0}, {1, 1}}, {{0, 1}, {0.4, 0.6}}).empty());
}

TEST(IntersectLineSegments, DegenerateWhenTheToleranceIsBelowTheZeroLength) {
  const Result<Hits> found =
      IntersectLineSegments({{0, 0}, {1e-7, 0}}, {{0, -1}, {0, 1}}, Overlaps::kReport, 1e-9);
  EXPECT_EQ(found.code(), Code::kDegenerate);
}

}  // namespace
}  // namespace kelvra
