// Making a colour current, and moving the selection onto a colour's layer.

#include "tormid/output/colours/set_new_foreground.h"

#include <gtest/gtest.h>

#include "host/entities.h"
#include "host/layers.h"
#include "host/selection.h"
#include "host/windowing.h"
#include "standin/windowing/posted_messages.h"
#include "tests/tormid/output/colours/colour_test.h"

namespace tormid::test {
namespace {

using host::ColorState;

// Black is palette index 0 and Red index 1 in each test; a third colour created by a test gets
// index 2.
class SetNewForegroundTest : public ColourTest {
 protected:
  void SetUp() override {
    ColourTest::SetUp();
    black_ = host::GetColorValue(0);
    red_ = host::CreateColorLayer("Red", {255, 0, 0});
    // Drops the messages caused by the set-up, so that the first count in a test covers only its
    // own commands.
    standin::TakeWindowMessages();
  }
  int Run(std::uint16_t index, std::int16_t apply) {
    // SetNewForeground is expected to return 0 throughout these tests, so the start value -1 shows
    // a command whose body never ran.
    int result = -1;
    RunCommand([&] { result = SetNewForeground(index, apply); });
    return result;
  }
  // Taking the messages also empties the log, so each call counts only what came since the
  // previous one. A message counts only if it was sent, not posted, and went to the notify window.
  static int Commands501() {
    int count = 0;
    for (const standin::WindowMessage& message : standin::TakeWindowMessages()) {
      if (message.sent && message.message == host::kWmCommand && message.wparam == 501 &&
          message.window == host::GetHostState().notify_window) {
        ++count;
      }
    }
    return count;
  }
  host::Handle black_ = host::kNoHandle;
  host::Handle red_ = host::kNoHandle;
};

TEST_F(SetNewForegroundTest, MakesTheColourCurrentAndTellsTheHostOnce) {
  EXPECT_EQ(Run(1, 0), 0);
  EXPECT_EQ(host::GetColorEntry(red_)->state, ColorState::kCurrent);
  EXPECT_EQ(host::GetColorEntry(black_)->state, ColorState::kNormal);
  // The current colour and the current list have to move together: new objects go to the drawing
  // layer that belongs to the colour.
  EXPECT_EQ(host::GetHostState().current_list,
            host::GetLayerForColor(host::lists::kDrawingLayers, red_));
  EXPECT_EQ(Commands501(), 1);

  ASSERT_TRUE(host::Undo());
  EXPECT_EQ(host::GetColorEntry(black_)->state, ColorState::kCurrent);
  EXPECT_EQ(Run(0, 0), 0);
  EXPECT_EQ(Commands501(), 0) << "already current";
  // The one recorded step was undone above, so an undo that succeeded here would mean that Run(0,
  // 0) had recorded an empty change.
  EXPECT_FALSE(host::Undo()) << "and no change was recorded";
}

// With apply set and objects selected, the command moves the objects instead of changing the
// current colour, so Black stays current and the host gets no command message.
TEST_F(SetNewForegroundTest, ApplyMovesTheSelectionOntoTheColoursLayer) {
  const host::Handle square = DrawRectangle({0, 0}, {1, 1});
  const host::Handle disc = DrawRectangle({2, 0}, {3, 1});
  host::AddToSelection(square);
  host::AddToSelection(disc);
  EXPECT_EQ(Run(1, 1), 0);
  const host::Handle red_layer = host::GetLayerForColor(host::lists::kDrawingLayers, red_);
  EXPECT_EQ(host::GetEntityLayer(square), red_layer);
  EXPECT_EQ(host::GetEntityLayer(disc), red_layer);
  EXPECT_TRUE(host::GetHostState().moved_to_layer);
  EXPECT_EQ(host::GetColorEntry(black_)->state, ColorState::kCurrent) << "the current stays";
  EXPECT_EQ(host::GetHostState().selection_count, 2u);
  EXPECT_EQ(Commands501(), 0);

  // Onto a hidden or locked colour the objects move and leave the selection.
  const host::Handle hidden = host::CreateColorLayer("Hidden", {9, 9, 9});
  host::SetColorState(hidden, ColorState::kHidden);
  // Index 2 is the colour created just above. Both objects are still selected from the first move,
  // which is why this run can move them again.
  EXPECT_EQ(Run(2, 1), 0);
  EXPECT_EQ(host::GetEntityLayer(square),
            host::GetLayerForColor(host::lists::kDrawingLayers, hidden));
  EXPECT_EQ(host::GetHostState().selection_count, 0u);
}

// An empty selection makes apply fall back to setting the current colour, with its one message.
// Index 9 lies beyond the two colours and also returns 0, so only the unchanged state and the
// message count show that nothing was done.
TEST_F(SetNewForegroundTest, ApplyWithNothingToMoveMakesCurrentAndABadIndexDoesNothing) {
  EXPECT_EQ(Run(1, 1), 0);
  EXPECT_EQ(host::GetColorEntry(red_)->state, ColorState::kCurrent);
  EXPECT_EQ(Commands501(), 1);
  EXPECT_EQ(Run(9, 0), 0);
  EXPECT_EQ(Run(9, 1), 0);
  EXPECT_EQ(host::GetColorEntry(red_)->state, ColorState::kCurrent);
  EXPECT_EQ(Commands501(), 0);
}

TEST_F(SetNewForegroundTest, APanelLayoutUnderEditTakesThePanelLayerAndNothingMoves) {
  const host::Handle square = DrawRectangle({0, 0}, {1, 1});
  host::AddToSelection(square);
  // Held by reference, so the checks after Run read what the command wrote and not a copy from
  // before it.
  host::HostState& state = host::GetHostState();
  state.display_mode = host::DisplayMode::kPanelView;
  // Each colour has one layer among the drawing layers and another among the panel layers. While a
  // panel layout is edited, the command switches to Red's panel layer even with apply set, and the
  // selected square stays on Black's drawing layer.
  state.edited_layout_list = host::GetLayerForColor(host::lists::kPanelLayers, black_);
  EXPECT_EQ(Run(1, 1), 0);
  EXPECT_EQ(state.edited_layout_list, host::GetLayerForColor(host::lists::kPanelLayers, red_));
  EXPECT_EQ(host::GetEntityLayer(square),
            host::GetLayerForColor(host::lists::kDrawingLayers, black_));
  EXPECT_FALSE(state.moved_to_layer);
}

}  // namespace
}  // namespace tormid::test
