// The pieces around the hatching: the order of shapes, the chord bound of curves, plotting of
// contour lists, and the knife's crossings of a straight line.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kelvra/effects/pen_fill/fill_order.h"
#include "kelvra/effects/pen_fill/fill_stroke.h"
#include "kelvra/effects/pen_fill/generate_fill_path.h"
#include "kelvra/effects/pen_fill/line_crossings.h"
#include "kelvra/effects/pen_fill/plot_contours.h"
#include "kelvra/kernel/path/path_lifetime.h"
#include "kelvra/regions/region_nodes.h"
#include "tests/kelvra/effects/pen_fill/plot_capture.h"
#include "tests/support/document_test.h"

namespace sarvello::test {
namespace {

using host::Point2D;
using kelvra::Code;
using kelvra::RegionList;

std::unique_ptr<kelvra::RegionRecord> Box(Point2D min, Point2D max) {
  return std::move(kelvra::MakeRectangleRegion(min, max).value());
}

TEST(OrderFillRegionsTest, ColumnsAcrossTheWideSideEachFromTheBottomUp) {
  struct Case {
    const char* name;
    std::vector<std::pair<Point2D, Point2D>> boxes;
    std::vector<int> order;  // input indexes in fill order
  };
  const Case cases[] = {
      {"side by side", {{{4, 0}, {5, 1}}, {{0, 0}, {1, 1}}, {{2, 0}, {3, 1}}}, {1, 2, 0}},
      {"one column", {{{0, 4}, {1, 5}}, {{0, 0}, {1, 1}}, {{0, 2}, {2, 3}}}, {1, 2, 0}},
      // Two columns by their left edges; inside each, from the bottom up.
      {"two columns",
       {{{3, 2}, {4, 3}}, {{0, 2}, {1, 3}}, {{3, 0}, {4, 1}}, {{0, 0}, {1, 1}}, {{0, 4}, {1, 5}}},
       {3, 1, 4, 2, 0}},
      {"equal keys keep their order", {{{0, 0}, {1, 1}}, {{0, 0}, {1, 1}}}, {0, 1}},
  };
  for (const Case& c : cases) {
    RegionList list;
    for (std::size_t i = 0; i < c.boxes.size(); ++i) {
      list.push_back(Box(c.boxes[i].first, c.boxes[i].second))->key = static_cast<int>(i);
    }
    ASSERT_EQ(kelvra::OrderFillRegions(list), Code::kDone) << c.name;
    std::vector<int> order;
    for (const auto* region : list) order.push_back(region->key);
    EXPECT_EQ(order, c.order) << c.name;
  }
  RegionList empty;
  EXPECT_EQ(kelvra::OrderFillRegions(empty), Code::kUndecided);
  RegionList point(Box({1, 1}, {1, 1}));
  EXPECT_EQ(kelvra::OrderFillRegions(point), Code::kUndecided);
}

TEST(CubicChordDeviationTest, BoundsTheCurvesDistanceFromItsChord) {
  struct Case {
    host::Cubic curve;
    double bound;
  };
  const Case cases[] = {
      {{{0, 0}, {1, 1}, {2, 1}, {3, 0}}, 0.75},        // both controls above: 3/4
      {{{0, 0}, {1, 1}, {2, -1}, {3, 0}}, 4.0 / 9.0},  // one on each side: 4/9
      {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0.0},         // straight
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(kelvra::CubicChordDeviation(c.curve), c.bound, 1e-12);
    // The bound really holds.
    double farthest = 0.0;
    for (int i = 0; i <= 100; ++i)
      farthest = std::max(farthest, std::fabs(c.curve.At(i / 100.0).y));
    EXPECT_LE(farthest, c.bound + 1e-12);
  }
}

class PlotContourListTest : public DocumentTest {};

kelvra::ContourList OneContour(kelvra::PathRecord path) {
  return kelvra::ContourList(kelvra::NewContourNode(std::move(path)));
}

TEST_F(PlotContourListTest, ArcsAreCutAsCurvesAndTheRunEndsWithTwoPenUpMoves) {
  // A line, then a half circle of radius 1 about (1, 0) back over the top to the start.
  kelvra::PathRecord path;
  using kelvra::ElementCode;
  path.points = {{0, 0}, {2, 0}, {1, 1}, {1, 0}, {0, std::numbers::pi}, {0, 0}};
  path.codes = {ElementCode::kStart,     ElementCode::kLineEnd,   ElementCode::kArcMiddle,
                ElementCode::kArcCentre, ElementCode::kArcAngles, ElementCode::kArcEnd};
  path.element_count = 2;
  PlotCapture capture;
  ASSERT_EQ(kelvra::PlotContourList(OneContour(std::move(path)), kelvra::HostPenPlotter()),
            Code::kDone);
  const std::string text = capture.Text();
  const std::vector<PenRun> runs = ReadRuns(text);
  ASSERT_EQ(runs.size(), 1u) << text;
  EXPECT_NEAR(RunLength(runs.front()), 2.0 + std::numbers::pi, 0.01);
  for (const Point2D& p : runs.front()) EXPECT_GE(p.y, -0.002);
  // The nudge: 0.01 to the right of the first contour's end and back, pen up (x runs across
  // the page).
  EXPECT_NE(text.find("PU0,10,0,-10"), std::string::npos) << text;
}

TEST_F(PlotContourListTest, CodesThatFormNoElementFailInsteadOfDroppingTheRest) {
  kelvra::PathRecord path = kelvra::MakeLinePath({0, 0}, {1, 0});
  path.codes.push_back(kelvra::ElementCode::kArcAngles);
  path.points.push_back({2, 0});
  PlotCapture capture;
  EXPECT_EQ(kelvra::PlotContourList(OneContour(std::move(path)), kelvra::HostPenPlotter()),
            Code::kBadElement);
}

TEST(IntersectLineWithRegionsTest, OnlyOutlinesThatKeepACrossingAreMarked) {
  // The line runs along the top edge of the hole, so it only touches the hole: the hole must
  // stay unmarked, or a knife would neither trace it nor keep it.
  RegionList regions(Box({0, 0}, {4, 4}));
  regions.front()->children.push_back(Box({1, 1}, {3, 3}));
  regions.front()->children.front()->crossed = true;
  const kelvra::PathRecord line = kelvra::MakeLinePath({-1, 3}, {5, 3});
  const kelvra::Result<kelvra::FillCrossingList> crossings =
      kelvra::IntersectLineWithRegions(line, regions);
  ASSERT_EQ(crossings.code(), Code::kDone);
  ASSERT_EQ(crossings->size(), 2u);
  EXPECT_NEAR(crossings->front()->point.x, 0.0, 1e-9);
  EXPECT_NEAR(crossings->back()->point.x, 4.0, 1e-9);
  EXPECT_TRUE(regions.front()->crossed);
  EXPECT_FALSE(regions.front()->children.front()->crossed);

  // A line of no length has no direction.
  EXPECT_EQ(kelvra::IntersectLineWithRegions(kelvra::MakeLinePath({1, 1}, {1, 1}), regions).code(),
            Code::kDegenerate);
}

}  // namespace
}  // namespace sarvello::test
