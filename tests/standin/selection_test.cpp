// The ordered selection: slots and count, duplicates, gaps, dead handles and the box.

#include <vector>

#include "host/entities.h"
#include "host/selection.h"
#include "tests/support/document_test.h"
#include "tests/support/shapes.h"

namespace sarvello::test {
namespace {

using host::Handle;

std::vector<Handle> Walk() {
  std::vector<Handle> walked;
  for (Handle object : host::SelectedObjects()) walked.push_back(object);
  return walked;
}

class SelectionTest : public DocumentTest {};

TEST_F(SelectionTest, AddsInOrderIgnoresDuplicatesAndClosesGaps) {
  const Handle a = DrawRectangle({0, 0}, {1, 1});
  const Handle b = DrawRectangle({2, 0}, {3, 1});
  const Handle c = DrawRectangle({4, 0}, {5, 2});
  for (Handle object : {c, a, c, b, a}) host::AddToSelection(object);
  EXPECT_EQ(host::GetHostState().selection_count, 3u);
  EXPECT_EQ(Walk(), (std::vector<Handle>{c, a, b}));
  host::RemoveFromSelection(a);
  host::RemoveFromSelection(9999);  // absent: accepted
  EXPECT_EQ(Walk(), (std::vector<Handle>{c, b}));
  EXPECT_FALSE(host::IsInSelection(a));
  EXPECT_TRUE(host::IsInSelection(b));
  EXPECT_EQ(host::GetSelectionBox(), (host::Box2D{{2, 0}, {5, 2}}));
}

TEST_F(SelectionTest, RemovingTakesEverySlotOfTheObjectAndKeepsTheOrder) {
  const Handle a = DrawRectangle({0, 0}, {1, 1});
  const Handle b = DrawRectangle({2, 0}, {3, 1});
  const Handle c = DrawRectangle({4, 0}, {5, 2});
  // Direct slot writes can hold one object twice.
  for (Handle object : {a, b, c}) host::AddToSelection(object);
  host::SetSelectionSlot(3, a);
  host::SetSelectionCount(4);
  host::RemoveFromSelection(a);
  EXPECT_EQ(host::GetHostState().selection_count, 2u);
  EXPECT_EQ(Walk(), (std::vector<Handle>{b, c}));
  host::RemoveFromSelection(c);
  EXPECT_EQ(Walk(), std::vector<Handle>{b});
  EXPECT_EQ(host::GetSelectionSlot(1), 0u);
}

TEST_F(SelectionTest, DeletingLeavesSlotsButWalksAndBoxesSkipTheDead) {
  const Handle a = DrawRectangle({0, 0}, {1, 1});
  const Handle b = DrawRectangle({2, 0}, {3, 1});
  host::AddToSelection(a);
  host::AddToSelection(b);
  RunCommand([&] {
    host::DeleteEntity(a);
    EXPECT_EQ(host::GetHostState().selection_count, 2u);
    EXPECT_EQ(host::GetSelectionSlot(0), a);
    EXPECT_EQ(Walk(), std::vector<Handle>{b});
    EXPECT_EQ(host::GetSelectionBox(), (host::Box2D{{2, 0}, {3, 1}}));
  });
  // The command's end drops the dead handle.
  EXPECT_EQ(host::GetHostState().selection_count, 1u);
  EXPECT_EQ(host::GetSelectionSlot(0), b);
}

TEST_F(SelectionTest, DirectSlotWritesCountOnlyBelowTheCount) {
  const Handle a = DrawRectangle({0, 0}, {1, 1});
  const Handle b = DrawRectangle({2, 0}, {3, 1});
  EXPECT_EQ(host::GetSelectionSlot(7), 0u);
  host::SetSelectionSlot(1, b);
  EXPECT_FALSE(host::IsInSelection(b));
  host::SetSelectionSlot(0, a);
  host::SetSelectionCount(2);
  EXPECT_TRUE(host::IsInSelection(b));
  EXPECT_EQ(Walk(), (std::vector<Handle>{a, b}));
  host::AddToSelection(b);
  EXPECT_EQ(host::GetHostState().selection_count, 2u);
  EXPECT_EQ(host::GetSelectionBox().IsEmpty(), false);
  host::ClearSelection();
  EXPECT_TRUE(Walk().empty());
  EXPECT_TRUE(host::GetSelectionBox().IsEmpty());
}

TEST_F(SelectionTest, LeavingTheSelectionClearsNodeMarks) {
  const Handle path = DrawRectangle({0, 0}, {1, 1});
  host::AddToSelection(path);
  const Handle node = host::GetEntityRecord(host::ListHeadOf(path)).next;
  host::EditEntityRecord(node)->code |= host::node_code::kMark;
  host::RemoveFromSelection(path);
  EXPECT_EQ(host::GetEntityRecord(node).code & host::node_code::kMark, 0);
}

// Each node of a compound in turn carries the one mark, so the search for marks must reach the
// last node of each loop and go on into the next loop.
TEST_F(SelectionTest, ClearingMarksFindsAMarkOnAnyNodeOfACompound) {
  const Handle compound = DrawCompound({{{0, 0}, {1, 0}, {0, 1}}, {{5, 5}, {6, 5}, {5, 6}}});
  std::vector<Handle> nodes;
  for (Handle path : host::Members(host::GetEntityRecord(compound).child)) {
    for (Handle node : host::Members(host::GetEntityRecord(path).child)) nodes.push_back(node);
  }
  ASSERT_GE(nodes.size(), 6u);
  const auto marks = [&] {
    int count = 0;
    for (Handle node : nodes)
      count += (host::GetEntityRecord(node).code & host::node_code::kMark) != 0;
    return count;
  };
  for (Handle node : nodes) {
    host::EditEntityRecord(node)->code |= host::node_code::kMark;
    ASSERT_EQ(marks(), 1);
    host::ClearNodeMarks(compound);
    EXPECT_EQ(marks(), 0) << "node " << node;
  }
}

}  // namespace
}  // namespace sarvello::test
