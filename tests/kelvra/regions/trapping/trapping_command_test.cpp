// The trapping command on the document: what each colour's layer gets in each mode, the record
// it writes back, the objects it takes and replaces, open paths, refusals and undo.

#include <gtest/gtest.h>

#include <vector>

#include "host/entities.h"
#include "host/layers.h"
#include "host/params/trapping.h"
#include "host/selection.h"
#include "host/state.h"
#include "kelvra/exports.h"
#include "standin/session.h"
#include "tests/kelvra/regions/two_colour_squares.h"

namespace kelvra {
namespace {

using host::Handle;
using host::StatusWord;
using host::TrapMode;
using sarvello::test::AbsoluteArea;
using sarvello::test::BoxOf;
using sarvello::test::DrawRectangle;
using sarvello::test::OnlyObject;

// What Trap gives back when the command succeeds, even with nothing selected; the unknown mode
// below gives -4 instead.
constexpr int kDone = 10;

class TrappingCommandTest : public sarvello::test::TwoColourSquaresTest {
 protected:
  // The command works on params_ itself, so a test can read back the settings it changed, and its
  // outcome is left in status_.
  int Trap(const std::vector<Handle>& selected) { return RunOn(selected, HF_Trapping, params_); }

  host::TrappingParams params_;
};

TEST_F(TrappingCommandTest, EachModeResolvesTheOverlapAndReplacesTheSources) {
  struct Case {
    TrapMode mode;
    double p, q;
    double q_min;  // of Q's box, in x and y
  };
  // P and Q each cover 4 and share the unit square (1,1)-(2,2), so knocking out leaves P 4 - 1 =
  // 3. Trapping gives back a band of 1 - 0.9 * 0.9 = 0.19, less 2 * 0.005, hence 3.18. Spreading
  // adds two strips of 1 by 0.1 and a quarter disc of 0.00785 to Q, less 0.01, hence 4.1979.
  const Case cases[] = {
      {TrapMode::kKnockOut, 3.0, 4.0, 1.0},
      // A band of 0.1 under Q, less a wedge of 0.005 at each crossing.
      {TrapMode::kTrap, 3.18, 4.0, 1.0},
      // Q grows over P by 0.1, round at P's inner corner, less the two wedges.
      {TrapMode::kSpread, 3.0, 4.1979, 0.9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Each mode needs freshly drawn squares, with p_ and q_ naming them, since the pass before
    // replaced its own.
    SetUp();
    params_.mode = c.mode;
    params_.width = 0.1;
    ASSERT_EQ(Trap({p_, q_}), kDone);
    EXPECT_EQ(status_.status, StatusWord::kDone);
    EXPECT_TRUE(host::GetEntityRecord(p_).dead);
    EXPECT_TRUE(host::GetEntityRecord(q_).dead);
    // The tolerance is finer than the 0.01 that the two wedges take off, so a result without them
    // fails.
    EXPECT_NEAR(AbsoluteArea(OnlyObject(black_)), c.p, 0.002);
    const Handle q = OnlyObject(red_);
    EXPECT_NEAR(AbsoluteArea(q), c.q, 0.002);
    EXPECT_NEAR(BoxOf(q).min.x, c.q_min, 1e-9);
    EXPECT_NEAR(BoxOf(q).min.y, c.q_min, 1e-9);
    // Q grows only where it lies over P, so its far side stays at 3 in every mode.
    EXPECT_NEAR(BoxOf(q).max.x, 3.0, 1e-9);

    ASSERT_TRUE(host::Undo());
    EXPECT_FALSE(host::GetEntityRecord(p_).dead);
    EXPECT_NEAR(AbsoluteArea(OnlyObject(black_)), 4.0, 1e-9);
    EXPECT_NEAR(AbsoluteArea(OnlyObject(red_)), 4.0, 1e-9);
  }
}

TEST_F(TrappingCommandTest, AWidthOfNothingKnocksOutAndIsWrittenBack) {
  params_.mode = TrapMode::kSpread;
  // Spreading by even this width would add about 0.0001 to Q, far above the 1e-9 allowed below, so
  // the areas prove a plain knock-out.
  params_.width = 0.00005;
  params_.orient = 0;
  ASSERT_EQ(Trap({p_, q_}), kDone);
  EXPECT_EQ(params_.mode, TrapMode::kKnockOut);
  EXPECT_EQ(params_.width, 0.0);
  EXPECT_EQ(params_.orient, 1);
  EXPECT_NEAR(AbsoluteArea(OnlyObject(black_)), 3.0, 1e-9);
  EXPECT_NEAR(AbsoluteArea(OnlyObject(red_)), 4.0, 1e-9);
}

TEST_F(TrappingCommandTest, AnUnknownModeFailsWithItsMessageAndKeepsTheSources) {
  params_.mode = static_cast<TrapMode>(3);
  params_.width = 0.1;
  // Drops whatever was logged earlier, so that the single message counted below is this command's.
  standin::TakeMessages();
  EXPECT_EQ(Trap({p_, q_}), -4);
  EXPECT_EQ(status_.status, StatusWord::kNothingDone);
  const std::vector<standin::LoggedMessage> messages = standin::TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.front().number, 6);
  EXPECT_FALSE(host::GetEntityRecord(p_).dead);
  EXPECT_FALSE(host::GetEntityRecord(q_).dead);
  // The selection ends up empty although the command failed and both sources live on.
  EXPECT_EQ(host::GetHostState().selection_count, 0u);
}

TEST_F(TrappingCommandTest, AnEmptySelectionTrapsNothingAndSucceeds) {
  EXPECT_EQ(Trap({}), kDone);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  EXPECT_EQ(host::CountChain(black_), 1u);
  EXPECT_EQ(host::CountChain(red_), 1u);
}

TEST_F(TrappingCommandTest, OpenPathsGoBackIntoTheirColour) {
  const Handle line = sarvello::test::DrawPath("M 0 5 L 3 6", black_);
  params_.mode = TrapMode::kKnockOut;
  ASSERT_EQ(Trap({p_, q_, line}), kDone);
  EXPECT_TRUE(host::GetEntityRecord(line).dead);
  const Handle black = OnlyObject(black_);
  // P's remaining part and the line share one compound: the line adds no area, but its end at
  // (3,6) lifts the box above P's top at 2.
  EXPECT_EQ(host::CountChain(black), 2u);
  EXPECT_NEAR(BoxOf(black).max.y, 6.0, 1e-9);
  EXPECT_NEAR(AbsoluteArea(black), 3.0, 1e-9);
}

TEST_F(TrappingCommandTest, AllObjectsOfTheVisibleLayersTakePartWhateverIsSelected) {
  struct Case {
    const char* what;
    std::int16_t all_colours, first, second;
  };
  // The same colour named twice is taken once.
  const Case cases[] = {{"all colours", 1, 0, 1}, {"two colours", 0, 0, 1}, {"one twice", 0, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    params_.mode = TrapMode::kKnockOut;
    params_.all_objects = 1;
    params_.all_colours = c.all_colours;
    params_.first_colour = c.first;
    params_.second_colour = c.second;
    ASSERT_EQ(Trap({}), kDone);
    EXPECT_TRUE(host::GetEntityRecord(q_).dead);
    EXPECT_NEAR(AbsoluteArea(OnlyObject(red_)), 4.0, 1e-9);
    // With only Red taking part, P is neither replaced nor cut, while Q is still rewritten at its
    // full area.
    if (c.first == c.second) {
      EXPECT_FALSE(host::GetEntityRecord(p_).dead);
    } else {
      EXPECT_TRUE(host::GetEntityRecord(p_).dead);
      EXPECT_NEAR(AbsoluteArea(OnlyObject(black_)), 3.0, 1e-9);
    }
  }
}

}  // namespace
}  // namespace kelvra
