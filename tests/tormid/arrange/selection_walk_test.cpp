// The walk over the selection: every kind of object a drawing holds is reached whole, by the
// changing walk and by the copying one.

#include "tormid/arrange/selection_walk.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "host/entities.h"
#include "host/entity_buffer.h"
#include "host/path_builder.h"
#include "host/selection.h"
#include "host/state.h"
#include "standin/session.h"
#include "tests/support/document_dump.h"
#include "tests/support/document_test.h"
#include "tests/support/measure.h"
#include "tests/support/shapes.h"

namespace sarvello::test {
namespace {

using host::Box2D;
using host::Handle;
using host::Point2D;

// Runs the selection walk inside a change bracket on objects of every kind and compares their
// boxes with those taken before. The changing walk must keep handles and selection, while the
// copying one must leave the originals alone and select the copies instead. A single undo must
// then give back the drawing as it was dumped. The last test refuses a write during a walk and
// checks that aborting the change restores both objects.
constexpr double kTolerance = 1e-9;

/// An arc object of the buffer's kind 5, about the centre.
Handle DrawArc(Point2D centre, double radius, double start, double sweep) {
  host::EntityRecord arc;
  arc.kind = host::EntityKind::kArc;
  arc.detail = host::ArcDetail{centre, radius, start, sweep};
  // The host adds objects from one shared buffer: the record is put there, the edit is closed, and
  // only then is the entity added. Nothing else may use the buffer in between.
  host::EntityBuffer() = arc;
  host::CloseBufferEdit();
  const Handle handle = host::AddEntityFromBuffer(CurrentList());
  host::FinishEntity(handle);
  return handle;
}

/// A label or dimension container holding a line path and a text.
Handle DrawAnnotation(host::SubKind kind, Point2D at) {
  const auto built = host::BeginPathEntity(CurrentList(), kind, 0);
  if (!built) return host::kNoHandle;
  // The members go into the container's own list at head, not into the current layer, and the
  // container is finished only when both are in.
  DrawRectangle(at, at + Point2D{3.0, 0.1}, built->head);
  DrawWord("Hi", {.height = 0.5, .anchor = at + Point2D{0.5, 0.5}}, built->head);
  host::FinishEntity(built->object);
  return built->object;
}

/// A group of two rectangles.
Handle DrawGroup(Point2D at) {
  const Handle a = DrawRectangle(at, at + Point2D{1.0, 1.0});
  const Handle b = DrawRectangle(at + Point2D{2.0, 0.5}, at + Point2D{3.0, 2.0});
  // The shared number is what binds the two rectangles. They stay in the current list, and the
  // group is defined only after both carry the number.
  constexpr std::int32_t kNumber = 7;
  host::SetEntityGroup(a, kNumber);
  host::SetEntityGroup(b, kNumber);
  const Handle group = host::DefineEntityGroup(kNumber);
  host::FinishEntity(group);
  return group;
}

struct Kind {
  std::string name;
  Handle object;
};

class SelectionWalkTest : public DocumentTest {
 protected:
  /// One object of every kind a drawing holds, each away from the others.
  std::vector<Kind> EveryKind() {
    // The order is relied on: the copy test takes the group at index 7, so a new kind belongs at
    // the end.
    std::vector<Kind> kinds;
    kinds.push_back({"path", DrawPath("M 0 0 L 2 0 C 3 0 3 1 2 1 Z")});
    kinds.push_back({"compound", DrawCompound({{{4, 0}, {6, 0}, {6, 2}, {4, 2}},
                                               {{4.5, 0.5}, {4.5, 1.5}, {5.5, 1.5}}})});
    kinds.push_back({"line", host::CreateLineEntity(CurrentList(), {7, 0}, {9, 1})});
    kinds.push_back({"ellipse", host::CreateEllipseEntity(CurrentList(), {11, 1}, {1, 0.5}, 0.3)});
    kinds.push_back(
        {"rectangle", host::CreateRectangleEntity(CurrentList(), {14, 1}, {1, 0.5}, 0.2)});
    kinds.push_back({"arc", DrawArc({17, 1}, 1.0, 0.25, 2.0)});
    kinds.push_back({"text", DrawWord("Sign", {.height = 1.0, .anchor = {19, 0}})});
    kinds.push_back({"group", DrawGroup({0, 5})});
    kinds.push_back({"label", DrawAnnotation(host::SubKind::kLabel, {5, 5})});
    kinds.push_back({"dimension", DrawAnnotation(host::SubKind::kDimension, {10, 5})});
    // This is EXPECT because ASSERT cannot be used in a function that returns a value.
    for (const Kind& kind : kinds) EXPECT_NE(kind.object, host::kNoHandle) << kind.name;
    return kinds;
  }

  static std::vector<Handle> Handles(const std::vector<Kind>& kinds) {
    std::vector<Handle> handles;
    for (const Kind& kind : kinds) handles.push_back(kind.object);
    return handles;
  }
  static std::vector<Handle> Selected() {
    std::vector<Handle> selected;
    for (Handle object : host::SelectedObjects()) selected.push_back(object);
    return selected;
  }
  /// Runs a walk inside one change bracket, as a command does.
  template <class Walk>
  bool InBracket(Walk&& walk) {
    // The walk's result leaves through this variable because the bracket has to be closed after
    // the walk, whether it succeeded or not. Undo then takes the whole walk back as one step.
    bool done = false;
    RunCommand([&] {
      host::MarkDocumentChange(host::ChangeMark::kOpen);
      done = walk();
      host::MarkDocumentChange(host::ChangeMark::kClose);
    });
    return done;
  }
};

/// A quarter turn about the origin maps a box exactly: (x0, y0)-(x1, y1) to (-y1, x0)-(-y0, x1).
Box2D QuarterTurned(const Box2D& box) { return {{-box.max.y, box.min.x}, {-box.min.y, box.max.x}}; }

TEST_F(SelectionWalkTest, TurnsEveryKindWholeAndUndoGivesTheDrawingBack) {
  const std::vector<Kind> kinds = EveryKind();
  std::vector<Box2D> before;
  for (const Kind& kind : kinds) before.push_back(BoxOf(kind.object));
  const std::vector<std::string> drawing = DumpDocument(DumpHandles::kNamed);
  Select(Handles(kinds));

  ASSERT_TRUE(InBracket([] {
    // With false the objects themselves are turned and keep their handles; a later test passes
    // true to turn copies.
    return tormid::arrange::RotateSelection({0, 0}, std::numbers::pi / 2, false);
  }));
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    SCOPED_TRACE(kinds[i].name);
    ExpectBox(BoxOf(kinds[i].object), QuarterTurned(before[i]), 1e-6);
  }
  EXPECT_EQ(Selected(), Handles(kinds));

  ASSERT_TRUE(host::Undo());
  EXPECT_EQ(DumpDifference(drawing, DumpDocument(DumpHandles::kNamed)), "");
}

TEST_F(SelectionWalkTest, CopiesEveryKindShiftedAndSelectsTheCopiesInOrder) {
  const std::vector<Kind> kinds = EveryKind();
  std::vector<Box2D> before;
  for (const Kind& kind : kinds) before.push_back(BoxOf(kind.object));
  const std::vector<std::string> drawing = DumpDocument(DumpHandles::kNamed);
  Select(Handles(kinds));

  ASSERT_TRUE(InBracket([] { return tormid::arrange::CopySelectionByOffset({3.0, -4.0}); }));
  const std::vector<Handle> copies = Selected();
  ASSERT_EQ(copies.size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    SCOPED_TRACE(kinds[i].name);
    // Index i pairs an object with its own copy only because the copies are selected in the order
    // of the originals.
    EXPECT_NE(copies[i], kinds[i].object);
    EXPECT_EQ(host::GetEntityRecord(copies[i]).kind, host::GetEntityRecord(kinds[i].object).kind);
    EXPECT_FALSE(host::IsInSelection(kinds[i].object));
    ExpectBox(BoxOf(kinds[i].object), before[i], kTolerance);
    const Box2D shifted{before[i].min + Point2D{3.0, -4.0}, before[i].max + Point2D{3.0, -4.0}};
    ExpectBox(BoxOf(copies[i]), shifted, kTolerance);
  }
  // The group's copy is a new group whose members are copies in the members' layer.
  const host::EntityRecord& group = host::GetEntityRecord(copies[7]);
  EXPECT_NE(group.group, host::GetEntityRecord(kinds[7].object).group);
  // Counting by the new number finds the copied rectangles alone, since the original pair still
  // carries the old one.
  int members = 0;
  for (Handle object : host::Members(CurrentList())) {
    if (host::GetEntityRecord(object).group == group.group) ++members;
  }
  EXPECT_EQ(members, 2);

  ASSERT_TRUE(host::Undo());
  EXPECT_EQ(DumpDifference(drawing, DumpDocument(DumpHandles::kNamed)), "");
}

TEST_F(SelectionWalkTest, ATurnedCopyLeavesTheSelectedObjectsAsTheyWere) {
  const Handle text = DrawWord("Plate", {.height = 1.0, .anchor = {2, 1}});
  const Box2D before = BoxOf(text);
  Select({text});
  ASSERT_TRUE(InBracket([] {
    return tormid::arrange::RotateSelection({0, 0}, std::numbers::pi / 2, true);
  }));
  const std::vector<Handle> copies = Selected();
  ASSERT_EQ(copies.size(), 1U);
  EXPECT_NE(copies[0], text);
  // The original is held to the tight tolerance because nothing may move it; the copy has been
  // through a rotation and gets 1e-6.
  ExpectBox(BoxOf(text), before, kTolerance);
  ExpectBox(BoxOf(copies[0]), QuarterTurned(before), 1e-6);
}

TEST_F(SelectionWalkTest, AWalkStopsAtTheFirstRefusedWrite) {
  const Handle a = DrawRectangle({0, 0}, {2, 1});
  const Handle b = DrawRectangle({4, 0}, {6, 1});
  Select({a, b});
  // Two buffer writes pass and the next is refused, so the walk fails after it has begun to write.
  standin::FailBufferWritesAfter(2);
  // Starts as true so that only the walk's own report can make it false.
  bool done = true;
  RunCommand([&] {
    host::MarkDocumentChange(host::ChangeMark::kOpen);
    done = tormid::arrange::ChangeSelection(tormid::arrange::WalkWord::kTransform, [](bool) {
      host::ShiftEntities({1, 0});
    });
    // The change is aborted instead of closed, which takes back whatever was written before the
    // refusal. Closing it could leave a shift of 1 on an object already written.
    host::AbortDocumentChange();
    return false;
  });
  // Lifts the limit again, as it would otherwise still hold for later writes.
  standin::FailBufferWritesAfter(-1);
  EXPECT_FALSE(done);
  ExpectBox(BoxOf(a), {{0, 0}, {2, 1}}, kTolerance);
  ExpectBox(BoxOf(b), {{4, 0}, {6, 1}}, kTolerance);
}

}  // namespace
}  // namespace sarvello::test
