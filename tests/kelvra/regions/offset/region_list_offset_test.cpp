// The exact offset of region lists: holes with their own directions, copies at no distance,
// open bands, round joints back as cubics, refusals that leave the caller's list alone, and
// real letters whose offsets lie at their distance.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "host/entities.h"
#include "host/geometry.h"
#include "kelvra/regions/conversion.h"
#include "kelvra/regions/exact_offset/region_list_offset.h"
#include "kelvra/regions/region_flatten.h"
#include "kelvra/regions/region_measure.h"
#include "kelvra/regions/region_orient.h"
#include "tests/kelvra/regions/region_fixtures.h"
#include "tests/support/document_test.h"
#include "tests/support/shapes.h"

namespace kelvra::testing {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kAreaTolerance = 0.01;

Code Offset(const RegionList& list, double distance, RegionList& out,
            JoinStyle join = JoinStyle::kMiter, CapStyle cap = CapStyle::kRound,
            OffsetSign sign = OffsetSign::kAsGiven, int count = 1) {
  return OffsetRegionList(list, distance, 0.1, sign, count, join, cap, out, Progress{});
}

/// The contour's path of a region: every element a cubic, ends on its start when closed.
const PathRecord& OnlyPath(const RegionRecord& region) {
  EXPECT_EQ(region.contours.size(), 1u);
  return *region.contours.front()->path;
}

bool AllCubics(const PathRecord& path) {
  for (std::size_t slot = 1; slot < path.codes.size(); ++slot) {
    const ElementCode expected = slot % 3 == 0 ? ElementCode::kCubicEnd : ElementCode::kControl;
    if (path.codes[slot] != expected) return false;
  }
  return path.codes.size() % 3 == 1;
}

/// Outline (0,0)-(4,4) with the hole (1,1)-(3,3), which holds the island (1.5,1.5)-(2.5,2.5).
RegionList SquareWithHoleAndIsland() {
  auto outline = SquareRegion(0, 0, 4);
  auto hole = SquareRegion(1, 1, 2, true);
  hole->children.push_back(SquareRegion(1.5, 1.5, 1));
  outline->children.push_back(std::move(hole));
  RegionList list;
  list.push_back(std::move(outline));
  return list;
}

TEST(RegionListOffset, NoDistanceCopiesTheWholeTree) {
  const RegionList source = SquareWithHoleAndIsland();
  RegionList out;
  ASSERT_EQ(Offset(source, 5e-5, out), Code::kDone);
  ASSERT_EQ(out.size(), 1u);
  const RegionRecord& outline = *out.front();
  EXPECT_DOUBLE_EQ(outline.area, -16.0);
  ASSERT_EQ(outline.children.size(), 1u);
  const RegionRecord& hole = *outline.children.front();
  EXPECT_DOUBLE_EQ(hole.area, 4.0);
  ASSERT_EQ(hole.children.size(), 1u);
  EXPECT_DOUBLE_EQ(hole.children.front()->area, -1.0);
  EXPECT_NE(&outline, source.front());
}

TEST(RegionListOffset, HolesMoveWithTheirOwnDirectionAndIslandsStay) {
  const RegionList source = SquareWithHoleAndIsland();
  RegionList out;
  ASSERT_EQ(Offset(source, 0.25, out), Code::kDone);
  // The material shrinks: the outline by 0.25 on each side, the hole grows by as much; the
  // island inside the hole is not offset.
  ASSERT_EQ(out.size(), 1u);
  const RegionRecord& outline = *out.front();
  EXPECT_NEAR(outline.area, -3.5 * 3.5, 1e-9);
  EXPECT_NEAR(outline.box.min.x, 0.25, 1e-9);
  ASSERT_EQ(outline.children.size(), 1u);
  const RegionRecord& hole = *outline.children.front();
  EXPECT_NEAR(hole.area, 2.5 * 2.5, 1e-9);
  EXPECT_TRUE(hole.children.empty());
  for (const RegionRecord* region : {&outline, &hole}) {
    EXPECT_FALSE(region->open);
    EXPECT_TRUE(AllCubics(OnlyPath(*region)));
  }
}

TEST(RegionListOffset, SignAndCountChooseTheSideAndThePasses) {
  RegionList source;
  source.push_back(SquareRegion(0, 0, 2));
  RegionList out;
  ASSERT_EQ(Offset(source, 0.1, out, JoinStyle::kMiter, CapStyle::kRound, OffsetSign::kNegated, 3),
            Code::kDone);
  std::vector<double> areas;
  for (const RegionRecord* region : out) areas.push_back(-region->area);
  for (const RegionRecord* region : out) {
    for (const RegionRecord* child : region->children) areas.push_back(-child->area);
  }
  std::sort(areas.begin(), areas.end());
  ASSERT_EQ(areas.size(), 3u);
  EXPECT_NEAR(areas[0], 2.2 * 2.2, 1e-9);
  EXPECT_NEAR(areas[1], 2.4 * 2.4, 1e-9);
  EXPECT_NEAR(areas[2], 2.6 * 2.6, 1e-9);
}

TEST(RegionListOffset, RoundJointsComeBackAsCubics) {
  RegionList source;
  source.push_back(SquareRegion(0, 0, 2));
  RegionList out;
  ASSERT_EQ(Offset(source, -0.5, out, JoinStyle::kRound), Code::kDone);
  ASSERT_EQ(out.size(), 1u);
  const RegionRecord& grown = *out.front();
  EXPECT_NEAR(-grown.area, 4.0 + 4.0 + kPi * 0.25, kAreaTolerance);
  EXPECT_NEAR(grown.box.min.x, -0.5, 1e-6);
  EXPECT_NEAR(grown.box.max.y, 2.5, 1e-6);
  const PathRecord& path = OnlyPath(grown);
  EXPECT_TRUE(AllCubics(path));
  // Four sides and four quarter circles, none of them cut into pieces.
  EXPECT_EQ(path.element_count, 8);
  EXPECT_EQ(path.points.front(), path.points.back());
}

TEST(RegionListOffset, AnOpenLineBecomesAClosedBandWithItsCaps) {
  struct Case {
    CapStyle cap;
    double area;
    double length;  // along the line, caps included
  };
  const Case cases[] = {
      {CapStyle::kRound, 4.0 + kPi * 0.25, 5.0},
      {CapStyle::kButt, 4.0, 4.0},
      {CapStyle::kSquare, 5.0, 5.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.cap));
    RegionList source;
    source.push_back(PathToRegion(TestPath({0, 0}).Line({4, 0})).value());
    ASSERT_TRUE(source.front()->open);
    RegionList out;
    ASSERT_EQ(Offset(source, 0.5, out, JoinStyle::kRound, c.cap), Code::kDone);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FALSE(out.front()->open);
    EXPECT_NEAR(std::fabs(out.front()->area), c.area, kAreaTolerance);
    EXPECT_NEAR(out.front()->box.Width(), c.length, 1e-6);
    EXPECT_NEAR(out.front()->box.Height(), 1.0, 1e-6);
  }
}

// An arch on two legs whose feet reach towards each other, 0.09 apart, as the feet of an m do.
// Grown by 0.05 the feet close the mouth along their common bottom: the corners of one foot's
// offset lie on the other's, on the joints between two of its elements. What comes out is the
// grown square, 3.1 by 3.1, less the channel between the legs, 0.9 by 1.7, as a closed hole.
TEST(RegionListOffset, FeetThatCloseAMouthLeaveAClosedOutlineAndItsHole) {
  constexpr double kFoot = 0.455;
  constexpr double kFootHeight = 0.2;
  RegionList arch;
  arch.push_back(PathToRegion(TestPath({0, 0}).Lines({{1 + kFoot, 0},
                                                      {1 + kFoot, kFootHeight},
                                                      {1, kFootHeight},
                                                      {1, 2},
                                                      {2, 2},
                                                      {2, kFootHeight},
                                                      {2 - kFoot, kFootHeight},
                                                      {2 - kFoot, 0},
                                                      {3, 0},
                                                      {3, 3},
                                                      {0, 3},
                                                      {0, 0}}))
                     .value());
  RegionList out;
  ASSERT_EQ(Offset(arch, 0.05, out, JoinStyle::kMiter, CapStyle::kButt, OffsetSign::kNegated),
            Code::kDone);
  ASSERT_EQ(out.size(), 1u);
  const RegionRecord& outline = *out.front();
  EXPECT_FALSE(outline.open);
  EXPECT_NEAR(outline.area, -3.1 * 3.1, 1e-9);
  ASSERT_EQ(outline.children.size(), 1u);
  EXPECT_FALSE(outline.children.front()->open);
  EXPECT_NEAR(outline.children.front()->area, 0.9 * 1.7, 1e-9);
}

/// The area of the loop whose corners are where the lines, taken in turn and each moved left by
/// d, meet: a shrunk outline whose sides all keep a length.
double MitredInsetArea(const std::vector<std::pair<Point2D, Point2D>>& lines, double d) {
  std::vector<Point2D> corners;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto moved = [d](const std::pair<Point2D, Point2D>& line) {
      const Point2D along =
          (line.second - line.first) * (1.0 / host::PointDistance(line.first, line.second));
      return std::pair{line.first + Point2D{-along.y, along.x} * d, along};
    };
    const auto [p, u] = moved(lines[i]);
    const auto [q, v] = moved(lines[(i + 1) % lines.size()]);
    corners.push_back(p + u * (host::Cross2D(q - p, v) / host::Cross2D(u, v)));
  }
  double area = 0.0;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    area += host::Cross2D(corners[i], corners[(i + 1) % corners.size()]);
  }
  return area / 2;
}

// A k shrunk by 0.05: the notch between its legs is narrower than twice the distance, so the
// stem's right side, offset from below and from above the notch, runs twice along one line,
// each run cut by the joint of its corner's mitre. Past that overlap the walk must still turn
// at the stem's top corner. What is left is the stem's core and the core of the lower leg with
// the tip of the arm, each bounded by the sides that face it, moved in.
TEST(RegionListOffset, AStemShrunkPastANotchKeepsItsCoreAndTheLegsCore) {
  const std::vector<Point2D> k = {
      {2.9062, 2.0422}, {2.9062, 1},      {3.0301, 1},      {3.0301, 1.3664}, {3.4113, 1},
      {3.572, 1},       {3.1574, 1.3992}, {3.3979, 1.7502}, {3.0301, 1.4267}, {3.0301, 2.0422}};
  TestPath outline(k.front());
  for (std::size_t i = 1; i <= k.size(); ++i) outline.Line(k[i % k.size()]);
  RegionList source;
  source.push_back(PathToRegion(outline).value());
  constexpr double kDistance = 0.05;
  const auto side = [&](std::size_t i) { return std::pair{k[i], k[(i + 1) % k.size()]}; };
  const double stem = MitredInsetArea({side(9), side(0), side(1), side(2)}, kDistance);
  const double leg = MitredInsetArea({side(3), side(4), side(5), side(6), side(7)}, kDistance);

  RegionList out;
  ASSERT_EQ(Offset(source, kDistance, out, JoinStyle::kMiter, CapStyle::kButt), Code::kDone);
  ASSERT_EQ(out.size(), 2u);
  std::vector<double> areas;
  for (const RegionRecord* region : out) {
    EXPECT_FALSE(region->open);
    EXPECT_TRUE(region->children.empty());
    areas.push_back(-region->area);
  }
  std::sort(areas.begin(), areas.end());
  EXPECT_NEAR(areas[0], leg, 1e-6);
  EXPECT_NEAR(areas[1], stem, 1e-6);
  EXPECT_NEAR(stem, (0.1239 - 2 * kDistance) * (1.0422 - 2 * kDistance), 1e-9);
}

TEST(RegionListOffset, AnArcInTheInputIsRefusedAndNothingIsAppended) {
  RegionList source;
  source.push_back(SquareRegion(5, 5, 1));
  source.push_back(PathToRegion(TestPath({1, 0}).Arc({0, 0}, 2 * kPi)).value());
  RegionList out;
  out.push_back(SquareRegion(9, 9, 1));
  EXPECT_EQ(Offset(source, 0.1, out), Code::kBadArgument);
  EXPECT_EQ(out.size(), 1u);
  EXPECT_EQ(source.size(), 2u);
}

TEST(RegionListOffset, AVanishingOffsetLeavesNothing) {
  RegionList source;
  source.push_back(SquareRegion(0, 0, 2));
  RegionList out;
  EXPECT_EQ(Offset(source, 1.5, out), Code::kDone);
  EXPECT_TRUE(out.empty());
}

class RegionListLetterOffset : public sarvello::test::DocumentTest {};

/// Points along every contour of the tree, lines and cubics alike.
void SampleTree(const RegionList& list, int per_element, std::vector<Point2D>& points) {
  for (const RegionRecord* region : list) {
    for (const ContourRecord* contour : region->contours) {
      const PathRecord& path = *contour->path;
      for (std::size_t slot = 0; slot + 1 < path.points.size();) {
        const Point2D from = path.points[slot];
        if (path.codes[slot + 1] == ElementCode::kLineEnd) {
          for (int k = 0; k < per_element; ++k) {
            points.push_back(host::Lerp(from, path.points[slot + 1], double(k) / per_element));
          }
          slot += 1;
          continue;
        }
        const host::Cubic cubic{from, path.points[slot + 1], path.points[slot + 2],
                                path.points[slot + 3]};
        for (int k = 0; k < per_element; ++k) points.push_back(cubic.At(double(k) / per_element));
        slot += 3;
      }
    }
    SampleTree(region->children, per_element, points);
  }
}

double NearestOf(Point2D p, const std::vector<Point2D>& dense) {
  double nearest = INFINITY;
  for (const Point2D& q : dense) nearest = std::min(nearest, host::PointDistance(p, q));
  return nearest;
}

TEST_F(RegionListLetterOffset, LettersGrowAndShrinkByTheDistance) {
  const host::Handle text = sarvello::test::DrawWord("Rag", {.font = "DejaVu Sans"});
  ASSERT_NE(text, 0u);
  Result<RegionList> read = ReadEntityRegions(text, ConversionMode::kContainment);
  ASSERT_EQ(read.code(), Code::kDone);
  RegionList letters = std::move(*read);
  ASSERT_EQ(OrientRegionTree(letters, Winding::kOutlinesCounterClockwise), Code::kDone);
  FlattenRegionChildren(letters);
  std::vector<Point2D> source;
  SampleTree(letters, 400, source);

  for (const double distance : {-0.04, 0.02}) {
    SCOPED_TRACE(distance);
    RegionList out;
    ASSERT_EQ(Offset(letters, distance, out, JoinStyle::kRound), Code::kDone);
    ASSERT_FALSE(out.empty());
    std::vector<Point2D> samples;
    SampleTree(out, 8, samples);
    double worst = 0.0;
    for (const Point2D& p : samples) {
      worst = std::max(worst, std::fabs(NearestOf(p, source) - std::fabs(distance)));
    }
    // The curves follow the lines and arcs within the curve tolerance of a tenth of the
    // distance, and those follow the letters as closely.
    EXPECT_LT(worst, 0.15 * std::fabs(distance));
  }
}

}  // namespace
}  // namespace kelvra::testing
