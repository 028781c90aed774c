// Masking and the weld's overlap removal as the merge command runs them on the document: what
// each layer gets, the record's nest flag, refusals that keep the drawing, and undo.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "host/entities.h"
#include "host/layers.h"
#include "host/params/merge.h"
#include "host/selection.h"
#include "host/state.h"
#include "kelvra/exports.h"
#include "standin/session.h"
#include "tests/kelvra/regions/two_colour_squares.h"

namespace kelvra {
namespace {

using host::Handle;
using host::MergeKind;
using host::StatusWord;
using sarvello::test::AbsoluteArea;
using sarvello::test::BoxOf;
using sarvello::test::DrawRectangle;
using sarvello::test::ExpectBox;
using sarvello::test::OnlyObject;

constexpr double kPi = std::numbers::pi;
/// The wedge cut off where a band of 0.1 meets the other colour's edge at a right angle.
constexpr double kCornerWedge = 0.1 * 0.1 / 2.0;

class MaskingCommandTest : public sarvello::test::TwoColourSquaresTest {
 protected:
  int Merge(MergeKind kind, std::initializer_list<Handle> selected) {
    params_.fKind = kind;
    return RunOn(selected, HF_MergeObjects, params_);
  }

  host::MergeObjectsParams params_;
};

TEST_F(MaskingCommandTest, TheSecondIsMaskedByTheFirstInEachLayer) {
  params_.nesting = false;
  ASSERT_EQ(Merge(MergeKind::kMasking, {p_, q_}), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  EXPECT_TRUE(params_.nesting);
  EXPECT_TRUE(host::GetEntityRecord(p_).dead);
  EXPECT_TRUE(host::GetEntityRecord(q_).dead);
  EXPECT_EQ(host::GetHostState().selection_count, 0u);

  const Handle red = OnlyObject(red_);
  ASSERT_TRUE(host::GetEntityRecord(red).IsContainer(host::SubKind::kCompound));
  EXPECT_NEAR(AbsoluteArea(red), 3.0, 1e-9);
  ExpectBox(BoxOf(red), host::MinMaxOfPoints({1, 1}, {3, 3}), 1e-12);
  const Handle black = OnlyObject(black_);
  EXPECT_NEAR(AbsoluteArea(black), 1.0, 1e-9);
  ExpectBox(BoxOf(black), host::MinMaxOfPoints({1, 1}, {2, 2}), 1e-12);

  ASSERT_TRUE(host::Undo());
  EXPECT_FALSE(host::GetEntityRecord(p_).dead);
  EXPECT_FALSE(host::GetEntityRecord(q_).dead);
  EXPECT_EQ(host::CountChain(black_), 1u);
  EXPECT_EQ(host::CountChain(red_), 1u);
}

TEST_F(MaskingCommandTest, SpreadWidensTheMaskedShape) {
  params_.overlap = true;
  params_.tolerance = 0.1;
  ASSERT_EQ(Merge(MergeKind::kMasking, {p_, q_}), 1);
  EXPECT_NEAR(AbsoluteArea(OnlyObject(red_)), 3.0, 1e-6);
  // The overlap and a band of 0.1 round it inside Q, round at Q's corner, less the wedges at
  // the band's two ends on Q's edge.
  const double spread = 1.1 * 1.1 - (0.01 - kPi * 0.01 / 4.0) - 2.0 * kCornerWedge;
  const Handle black = OnlyObject(black_);
  EXPECT_NEAR(AbsoluteArea(black), spread, 1e-5);
  ExpectBox(BoxOf(black), host::MinMaxOfPoints({1, 1}, {2.1, 2.1}), 1e-9);
}

TEST_F(MaskingCommandTest, WithoutTwoClosedShapesNothingChanges) {
  const Handle line = sarvello::test::DrawPath("M 0 5 L 3 6", black_);
  ASSERT_EQ(Merge(MergeKind::kMasking, {p_, line}), 0);
  EXPECT_EQ(status_.status, StatusWord::kNothingDone);
  EXPECT_TRUE(standin::TakeMessages().empty());
  for (Handle object : {p_, q_, line}) EXPECT_FALSE(host::GetEntityRecord(object).dead);
  EXPECT_EQ(host::CountChain(black_), 2u);
}

TEST_F(MaskingCommandTest, TheWeldCanLeaveATrapBandUnderTheLaterColour) {
  params_.overlap = true;
  params_.tolerance = 0.1;
  ASSERT_EQ(Merge(MergeKind::kWeld, {p_, q_}), 1);
  // The first colour keeps its part outside Q and a band of 0.1 inside Q along that part, less
  // a wedge at each end of the band.
  EXPECT_NEAR(AbsoluteArea(OnlyObject(black_)), 3.0 + 0.1 + 0.1 - 0.01 - 2.0 * kCornerWedge, 1e-6);
  ExpectBox(BoxOf(OnlyObject(black_)), host::MinMaxOfPoints({0, 0}, {2, 2}), 1e-9);
  EXPECT_NEAR(AbsoluteArea(OnlyObject(red_)), 4.0, 1e-9);
}

TEST_F(MaskingCommandTest, AWeldWithoutOverlapRemovalKeepsBothColoursWhole) {
  ASSERT_EQ(Merge(MergeKind::kWeld, {p_, q_}), 1);
  EXPECT_NEAR(AbsoluteArea(OnlyObject(black_)), 4.0, 1e-9);
  EXPECT_NEAR(AbsoluteArea(OnlyObject(red_)), 4.0, 1e-9);
}

}  // namespace
}  // namespace kelvra
