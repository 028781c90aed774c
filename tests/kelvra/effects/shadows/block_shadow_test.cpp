// The block shadow as the program runs it on the document: areas and boxes of every extrusion,
// holes seen through, the inline band that replaces the shapes, refusals that keep the drawing,
// and undo.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/entities.h"
#include "host/layers.h"
#include "host/params/shadows.h"
#include "host/selection.h"
#include "host/state.h"
#include "kelvra/exports.h"
#include "kelvra/regions/conversion.h"
#include "standin/session.h"
#include "tests/kelvra/regions/boolean/boolean_fixtures.h"
#include "tests/support/kelvra_command_test.h"

namespace kelvra {
namespace {

using host::Handle;
using host::StatusWord;
using sarvello::test::AbsoluteArea;
using sarvello::test::BoxOf;
using sarvello::test::DrawCompound;
using sarvello::test::DrawPath;
using sarvello::test::DrawRectangle;
using sarvello::test::ExpectBox;
using sarvello::test::OnlyObject;
using testing::InsideFlattened;

constexpr double kPi = 3.14159265358979323846;

class BlockShadowTest : public sarvello::test::KelvraCommandTest {
 protected:
  void SetUp() override {
    KelvraCommandTest::SetUp();
    black_ = CurrentLayer();
    const Handle red = host::CreateColorLayer("Red", {200, 30, 30});
    red_ = host::GetLayerForColor(host::lists::kDrawingLayers, red);
    params_.colour = 1;  // the shadow goes into Red
    standin::TakeMessages();
  }

  int Shadow(const std::vector<Handle>& selected) {
    return RunOn(selected, HF_BlockShadow, params_);
  }

  void Set(double depth, host::Point2D offset, std::int16_t kind) {
    params_.depth = depth;
    params_.x_offset = offset.x;
    params_.y_offset = offset.y;
    params_.shadow_kind = kind;
  }

  Handle black_ = 0;
  Handle red_ = 0;
  host::BlockShadowParams params_;
};

TEST_F(BlockShadowTest, ExtrusionsOfTheUnitSquare) {
  struct Case {
    const char* name;
    double depth;
    host::Point2D offset;
    std::int16_t kind;
    double area;
    double area_tolerance;
    host::Box2D box;
  };
  const Case cases[] = {
      {"parallel block", 1.0, {0.5, 0.5}, 2, 2.0, 1e-9, host::MinMaxOfPoints({0, 0}, {1.5, 1.5})},
      {"parallel, behind",
       1.0,
       {0.5, 0.5},
       1,
       0.996,
       1e-4,
       host::MinMaxOfPoints({0, 0}, {1.5, 1.5})},
      {"perspective block", 0.5, {2, 0}, 2, 2.3125, 1e-9, host::MinMaxOfPoints({0, 0}, {2.75, 1})},
      // A depth below 0.01 is 0: the walls meet at V = (2.5, 0.5).
      {"collapsed far face", 0.005, {2, 0}, 2, 1.75, 1e-9, host::MinMaxOfPoints({0, 0}, {2.5, 1})},
      // V = (-3.5, -3.5); the far face is the square (-1.75, -1.75)-(-1.25, -1.25), and the
      // block the hull of both squares.
      {"perspective to the lower left",
       0.5,
       {-2, -2},
       2,
       3.625,
       1e-9,
       host::MinMaxOfPoints({-1.75, -1.75}, {1, 1})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::ResetHost();
    SetUp();
    const Handle square = DrawRectangle({0, 0}, {1, 1}, black_);
    Set(c.depth, c.offset, c.kind);
    ASSERT_EQ(Shadow({square}), 1);
    EXPECT_EQ(status_.status, StatusWord::kDone);
    EXPECT_FALSE(host::GetEntityRecord(square).dead);
    EXPECT_EQ(host::GetHostState().selection_count, 0u);
    const Handle shadow = OnlyObject(red_);
    EXPECT_NEAR(AbsoluteArea(shadow), c.area, c.area_tolerance);
    if (c.kind == 2) ExpectBox(BoxOf(shadow), c.box, 1e-9);
  }
}

TEST_F(BlockShadowTest, KindsThatKeepClearOfTheShapeNeverCoverIt) {
  // A frame with a hole, parallel and in perspective: every kind but the solid block leaves
  // the shape itself uncovered, and still makes a shadow. Points near the shape's outline are
  // not judged.
  constexpr double kStep = 0.05;
  constexpr double kNearOutline = 0.003;
  for (const int kind : {1, 3, 4, 5, 6, 7}) {
    for (const double depth : {1.0, 0.5}) {
      SCOPED_TRACE(::testing::Message() << "kind " << kind << ", depth " << depth);
      host::ResetHost();
      SetUp();
      const Handle framed = DrawCompound(
          {{{0, 0}, {3, 0}, {3, 3}, {0, 3}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}}, black_);
      Set(depth, {0.5, -0.4}, static_cast<std::int16_t>(kind));
      params_.gap_distance = 0.1;
      ASSERT_EQ(Shadow({framed}), 1);
      const Handle shadow = OnlyObject(red_);
      ASSERT_NE(shadow, 0u);
      EXPECT_GT(AbsoluteArea(shadow), 0.5);
      Result<RegionList> shape_read = ReadEntityRegions(framed, ConversionMode::kContainment);
      Result<RegionList> cast_read = ReadEntityRegions(shadow, ConversionMode::kContainment);
      ASSERT_EQ(shape_read.code(), Code::kDone);
      ASSERT_EQ(cast_read.code(), Code::kDone);
      RegionList shape = std::move(*shape_read), cast = std::move(*cast_read);
      int covered = 0;
      for (double x = -0.5; x <= 3.5; x += kStep) {
        for (double y = -1.5; y <= 3.5; y += kStep) {
          double distance = 0.0;
          const bool in_shape = InsideFlattened(shape, {x, y}, &distance);
          if (in_shape && distance > kNearOutline && InsideFlattened(cast, {x, y})) ++covered;
        }
      }
      EXPECT_EQ(covered, 0);
    }
  }
}

TEST_F(BlockShadowTest, ShapesOverOneAnotherInAHoleAreCutOutAsOne) {
  // Two squares that overlap lie in the hole of a frame whose island turns the kinds into their
  // forms with islands. Each kind cuts the grown squares out of its shadow: they must come out
  // as one hole, or the even-odd picture fills their common part again, and no point of either
  // square may be covered.
  constexpr double kStep = 0.05;
  constexpr double kNearOutline = 0.003;
  for (const int kind : {1, 3, 4, 6, 7}) {
    for (const double depth : {1.0, 0.5}) {
      SCOPED_TRACE(::testing::Message() << "kind " << kind << ", depth " << depth);
      host::ResetHost();
      SetUp();
      const Handle framed = DrawCompound({{{0, 0}, {4, 0}, {4, 4}, {0, 4}},
                                          {{0.5, 0.5}, {0.5, 3.5}, {3.5, 3.5}, {3.5, 0.5}},
                                          {{3, 3}, {3.2, 3}, {3.2, 3.2}, {3, 3.2}}},
                                         black_);
      const Handle lower = DrawRectangle({1, 1}, {2, 2}, black_);
      const Handle upper = DrawRectangle({1.5, 1.5}, {2.5, 2.5}, black_);
      Set(depth, {0.3, -0.2}, static_cast<std::int16_t>(kind));
      params_.gap_distance = 0.05;
      ASSERT_EQ(Shadow({framed, lower, upper}), 1);
      const Handle shadow = OnlyObject(red_);
      ASSERT_NE(shadow, 0u);
      Result<RegionList> cast_read = ReadEntityRegions(shadow, ConversionMode::kContainment);
      ASSERT_EQ(cast_read.code(), Code::kDone);
      const RegionList cast = std::move(*cast_read);
      std::vector<RegionList> squares;
      for (const Handle square : {lower, upper}) {
        Result<RegionList> read = ReadEntityRegions(square, ConversionMode::kContainment);
        ASSERT_EQ(read.code(), Code::kDone);
        squares.push_back(std::move(*read));
      }
      int covered = 0;
      for (double x = 0.5; x <= 3.5; x += kStep) {
        for (double y = 0.5; y <= 3.5; y += kStep) {
          for (const RegionList& square : squares) {
            double distance = 0.0;
            if (InsideFlattened(square, {x, y}, &distance) && distance > kNearOutline &&
                InsideFlattened(cast, {x, y})) {
              ++covered;
            }
          }
        }
      }
      EXPECT_EQ(covered, 0);
    }
  }
}

TEST_F(BlockShadowTest, AGapKeepsTheShadowThatFarFromTheShape) {
  // Kind 3 on the unit square swept by (0.5, 0.5): the walls (area 1) less the square grown by
  // the gap g, which takes a strip of g - g^2 / 2 along each of the two lit sides and a quarter
  // disc at the corner between them.
  const double g = 0.1;
  const Handle square = DrawRectangle({0, 0}, {1, 1}, black_);
  Set(1.0, {0.5, 0.5}, 3);
  params_.gap_distance = -g;  // its size is used
  ASSERT_EQ(Shadow({square}), 1);
  EXPECT_NEAR(AbsoluteArea(OnlyObject(red_)), 1.0 - (2 * g - g * g + kPi * g * g / 4), 1e-4);
}

TEST_F(BlockShadowTest, TheRedrawReachesAsFarAsTheShadowAndItsGap) {
  const Handle square = DrawRectangle({0, 0}, {1, 1}, black_);
  Set(1.0, {0.5, -0.4}, 3);
  params_.gap_distance = -0.3;
  const std::vector<host::Box2D> boxes = RedrawnBoxes([&] { ASSERT_EQ(Shadow({square}), 1); });
  ASSERT_EQ(boxes.size(), 1u);
  ExpectBox(boxes[0], host::MinMaxOfPoints({-0.8, -0.7}, {1.8, 1.7}), 1e-9);
}

TEST_F(BlockShadowTest, KindsAndSweepsThatMakeNothingStillSucceed) {
  struct Case {
    double depth;
    host::Point2D offset;
    std::int16_t kind;
  };
  for (const Case& c :
       {Case{1.0, {0.5, 0.5}, 0}, Case{1.0, {0.5, 0.5}, 10}, Case{0.991, {1e-9, -1e-9}, 2}}) {
    const Handle square = DrawRectangle({0, 0}, {1, 1}, black_);
    Set(c.depth, c.offset, c.kind);
    EXPECT_EQ(Shadow({square}), 1);
    EXPECT_EQ(status_.status, StatusWord::kDone);
    EXPECT_EQ(host::CountChain(red_), 0u);
  }
  // Open paths alone give no closed shape: nothing, and success.
  Set(1.0, {0.5, 0.5}, 2);
  EXPECT_EQ(Shadow({DrawPath("M 0 5 L 3 6", black_)}), 1);
  EXPECT_EQ(host::CountChain(red_), 0u);
  EXPECT_TRUE(standin::TakeMessages().empty());
}

TEST_F(BlockShadowTest, HolesShowTheTunnelWall) {
  // A 3 x 3 square with a hole. Swept by (0.5, 0.5) the block covers 12 square inches, less
  // what is seen straight through both the hole and its far face (0.5 x 0.5, narrowed by the
  // hole part's growth of 0.002).
  const Handle square_hole =
      DrawCompound({{{0, 0}, {3, 0}, {3, 3}, {0, 3}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}}, black_);
  Set(1.0, {0.5, 0.5}, 2);
  ASSERT_EQ(Shadow({square_hole}), 1);
  EXPECT_NEAR(AbsoluteArea(OnlyObject(red_)), 12.0 - 0.498 * 0.498, 1e-6);

  // A round hole of radius 0.5 swept by 0.75 to the lower left: the lens where the hole and
  // its far face overlap stays open.
  host::ResetHost();
  SetUp();
  const Handle ring = DrawPath(
      "M 0 0 L 3 0 L 3 3 L 0 3 Z "
      "M 2 1.5 C 2 1.776142 1.776142 2 1.5 2 C 1.223858 2 1 1.776142 1 1.5 "
      "C 1 1.223858 1.223858 1 1.5 1 C 1.776142 1 2 1.223858 2 1.5 Z",
      black_);
  Set(1.0, {-0.6, -0.45}, 2);
  ASSERT_EQ(Shadow({ring}), 1);
  const double lens = 0.5 * std::acos(0.75) - 0.375 * std::sqrt(1 - 0.5625);
  EXPECT_NEAR(AbsoluteArea(OnlyObject(red_)), 9.0 + 3 * 0.6 + 3 * 0.45 - lens, 0.005);

  // A hole whose sides are runs of short segments, each far shorter than the sweep: the far
  // face's crossings with the hole are found only where its own boxes are.
  host::ResetHost();
  SetUp();
  std::vector<host::Point2D> hole;
  const host::Point2D corners[] = {{1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}};
  constexpr int kSteps = 10;
  for (int side = 0; side < 4; ++side) {
    for (int step = 0; step < kSteps; ++step) {
      hole.push_back(corners[side] + (corners[side + 1] - corners[side]) * (step / double{kSteps}));
    }
  }
  const Handle framed = DrawCompound({{{0, 0}, {3, 0}, {3, 3}, {0, 3}}, hole}, black_);
  ASSERT_EQ(Shadow({framed}), 1);
  EXPECT_NEAR(AbsoluteArea(OnlyObject(red_)), 9.0 + 3 * 0.6 + 3 * 0.45 - 0.398 * 0.548, 1e-6);

  // A tooth of the shape reaches up into a 2 x 2 hole, as the tail of a Q reaches into its
  // counter. Swept by 0.5 to the right, the hole stays open left of the tooth and above it, and
  // in a strip at its right side; right behind the tooth it is in shadow all the way, also
  // where a line of sight passes the tooth and comes back into the hole. Each open edge of the
  // shadow in the hole (3.5 inches) is narrowed by the hole parts' growth of 0.002.
  host::ResetHost();
  SetUp();
  const Handle toothed =
      DrawCompound({{{0, 0}, {4, 0}, {4, 4}, {0, 4}},
                    {{1, 1}, {1.8, 1}, {1.8, 2}, {2.2, 2}, {2.2, 1}, {3, 1}, {3, 3}, {1, 3}}},
                   black_);
  Set(1.0, {0.5, 0.0}, 2);
  ASSERT_EQ(Shadow({toothed}), 1);
  const double open = 1.5 * 1 + 0.3 * 1 + 0.3 * 1;
  EXPECT_NEAR(AbsoluteArea(OnlyObject(red_)), 4.5 * 4 - open + 3.5 * 0.002, 1e-4);

  // A tooth 0.2 wide reaches into a 2 x 2 hole; swept by 0.5 to the right, its wall covers the
  // hole for 0.5 beyond it, also where the hole's far face lies over the hole again. Open stay
  // two strips of 0.4 x 2 and the 0.7 x 0.5 above the tooth, less the hole parts' growth.
  host::ResetHost();
  SetUp();
  const Handle narrow_tooth =
      DrawCompound({{{0, 0}, {4, 0}, {4, 4}, {0, 4}},
                    {{1, 1}, {1.9, 1}, {1.9, 2.5}, {2.1, 2.5}, {2.1, 1}, {3, 1}, {3, 3}, {1, 3}}},
                   black_);
  Set(1.0, {0.5, 0}, 2);
  ASSERT_EQ(Shadow({narrow_tooth}), 1);
  EXPECT_NEAR(AbsoluteArea(OnlyObject(red_)), 4 * 4.5 - (2 * 0.4 * 2 + 0.7 * 0.5), 0.02);

  // The lower counter of a serif ampersand, a teardrop of area 0.6219 whose long side bends
  // both ways, in a 2 x 1.6 frame: open stays only the lens where it and its far face overlap,
  // 0.6219 less the 0.3863 of the counter that lies outside its far face.
  host::ResetHost();
  SetUp();
  const Handle counter = DrawPath(
      "M 0 0 L 2 0 L 2 1.6 L 0 1.6 Z "
      "M 1.012 1.372 C 1.116 0.928 1.224 0.668 1.448 0.32 C 1.288 0.24 1.184 0.208 1.06 0.208 "
      "C 0.772 0.208 0.552 0.444 0.552 0.76 C 0.552 1.04 0.676 1.208 1.012 1.372 Z",
      black_);
  const host::Point2D drop{0.18814906164961345, -0.5532380991668291};
  Set(1.0, drop, 2);
  ASSERT_EQ(Shadow({counter}), 1);
  const double swept = 2 * 1.6 + drop.x * 1.6 - drop.y * 2;
  EXPECT_NEAR(AbsoluteArea(OnlyObject(red_)), swept - (0.6219 - 0.3863), 0.01);
}

TEST_F(BlockShadowTest, TheInlineBandReplacesTheShapes) {
  const Handle square = DrawRectangle({0, 0}, {2, 2}, black_);
  const Handle line = DrawPath("M 0 5 L 3 6", black_);
  Set(1.0, {0.5, 0.5}, 2);
  params_.offset_mode = 1;
  params_.offset_distance = 0.25;
  ASSERT_EQ(Shadow({square, line}), 1);
  EXPECT_TRUE(host::GetEntityRecord(square).dead);
  // The open path gave no closed shape, so it is not replaced.
  EXPECT_FALSE(host::GetEntityRecord(line).dead);
  ASSERT_EQ(host::CountChain(black_), 2u);
  const Handle band = host::GetEntityRecord(line).next;
  EXPECT_NEAR(AbsoluteArea(band), 4.0 - 1.5 * 1.5, 1e-6);
  EXPECT_EQ(host::CountChain(red_), 1u);

  ASSERT_TRUE(host::Undo());
  EXPECT_FALSE(host::GetEntityRecord(square).dead);
  EXPECT_EQ(host::CountChain(black_), 2u);
  EXPECT_EQ(host::CountChain(red_), 0u);
}

TEST_F(BlockShadowTest, ABandLargerThanTheShapesIsRefused) {
  struct Case {
    const char* name;
    double distance;
  };
  for (const Case& c : {Case{"ring too thin for its band", 0.4}, Case{"outward band", -0.05}}) {
    SCOPED_TRACE(c.name);
    host::ResetHost();
    SetUp();
    const Handle framed = DrawCompound(
        {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{0.5, 0.5}, {3.5, 0.5}, {3.5, 3.5}, {0.5, 3.5}}},
        black_);
    Set(1.0, {0.5, 0.5}, 2);
    params_.offset_mode = 1;
    params_.offset_distance = c.distance;
    EXPECT_EQ(Shadow({framed}), 0);
    EXPECT_EQ(status_.status, StatusWord::kNothingDone);
    const std::vector<standin::LoggedMessage> messages = standin::TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].table, host::MessageTable::kStatus);
    EXPECT_EQ(messages[0].number, 12);
    EXPECT_FALSE(host::GetEntityRecord(framed).dead);
    EXPECT_EQ(host::CountChain(black_), 1u);
    EXPECT_EQ(host::CountChain(red_), 0u);
    EXPECT_EQ(host::GetHostState().selection_count, 1u);
  }
}

TEST_F(BlockShadowTest, AnEmptySelectionDoesNothing) {
  params_.shadow_kind = 2;
  EXPECT_EQ(Shadow({}), 0);
  EXPECT_EQ(status_.status, StatusWord::kNothingDone);
  EXPECT_TRUE(standin::TakeMessages().empty());
}

}  // namespace
}  // namespace kelvra
