// The selection walk, the moves of the selection and the hit test of one object.

#include <gtest/gtest.h>

#include <vector>

#include "host/entities.h"
#include "host/path_builder.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/view.h"
#include "tests/support/document_test.h"
#include "tests/support/measure.h"
#include "tests/support/shapes.h"

namespace sarvello::test {
namespace {

using host::Handle;
using host::WalkMode;

// Records the host's selection walk as a list of handles and modes and compares it with a sequence
// built from the entity records. Walk drains NextSelectionItem until it gives nothing, while
// NodesOf supplies the nodes expected between a path's enter and leave steps. The remaining tests
// move a copy of a group and probe one object with points near its frame, nodes and body.
struct Step {
  Handle handle;
  WalkMode mode;
  friend bool operator==(const Step&, const Step&) = default;
};

// Takes the walk by value, since each NextSelectionItem call advances it; the caller's own walk
// keeps its position.
std::vector<Step> Walk(host::SelectionWalk walk) {
  std::vector<Step> steps;
  while (const auto item = host::NextSelectionItem(walk))
    steps.push_back({item->handle, item->mode});
  return steps;
}

std::vector<Handle> NodesOf(Handle path) {
  std::vector<Handle> nodes;
  for (Handle node : host::Members(host::GetEntityRecord(path).child)) nodes.push_back(node);
  return nodes;
}

class SelectionWalkTest : public DocumentTest {};

TEST_F(SelectionWalkTest, EntersContainersAndGivesNodesAndShapesAsLeaves) {
  const Handle compound = DrawCompound({{{0, 0}, {1, 0}, {0, 1}}, {{5, 5}, {6, 5}, {5, 6}}});
  const Handle line = host::CreateLineEntity(CurrentLayer(), {0, 0}, {1, 1});
  Select({compound, line});
  // Enter and leave steps nest like brackets: the compound encloses its two paths, and each path
  // encloses its nodes. The line has no parts to enter and is a single leaf.
  std::vector<Step> expected = {{compound, WalkMode::kEnter}};
  for (Handle path : host::Members(host::GetEntityRecord(compound).child)) {
    expected.push_back({path, WalkMode::kEnter});
    for (Handle node : NodesOf(path)) expected.push_back({node, WalkMode::kLeaf});
    expected.push_back({path, WalkMode::kLeave});
  }
  expected.push_back({compound, WalkMode::kLeave});
  expected.push_back({line, WalkMode::kLeaf});
  EXPECT_EQ(Walk(host::SelectionWalk()), expected);

  // Started on one object, the walk takes it alone, selected or not.
  host::ClearSelection();
  // With the selection emptied first, the line can only come from the constructor's argument.
  EXPECT_EQ(Walk(host::SelectionWalk(line)), (std::vector<Step>{{line, WalkMode::kLeaf}}));
}

TEST_F(SelectionWalkTest, AGroupIsEnteredThroughItsMembers) {
  const Handle first = DrawRectangle({0, 0}, {1, 1});
  const Handle second = host::CreateLineEntity(CurrentLayer(), {3, 3}, {4, 4});
  // Both members carry the number 4 before the group is defined; the call then returns a handle
  // for the group itself, which the walk can start from.
  host::SetEntityGroup(first, 4);
  host::SetEntityGroup(second, 4);
  const Handle group = host::DefineEntityGroup(4);
  std::vector<Step> expected = {{group, WalkMode::kEnter}, {first, WalkMode::kEnter}};
  for (Handle node : NodesOf(first)) expected.push_back({node, WalkMode::kLeaf});
  expected.insert(
      expected.end(),
      {{first, WalkMode::kLeave}, {second, WalkMode::kLeaf}, {group, WalkMode::kLeave}});
  EXPECT_EQ(Walk(host::SelectionWalk(group)), expected);
}

TEST_F(SelectionWalkTest, AMovedCopyOfAGroupIsANewGroupAndTheSelection) {
  const Handle first = DrawRectangle({0, 0}, {1, 1});
  const Handle second = DrawRectangle({2, 0}, {3, 1});
  host::SetEntityGroup(first, 4);
  host::SetEntityGroup(second, 4);
  const Handle group = host::DefineEntityGroup(4);
  Select({group});
  RunCommand([] { return host::MoveSelectionCopy({0, 5}); });
  ExpectBox(BoxOf(first), {{0, 0}, {1, 1}}, 0);
  std::vector<Handle> selected;
  for (Handle object : host::SelectedObjects()) selected.push_back(object);
  // The single selected object must be the new group, not the two copied members.
  ASSERT_EQ(selected.size(), 1u);
  const host::EntityRecord& copy = host::GetEntityRecord(selected[0]);
  EXPECT_EQ(copy.kind, host::EntityKind::kGroup);
  EXPECT_NE(copy.group, 4);
  // The members together span x 0 to 3 and y 0 to 1, so the offset of (0, 5) puts the copy at y 5
  // to 6.
  ExpectBox(BoxOf(selected[0]), {{0, 5}, {3, 6}}, 0);
}

TEST_F(SelectionWalkTest, AnObjectIsHitByItsFrameHandlesItsNodesOrItsBody) {
  const Handle square = DrawRectangle({0, 0}, {4, 4});
  const auto hit = [&](host::Point2D at, int mode = 0) {
    return host::HitTestEntity(square, host::WorldToScreen(at), mode);
  };
  EXPECT_EQ(hit({4, 4}), static_cast<int>(host::EntityHit::kFrameHandle));
  // The middle of the top side is a handle as well as the corner, and a point 0.03 off it still
  // hits.
  EXPECT_EQ(hit({2, 4.03}), static_cast<int>(host::EntityHit::kFrameHandle));
  EXPECT_EQ(hit({1, 2}), static_cast<int>(host::EntityHit::kBody));
  EXPECT_EQ(hit({5, 5}), static_cast<int>(host::EntityHit::kMiss));
  EXPECT_EQ(hit({1, 4.01}, 1), static_cast<int>(host::EntityHit::kBody));
  // Its box runs from (0, 10) to (4, 14), so the node at (3, 13) is neither a corner nor the
  // middle of a side, and a hit there cannot be mistaken for a frame handle.
  const Handle path_with_a_node = DrawPath("M 0 10 L 4 10 L 3 13 L 0 14 Z");
  EXPECT_EQ(host::HitTestEntity(path_with_a_node, host::WorldToScreen({3.02, 13}), 1),
            static_cast<int>(host::EntityHit::kNode));
  // A node hit also leaves the node in the host state; its point is the exact (3, 13), not the
  // probed (3.02, 13).
  EXPECT_EQ(host::GetEntityRecord(host::GetHostState().current_node).first(),
            (host::Point2D{3, 13}));
}

}  // namespace
}  // namespace sarvello::test
