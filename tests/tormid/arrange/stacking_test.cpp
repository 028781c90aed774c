// Stacking order, colour layer states, select all, clear and convert to path.

#include <gtest/gtest.h>

#include <vector>

#include "host/entities.h"
#include "host/layers.h"
#include "host/selection.h"
#include "host/state.h"
#include "tests/support/command_test.h"
#include "tests/support/document_dump.h"
#include "tormid/exports.h"

namespace sarvello::test {
namespace {

using host::Handle;

// The tests draw objects, run one exported command on a selection and compare the resulting object
// list, selection, colour states or document dump. In that list the first entry lies at the back
// and the last at the front. Rectangles named a, b, c and d are created in that order, which is
// the order each stacking test starts from.
class StackingTest : public CommandTest {
 protected:
  /// A group of the two objects, under this number.
  static Handle Group(Handle a, Handle b, std::int32_t number) {
    // The shared number is what ties the two objects together. The handle returned afterwards
    // belongs to the group itself, not to a member.
    host::SetEntityGroup(a, number);
    host::SetEntityGroup(b, number);
    return host::DefineEntityGroup(number);
  }
  static std::vector<Handle> Selected() {
    std::vector<Handle> selected;
    // Slots are read in ascending order, so a comparison with this vector checks the selection's
    // order as well as its content.
    for (std::uint32_t slot = 0; slot < host::GetHostState().selection_count; ++slot) {
      selected.push_back(host::GetSelectionSlot(slot));
    }
    return selected;
  }
};

TEST_F(StackingTest, FrontKeepsSelectionOrderAndBackReversesIt) {
  const Handle a = DrawRectangle({0, 0}, {1, 1});
  const Handle b = DrawRectangle({2, 0}, {3, 1});
  const Handle c = DrawRectangle({4, 0}, {5, 1});
  const Handle d = DrawRectangle({6, 0}, {7, 1});
  host::FuncStatus untouched;
  // A preset other than the kDone that other commands report makes an unwanted write to the status
  // visible.
  untouched.status = host::StatusWord::kPoint;
  Select({b, a});
  EXPECT_EQ(Run(&HF_BringToFront, untouched), 1);
  EXPECT_EQ(status_.status, host::StatusWord::kPoint);  // the stacking commands leave it
  // From a, b, c, d the selected b and then a go to the end in turn, so the selection order
  // survives at the front.
  EXPECT_EQ(ObjectsIn(), (std::vector<Handle>{c, d, b, a}));
  Select({d, a});
  EXPECT_EQ(Run(&HF_SendToBack), 1);
  // Each object goes to the very beginning in turn: d first, then a before it. The object selected
  // last therefore ends up rearmost.
  EXPECT_EQ(ObjectsIn(), (std::vector<Handle>{a, d, c, b}));
  // An object already last stays where it is.
  Select({b});
  // The command still returns 1 although nothing has to move.
  EXPECT_EQ(Run(&HF_BringToFront), 1);
  EXPECT_EQ(ObjectsIn(), (std::vector<Handle>{a, d, c, b}));
  // One undo goes back past the send to back, so the run that moved nothing left no undo step of
  // its own.
  ASSERT_TRUE(host::Undo());
  EXPECT_EQ(ObjectsIn(), (std::vector<Handle>{c, d, b, a}));
}

TEST_F(StackingTest, AGroupsMembersMoveInTheirOwnLayers) {
  const Handle a = DrawRectangle({0, 0}, {1, 1});
  const Handle b = DrawRectangle({2, 0}, {3, 1});
  const Handle c = DrawRectangle({4, 0}, {5, 1});
  const Handle group = Group(a, b, 5);
  // Only the group's handle is selected, yet its members a and b are what moves in the list. They
  // obey the same order rules as directly selected objects: a, b at the front, and b, a at the
  // back.
  EXPECT_EQ(RunOn({group}, &HF_BringToFront), 1);
  EXPECT_EQ(ObjectsIn(), (std::vector<Handle>{c, a, b}));
  EXPECT_EQ(RunOn({group}, &HF_SendToBack), 1);
  EXPECT_EQ(ObjectsIn(), (std::vector<Handle>{b, a, c}));
}

TEST_F(StackingTest, ClearDeletesGroupsWithTheirMembersAndUndoGivesThemBack) {
  const Handle a = DrawRectangle({0, 0}, {1, 1});
  const Handle b = DrawRectangle({2, 0}, {3, 1});
  const Handle c = DrawRectangle({4, 0}, {5, 1});
  const Handle group = Group(a, b, 9);
  // The dump is taken after grouping, so the comparison after the undo covers the group as well as
  // the three rectangles.
  const std::vector<std::string> drawing = DumpDocument(DumpHandles::kNamed);
  EXPECT_EQ(RunOn({group, c}, &HF_Clear), 1);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  // Neither a nor b was selected directly; they go because their group does.
  EXPECT_TRUE(ObjectsIn().empty());
  EXPECT_EQ(host::GetHostState().selection_count, 0u);
  ASSERT_TRUE(host::Undo());
  EXPECT_EQ(DumpDifference(drawing, DumpDocument(DumpHandles::kNamed)), "");
}

TEST_F(StackingTest, ARefusedDeleteGivesTheDrawingBack) {
  const Handle a = DrawRectangle({0, 0}, {1, 1});
  const std::vector<std::string> drawing = DumpDocument(DumpHandles::kNamed);
  // A layer record cannot be deleted.
  Select({a});
  // The layer is written straight into slot 1, behind the rectangle, and counts only once the
  // selection count is raised to 2. The rectangle could be deleted alone, so the unchanged dump
  // proves that a refusal undoes the whole command.
  host::SetSelectionSlot(1, CurrentLayer());
  host::SetSelectionCount(2);
  EXPECT_EQ(Run(&HF_Clear), 0);
  EXPECT_EQ(status_.status, host::StatusWord::kNothingDone);
  EXPECT_EQ(DumpDifference(drawing, DumpDocument(DumpHandles::kNamed)), "");
}

TEST_F(StackingTest, ConvertToPathKeepsCompoundsAndReplacesTheRest) {
  const Handle compound =
      DrawCompound({{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{0.5, 0.5}, {0.5, 1.5}, {1.5, 1.5}}});
  const Handle line = host::CreateLineEntity(CurrentList(), {3, 0}, {4, 1});
  const Handle ellipse = host::CreateEllipseEntity(CurrentList(), {6, 1}, {1, 0.5});
  EXPECT_EQ(RunOn({compound, line, ellipse}, &HF_ConvertToPath), 1);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  EXPECT_EQ(host::GetHostState().selection_count, 0u);
  const std::vector<Handle> objects = ObjectsIn();
  ASSERT_EQ(objects.size(), 3u);
  // The compound keeps its handle and its place, while the line and the ellipse come back as path
  // containers under new handles and their old records are dead.
  EXPECT_EQ(objects[0], compound);
  // Index 0 is the compound checked above, so the loop covers just the two replacements.
  for (std::size_t index = 1; index < objects.size(); ++index) {
    EXPECT_TRUE(host::GetEntityRecord(objects[index]).IsContainer(host::SubKind::kPath));
  }
  EXPECT_TRUE(host::GetEntityRecord(line).dead);
  EXPECT_TRUE(host::GetEntityRecord(ellipse).dead);
}

TEST_F(StackingTest, SelectAllSkipsHiddenLayersAndGroupMembers) {
  const Handle a = DrawRectangle({0, 0}, {1, 1});
  const Handle b = DrawRectangle({2, 0}, {3, 1});
  const Handle c = DrawRectangle({4, 0}, {5, 1});
  const Handle group = Group(b, c, 4);
  const Handle red = host::CreateColorLayer("Red", {255, 0, 0});
  // The rectangle goes on the layer belonging to red, so hiding that colour below is what keeps it
  // out of the selection.
  const Handle hidden =
      DrawRectangle({6, 0}, {7, 1}, host::GetLayerForColor(host::lists::kDrawingLayers, red));
  host::SetColorState(red, host::ColorState::kHidden);
  EXPECT_EQ(Run(&HF_SelectAll), 1);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  // The members b and c are represented by their group alone, so there are two entries, not three.
  EXPECT_EQ(Selected(), (std::vector<Handle>{a, group}));
  EXPECT_FALSE(host::IsInSelection(hidden));
}

struct LayerCase {
  // Mode 1 makes the given colour current and leaves the others normal, mode 2 makes it current
  // and hides the others, and mode 0 toggles that colour alone.
  std::int16_t mode;
  std::vector<host::ColorState> after;  // of the palette's first three colours
};

TEST_F(StackingTest, LayerStatusModes) {
  const std::vector<LayerCase> cases = {
      {1, {host::ColorState::kNormal, host::ColorState::kNormal, host::ColorState::kCurrent}},
      {2, {host::ColorState::kHidden, host::ColorState::kHidden, host::ColorState::kCurrent}},
      {0, {host::ColorState::kCurrent, host::ColorState::kNormal, host::ColorState::kHidden}},
  };
  for (const LayerCase& entry : cases) {
    // Each mode must start from fresh colour states rather than from those the previous case left
    // behind.
    SetUp();
    host::CreateColorLayer("Red", {255, 0, 0});
    host::CreateColorLayer("Blue", {0, 0, 255});
    // The loop below dereferences the entries of colours 0 to 2, so a shorter palette has to stop
    // the test here.
    ASSERT_GE(host::GetColorCount(), 3u);
    // Index 2 is the third colour. In mode 0 it turns from normal to hidden while colour 0 stays
    // current.
    host::LayerStatusParams params{entry.mode, 2};
    EXPECT_EQ(Run(&HF_ChangeLayerStatus, params), 1);
    EXPECT_EQ(status_.status, host::StatusWord::kDone);
    for (std::size_t index = 0; index < entry.after.size(); ++index) {
      EXPECT_EQ(host::GetColorEntry(host::GetColorValue(index))->state, entry.after[index])
          << "mode " << entry.mode << ", colour " << index;
    }
  }
}

TEST_F(StackingTest, TogglingTheCurrentColourOrAnIndexOutsideThePaletteChangesNothing) {
  host::CreateColorLayer("Red", {255, 0, 0});
  const std::vector<std::string> drawing = DumpDocument(DumpHandles::kNamed);
  host::LayerStatusParams current{0, 0};
  ASSERT_EQ(host::GetColorEntry(host::GetColorValue(0))->state, host::ColorState::kCurrent);
  // Toggling the current colour counts as success, result 1, even though it stays current. An
  // index outside the palette gives 0 and kNothingDone instead.
  EXPECT_EQ(Run(&HF_ChangeLayerStatus, current), 1);
  EXPECT_EQ(DumpDifference(drawing, DumpDocument(DumpHandles::kNamed)), "");
  // With colours numbered from 0, -1 and the count itself are the nearest invalid indexes on
  // either side.
  for (std::int16_t index : {std::int16_t{-1}, static_cast<std::int16_t>(host::GetColorCount())}) {
    host::LayerStatusParams outside{1, index};
    EXPECT_EQ(Run(&HF_ChangeLayerStatus, outside), 0);
    EXPECT_EQ(status_.status, host::StatusWord::kNothingDone);
    EXPECT_EQ(DumpDifference(drawing, DumpDocument(DumpHandles::kNamed)), "");
  }
}

}  // namespace
}  // namespace sarvello::test
