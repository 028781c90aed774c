// The cast shadow on the document: the shadow's area for each trimming rule, the casts that make
// nothing, the refusals, and the exported point transform.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "host/entities.h"
#include "host/params/cast_shadow.h"
#include "host/selection.h"
#include "host/state.h"
#include "kelvra/effects/shadows/cast_shadow.h"
#include "kelvra/exports.h"
#include "standin/session.h"
#include "tests/support/kelvra_command_test.h"
#include "tests/support/measure.h"
#include "tests/support/shapes.h"

namespace kelvra {
namespace {

using host::Handle;
using host::StatusWord;
using sarvello::test::AbsoluteArea;
using sarvello::test::BoxOf;
using sarvello::test::DrawRectangle;
using sarvello::test::ExpectBox;

constexpr double kQuarterTurn = std::numbers::pi / 2;

class CastShadowTest : public sarvello::test::KelvraCommandTest {
 protected:
  void SetUp() override {
    KelvraCommandTest::SetUp();
    params_.heightRatio = 1.0;
    params_.castAngle = kQuarterTurn / 2;
    params_.castDistance = 0.1;
    params_.colorId = 0;
  }

  /// Casts the shadow of `source`; the objects the command added.
  std::vector<Handle> CastOf(Handle source) {
    source_ = source;
    result_ = RunOn({source_}, HF_CastShadow, params_);
    std::vector<Handle> added = ObjectsIn();
    std::erase(added, source_);
    return added;
  }

  /// Casts the shadow of the unit square; the objects the command added.
  std::vector<Handle> CastUnitSquare() { return CastOf(DrawRectangle({0, 0}, {1, 1})); }

  host::CastShadowParams params_;
  Handle source_ = 0;
  int result_ = -1;
};

TEST_F(CastShadowTest, EachTrimmingRuleGivesItsArea) {
  struct Case {
    std::int16_t type;
    double area;
  };
  // Leaning at 45 degrees the full-height shadow is a parallelogram of area 1 over the square's
  // base. The square trims it to the triangle beyond it, or welds with it; shrunk by 0.1 it
  // leaves all but the triangle under its inner square; grown by 0.1 it keeps the shadow to
  // x >= 1.1; moved 0.1 along the axis and grown by the smaller part of that move, to
  // x >= 1 + 0.1 / sqrt 2 + 0.0001.
  const Case cases[] = {{1, 0.5},
                        {2, 1.5},
                        {3, 1.0 - 0.8 * 0.8 / 2},
                        {4, 0.5 * 0.9 * 0.9},
                        {5, 0.5 * std::pow(1.0 - 0.1 / std::sqrt(2.0) - 0.0001, 2)}};
  for (const Case& c : cases) {
    SetUp();
    params_.castType = c.type;
    const std::vector<Handle> added = CastUnitSquare();
    EXPECT_EQ(result_, 1) << c.type;
    EXPECT_EQ(status_.status, StatusWord::kDone);
    ASSERT_EQ(added.size(), 1u) << c.type;
    EXPECT_NEAR(AbsoluteArea(added.front()), c.area, 1e-3) << c.type;
    EXPECT_FALSE(host::GetEntityRecord(source_).dead);
  }
}

// Cast upright at half height, a square with two holes 0.1 apart and 0.15 from its sides is
// a slab of area 3.8 / 2 = 1.9, moved back 0.0002. Shrunk by 0.1 the grown holes run into each
// other and past the shrunk side, and of the cutter only the strip 2.8 by 0.3 along the
// bottom reaches the slab, where the slab's holes take 2.6 by 0.1502 out of it.
TEST_F(CastShadowTest, UnderRuleShrinksHolesThatGrowIntoEachOther) {
  constexpr double kSlab = 1.9;
  constexpr double kStripOverSlab = 2.8 * 0.3 - 2.6 * (0.4 - 0.2498);
  params_.castType = 3;
  params_.castAngle = kQuarterTurn;
  params_.heightRatio = 0.5;
  const std::vector<Handle> added = CastOf(sarvello::test::DrawPath(
      "M 0 0 L 3 0 L 3 3 L 0 3 Z M 0.15 0.5 L 0.15 2.5 L 1.45 2.5 L 1.45 0.5 Z "
      "M 1.55 0.5 L 1.55 2.5 L 2.85 2.5 L 2.85 0.5 Z"));
  ASSERT_EQ(result_, 1);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_NEAR(AbsoluteArea(added.front()), kSlab - kStripOverSlab, 1e-9);
  ExpectBox(BoxOf(added.front()), {{0.0, -0.0002}, {3.0, 1.4998}}, 1e-9);
}

// An arch on two legs whose feet reach towards each other, 0.09 apart, cast upright at half
// height with a gap of 0.05. Grown by the gap the feet close the channel between the legs, so
// the cutter is the grown arch with the channel, 0.05 in from the legs, the bar and the feet,
// as its hole. Of the arch's cast, half as tall and moved back 0.0002, only the bar's cast over
// the channel lies in that hole: 0.9 by 0.5.
TEST_F(CastShadowTest, GapRuleKeepsTheShadowInAChannelThatTheFeetClose) {
  params_.castType = 4;
  params_.castAngle = kQuarterTurn;
  params_.heightRatio = 0.5;
  params_.castDistance = 0.05;
  const std::vector<Handle> added = CastOf(sarvello::test::DrawPath(
      "M 0 0 L 1.455 0 L 1.455 0.2 L 1 0.2 L 1 2 L 2 2 L 2 0.2 L 1.545 0.2 L 1.545 0 L 3 0 "
      "L 3 3 L 0 3 Z"));
  ASSERT_EQ(result_, 1);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_NEAR(AbsoluteArea(added.front()), 0.9 * 0.5, 1e-9);
  ExpectBox(BoxOf(added.front()), {{1.05, 0.9998}, {1.95, 1.4998}}, 1e-9);
}

TEST_F(CastShadowTest, TheShadowIsMovedBackAlongTheCastAxis) {
  params_.castType = 1;
  const std::vector<Handle> added = CastUnitSquare();
  ASSERT_EQ(added.size(), 1u);
  const double back = 0.0002 / std::sqrt(2.0);
  const host::Box2D box = BoxOf(added.front());
  EXPECT_NEAR(box.min.x, -back, 1e-9);
  EXPECT_NEAR(box.min.y, -back, 1e-9);
  EXPECT_NEAR(box.max.x, 2.0 - back, 1e-9);
  EXPECT_NEAR(box.max.y, 1.0 - back, 1e-9);
}

TEST_F(CastShadowTest, ACastBelowTheBaselineHangsUnderTheShape) {
  params_.castType = 1;
  params_.castAngle = 3 * kQuarterTurn;
  const std::vector<Handle> added = CastUnitSquare();
  ASSERT_EQ(added.size(), 1u);
  EXPECT_NEAR(AbsoluteArea(added.front()), 1.0, 1e-3);
  EXPECT_NEAR(BoxOf(added.front()).min.y, -1.0 + 0.0002, 1e-9);
}

TEST_F(CastShadowTest, FlatOrUprightCastsMakeNothingAndSucceed) {
  struct Case {
    double angle;
    double ratio;
  };
  const Case cases[] = {{0.0, 1.0},
                        {std::numbers::pi, 1.0},
                        {2 * std::numbers::pi, 1.0},
                        {kQuarterTurn, 1.0},
                        {kQuarterTurn / 2, 0.0}};  // no height: no axis to cast along
  for (const Case& c : cases) {
    SetUp();
    params_.castAngle = c.angle;
    params_.heightRatio = c.ratio;
    EXPECT_TRUE(CastUnitSquare().empty()) << c.angle << " " << c.ratio;
    EXPECT_EQ(result_, 1);
    EXPECT_EQ(status_.status, StatusWord::kDone);
  }
}

TEST_F(CastShadowTest, AnUnknownTypeIsRefusedAndTheDocumentKept) {
  params_.castType = 6;
  EXPECT_TRUE(CastUnitSquare().empty());
  EXPECT_EQ(result_, 0);
  EXPECT_EQ(status_.status, StatusWord::kNothingDone);
  EXPECT_EQ(MessagesShown(), std::vector<int>{6});
  EXPECT_FALSE(host::GetEntityRecord(source_).dead);
}

TEST_F(CastShadowTest, UndoTakesTheShadowAway) {
  params_.castType = 2;
  ASSERT_EQ(CastUnitSquare().size(), 1u);
  ASSERT_TRUE(host::Undo());
  std::vector<Handle> left;
  for (Handle object : host::Members(CurrentLayer())) left.push_back(object);
  EXPECT_EQ(left, std::vector<Handle>{source_});
}

TEST(CastTransform, MapsIntoTheCastFrameAndRefusesFlatFrames) {
  double out[2] = {-1, -1};
  EXPECT_EQ(CSH_CastXformPt(0, 0, 2, 0, 0, 4, 1, 1, 2, 4, out), 10);
  EXPECT_DOUBLE_EQ(out[0], 3.0);
  EXPECT_DOUBLE_EQ(out[1], 1.0);
  double untouched[2] = {7, 7};
  EXPECT_EQ(CSH_CastXformPt(0, 0, 0, 0, 0, 4, 1, 1, 2, 4, untouched), -4);
  EXPECT_EQ(CSH_CastXformPt(0, 0, 2, 0, 0, 0, 1, 1, 2, 4, untouched), -4);
  EXPECT_EQ(untouched[0], 7.0);
}

}  // namespace
}  // namespace kelvra
