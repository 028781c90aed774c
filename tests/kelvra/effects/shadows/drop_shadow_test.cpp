// The drop shadow on the document: the shadow's area for each style, the outline styles, the
// grouping by colour, and what is refused without costing the shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/entities.h"
#include "host/layers.h"
#include "host/params/drop_shadow.h"
#include "host/params/merge.h"
#include "host/selection.h"
#include "host/state.h"
#include "kelvra/effects/shadows/drop_shadow.h"
#include "kelvra/exports.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "standin/session.h"
#include "tests/support/kelvra_command_test.h"

namespace kelvra {
namespace {

using host::Handle;
using host::StatusWord;
using sarvello::test::AbsoluteArea;
using sarvello::test::BoxOf;
using sarvello::test::DrawPath;
using sarvello::test::DrawRectangle;
using sarvello::test::DrawWord;
using sarvello::test::MembersOf;
using sarvello::test::NodePoints;
using sarvello::test::ShortestSegment;

// The unit square dropped by (0.25, -0.25) leaves an L of 1 - 0.75^2 beside it; drawn as an
// outline 0.05 wide, the L less its inner L of 0.9^2 - 0.75^2.
constexpr double kLArea = 0.4375;
constexpr double kLBand = kLArea - (0.81 - 0.5625);

class DropShadowTest : public sarvello::test::KelvraCommandTest {
 protected:
  void SetUp() override {
    KelvraCommandTest::SetUp();
    params_.dropX = 0.25;
    params_.dropY = -0.25;
    params_.spreadWidth = 0.0;
    params_.outlineWidth = 0.05;
    params_.colorId = 0;
  }

  int Drop() { return Run(HF_DropShadow, params_); }

  host::DropShadowParams params_;
};

TEST_F(DropShadowTest, EachStyleGivesItsArea) {
  struct Case {
    std::int16_t style;
    double area;
  };
  const Case cases[] = {{1, kLArea}, {2, 1.0 + kLArea}, {3, kLArea}, {4, kLArea},
                        {5, kLArea}, {6, 1.0 + kLArea}, {7, kLBand}};
  for (const Case& c : cases) {
    SetUp();
    params_.dropStyle = c.style;
    const Handle square = DrawRectangle({0, 0}, {1, 1});
    host::AddToSelection(square);
    EXPECT_EQ(Drop(), 10) << c.style;
    EXPECT_EQ(status_.status, StatusWord::kDone);
    const std::vector<Handle> objects = ObjectsIn(CurrentLayer());
    ASSERT_EQ(objects.size(), 2u) << c.style;
    EXPECT_EQ(objects.front(), square);
    EXPECT_NEAR(AbsoluteArea(objects.back()), c.area, 1e-6) << c.style;
  }
}

/// Whether any loop of a compound of polygons crosses itself or another of its loops.
bool LoopsCross(Handle compound) {
  std::vector<std::vector<host::Point2D>> loops;
  for (const Handle path : MembersOf(compound)) loops.push_back(NodePoints(path));
  return sarvello::test::LoopsCross(loops);
}

// A square with two holes 0.1 apart, spread by 0.1 under the shapes: the grown holes run into
// each other and past the shrunk square's side, and what the shadow keeps out is the shrunk
// square less the holes' merged growth. Holes 0.15 from the sides and 0.5 from the top and
// bottom leave two strips 2.8 by 0.3 of it: the moved grown square, 6.28, less where it lies
// over them (0.72 and 0.6875) is 4.8725, and welded to the square, 3.8, over which it lies for
// 2.18, 7.9. Holes 0.15 from every side leave nothing to keep out: the moved grown square, 4.74,
// welded to the square, 1.98, over which it lies for 0.185, is 6.535.
TEST_F(DropShadowTest, UnderStyleShrinksHolesThatGrowIntoEachOther) {
  struct Case {
    const char* holes;
    double shadow_area;
    double welded_area;
  };
  const Case cases[] = {
      {"M 0.15 0.5 L 0.15 2.5 L 1.45 2.5 L 1.45 0.5 Z "
       "M 1.55 0.5 L 1.55 2.5 L 2.85 2.5 L 2.85 0.5 Z",
       4.8725, 7.9},
      {"M 0.15 0.15 L 0.15 2.85 L 1.45 2.85 L 1.45 0.15 Z "
       "M 1.55 0.15 L 1.55 2.85 L 2.85 2.85 L 2.85 0.15 Z",
       4.74, 6.535},
  };
  for (const Case& c : cases) {
    SetUp();
    params_.dropStyle = 3;
    params_.spreadWidth = 0.1;
    const Handle square = DrawPath(std::string("M 0 0 L 3 0 L 3 3 L 0 3 Z ") + c.holes);
    host::AddToSelection(square);
    ASSERT_EQ(Drop(), 10) << c.holes;
    const Handle shadow = ObjectsIn(CurrentLayer()).back();
    EXPECT_NEAR(AbsoluteArea(shadow), c.shadow_area, 1e-6) << c.holes;
    EXPECT_FALSE(LoopsCross(shadow)) << c.holes;

    host::MergeObjectsParams weld;
    ASSERT_EQ(RunOn({square, shadow}, HF_MergeObjects, weld), 1) << c.holes;
    double welded = 0.0;
    for (const Handle object : ObjectsIn(CurrentLayer())) welded += AbsoluteArea(object);
    EXPECT_NEAR(welded, c.welded_area, 1e-6) << c.holes;
  }
}

TEST_F(DropShadowTest, TheShadowSitsAtTheDrop) {
  params_.dropStyle = 1;
  host::AddToSelection(DrawRectangle({0, 0}, {1, 1}));
  Drop();
  const host::Box2D box = BoxOf(ObjectsIn(CurrentLayer()).back());
  EXPECT_NEAR(box.min.x, 0.25, 1e-9);
  EXPECT_NEAR(box.min.y, -0.25, 1e-9);
  EXPECT_NEAR(box.max.x, 1.25, 1e-9);
  EXPECT_NEAR(box.max.y, 0.75, 1e-9);
}

TEST_F(DropShadowTest, TheSpreadIsStoredAsItsSizeAndGrowsTheShadow) {
  params_.dropStyle = 2;
  params_.spreadWidth = -0.1;
  host::AddToSelection(DrawRectangle({0, 0}, {1, 1}));
  EXPECT_EQ(Drop(), 10);
  EXPECT_EQ(params_.spreadWidth, 0.1);
  // The square grown by 0.1 with mitred corners, moved, welded to the square.
  const double grown = 1.2;
  const double overlap = (grown - 0.25 - 0.1) * (grown - 0.25 - 0.1);
  EXPECT_NEAR(AbsoluteArea(ObjectsIn(CurrentLayer()).back()), 1.0 + grown * grown - overlap, 1e-6);
}

TEST_F(DropShadowTest, OutlineSourcesStyleReplacesClosedShapesOnly) {
  params_.dropStyle = 8;
  const Handle square = DrawRectangle({0, 0}, {1, 1});
  const Handle stroke = DrawPath("M 3 0 L 4 0");
  host::AddToSelection(square);
  host::AddToSelection(stroke);
  EXPECT_EQ(Drop(), 10);
  EXPECT_TRUE(host::GetEntityRecord(square).dead);
  EXPECT_FALSE(host::GetEntityRecord(stroke).dead);
  std::vector<double> areas;
  for (Handle object : ObjectsIn(CurrentLayer())) {
    if (object != stroke) areas.push_back(AbsoluteArea(object));
  }
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_NEAR(areas[0], 1.0 - 0.81, 1e-6);  // the square's outline
  EXPECT_NEAR(areas[1], kLBand, 1e-6);      // the shadow's
  ASSERT_TRUE(host::Undo());
  EXPECT_FALSE(host::GetEntityRecord(square).dead);
}

// The outline of a shape whose holes reach its outline, or each other, within the band's width
// is the shape less its shrunk part: a frame 0.1 wide drawn 0.1 or 0.15 wide is the whole frame,
// 2 - 1.6 * 1.8 = 0.56, and not its loops again the other way round. The square with two holes
// 0.1 apart keeps two strips 2.8 by 0.3 of its inset: 3.8 - 1.68.
TEST_F(DropShadowTest, OutlineSourcesStyleClosesTheBandWhereHolesReachAcrossIt) {
  struct Case {
    const char* shape;
    double width;
    double outline_area;
  };
  const char* const frame = "M 0 0 L 1 0 L 1 2 L 0 2 Z M 0.1 0.1 L 0.1 1.9 L 0.9 1.9 L 0.9 0.1 Z";
  const Case cases[] = {
      {frame, 0.1, 0.56},
      {frame, 0.15, 0.56},
      {"M 0 0 L 3 0 L 3 3 L 0 3 Z M 0.15 0.5 L 0.15 2.5 L 1.45 2.5 L 1.45 0.5 Z "
       "M 1.55 0.5 L 1.55 2.5 L 2.85 2.5 L 2.85 0.5 Z",
       0.1, 3.8 - 1.68},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.shape << " drawn " << c.width << " wide");
    SetUp();
    params_.dropStyle = static_cast<std::int16_t>(DropStyle::kOutlineSources);
    params_.outlineWidth = c.width;
    host::AddToSelection(DrawPath(c.shape));
    ASSERT_EQ(Drop(), 10);
    const std::vector<Handle> objects = ObjectsIn(CurrentLayer());
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_NEAR(AbsoluteArea(objects.front()), c.outline_area, 1e-6);
    EXPECT_FALSE(LoopsCross(objects.front()));
  }
}

// Two unit squares of one colour that overlap by a quarter are outlined as their weld, 1.75,
// less its inset 0.1 in, the weld of the squares' insets, 0.64 + 0.64 - 0.09: one band of 0.56,
// where the two bands of their own would cross.
TEST_F(DropShadowTest, OutlineSourcesStyleOutlinesShapesThatOverlapAsOne) {
  params_.dropStyle = static_cast<std::int16_t>(DropStyle::kOutlineSources);
  params_.outlineWidth = 0.1;
  host::AddToSelection(DrawRectangle({0, 0}, {1, 1}));
  host::AddToSelection(DrawRectangle({0.5, 0.5}, {1.5, 1.5}));
  ASSERT_EQ(Drop(), 10);
  const std::vector<Handle> objects = ObjectsIn(CurrentLayer());
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_NEAR(AbsoluteArea(objects.front()), 1.75 - 1.19, 1e-6);
  EXPECT_FALSE(LoopsCross(objects.front()));
}

TEST_F(DropShadowTest, OutlinedShadowsOfLettersHaveNoSegmentWithoutALength) {
  // Letters whose band once kept a stray node: where a line's mitre met the next arc a hair
  // behind its start, and where three strands of the shrunk outline pass through one point.
  struct Case {
    const char* letter;
    const char* font;
  };
  const Case cases[] = {{"C", "DejaVu Sans Bold"}, {"G", "DejaVu Sans Bold"}, {"c", "DejaVu Sans"}};
  const double point_length = std::sqrt(kPointsMeetSq);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.letter << " in " << c.font);
    SetUp();
    params_.dropX = 0.1;
    params_.dropY = -0.1;
    params_.spreadWidth = 0.05;
    params_.dropStyle = static_cast<std::int16_t>(DropStyle::kOutline);
    const Handle text = DrawWord(c.letter, {.font = c.font, .height = 2, .anchor = {1, 1}});
    ASSERT_NE(text, 0u);
    host::AddToSelection(text);
    ASSERT_EQ(Drop(), 10);
    const std::vector<Handle> objects = ObjectsIn(CurrentLayer());
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_GT(AbsoluteArea(objects.back()), 0.0);
    EXPECT_GT(ShortestSegment(objects.back()), point_length);
  }
}

TEST_F(DropShadowTest, TwoColoursGiveOneWeldedShadow) {
  params_.dropStyle = 1;
  const Handle black = CurrentLayer();
  const Handle red = host::GetLayerForColor(host::lists::kDrawingLayers,
                                            host::CreateColorLayer("Red", {200, 30, 30}));
  host::AddToSelection(DrawRectangle({0, 0}, {1, 1}, black));
  host::AddToSelection(DrawRectangle({1, 0}, {2, 1}, red));
  EXPECT_EQ(Drop(), 10);
  const std::vector<Handle> objects = ObjectsIn(black);
  ASSERT_EQ(objects.size(), 2u);
  // Each colour is trimmed by its own shape only: the shadow of the black square reaches
  // under the red one.
  EXPECT_NEAR(AbsoluteArea(objects.back()), 2 * kLArea, 1e-6);
}

TEST_F(DropShadowTest, TheRedrawReachesAsFarAsTheDropAndTheSpread) {
  params_.dropStyle = 1;
  params_.spreadWidth = -0.2;
  host::AddToSelection(DrawRectangle({0, 0}, {1, 1}));
  const std::vector<host::Box2D> boxes = RedrawnBoxes([&] { EXPECT_EQ(Drop(), 10); });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NEAR(boxes[0].min.x, -0.45, 1e-9);
  EXPECT_NEAR(boxes[0].min.y, -0.45, 1e-9);
  EXPECT_NEAR(boxes[0].max.x, 1.45, 1e-9);
  EXPECT_NEAR(boxes[0].max.y, 1.45, 1e-9);
}

TEST_F(DropShadowTest, RefusalsKeepTheShapes) {
  const Handle square = DrawRectangle({0, 0}, {1, 1});
  EXPECT_EQ(Drop(), 10);  // nothing selected
  EXPECT_EQ(status_.status, StatusWord::kNothingDone);
  host::AddToSelection(square);
  params_.dropX = 0.0;
  params_.dropY = 0.000001;
  EXPECT_EQ(Drop(), -4);
  EXPECT_EQ(status_.status, StatusWord::kNothingDone);
  params_.dropX = 0.25;
  params_.dropStyle = 9;
  EXPECT_EQ(Drop(), -4);
  EXPECT_EQ(status_.status, StatusWord::kNothingDone);
  EXPECT_EQ(MessagesShown(), std::vector<int>{6});
  EXPECT_EQ(ObjectsIn(CurrentLayer()), std::vector<Handle>{square});
}

}  // namespace
}  // namespace kelvra
