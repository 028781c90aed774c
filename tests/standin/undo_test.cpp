// Undo: brackets with one shared depth, abort, dropped empty steps, and handles and order
// restored after deletes and replacements.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/entities.h"
#include "host/path_builder.h"
#include "host/selection.h"
#include "standin/pallund/document.h"
#include "tests/support/document_dump.h"
#include "tests/support/document_test.h"
#include "tests/support/measure.h"

namespace sarvello::test {
namespace {

using host::ChangeMark;
using host::Handle;

// Edits run inside RunCommand, and the open and close marks group them into steps. The tests then
// count how many undos it takes to get back to a known drawing, which shows where one step ended
// and the next began.
class UndoTest : public DocumentTest {
 protected:
  /// Draws three squares as one command and gives them.
  std::vector<Handle> DrawThree() {
    std::vector<Handle> drawn;
    RunCommand([&] {
      // The bracket makes the three squares a single step, so tests can take the whole drawing
      // back with one undo. They lie at x 0 to 1, 2 to 3 and 4 to 5, and their handles are given
      // in that order.
      host::MarkDocumentChange(ChangeMark::kOpen);
      for (double x : {0.0, 2.0, 4.0}) drawn.push_back(DrawRectangle({x, 0}, {x + 1, 1}));
      host::MarkDocumentChange(ChangeMark::kClose);
    });
    return drawn;
  }

  /// Draws a square and a compound path of the given loops as one command, then makes the
  /// change to them as one step: the step must change the drawing, and one undo give it back
  /// exactly. Gives the square and the compound.
  std::pair<Handle, Handle> ExpectOneUndoGivesBack(
      const char* compound_loops, const std::function<void(Handle, Handle)>& change) {
    // Callers run several cases within one test, so each case starts from a reset host and does
    // not inherit the drawing or undo steps of the case before.
    host::ResetHost();
    Handle square = host::kNoHandle;
    Handle compound = host::kNoHandle;
    RunCommand([&] {
      square = DrawRectangle({0, 0}, {1, 1});
      compound = DrawPath(compound_loops);
      // The change is not given this third square; its lines in the dump show whether the undo
      // disturbed a neighbour or its links.
      DrawRectangle({2, 0}, {3, 1});
    });
    // The named dump holds handles and links as well as shapes, so a record brought back under
    // another handle or in another place counts as a difference.
    const std::vector<std::string> before = DumpDocument(DumpHandles::kNamed);
    RunCommand([&] {
      host::MarkDocumentChange(ChangeMark::kOpen);
      change(square, compound);
      host::MarkDocumentChange(ChangeMark::kClose);
    });
    // Without this check a change that did nothing could pass unnoticed.
    EXPECT_NE(DumpDocument(DumpHandles::kNamed), before);
    RunCommand([] { EXPECT_TRUE(host::Undo()); });
    EXPECT_EQ(DumpDifference(before, DumpDocument(DumpHandles::kNamed)), "");
    // The handles are still good after the undo, because it revives the same records; callers go
    // on to read them.
    return {square, compound};
  }
};

// Document and layer marks count on one depth: two opens give 2, the layer's close leaves 1, and
// the document's close gives 0. The delete between the two closes is therefore still inside the
// step.
TEST_F(UndoTest, NestedBracketsShareOneDepthAndMakeOneStep) {
  const std::vector<Handle> drawn = DrawThree();
  RunCommand([&] {
    host::MarkDocumentChange(ChangeMark::kOpen);
    host::MarkLayerChange(ChangeMark::kOpen);
    EXPECT_EQ(host::DocumentChangeDepth(), 2);
    host::DeleteEntity(drawn[0]);
    host::MarkLayerChange(ChangeMark::kClose);
    host::DeleteEntity(drawn[2]);
    host::MarkDocumentChange(ChangeMark::kClose);
    host::MarkDocumentChange(ChangeMark::kClose);  // ignored at depth 0
    EXPECT_EQ(host::DocumentChangeDepth(), 0);
  });
  EXPECT_EQ(MembersOf(CurrentLayer()), std::vector<Handle>{drawn[1]});
  // The first undo brings back both deleted squares, the second takes back the drawing, and the
  // third finds no step and says so.
  RunCommand([] { EXPECT_TRUE(host::Undo()); });
  EXPECT_EQ(MembersOf(CurrentLayer()), drawn);
  RunCommand([] { EXPECT_TRUE(host::Undo()); });
  EXPECT_TRUE(MembersOf(CurrentLayer()).empty());
  RunCommand([] { EXPECT_FALSE(host::Undo()); });
}

TEST_F(UndoTest, AbortRollsBackToTheOutermostBracket) {
  const std::vector<Handle> drawn = DrawThree();
  // Reversing a path flips the sign of its area, so comparing the signed value later shows that
  // the direction was restored and not just the shape.
  const double area = SignedArea(drawn[1]);
  RunCommand([&] {
    host::MarkDocumentChange(ChangeMark::kOpen);
    host::DeleteEntity(drawn[0]);
    host::MarkDocumentChange(ChangeMark::kOpen);
    host::ReversePathEntity(drawn[1]);
    DrawRectangle({9, 9}, {10, 10});
    // The depth is 2 here. The abort must undo the work of both levels, including the delete made
    // before the inner bracket was opened, and leave the depth at 0.
    host::AbortDocumentChange();
    EXPECT_EQ(host::DocumentChangeDepth(), 0);
    host::AbortDocumentChange();  // nothing open: does nothing
  });
  EXPECT_EQ(MembersOf(CurrentLayer()), drawn);
  EXPECT_DOUBLE_EQ(SignedArea(drawn[1]), area);
  // The square is alive again in its own record, not replaced by a copy.
  EXPECT_FALSE(host::GetEntityRecord(drawn[0]).dead);
}

// The command is begun and ended by hand, to leave a bracket open on purpose and to choose the
// outcome. A failed end must throw the open bracket's changes away and close it.
TEST_F(UndoTest, EndCommandRollsBackAnOpenBracketUnlessTheCommandSucceeded) {
  const std::vector<Handle> drawn = DrawThree();
  host::BeginCommand();
  host::MarkDocumentChange(ChangeMark::kOpen);
  host::DeleteEntity(drawn[1]);
  host::EndCommand(false);
  EXPECT_EQ(MembersOf(CurrentLayer()), drawn);
  EXPECT_EQ(host::DocumentChangeDepth(), 0);

  host::BeginCommand();
  host::MarkDocumentChange(ChangeMark::kOpen);
  host::DeleteEntity(drawn[1]);
  // With success the same open bracket is kept as a finished step: the delete stands, and the undo
  // below can take it back.
  host::EndCommand(true);
  EXPECT_EQ(MembersOf(CurrentLayer()), (std::vector<Handle>{drawn[0], drawn[2]}));
  RunCommand([] { host::Undo(); });
  EXPECT_EQ(MembersOf(CurrentLayer()), drawn);
}

TEST_F(UndoTest, EmptyAndMarkOnlyStepsAreDropped) {
  const std::vector<Handle> drawn = DrawThree();
  RunCommand([&] {
    host::MarkDocumentChange(ChangeMark::kOpen);
    host::MarkDocumentChange(ChangeMark::kClose);
    host::MarkDocumentChange(ChangeMark::kOpen);
    // The head's next link leads to the first node of the square's path.
    const Handle node = host::GetEntityRecord(host::ListHeadOf(drawn[0])).next;
    // Setting the mark bit changes a record but not the drawing, so a step that holds just this
    // must be dropped like an empty one.
    host::EditEntityRecord(node)->code |= host::node_code::kMark;
    host::MarkDocumentChange(ChangeMark::kClose);
    // Scratch objects are outside undo.
    DrawRectangle({0, 0}, {1, 1}, host::lists::kFirstScratch);
    // Neither drawing on the scratch list nor clearing it may leave a step behind.
    host::ClearEntityList(host::lists::kFirstScratch);
  });
  // The only step left to take back is the drawing itself.
  RunCommand([] { EXPECT_TRUE(host::Undo()); });
  // Had any of the steps above been kept, the single undo would have taken that one back and the
  // squares would still be here.
  EXPECT_TRUE(MembersOf(CurrentLayer()).empty());
}

// A change made after a bracket has closed, but within the same command, belongs to the step just
// closed. In a later command with no bracket it makes a new step.
TEST_F(UndoTest, ChangesOutsideBracketsJoinTheStepClosedLast) {
  const std::vector<Handle> drawn = DrawThree();
  RunCommand([&] {
    host::MarkDocumentChange(ChangeMark::kOpen);
    host::DeleteEntity(drawn[0]);
    host::MarkDocumentChange(ChangeMark::kClose);
    host::DeleteEntity(drawn[1]);  // joins the step above
  });
  RunCommand([&] { host::DeleteEntity(drawn[2]); });  // no bracket: a step of its own
  RunCommand([] { host::Undo(); });
  // Only the last delete's own step has been undone, so squares 0 and 1 are still missing; the
  // next undo returns both, since their deletes share a step.
  EXPECT_EQ(MembersOf(CurrentLayer()), std::vector<Handle>{drawn[2]});
  RunCommand([] { host::Undo(); });
  EXPECT_EQ(MembersOf(CurrentLayer()), drawn);
}

TEST_F(UndoTest, ReplaceAndDeleteRestoreHandlesOrderAndNodes) {
  const std::vector<Handle> drawn = DrawThree();
  const Handle compound = DrawPath("M 0 5 L 1 5 L 1 6 Z M 3 5 C 4 5 4 6 3 6 Z");
  const double area = SignedArea(compound);
  const host::Box2D box = BoxOf(compound);
  // The node's handle and its x are noted before the step, so that the same record can be read
  // again after the undo.
  const Handle first_node = host::GetEntityRecord(host::ListHeadOf(drawn[0])).next;
  const double x = host::GetEntityRecord(first_node).x0;
  // Something has to be selected before the undo for the count of 0 at the end to mean anything.
  host::AddToSelection(drawn[1]);
  RunCommand([&] {
    // One step mixes a moved point, a new order in the list, a deleted compound and an added copy.
    // Undoing it has to put back values, links and life together and remove the copy.
    host::MarkDocumentChange(ChangeMark::kOpen);
    host::EditEntityRecord(first_node)->x0 = -5.0;
    host::RelinkEntity(drawn[2], CurrentLayer(), CurrentLayer());  // to the front of the list
    host::DeleteEntity(compound);
    host::CopyEntity(drawn[1], CurrentLayer());
    host::MarkDocumentChange(ChangeMark::kClose);
  });
  EXPECT_TRUE(host::GetEntityRecord(compound).dead);
  RunCommand([] { host::Undo(); });
  // The order from before the step: the squares as drawn, then the compound, with no copy among
  // them.
  std::vector<Handle> expected = drawn;
  expected.push_back(compound);
  EXPECT_EQ(MembersOf(CurrentLayer()), expected);
  EXPECT_EQ(host::GetEntityRecord(first_node).x0, x);
  EXPECT_DOUBLE_EQ(SignedArea(compound), area);
  EXPECT_EQ(BoxOf(compound), box);
  EXPECT_EQ(host::GetHostState().selection_count, 0u) << "undo clears the selection";
}

TEST_F(UndoTest, DeadRecordsStayReadable) {
  const std::vector<Handle> drawn = DrawThree();
  std::vector<Handle> scratch_records;
  RunCommand([&] {
    EXPECT_TRUE(host::DeleteEntity(drawn[1]));
    // Deleting a record that is already dead still reports success, so callers need not check
    // first.
    EXPECT_TRUE(host::DeleteEntity(drawn[1]));
    const Handle scratch = DrawRectangle({0, 0}, {1, 1}, host::lists::kFirstScratch);
    // The members are gathered before the delete, so that each record can be looked up by its
    // handle once it is dead.
    scratch_records = MembersOf(scratch);
    scratch_records.push_back(scratch);
    EXPECT_TRUE(host::DeleteEntity(scratch));
  });
  // A dead record keeps its next link, so a loop that deletes the object it stands on can still
  // find the one after it.
  EXPECT_EQ(host::GetEntityRecord(drawn[1]).next, drawn[2]) << "a walk can go on";
  // Reading a dead record is allowed, but asking to edit it gives null.
  EXPECT_EQ(host::EditEntityRecord(drawn[1]), nullptr);
  for (Handle record : scratch_records) {
    EXPECT_TRUE(host::GetEntityRecord(record).dead) << "scratch records die as well";
  }
  // Handle 0 and a handle far beyond those in use read as dead records instead of failing.
  EXPECT_TRUE(host::GetEntityRecord(0).dead);
  EXPECT_TRUE(host::GetEntityRecord(123456789).dead);
}

TEST_F(UndoTest, ObjectsMadeAmongScratchOnesAreTakenBackTogether) {
  const std::vector<Handle> drawn = DrawThree();
  std::vector<Handle> made;
  RunCommand([&] {
    host::MarkDocumentChange(ChangeMark::kOpen);
    // Recorded and scratch objects are made in turn, so the step's new records are not one
    // unbroken series.
    made.push_back(DrawRectangle({0, 3}, {1, 4}));
    DrawRectangle({0, 0}, {1, 1}, host::lists::kFirstScratch);
    made.push_back(DrawRectangle({2, 3}, {3, 4}));
    const Handle brought = DrawRectangle({4, 3}, {5, 4}, host::lists::kFirstScratch);
    // The object is born on the scratch list, outside undo, and enters the document only here.
    // From then on the step must count it as made, and clearing the scratch list below must leave
    // it alone. With no handle to go behind, it lands at the end of the layer.
    ASSERT_TRUE(host::RelinkEntity(brought, CurrentLayer(), host::kNoHandle));
    made.push_back(brought);
    host::ClearEntityList(host::lists::kFirstScratch);
    host::MarkDocumentChange(ChangeMark::kClose);
  });
  std::vector<Handle> expected = drawn;
  expected.insert(expected.end(), made.begin(), made.end());
  ASSERT_EQ(MembersOf(CurrentLayer()), expected);
  // The first node of each object is noted while the objects are alive, to check that the undo
  // kills the records below an object as well as the object itself.
  std::vector<Handle> nodes;
  nodes.reserve(made.size());
  for (Handle object : made) nodes.push_back(host::GetEntityRecord(host::ListHeadOf(object)).next);

  RunCommand([] { EXPECT_TRUE(host::Undo()); });
  EXPECT_EQ(MembersOf(CurrentLayer()), drawn);
  for (Handle handle : made) EXPECT_TRUE(host::GetEntityRecord(handle).dead);
  for (Handle handle : nodes) EXPECT_TRUE(host::GetEntityRecord(handle).dead);

  // Objects made and deleted again in one step change nothing: the step is dropped.
  RunCommand([] {
    host::MarkDocumentChange(ChangeMark::kOpen);
    // The square is made and deleted within the bracket, so the net change is nothing.
    host::DeleteEntity(DrawRectangle({0, 3}, {1, 4}));
    host::MarkDocumentChange(ChangeMark::kClose);
  });
  RunCommand([] { EXPECT_TRUE(host::Undo()); });
  EXPECT_TRUE(MembersOf(CurrentLayer()).empty()) << "the squares were the step before";
}

/// The members of a list, its head first.
std::vector<Handle> WithHead(Handle list) {
  // With the head at index 0, index 1 is the first member: for a path, index 2 is its second node,
  // and for a compound, its second path.
  std::vector<Handle> records = MembersOf(list);
  records.insert(records.begin(), host::ListHeadOf(list));
  return records;
}

TEST_F(UndoTest, DeletesMixedWithOtherChangesInOneStepAreTakenBackExactly) {
  // Records that die in a step are kept as runs of handles; these mix that with records the
  // step saved before, saves after, records it made, and records that were dead already.
  struct Case {
    const char* name;
    std::function<void(Handle square, Handle compound)> change;
  };
  // Both helpers do the same lookup and differ in what they are given: a path yields a node, a
  // compound yields a path.
  auto node_of = [](Handle path, int index) { return WithHead(path)[index]; };
  auto member_of = [](Handle compound, int index) { return WithHead(compound)[index]; };
  const Case cases[] = {
      {"a node, then its path",
       [&](Handle square, Handle) {
         // The node dies on its own first, so the delete of the path meets a gap among its nodes.
         host::DeleteEntity(node_of(square, 3));
         host::DeleteEntity(square);
       }},
      {"a path of a compound, then the compound, then the path again",
       [&](Handle, Handle compound) {
         // The handle is taken first, because later the compound's list no longer holds the path.
         // The last delete then hits a record that has been dead since the first.
         const Handle path = member_of(compound, 2);
         host::DeleteEntity(path);
         host::DeleteEntity(compound);
         host::DeleteEntity(path);
       }},
      {"an edited node's path",
       [&](Handle square, Handle) {
         // The step has already saved this node when the path dies; undo must give back the x from
         // before the edit, not 7.
         host::EditEntityRecord(node_of(square, 2))->x0 = 7.0;
         host::DeleteEntity(square);
       }},
      {"a path with a node added in the step",
       [&](Handle square, Handle) {
         // The new node has no state from before the step, so undo must remove it while it revives
         // the nodes around it.
         host::InsertLineNode(node_of(square, 2), {0.5, -1.0});
         host::DeleteEntity(square);
       }},
      {"records written after they died",
       [&](Handle square, Handle compound) {
         const Handle node = node_of(square, 2);
         const Handle path = member_of(compound, 1);
         host::DeleteEntity(compound);
         host::DeleteEntity(square);
         // EditEntityRecord gives null for a dead record, so these writes go straight to the
         // document. The undo must bring back the values from before the deletes and ignore both
         // writes.
         standin::pallund::Document& doc = standin::pallund::Doc();
         doc.Write(node, standin::pallund::Change::kAll).x0 = 9.0;
         doc.Write(path, standin::pallund::Change::kLinks).next = square;
       }},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    const auto [square, compound] = ExpectOneUndoGivesBack(
        "M 0 5 L 1 5 L 1 6 Z M 3 5 C 4 5 4 6 3 6 Z M 5 5 L 6 5 L 6 6 Z", each.change);
    // Every record is checked by handle, heads included, since an object could look whole in its
    // list while one of its records was still marked dead.
    for (Handle object : {square, compound}) {
      for (Handle record : WithHead(object)) EXPECT_FALSE(host::GetEntityRecord(record).dead);
    }
  }
}

TEST_F(UndoTest, AMoveIsTakenBackFromThePointsItSavedExactly) {
  // A change of points alone saves the points; a change of links, of the whole record or its
  // death later in the same step saves the whole record as it was instead.
  struct Case {
    const char* name;
    std::function<void(Handle square, Handle compound)> change;
  };
  auto node_of = [](Handle path, int index) { return WithHead(path)[index]; };
  // The second path of the compound is the one with the C segment, and its second node is the
  // curve that ends that segment.
  auto curve_of = [&](Handle compound) { return node_of(WithHead(compound)[2], 2); };
  // The move is shared by the cases: selecting both objects makes a single call shift plain nodes,
  // curve arms and a compound's paths.
  auto move = [](Handle square, Handle compound) {
    Select({square, compound});
    ASSERT_TRUE(host::MoveSelection({0.3, -1.7}));
  };
  const Case cases[] = {
      {"a move", move},
      {"a move, then a node inserted behind a moved one",
       [&](Handle square, Handle compound) {
         move(square, compound);
         // The insertion changes links of a node whose points alone were saved by the move, so its
         // saved state has to grow to the whole record as it was before the move.
         host::InsertLineNode(node_of(square, 2), {0.5, -1.0});
       }},
      {"a move, then a curve's code and arms",
       [&](Handle square, Handle compound) {
         move(square, compound);
         // Flags are not points, so this edit too needs the whole record; the arms must still
         // return to where they were before the move, not after it.
         host::EntityRecord* curve = host::EditEntityRecord(curve_of(compound));
         curve->flags |= host::entity_flag::kSmooth;
         curve->As<host::CurveControl>()->control1 = {9.0, 9.0};
       }},
      {"a move, then a delete of a moved path",
       [&](Handle square, Handle compound) {
         move(square, compound);
         // Death after a move: the records must come back alive and at their unmoved points, both
         // inside a compound and in a path of its own.
         host::DeleteEntity(WithHead(compound)[2]);
         host::DeleteEntity(square);
       }},
      {"a move of objects edited before in the step",
       [&](Handle square, Handle compound) {
         // Here the order is turned round: whole records are saved first, and the later move must
         // not replace them with points already edited.
         host::EditEntityRecord(node_of(square, 2))->x0 = 7.0;
         host::ReversePathEntity(square);
         move(square, compound);
       }},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    ExpectOneUndoGivesBack("M 0 5 L 1 5 L 1 6 Z M 3 5 C 4 5 4 6 3 6 Z", each.change);
  }
}

TEST_F(UndoTest, PointsWrittenBackAsTheyWereMakeNoStep) {
  Handle compound = host::kNoHandle;
  RunCommand([&] { compound = DrawPath("M 0 5 L 1 5 L 1 6 Z M 3 5 C 4 5 4 6 3 6 Z"); });
  RunCommand([&] {
    standin::pallund::Document& doc = standin::pallund::Doc();
    host::MarkDocumentChange(ChangeMark::kOpen);
    // The inner call picks the compound's second path, the outer one its head and nodes, so the
    // loop passes over both plain records and a curve.
    for (Handle record : WithHead(WithHead(compound)[2])) {
      // Write announces a change of points before any is made, so the step holds saved points for
      // each record even though none differs in the end.
      host::EntityRecord& written = doc.Write(record, standin::pallund::Change::kPoints);
      const host::EntityRecord was = written;
      written.x0 += 2.0;
      if (auto* control = written.As<host::CurveControl>()) control->end.y -= 2.0;
      // Putting the copy back makes the points equal to the saved ones, and a step whose points
      // all match must be dropped.
      written = was;
    }
    host::MarkDocumentChange(ChangeMark::kClose);
  });
  // The only step left to take back is the drawing itself.
  RunCommand([] { EXPECT_TRUE(host::Undo()); });
  EXPECT_TRUE(MembersOf(CurrentLayer()).empty());
}

TEST_F(UndoTest, AMoveFinishesEachObjectAsItGoesAndLeavesNothingWaiting) {
  // The end of a move's bracket would otherwise read every object, list head and member path of
  // the sheet again to find that none needs finishing.
  Handle square = host::kNoHandle;
  Handle compound = host::kNoHandle;
  RunCommand([&] {
    square = DrawRectangle({0, 0}, {1, 1});
    compound = DrawPath("M 0 5 L 1 5 L 1 6 Z M 3 5 C 4 5 4 6 3 6 Z");
  });
  const host::Box2D box = BoxOf(compound);
  const host::Point2D offset{0.5, 0.25};
  RunCommand([&] {
    host::MarkDocumentChange(ChangeMark::kOpen);
    Select({square, compound});
    ASSERT_TRUE(host::MoveSelection(offset));
    // The list is asked for while the bracket is open, because closing it is what would deal with
    // objects still waiting.
    EXPECT_EQ(standin::pallund::Doc().TakeStale(), std::vector<Handle>{});
    host::MarkDocumentChange(ChangeMark::kClose);
  });
  // Each object was finished all the same.
  ExpectBox(BoxOf(compound), {box.min + offset, box.max + offset}, 1e-12);
}

}  // namespace
}  // namespace sarvello::test
