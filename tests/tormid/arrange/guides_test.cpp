// Guides: objects into the guide list and back, a new guide at a click, locking and hiding.

#include <gtest/gtest.h>

#include <vector>

#include "host/entities.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "tests/support/command_test.h"
#include "tormid/exports.h"

namespace sarvello::test {
namespace {

using host::Handle;

// Runs the exported guide commands on small drawings and compares the guide list, the current
// layer and the host state with what each must leave. Clicks are queued before a command runs,
// since it takes its points from that queue. The guide list is copied in its stored order, so the
// checks cover order as well as content.
class GuidesTest : public CommandTest {
 protected:
  static void Click(host::Point2D point) {
    host::UserInput click;
    click.point = point;
    host::QueueInput(click);
  }
  static std::vector<Handle> Guides() {
    std::vector<Handle> guides;
    for (Handle guide : host::Members(host::lists::kGuides)) guides.push_back(guide);
    return guides;
  }
};

TEST_F(GuidesTest, MakeGuideTakesPlainObjectsAndLeavesTheRestUnselected) {
  const Handle a = DrawRectangle({0, 0}, {1, 1});
  const Handle compound =
      DrawCompound({{{2, 0}, {3, 0}, {3, 1}}, {{2.2, 0.1}, {2.8, 0.1}, {2.8, 0.6}}});
  const Handle b = DrawRectangle({4, 0}, {5, 1});
  // The compound comes first in the selection, so this also shows that an object the command
  // cannot take does not stop it.
  EXPECT_EQ(RunOn({compound, a, b}, &HF_MakeGuide), 1);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  EXPECT_EQ(Guides(), (std::vector<Handle>{a, b}));
  EXPECT_EQ(ObjectsIn(), (std::vector<Handle>{compound}));
  EXPECT_EQ(host::GetHostState().selection_count, 0u);
  // Released, the guides go back to the current layer; unselected objects stay.
  EXPECT_EQ(RunOn({a, compound}, &HF_ReleaseAllGuide), 1);
  EXPECT_EQ(Guides(), (std::vector<Handle>{b}));
  // Object a was drawn first but now follows the compound: a released guide is added at the end.
  EXPECT_EQ(ObjectsIn(), (std::vector<Handle>{compound, a}));
}

TEST_F(GuidesTest, MakeGuideOfOnlyGroupsMovesNothing) {
  const Handle a = DrawRectangle({0, 0}, {1, 1});
  host::SetEntityGroup(a, 3);
  const Handle group = host::DefineEntityGroup(3);
  // A group is not taken as a guide, yet the command still reports success and clears the
  // selection.
  EXPECT_EQ(RunOn({group}, &HF_MakeGuide), 1);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  EXPECT_TRUE(Guides().empty());
  EXPECT_EQ(host::GetHostState().selection_count, 0u);
}

TEST_F(GuidesTest, CreateGuideCrossesTheViewThroughTheClick) {
  host::GuideParams params{1};
  Click({3, 4});
  EXPECT_EQ(Run(&HF_CreateGuide, params), 1);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  ASSERT_EQ(Guides().size(), 1u);
  const host::Box2D& view = host::GetViewRecord().page_box;
  // The box has no width: x stays at the click's 3 while y spans the view's page box, so the
  // click's 4 has no effect.
  EXPECT_EQ(host::GetEntityBox(Guides()[0]).min, (host::Point2D{3, view.min.y}));
  EXPECT_EQ(host::GetEntityBox(Guides()[0]).max, (host::Point2D{3, view.max.y}));
  // While guides are hidden no new one is made, even with a click waiting.
  host::GetHostState().guides_hidden = true;
  Click({3, 4});
  EXPECT_EQ(Run(&HF_CreateGuide, params), 0);
  EXPECT_EQ(status_.status, host::StatusWord::kNothingDone);
  EXPECT_EQ(Guides().size(), 1u);
}

TEST_F(GuidesTest, LockAndHideToggleAndLeaveTheModeWordAtTwo) {
  host::GuideParams params{1};
  EXPECT_EQ(Run(&HF_LockGuides, params), 1);
  EXPECT_EQ(params.mode, 2);
  EXPECT_TRUE(host::GetHostState().guides_locked);
  // Locking began with the word at 1 and hiding begins at 0, so the toggle does not depend on one
  // starting word.
  params.mode = 0;
  EXPECT_EQ(Run(&HF_HideGuides, params), 1);
  EXPECT_TRUE(host::GetHostState().guides_hidden);
  EXPECT_EQ(Run(&HF_HideGuides, params), 1);
  EXPECT_FALSE(host::GetHostState().guides_hidden);
  EXPECT_EQ(params.mode, 2);
}

}  // namespace
}  // namespace sarvello::test
