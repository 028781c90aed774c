// The object pick tool, one gesture at a time, as a job step runs it.

#include <gtest/gtest.h>

#include <vector>

#include "host/entities.h"
#include "host/layers.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "tests/support/command_test.h"
#include "tests/support/measure.h"
#include "tests/support/shapes.h"
#include "tormid/exports.h"

namespace sarvello::test {
namespace {

using host::Point2D;

// The members stand in the order the brace lists use: {kToggle} sets status flags alone, while {0,
// false, true} holds down Alt with no flags. A drag carries the same keys on its start and its
// release.
struct Keys {
  int flags = 0;
  bool ctrl = false;
  bool alt = false;
};

// A gesture is queued in full before HF_Sketch runs, and the command then reads it back from the
// queue. The drawing and the selection carry over from one gesture to the next within a test, so
// the steps of the longer tests build on one another and cannot be reordered freely.
class PickToolTest : public CommandTest {
 protected:
  /// One Sketch step on the inputs, with the status preset from the first.
  int Gesture(const std::vector<host::UserInput>& inputs) {
    host::FuncStatus preset;
    // Calling front() on an empty vector is undefined, so a gesture without inputs runs with the
    // default status instead.
    if (!inputs.empty()) {
      preset.flags = inputs.front().status_flags;
      // The first input alone decides the event. The release that ends a drag is itself a kClick,
      // so looking at any later input would turn a drag into a click.
      preset.event = static_cast<int>(inputs.front().kind == host::UserInput::Kind::kDragStart
                                          ? host::InputEvent::kDrag
                                          : host::InputEvent::kClick);
    }
    for (const host::UserInput& input : inputs) host::QueueInput(input);
    return Run(HF_Sketch, preset);
  }
  int Drag(Point2D from, Point2D to, Keys keys = {}) {
    host::UserInput start = Input(host::UserInput::Kind::kDragStart, from, keys);
    host::UserInput release = Input(host::UserInput::Kind::kClick, to, keys);
    return Gesture({start, release});
  }
  int Click(Point2D at, Keys keys = {}) {
    return Gesture({Input(host::UserInput::Kind::kClick, at, keys)});
  }
  static host::UserInput Input(host::UserInput::Kind kind, Point2D at, Keys keys) {
    host::UserInput input;
    input.kind = kind;
    input.point = at;
    input.status_flags = keys.flags;
    input.ctrl = keys.ctrl;
    input.alt = keys.alt;
    return input;
  }
  // Copies the handles out in selection order, so the result can be compared with a plain list and
  // stays as it was when a later gesture changes the selection.
  static std::vector<host::Handle> Selection() {
    std::vector<host::Handle> selected;
    for (host::Handle object : host::SelectedObjects()) selected.push_back(object);
    return selected;
  }
  static host::Handle Square() { return DrawRectangle({0, 0}, {4, 4}); }
};

TEST_F(PickToolTest, AFrameHandleScalesAnEllipseFromTheOppositeCornerAsOneUndoStep) {
  const host::Handle ellipse = host::CreateEllipseEntity(CurrentLayer(), {2, 2}, {1, 1});
  Select({ellipse});
  // The ellipse's frame runs from (1, 1) to (3, 3). Its corner (3, 3) goes to (5, 4) while (1, 1)
  // stays put, which gives a frame of 4 by 3: centre (3, 2.5), half sizes (2, 1.5).
  EXPECT_EQ(Drag({3, 3}, {5, 4}), 1);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  const host::EntityRecord& scaled = host::GetEntityRecord(ellipse);
  EXPECT_EQ(scaled.first(), (Point2D{3, 2.5}));
  EXPECT_EQ(scaled.second(), (Point2D{2, 1.5}));
  ASSERT_TRUE(host::Undo());
  EXPECT_EQ(host::GetEntityRecord(ellipse).first(), (Point2D{2, 2}));
  EXPECT_EQ(host::GetEntityRecord(ellipse).second(), (Point2D{1, 1}));
}

TEST_F(PickToolTest, ADragOnASelectedPathMovesTheWholeSelection) {
  const host::Handle square = Square();
  const host::Handle other = DrawRectangle({10, 0}, {11, 1});
  Select({square, other});
  // The press at (1, 0) is on the square's lower edge, between the corner and the middle of the
  // side, so it takes hold of the object and not of a handle. Both objects shift by (1, 2), and
  // the tolerance of 0 asks for exact coordinates.
  EXPECT_EQ(Drag({1, 0}, {2, 2}), 1);
  ExpectBox(BoxOf(square), {{1, 2}, {5, 6}}, 0);
  ExpectBox(BoxOf(other), {{11, 2}, {12, 3}}, 0);
  EXPECT_EQ(Selection(), (std::vector<host::Handle>{square, other}));
  ASSERT_TRUE(host::Undo());
  ExpectBox(BoxOf(square), {{0, 0}, {4, 4}}, 0);
}

TEST_F(PickToolTest, AReleaseAtTheAnchorChangesNothingAndIsDone) {
  const host::Handle square = Square();
  Select({square});
  // A shift of zero still counts as a completed gesture, with 1 and kDone. A drag whose release is
  // missing gives 0 and kNothingDone instead.
  EXPECT_EQ(Drag({1, 0}, {1, 0}), 1);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  ExpectBox(BoxOf(square), {{0, 0}, {4, 4}}, 0);
}

TEST_F(PickToolTest, AMoveFromTheCentreLeavesAMovedCopySelected) {
  const host::Handle square = Square();
  Select({square});
  // Without the flag this drag would move the square itself by (10, 0). With it the square stays
  // and the shifted copy takes over the selection, hence the new handle expected below.
  EXPECT_EQ(Drag({1, 0}, {11, 0}, {host::status_flag::kFromCentre}), 1);
  ExpectBox(BoxOf(square), {{0, 0}, {4, 4}}, 0);
  const std::vector<host::Handle> copies = Selection();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_NE(copies[0], square);
  ExpectBox(BoxOf(copies[0]), {{10, 0}, {14, 4}}, 0);
}

TEST_F(PickToolTest, ACornerOfACompoundScalesAndMirrorsItAboutTheOppositeCorner) {
  struct Case {
    Point2D to;
    host::Box2D box;
    double area;
  };
  // The triangle's area of 8 less the hole's 0.25 is 7.75. Dragging to (6, 2) scales by 1.5 and
  // 0.5, a factor of 0.75; dragging to (-2, 4) scales by -0.5 and 1, which halves the area and
  // puts the box left of the anchor.
  const std::vector<Case> cases = {
      {{6, 2}, {{0, 0}, {6, 2}}, 7.75 * 0.75},
      {{-2, 4}, {{-2, 0}, {0, 4}}, 7.75 * 0.5},  // past the anchor: mirrored
  };
  for (const Case& c : cases) {
    const host::Handle compound =
        DrawCompound({{{0, 0}, {4, 0}, {0, 4}}, {{0.5, 0.5}, {0.5, 1}, {1, 1}, {1, 0.5}}});
    Select({compound});
    // The point (4, 4) is a corner of the frame but lies well away from the triangle's edges, so
    // the drag has to find the handle by the frame.
    EXPECT_EQ(Drag({4, 4}, c.to), 1);
    ExpectBox(BoxOf(compound), c.box, 1e-12);
    EXPECT_NEAR(AbsoluteArea(compound), c.area, 1e-9);
    // Each case draws its compound in the same place. Undoing shows that the scaling was one step,
    // and the deletion keeps this compound from lying under the next one.
    ASSERT_TRUE(host::Undo());
    ExpectBox(BoxOf(compound), {{0, 0}, {4, 4}}, 0);
    host::DeleteEntity(compound);
  }
}

TEST_F(PickToolTest, ASideHandleScalesOneWayOrProportionallyAboutTheOppositeSide) {
  struct Case {
    int flags;
    Point2D from;
    Point2D to;
    host::Box2D box;
  };
  // A side handle follows movement across its side and ignores movement along it, so the change of
  // y in the first case has no effect. With kToggle the width's factor of 6 / 4 = 1.5 applies to
  // the height too; it grows from 4 to 6 evenly about y = 2, from -1 to 5.
  const std::vector<Case> cases = {
      {0, {4, 2}, {6, 3}, {{0, 0}, {6, 4}}},                            // right side, wider
      {0, {2, 4}, {3, 2}, {{0, 0}, {4, 2}}},                            // top side, lower
      {host::status_flag::kToggle, {4, 2}, {6, 3}, {{0, -1}, {6, 5}}},  // both ways, centred
  };
  for (const Case& c : cases) {
    const host::Handle compound =
        DrawCompound({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {1, 2}, {2, 2}, {2, 1}}});
    Select({compound});
    EXPECT_EQ(Drag(c.from, c.to, {c.flags}), 1);
    ExpectBox(BoxOf(compound), c.box, 1e-12);
    host::DeleteEntity(compound);
  }
}

TEST_F(PickToolTest, ASimplePathIsNeverScaledByItsHandles) {
  const host::Handle square = Square();
  Select({square});
  // Scaling about (0, 0) would give a box from (0, 0) to (6, 6). The expected box keeps its size
  // of 4 and is shifted by (2, 2), so the press on the corner acted as a move.
  EXPECT_EQ(Drag({4, 4}, {6, 6}), 1);
  ExpectBox(BoxOf(square), {{2, 2}, {6, 6}}, 0);
}

TEST_F(PickToolTest, AClickSelectsReducesOrTogglesTheSelection) {
  const host::Handle square = Square();
  const host::Handle other = DrawRectangle({10, 0}, {11, 1});
  EXPECT_EQ(Click({2, 0}), 1);
  EXPECT_EQ(Selection(), (std::vector<host::Handle>{square}));
  Select({square, other});
  // With two objects selected, a plain click on one of them drops the other. A click with kToggle
  // changes the state of the clicked object alone and leaves the rest selected.
  EXPECT_EQ(Click({2, 0}), 1);
  EXPECT_EQ(Selection(), (std::vector<host::Handle>{square}));
  EXPECT_EQ(Click({10.5, 0}, {host::status_flag::kToggle}), 1);
  EXPECT_EQ(Selection(), (std::vector<host::Handle>{square, other}));
  EXPECT_EQ(Click({2, 0}, {host::status_flag::kToggle}), 1);
  EXPECT_EQ(Selection(), (std::vector<host::Handle>{other}));
  EXPECT_EQ(Click({20, 20}), 1);
  EXPECT_TRUE(Selection().empty());
}

TEST_F(PickToolTest, ADragOnEmptySpaceSelectsByTouchOrWithAltByContainment) {
  const host::Handle square = Square();
  const host::Handle small = DrawRectangle({10, 0}, {11, 1});
  // The rectangle ends at x = 10.5, halfway across the small box from 10 to 11. That box is
  // touched but not contained, which is what separates the two rules.
  EXPECT_EQ(Drag({-1, -1}, {10.5, 5}), 1);
  EXPECT_EQ(Selection(), (std::vector<host::Handle>{square, small}));
  Select({});
  EXPECT_EQ(Drag({-1, -1}, {10.5, 5}, {0, false, true}), 1);
  EXPECT_EQ(Selection(), (std::vector<host::Handle>{square}));
  ExpectBox(BoxOf(square), {{0, 0}, {4, 4}}, 0);
}

TEST_F(PickToolTest, AGestureWhoseInputRunsOutChangesNothing) {
  const host::Handle square = Square();
  Select({square});
  host::FuncStatus preset;
  preset.event = static_cast<int>(host::InputEvent::kDrag);
  host::QueueInput(Input(host::UserInput::Kind::kDragStart, {1, 0}, {}));
  EXPECT_EQ(Run(HF_Sketch, preset), 0);
  EXPECT_EQ(status_.status, host::StatusWord::kNothingDone);
  ExpectBox(BoxOf(square), {{0, 0}, {4, 4}}, 0);
  // The same session takes a normal click afterwards, so the unfinished drag must not leave a
  // state behind that upsets the next gesture.
  EXPECT_EQ(Click({2, 0}), 1);
  EXPECT_EQ(Run(HF_Sketch), 0);  // no input at all
}

TEST_F(PickToolTest, ThePanelViewSelectsByRectangleMovesAndClearsOnEmptySpace) {
  host::GetHostState().display_mode = host::DisplayMode::kPanelView;
  const host::Handle panel_layer =
      host::GetLayerForColor(host::lists::kPanelLayers, host::GetOwnerList(CurrentLayer()));
  const host::Handle compound = DrawCompound(
      {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {1, 2}, {2, 2}, {2, 1}}}, panel_layer);
  EXPECT_EQ(Drag({-1, -1}, {5, 5}, {0, false, true}), 1);
  EXPECT_EQ(Selection(), (std::vector<host::Handle>{compound}));
  // (2, 0) is also the middle of the lower side. Scaling by a side handle there would leave the
  // box unchanged, since y stays 0, so the shift by 1 in x shows a move.
  EXPECT_EQ(Drag({2, 0}, {3, 0}), 1);
  ExpectBox(BoxOf(compound), {{1, 0}, {5, 4}}, 0);
  EXPECT_EQ(Click({20, 20}), 1);
  EXPECT_TRUE(Selection().empty());
  EXPECT_EQ(Click({1, 0}), 1);  // a compound is picked by a click
  EXPECT_EQ(Selection(), (std::vector<host::Handle>{compound}));
}

TEST_F(PickToolTest, TypedSizesResizeTheOneSelectedEllipse) {
  const host::Handle ellipse = host::CreateEllipseEntity(CurrentLayer(), {2, 2}, {1, 1});
  Select({ellipse});
  host::UserInput typed;
  typed.kind = host::UserInput::Kind::kReadout;
  // The typed values are the full width and height, while the record holds half sizes: 6 and 1
  // become 3 and 0.5. The step returns 0 although it changed the ellipse; kReadoutEdited is what
  // tells this from a step that did nothing.
  typed.values = {6, 1};
  host::QueueInput(typed);
  EXPECT_EQ(Run(HF_Sketch), 0);
  EXPECT_EQ(status_.status, host::StatusWord::kReadoutEdited);
  EXPECT_EQ(host::GetEntityRecord(ellipse).second(), (Point2D{3, 0.5}));
  ASSERT_TRUE(host::Undo());
  EXPECT_EQ(host::GetEntityRecord(ellipse).second(), (Point2D{1, 1}));
}

}  // namespace
}  // namespace sarvello::test
