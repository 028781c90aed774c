// Loops that cross, touch or run back over themselves read by the even-odd rule: the cut at
// every meeting, the object's loops nested again, and results whose loops touch themselves
// taken apart.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "kelvra/regions/nesting.h"
#include "kelvra/regions/offset/loops/even_odd_loops.h"
#include "kelvra/regions/offset/loops/self_crossings.h"
#include "kelvra/regions/offset/loops/untangle_path.h"
#include "kelvra/regions/region_flatten.h"
#include "kelvra/regions/region_nodes.h"
#include "tests/kelvra/kernel/test_paths.h"
#include "tests/kelvra/regions/region_fixtures.h"

namespace kelvra::testing {
namespace {

std::unique_ptr<RegionRecord> RegionOf(PathRecord path) {
  return PathToRegion(std::move(path)).value();
}

PathRecord Polygon(const std::vector<Point2D>& points) {
  TestPath path(points.front());
  for (std::size_t i = 1; i < points.size(); ++i) path.Line(points[i]);
  path.Line(points.front());
  return path;
}

/// Two triangles of area 4 whose corners touch at (2,2), one above the other.
PathRecord Hourglass() { return Polygon({{0, 0}, {4, 0}, {2, 2}, {4, 4}, {0, 4}, {2, 2}}); }
/// The triangle (7,2) (1,3) (7,1) of area 3, whose closing edge runs on up to (7,5) and back.
PathRecord SpikedTriangle() { return Polygon({{7, 2}, {1, 3}, {7, 1}, {7, 5}}); }

/// A pentagram of circumradius 2 drawn point to point, and the area that its picture fills by
/// the even-odd rule: the star less the pentagon in its middle, which it winds round twice.
PathRecord Pentagram() {
  std::vector<Point2D> points;
  for (int k = 0; k < 5; ++k) {
    const double angle = std::numbers::pi / 2 + k * 4 * std::numbers::pi / 5;
    points.push_back({2 * std::cos(angle), 2 * std::sin(angle)});
  }
  return Polygon(points);
}
const double kInnerRadius = 2 * std::cos(2 * std::numbers::pi / 5) / std::cos(std::numbers::pi / 5);
const double kStarArea = 5 * 2 * kInnerRadius * std::sin(std::numbers::pi / 5);
const double kMiddleArea = 2.5 * kInnerRadius * kInnerRadius * std::sin(2 * std::numbers::pi / 5);

std::vector<double> AbsoluteAreas(const RegionList& regions) {
  std::vector<double> areas;
  for (const RegionRecord* region : regions) areas.push_back(std::abs(region->area));
  std::sort(areas.begin(), areas.end());
  return areas;
}

/// Outlines less holes, islands counted again, at any depth.
double EvenOddArea(const RegionList& regions, int depth = 0) {
  double area = 0.0;
  for (const RegionRecord* region : regions) {
    area += (depth % 2 == 0 ? 1 : -1) * std::abs(region->area);
    area += EvenOddArea(region->children, depth + 1);
  }
  return area;
}

TEST(UntangleEveryMeeting, CutsWhereThePathTouchesOrRunsBackOverItself) {
  struct Case {
    const char* name;
    PathRecord path;
    std::vector<double> areas;  // absolute, smallest first
  };
  const Case cases[] = {
      {"two corners touching", Hourglass(), {4.0, 4.0}},
      {"a closing edge run back over the first", SpikedTriangle(), {0.0, 3.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<RegionRecord> crossings_only = RegionOf(c.path);
    const Result<std::optional<RegionList>> crossings =
        UntanglePathToRegions(UntangleNesting::kFlat, crossings_only.get());
    ASSERT_TRUE(crossings.ok());
    EXPECT_FALSE(crossings->has_value());
    std::unique_ptr<RegionRecord> region = RegionOf(c.path);
    const Result<std::optional<RegionList>> loops =
        UntanglePathToRegions(UntangleNesting::kFlat, region.get(), UntangleAt::kEveryMeeting);
    ASSERT_TRUE(loops.ok() && loops->has_value()) << static_cast<int>(loops.code());
    const std::vector<double> areas = AbsoluteAreas(**loops);
    ASSERT_EQ(areas.size(), c.areas.size());
    for (std::size_t i = 0; i < areas.size(); ++i) EXPECT_NEAR(areas[i], c.areas[i], 1e-12);
  }
}

TEST(MayMeetItself, AnswersAsTheFullSearchDoes) {
  constexpr double k = 0.5522847498307936;  // a quarter circle's handles
  const PathRecord circle = TestPath({1, 0})
                                .Cubic({1, k}, {k, 1}, {0, 1})
                                .Cubic({-k, 1}, {-1, k}, {-1, 0})
                                .Cubic({-1, -k}, {-k, -1}, {0, -1})
                                .Cubic({k, -1}, {1, -k}, {1, 0});
  // A circle whose last quarter runs on through its first.
  const PathRecord wound = TestPath({1, 0})
                               .Cubic({1, k}, {k, 1}, {0, 1})
                               .Cubic({-k, 1}, {-1, k}, {-1, 0})
                               .Cubic({-1, -k}, {-k, -1}, {0, -1})
                               .Cubic({k, -1}, {1.2, -k}, {1.2, 0.5})
                               .Line({1, 0});
  // Sharp corners, where the line across the chord between a corner's neighbouring points
  // passes through one of them: at the closing node and after a curve.
  const PathRecord sharp = Polygon({{1, 2}, {1, 0}, {3, 0}, {3, -1}, {0, -1}, {0, 0}});
  const PathRecord sharp_after_curve =
      TestPath({0, 0}).Line({3, 0}).Cubic({3, 1}, {2, 2}, {0, 2}).Line({2, 1}).Line({0, 0});
  // A sharp corner after which the curve swings back across the line before it.
  const PathRecord crossed_at_corner =
      TestPath({0, 0}).Line({1, 2}).Cubic({1, 0}, {-1, 0}, {-0.5, 1.5}).Line({0, 0});
  const PathRecord paths[] = {
      Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}),
      sharp,
      sharp_after_curve,
      crossed_at_corner,
      Hourglass(),
      SpikedTriangle(),
      Pentagram(),
      circle,
      wound,
      Polygon({{0, 0}, {4, 0}, {4, 4}, {1, 4}, {1, 1}, {3, 1}, {3, 3}, {0, 3}})};
  for (const PathRecord& path : paths) {
    const std::unique_ptr<RegionRecord> region = RegionOf(path);
    const ContourRecord* contour = region->contours.front();
    const Result<CrossingList> found = FindSelfCrossings(contour);
    ASSERT_TRUE(found.ok());
    const Result<bool> may = MayMeetItself(contour);
    ASSERT_TRUE(may.ok());
    EXPECT_EQ(*may, !found->empty());
  }
}

TEST(UntangleObjectLoops, ReadsEachTangledLoopAsItsPictureFillsIt) {
  struct Case {
    const char* name;
    PathRecord path;
    std::size_t top_level;
    double area;
  };
  const Case cases[] = {
      {"a pentagram's middle is a hole", Pentagram(), 1, kStarArea - kMiddleArea},
      {"a spike adds nothing", SpikedTriangle(), 1, 3.0},
      {"touching corners stay two", Hourglass(), 2, 8.0},
      {"a figure-eight's lobes both count",
       TestPath({0, 0}).Lines({{2, 2}, {2, 0}, {0, 2}, {0, 0}}), 2, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RegionList tree(RegionOf(c.path));
    tree.front()->key = 77;
    const Result<bool> untangled = UntangleObjectLoops(tree, NestRegions);
    ASSERT_TRUE(untangled.ok()) << static_cast<int>(untangled.code());
    EXPECT_TRUE(*untangled);
    EXPECT_EQ(tree.size(), c.top_level);
    EXPECT_NEAR(EvenOddArea(tree), c.area, 1e-9);
    for (const RegionRecord* loop : tree) EXPECT_EQ(loop->key, 77);
    // Every loop is simple now: nothing of it is cut again.
    RegionList again = std::move(tree);
    FlattenRegionList(again);
    for (RegionRecord* loop : again) {
      const Result<std::optional<RegionList>> parts =
          UntanglePathToRegions(UntangleNesting::kFlat, loop, UntangleAt::kEveryMeeting);
      ASSERT_TRUE(parts.ok());
      EXPECT_FALSE(parts->has_value());
    }
  }
}

TEST(UntangleObjectLoops, LeavesSimpleLoopsExactlyAsTheyAre) {
  // A square with a hole, whose path holds a cubic that turns its bend round: the search splits
  // such cubics, but only on its own copy.
  RegionList tree(SquareRegion(0, 0, 4));
  tree.front()->children.push_back(
      RegionOf(TestPath({1, 1}).Cubic({2, 1}, {2, 1.5}, {3, 0.8}).Lines({{3, 3}, {1, 3}, {1, 1}})));
  const std::size_t slots = tree.front()->children.front()->contours.front()->path->points.size();
  const Result<bool> untangled = UntangleObjectLoops(tree, NestRegions);
  ASSERT_TRUE(untangled.ok());
  EXPECT_FALSE(*untangled);
  ASSERT_EQ(tree.size(), 1u);
  ASSERT_EQ(tree.front()->children.size(), 1u);
  EXPECT_EQ(tree.front()->children.front()->contours.front()->path->points.size(), slots);
}

TEST(UntangleObjectLoops, CutsLoopsThatCrossEachOtherTogether) {
  // Two squares of one object overlapping by a unit square: the overlap is a hole of the one
  // outline round both, as the picture shows it.
  RegionList tree;
  tree.push_back(SquareRegion(0, 0, 2));
  tree.push_back(SquareRegion(1, 1, 2));
  for (RegionRecord* region : tree) region->key = 5;
  const Result<bool> untangled = UntangleObjectLoops(tree, NestRegions);
  ASSERT_TRUE(untangled.ok()) << static_cast<int>(untangled.code());
  EXPECT_TRUE(*untangled);
  ASSERT_EQ(tree.size(), 1u);
  EXPECT_NEAR(std::abs(tree.front()->area), 7.0, 1e-12);
  ASSERT_EQ(tree.front()->children.size(), 1u);
  EXPECT_NEAR(std::abs(tree.front()->children.front()->area), 1.0, 1e-12);
  EXPECT_NEAR(EvenOddArea(tree), 6.0, 1e-12);
  EXPECT_EQ(tree.front()->key, 5);
  EXPECT_EQ(tree.front()->children.front()->key, 5);

  // Squares that only touch, along a side or at a corner, are left as they are.
  RegionList touching;
  touching.push_back(SquareRegion(0, 0, 2));
  touching.push_back(SquareRegion(2, 0, 2));
  touching.push_back(SquareRegion(4, 2, 1));
  const Result<bool> left = UntangleObjectLoops(touching, NestRegions);
  ASSERT_TRUE(left.ok());
  EXPECT_FALSE(*left);
  EXPECT_EQ(touching.size(), 3u);
}

TEST(UntangleObjectLoops, DropsLoopsOfNoAreaWhichCutNothing) {
  // A path that runs out along a line and back fills nothing, and its edge meets the square's
  // nowhere but along itself: it goes, alone or beside the square it runs into, and the square
  // stays whole.
  const PathRecord out_and_back = TestPath({2, 2}).Lines({{6, 3}, {2, 2}});
  RegionList alone(RegionOf(out_and_back));
  const Result<bool> dropped = UntangleObjectLoops(alone, NestRegions);
  ASSERT_TRUE(dropped.ok()) << static_cast<int>(dropped.code());
  EXPECT_TRUE(*dropped);
  EXPECT_TRUE(alone.empty());

  RegionList tree;
  tree.push_back(SquareRegion(0, 0, 4));
  tree.push_back(RegionOf(out_and_back));
  for (RegionRecord* region : tree) region->key = 5;
  const Result<bool> untangled = UntangleObjectLoops(tree, NestRegions);
  ASSERT_TRUE(untangled.ok()) << static_cast<int>(untangled.code());
  EXPECT_TRUE(*untangled);
  ASSERT_EQ(tree.size(), 1u);
  EXPECT_TRUE(tree.front()->children.empty());
  EXPECT_EQ(tree.front()->contours.front()->path->points.size(),
            SquareRegion(0, 0, 4)->contours.front()->path->points.size());
  EXPECT_NEAR(EvenOddArea(tree), 16.0, 1e-12);
}

TEST(UntangleResultLoops, TakesApartOnlyTheRegionsWhoseLoopsTouchThemselves) {
  RegionList result;
  result.push_back(SquareRegion(10, 10, 1));
  result.push_back(RegionOf(Hourglass()));
  result.push_back(SquareRegion(20, 20, 2));
  ASSERT_EQ(UntangleResultLoops(result), Code::kDone);
  // The hourglass gives its two triangles in its place; the squares stay where they were.
  EXPECT_EQ(AbsoluteAreas(result), (std::vector<double>{1.0, 4.0, 4.0, 4.0}));
  EXPECT_DOUBLE_EQ(result.front()->box.min.x, 10.0);
  EXPECT_DOUBLE_EQ(result.back()->box.min.x, 20.0);
  for (const RegionRecord* region : result) EXPECT_LE(region->area, 0.0);  // outlines
}

}  // namespace
}  // namespace kelvra::testing
