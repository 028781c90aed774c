// The stroke command on the document: the colours written back, the band centred on every
// outline, the dialog's width and source, open paths, a width too small for a band, and cancel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/dialogs.h"
#include "host/entities.h"
#include "host/layers.h"
#include "host/params/stroke.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "kelvra/exports.h"
#include "kelvra/kernel/module.h"
#include "tests/support/command_test.h"

namespace kelvra {
namespace {

using host::Handle;
using host::StatusWord;
using sarvello::test::AbsoluteArea;
using sarvello::test::BoxOf;
using sarvello::test::DrawRectangle;
using sarvello::test::SignedArea;

constexpr int kDone = 10;

host::UserInput DialogInput(host::DialogAction::Kind kind, int control, std::string text = {}) {
  host::UserInput input;
  input.kind = host::UserInput::Kind::kDialog;
  input.dialog.kind = kind;
  input.dialog.control = control;
  input.dialog.text = std::move(text);
  return input;
}

/// P = (0,0)-(2,2) in Black, the palette's first colour and the current layer.
class StrokeCommandTest : public sarvello::test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // The dialog runs through the module's object.
    if (Bound().module == nullptr) {
      ASSERT_EQ(LibMain(nullptr, 0, 0, ""), 1);
    }
    host::ClearInput();
    const Handle red = host::CreateColorLayer("Red", {200, 30, 30});
    red_ = host::GetLayerForColor(host::lists::kDrawingLayers, red);
    black_ = CurrentLayer();
    p_ = DrawRectangle({0, 0}, {2, 2}, black_);
  }

  int Stroke(const std::vector<Handle>& selected) { return RunOn(selected, HF_Stroke, params_); }

  /// The member paths of a compound.
  static std::vector<Handle> Paths(Handle compound) { return ObjectsIn(compound); }

  Handle black_ = 0;
  Handle red_ = 0;
  Handle p_ = 0;
  host::StrokeParams params_;
};

TEST_F(StrokeCommandTest, ABandOfTheWidthIsCentredOnTheOutline) {
  // A negative width typed into the dialog is taken as its size.
  host::QueueInput(DialogInput(host::DialogAction::Kind::kSet, 100, "-0.2"));
  ASSERT_EQ(Stroke({p_}), kDone);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  EXPECT_DOUBLE_EQ(params_.width, 0.2);
  EXPECT_TRUE(host::GetEntityRecord(p_).dead);

  const std::vector<Handle> objects = ObjectsIn(black_);
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_NEAR(AbsoluteArea(objects[0]), 4.0, 1e-9);
  const Handle band = objects[1];
  const std::vector<Handle> loops = Paths(band);
  ASSERT_EQ(loops.size(), 2u);
  std::vector<double> areas{std::abs(SignedArea(loops[0])), std::abs(SignedArea(loops[1]))};
  std::sort(areas.begin(), areas.end());
  EXPECT_NEAR(areas[0], 3.24, 1e-3);
  EXPECT_NEAR(areas[1], 4.84, 1e-3);
  EXPECT_LT(SignedArea(loops[0]) * SignedArea(loops[1]), 0.0);  // opposite directions
  const host::Box2D box = BoxOf(band);
  EXPECT_NEAR(box.min.x, -0.1, 1e-3);
  EXPECT_NEAR(box.min.y, -0.1, 1e-3);
  EXPECT_NEAR(box.max.x, 2.1, 1e-3);
  EXPECT_NEAR(box.max.y, 2.1, 1e-3);

  ASSERT_TRUE(host::Undo());
  EXPECT_FALSE(host::GetEntityRecord(p_).dead);
  EXPECT_EQ(host::CountChain(black_), 1u);
}

TEST_F(StrokeCommandTest, AnEarlierColourIsCutByALaterOneAndEachKeepsItsLayer) {
  const Handle q = DrawRectangle({1, 1}, {3, 3}, red_);
  params_.width = 0.2;
  ASSERT_EQ(Stroke({p_, q}), kDone);
  const std::vector<Handle> black = ObjectsIn(black_);
  ASSERT_EQ(black.size(), 2u);  // P's part outside Q, then the band
  EXPECT_NEAR(AbsoluteArea(black[0]), 3.0, 1e-9);
  const std::vector<Handle> red = ObjectsIn(red_);
  ASSERT_EQ(red.size(), 1u);
  EXPECT_NEAR(AbsoluteArea(red[0]), 4.0, 1e-9);
  // The band round both: outer loops grown by 0.1 and inner ones shrunk by 0.1.
  // The band: each colour's outline moved inward by 0.1, and one outline round both, moved
  // outward by 0.1 and welded.
  std::vector<double> areas;
  for (Handle loop : Paths(black[1])) areas.push_back(std::abs(SignedArea(loop)));
  std::sort(areas.begin(), areas.end());
  ASSERT_EQ(areas.size(), 3u);
  EXPECT_NEAR(areas[0], 3.0 - 0.8 + 0.04, 1e-3);  // P's L shape
  EXPECT_NEAR(areas[1], 1.8 * 1.8, 1e-3);
  EXPECT_NEAR(areas[2], 3.2 * 3.2 - 2.0, 1e-3);
}

TEST_F(StrokeCommandTest, AllObjectsOfTheVisibleLayersTakePartWhateverIsSelected) {
  const Handle q = DrawRectangle({5, 5}, {6, 6}, red_);
  host::QueueInput(DialogInput(host::DialogAction::Kind::kPress, 301));
  ASSERT_EQ(Stroke({}), kDone);
  EXPECT_EQ(params_.all_objects, 1);
  EXPECT_TRUE(host::GetEntityRecord(p_).dead);
  EXPECT_TRUE(host::GetEntityRecord(q).dead);
  EXPECT_EQ(host::CountChain(red_), 1u);
  EXPECT_EQ(host::CountChain(black_), 2u);
}

TEST_F(StrokeCommandTest, OverlappingClockwiseShapesAreWeldedNotLost) {
  // Both drawn clockwise: oriented first, they weld into one outline.
  const Handle a = sarvello::test::DrawPath("M 0 0 L 0 2 L 2 2 L 2 0 Z", red_);
  const Handle b = sarvello::test::DrawPath("M 1 1 L 1 3 L 3 3 L 3 1 Z", red_);
  params_.width = 0.0001;
  ASSERT_EQ(Stroke({a, b}), kDone);
  const std::vector<Handle> red = ObjectsIn(red_);
  ASSERT_EQ(red.size(), 1u);
  EXPECT_NEAR(AbsoluteArea(red[0]), 7.0, 1e-9);
  EXPECT_EQ(host::CountChain(black_), 1u);  // no band for so small a width
}

TEST_F(StrokeCommandTest, AnOpenPathIsBandedOnceAndWrittenBack) {
  const Handle line = sarvello::test::DrawPath("M 0 5 L 4 5", black_);
  params_.width = 1.0;
  ASSERT_EQ(Stroke({line}), kDone);
  const std::vector<Handle> objects = ObjectsIn(black_);
  ASSERT_EQ(objects.size(), 3u);  // P, the line written back, its band
  EXPECT_NEAR(BoxOf(objects[1]).max.x, 4.0, 1e-9);
  // Butt ends: the band is the rectangle 4 by 1 round the line.
  EXPECT_NEAR(AbsoluteArea(objects[2]), 4.0, 1e-3);
}

TEST_F(StrokeCommandTest, EmptySelectionSucceedsAndCancelDoesNothing) {
  EXPECT_EQ(Stroke({}), kDone);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  EXPECT_EQ(host::CountChain(black_), 1u);

  host::QueueInput(DialogInput(host::DialogAction::Kind::kPress, host::kIdCancel));
  EXPECT_EQ(Stroke({p_}), 0);
  EXPECT_EQ(status_.status, StatusWord::kNothingDone);
  EXPECT_FALSE(host::GetEntityRecord(p_).dead);
}

}  // namespace
}  // namespace kelvra
