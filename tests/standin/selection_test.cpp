// The ordered selection: slots and count, duplicates, gaps, dead handles and the box.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "host/entities.h"
#include "host/path_queries.h"
#include "host/selection.h"
#include "tests/support/document_test.h"
#include "tests/support/shapes.h"

namespace sarvello::test {
namespace {

using host::Handle;

// Checks the host's ordered selection through its public calls, with small drawn shapes as the
// objects. Walk collects what iterating over SelectedObjects yields, and the tests set that
// against the raw slots, the count and the membership test, since these can differ: a slot may
// hold a deleted object or lie past the count. One test runs thousands of random changes against a
// plain array that serves as the reference. The last tests turn to node marks, which must go when
// a path leaves the selection or when they are cleared directly.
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
  // The first mention of each object fixes its place, so c, a, c, b, a gives the slots c, a, b and
  // a count of 3.
  for (Handle object : {c, a, c, b, a}) host::AddToSelection(object);
  EXPECT_EQ(host::GetHostState().selection_count, 3u);
  EXPECT_EQ(Walk(), (std::vector<Handle>{c, a, b}));
  host::RemoveFromSelection(a);
  host::RemoveFromSelection(9999);  // absent: accepted
  EXPECT_EQ(Walk(), (std::vector<Handle>{c, b}));
  EXPECT_FALSE(host::IsInSelection(a));
  EXPECT_TRUE(host::IsInSelection(b));
  // The union of b and c runs from x = 2 to x = 5; had a still counted, it would start at x = 0.
  EXPECT_EQ(host::GetSelectionBox(), (host::Box2D{{2, 0}, {5, 2}}));
}

TEST_F(SelectionTest, RemovingTakesEverySlotOfTheObjectAndKeepsTheOrder) {
  const Handle a = DrawRectangle({0, 0}, {1, 1});
  const Handle b = DrawRectangle({2, 0}, {3, 1});
  const Handle c = DrawRectangle({4, 0}, {5, 2});
  // Direct slot writes can hold one object twice.
  for (Handle object : {a, b, c}) host::AddToSelection(object);
  // Slot 3 lies past the count of 3, so the second a belongs to the selection only once the count
  // is raised to 4.
  host::SetSelectionSlot(3, a);
  host::SetSelectionCount(4);
  // Takes slots 0 and 3 together; b and c move down to slots 0 and 1, and the count falls from 4
  // to 2.
  host::RemoveFromSelection(a);
  EXPECT_EQ(host::GetHostState().selection_count, 2u);
  EXPECT_EQ(Walk(), (std::vector<Handle>{b, c}));
  host::RemoveFromSelection(c);
  EXPECT_EQ(Walk(), std::vector<Handle>{b});
  // The slot that c gave up must read 0 and not keep the old handle.
  EXPECT_EQ(host::GetSelectionSlot(1), 0u);
}

TEST_F(SelectionTest, DeletingLeavesSlotsButWalksAndBoxesSkipTheDead) {
  const Handle a = DrawRectangle({0, 0}, {1, 1});
  const Handle b = DrawRectangle({2, 0}, {3, 1});
  host::AddToSelection(a);
  host::AddToSelection(b);
  // The checks sit inside the command because the state they look at, a dead handle still in its
  // slot, lasts only until the command ends.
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
  // A slot that was never written reads as 0.
  EXPECT_EQ(host::GetSelectionSlot(7), 0u);
  host::SetSelectionSlot(1, b);
  EXPECT_FALSE(host::IsInSelection(b));
  host::SetSelectionSlot(0, a);
  // Raising the count is enough to make both written slots members, with no call to
  // AddToSelection.
  host::SetSelectionCount(2);
  EXPECT_TRUE(host::IsInSelection(b));
  EXPECT_EQ(Walk(), (std::vector<Handle>{a, b}));
  // The duplicate check must also see an object that came in by a direct slot write, so the count
  // stays at 2.
  host::AddToSelection(b);
  EXPECT_EQ(host::GetHostState().selection_count, 2u);
  EXPECT_EQ(host::GetSelectionBox().IsEmpty(), false);
  host::ClearSelection();
  EXPECT_TRUE(Walk().empty());
  EXPECT_TRUE(host::GetSelectionBox().IsEmpty());
}

TEST_F(SelectionTest, SlotsReadAsAPlainArrayWouldHoldThemThroughAnyRunOfChanges) {
  // The selection as an array of slots and a count, changed the simplest way: every slot read
  // and every membership must agree with it after each step.
  struct Plain {
    // May be longer than the count and never shrinks: handles past the count stay readable and
    // become members again if the count rises over them.
    std::vector<Handle> slots;
    // Never exceeds slots.size(), which the iterator range in Holding and the loops in Remove rely
    // on.
    std::uint32_t count = 0;
    Handle At(std::size_t i) const { return i < slots.size() ? slots[i] : 0; }
    std::size_t Holding(Handle object) const {
      return static_cast<std::size_t>(std::count(slots.begin(), slots.begin() + count, object));
    }
    // Fills any gap with 0 and leaves the count alone, so writing slot 4 of a two-slot array makes
    // slots 2 and 3 read 0.
    void Write(std::size_t i, Handle object) {
      if (i >= slots.size()) slots.resize(i + 1, 0);
      slots[i] = object;
    }
    void SetCount(std::uint32_t to) {
      if (to > slots.size()) slots.resize(to, 0);
      count = to;
    }
    // Closes the gaps in place and keeps the order: with a count of 4, removing a from a, b, a, c
    // leaves b, c, 0, 0 and a count of 2. Slots past the old count are not touched.
    void Remove(Handle object) {
      std::uint32_t kept = 0;
      for (std::uint32_t i = 0; i < count; ++i) {
        if (slots[i] != object) slots[kept++] = slots[i];
      }
      for (std::uint32_t i = kept; i < count; ++i) slots[i] = 0;
      count = kept;
    }
  };
  std::vector<Handle> objects;
  for (int i = 0; i < 12; ++i) objects.push_back(DrawRectangle({3.0 * i, 0}, {3.0 * i + 1, 1}));
  // The fixed seed repeats the same run each time, so a step number in a failure message can be
  // reached again.
  std::mt19937 random(7);
  auto pick = [&] { return objects[random() % objects.size()]; };
  Plain plain;
  for (int step = 0; step < 4000; ++step) {
    // Of the sixteen kinds, seven add, five remove, two write a slot, one sets the count and one
    // clears.
    const unsigned kind = random() % 16;
    if (kind < 7) {
      const Handle object = pick();
      if (plain.Holding(object) == 0) {
        plain.Write(plain.count, object);
        plain.SetCount(plain.count + 1);
      }
      host::AddToSelection(object);
    } else if (kind < 12) {
      // Mostly the first held object, as a batch takes them, else any.
      const Handle object = kind < 10 && plain.count > 0 ? plain.slots[0] : pick();
      // The object may be 0 here, when the count was raised over an empty slot 0; both sides must
      // then drop the empty slots alike.
      plain.Remove(object);
      host::RemoveFromSelection(object);
    } else if (kind < 14) {
      // Reaches up to two slots past the end: with a count of 5 the slot is 0 to 7, so a write may
      // replace a member or land outside the selection.
      const std::size_t slot = random() % (plain.count + 3);
      const Handle object = pick();
      plain.Write(slot, object);
      host::SetSelectionSlot(static_cast<std::uint32_t>(slot), object);
    } else if (kind < 15) {
      // At most one above the present count, which can bring back a handle left behind by an
      // earlier, lower count.
      const auto count = static_cast<std::uint32_t>(random() % (plain.count + 2));
      plain.SetCount(count);
      host::SetSelectionCount(count);
    } else {
      // Only the counted slots are zeroed; a handle written past the count must survive the
      // clearing in the host as well.
      for (std::uint32_t i = 0; i < plain.count; ++i) plain.slots[i] = 0;
      plain.count = 0;
      host::ClearSelection();
      host::SetSelectionCount(0);
    }
    ASSERT_EQ(host::GetHostState().selection_count, plain.count) << "step " << step;
    // Goes two slots beyond anything the array has stored, where the host must read 0.
    for (std::size_t i = 0; i < plain.slots.size() + 2; ++i) {
      ASSERT_EQ(host::GetSelectionSlot(static_cast<std::uint32_t>(i)), plain.At(i))
          << "step " << step << " slot " << i;
    }
    for (Handle object : objects) {
      ASSERT_EQ(host::IsInSelection(object), plain.Holding(object) != 0) << "step " << step;
    }
  }
}

TEST_F(SelectionTest, LeavingTheSelectionClearsNodeMarks) {
  const Handle path = DrawRectangle({0, 0}, {1, 1});
  host::AddToSelection(path);
  const Handle node = host::GetEntityRecord(host::ListHeadOf(path)).next;
  host::EditEntityRecord(node)->code |= host::node_code::kMark;
  // The path itself stays in the document, so its node can still be read afterwards to see that
  // the mark is gone.
  host::RemoveFromSelection(path);
  EXPECT_EQ(host::GetEntityRecord(node).code & host::node_code::kMark, 0);
}

// Each node of a compound in turn carries the one mark, so the search for marks must reach the
// last node of each loop and go on into the next loop.
TEST_F(SelectionTest, ClearingMarksFindsAMarkOnAnyNodeOfACompound) {
  const Handle compound = DrawCompound({{{0, 0}, {1, 0}, {0, 1}}, {{5, 5}, {6, 5}, {5, 6}}});
  std::vector<Handle> nodes;
  // Two levels of lists: the compound's children are its paths, and each path's children are its
  // nodes.
  for (Handle path : host::Members(host::GetEntityRecord(compound).child)) {
    for (Handle node : host::Members(host::GetEntityRecord(path).child)) nodes.push_back(node);
  }
  // Two triangles give three nodes each at the least; without this check a short list would let
  // the loop below pass with little or nothing tested.
  ASSERT_GE(nodes.size(), 6u);
  const auto marks = [&] {
    int count = 0;
    for (Handle node : nodes)
      count += (host::GetEntityRecord(node).code & host::node_code::kMark) != 0;
    return count;
  };
  for (Handle node : nodes) {
    host::EditEntityRecord(node)->code |= host::node_code::kMark;
    // Exactly one mark shows that the new one took and that the rounds before left none behind.
    ASSERT_EQ(marks(), 1);
    host::ClearNodeMarks(compound);
    EXPECT_EQ(marks(), 0) << "node " << node;
  }
}

// The document notes which lists may hold marks, so that a path never marked is not read; a
// mark that comes by any road must still be found and cleared.
TEST_F(SelectionTest, ClearingMarksFindsAMarkHoweverItCame) {
  const auto first_node = [](Handle path) {
    return host::GetEntityRecord(host::ListHeadOf(path)).next;
  };
  const auto mark = [&](Handle path) {
    host::EditEntityRecord(first_node(path))->code |= host::node_code::kMark;
  };
  struct Case {
    const char* name;
    // Builds the path when called and returns the one to check. The functions capture the test's
    // locals by reference, so they must run before the test returns.
    std::function<Handle()> marked_path;
  };
  const std::vector<Case> cases = {
      {"edited",
       [&] {
         const Handle path = DrawRectangle({0, 0}, {1, 1});
         mark(path);
         return path;
       }},
      {"moved after the mark",
       [&] {
         const Handle path = DrawRectangle({0, 0}, {1, 1});
         mark(path);
         Select({path});
         EXPECT_TRUE(host::MoveSelection({2, 3}));
         return path;
       }},
      {"copied with its mark",
       [&] {
         const Handle path = DrawRectangle({0, 0}, {1, 1});
         mark(path);
         // The original was marked, but the copy is returned, so the mark must have travelled with
         // it.
         return host::CopyEntity(path, CurrentLayer());
       }},
      {"brought back by an undo",
       [&] {
         // Declared outside the commands because drawing and deleting are separate ones: the undo
         // then takes back the deletion alone, and the path returns with its mark.
         Handle path = host::kNoHandle;
         RunCommand([&] {
           path = DrawRectangle({0, 0}, {1, 1});
           mark(path);
         });
         RunCommand([&] { return host::DeleteEntity(path); });
         EXPECT_TRUE(host::Undo());
         return path;
       }},
  };
  for (const Case& c : cases) {
    const Handle path = c.marked_path();
    // Without this, a mark lost on the way would make the check after the clearing pass for
    // nothing.
    ASSERT_TRUE(host::HasMarkedNodes(path)) << c.name;
    host::ClearNodeMarks(path);
    EXPECT_FALSE(host::HasMarkedNodes(path)) << c.name;
  }
}

}  // namespace
}  // namespace sarvello::test
