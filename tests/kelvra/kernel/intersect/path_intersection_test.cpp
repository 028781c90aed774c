// Meetings of whole paths: order, shared nodes, coincident elements, mixed element types and
// damaged paths.
#include "kelvra/kernel/intersect/path_intersection.h"

#include <gtest/gtest.h>

#include "tests/kelvra/kernel/intersect/path_fixtures.h"

namespace kelvra {
namespace {

using testing::ArcCircle;
using testing::Cubics;
using testing::Polyline;

const PathRecord kSquareA = Polyline({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}});
const PathRecord kSquareB = Polyline({{1, 1}, {3, 1}, {3, 3}, {1, 3}, {1, 1}});
const host::Cubic kArch{{0, 0}, {1, 1}, {2, 1}, {3, 0}};

std::vector<PathCrossing> Crossings(const PathRecord& a, const PathRecord& b) {
  Result<std::vector<PathCrossing>> found = IntersectPaths(a, b);
  EXPECT_TRUE(found.ok()) << static_cast<int>(found.code());
  return found.ok() ? *found : std::vector<PathCrossing>{};
}

TEST(IntersectPaths, OverlappingSquaresCrossTwiceInOrder) {
  const std::vector<PathCrossing> crossings = Crossings(kSquareA, kSquareB);
  ASSERT_EQ(crossings.size(), 2u);
  EXPECT_EQ(crossings[0].on_a, (PathPlace{1, 0.5}));
  EXPECT_EQ(crossings[0].on_b, (PathPlace{0, 0.5}));
  EXPECT_EQ(crossings[0].point, (Point2D{2, 1}));
  EXPECT_EQ(crossings[1].on_a, (PathPlace{2, 0.5}));
  EXPECT_EQ(crossings[1].on_b, (PathPlace{3, 0.5}));
  EXPECT_EQ(crossings[1].point, (Point2D{1, 2}));
}

TEST(IntersectPaths, CrossingAtACornerComesFromBothSidesOfIt) {
  // The diagonal passes the square's corner (2, 2): the end of one side, the start of the next.
  const std::vector<PathCrossing> crossings = Crossings(kSquareA, Polyline({{1, 3}, {3, 1}}));
  ASSERT_EQ(crossings.size(), 2u);
  EXPECT_EQ(crossings[0].on_a, (PathPlace{1, 1.0}));
  EXPECT_EQ(crossings[1].on_a, (PathPlace{2, 0.0}));
}

TEST(IntersectPaths, LineThroughACircleOfArcs) {
  const PathRecord circle = ArcCircle({0, 0}, 1, 4, 0.3);
  const std::vector<PathCrossing> across = Crossings(Polyline({{-2, 0}, {2, 0}}), circle);
  ASSERT_EQ(across.size(), 2u);  // in the order of the arcs: the second, then the fourth
  EXPECT_NEAR(across[0].point.x, -1.0, 1e-12);
  EXPECT_NEAR(across[1].point.x, 1.0, 1e-12);

  // Through the joints of the arcs: each crossing from the arcs that meet there, as far as
  // their boxes reach the line (rounding may lift one a hair above it).
  const PathRecord quarters = ArcCircle({0, 0}, 1, 4);
  const std::vector<PathCrossing> joints = Crossings(Polyline({{-2, 0}, {2, 0}}), quarters);
  int left = 0;
  int right = 0;
  for (const PathCrossing& c : joints) {
    EXPECT_NEAR(std::fabs(c.point.x), 1.0, 1e-12);
    EXPECT_TRUE(c.on_b.t == 0.0 || c.on_b.t == 1.0);
    (c.point.x < 0 ? left : right) += 1;
  }
  EXPECT_GE(left, 1);
  EXPECT_GE(right, 1);
}

TEST(IntersectPaths, IdenticalCurvesAreNoCrossingButDoMeet) {
  const PathRecord arch = Cubics({kArch});
  EXPECT_TRUE(Crossings(arch, arch).empty());
  EXPECT_EQ(PathsIntersect(arch, arch).value_or(false), true);

  const PathRecord line = Polyline({{1, -1}, {1, 2}});
  EXPECT_EQ(PathsIntersect(line, arch).value_or(false), true);
  const std::vector<PathCrossing> crossing = Crossings(line, arch);
  ASSERT_EQ(crossing.size(), 1u);
  EXPECT_NEAR(crossing[0].point.x, 1.0, 1e-9);
  EXPECT_NEAR(kArch.At(crossing[0].on_b.t).x, 1.0, 1e-9);
}

TEST(IntersectPaths, PathsApartMeetNothing) {
  const PathRecord far = Polyline({{10, 10}, {11, 11}});
  EXPECT_TRUE(Crossings(kSquareA, far).empty());
  EXPECT_EQ(PathsIntersect(kSquareA, far).value_or(true), false);
  // Boxes that meet with no elements meeting.
  EXPECT_EQ(PathsIntersect(kSquareA, Polyline({{0.5, 0.5}, {1.5, 1.5}})).value_or(true), false);
}

TEST(IntersectPaths, PathsWithoutElementBoxesAreSearchedAlike) {
  PathRecord bare = kSquareB;
  bare.element_boxes.clear();
  const std::vector<PathCrossing> crossings = Crossings(kSquareA, bare);
  ASSERT_EQ(crossings.size(), 2u);
  EXPECT_EQ(crossings[1].on_b, (PathPlace{3, 0.5}));
}

TEST(IntersectPaths, CubicAgainstArcAndDamagedPathsAreRefused) {
  const PathRecord arch = Cubics({kArch});
  const PathRecord circle = ArcCircle({1.5, 0.5}, 1, 4);
  EXPECT_EQ(IntersectPaths(arch, circle).code(), Code::kBadElement);
  EXPECT_EQ(PathsIntersect(circle, arch).code(), Code::kBadElement);

  PathRecord bad_code = kSquareB;
  bad_code.codes[2] = static_cast<ElementCode>(42);
  EXPECT_EQ(IntersectPaths(kSquareA, bad_code).code(), Code::kBadElement);
  EXPECT_EQ(PathsIntersect(kSquareA, bad_code).code(), Code::kBadElement);

  PathRecord cut_short = kSquareB;  // the last line lost its end slot
  cut_short.points.pop_back();
  cut_short.codes.pop_back();
  EXPECT_TRUE(Failed(IntersectPaths(kSquareA, cut_short).code()));
  EXPECT_TRUE(Failed(IntersectPaths(cut_short, kSquareA).code()));

  PathRecord inner = kSquareB;  // a cubic's end code where a line's end belongs
  inner.codes[1] = ElementCode::kCubicEnd;
  EXPECT_EQ(IntersectPaths(kSquareA, inner).code(), Code::kBadElement);

  const PathRecord empty;
  EXPECT_EQ(IntersectPaths(empty, kSquareA).code(), Code::kBadArgument);
  EXPECT_EQ(PathsIntersect(empty, kSquareA).value_or(true), false);
}

}  // namespace
}  // namespace kelvra
