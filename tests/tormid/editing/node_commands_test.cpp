// The node commands as a job step runs them: adding, deleting, breaking, closing, splitting and
// straightening nodes of paths.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/entities.h"
#include "host/entity_buffer.h"
#include "host/path_queries.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "standin/session.h"
#include "standin/windowing/posted_messages.h"
#include "tests/support/command_test.h"
#include "tests/support/measure.h"
#include "tests/support/shapes.h"
#include "tests/tormid/editing/node_step_test.h"
#include "tormid/exports.h"

namespace sarvello::test {
namespace {

using host::EntityKind;
using host::Handle;
using host::Point2D;
using host::StatusWord;

struct Node {
  EntityKind kind = EntityKind::kNone;
  Point2D point;
};

// Reads nodes through the path's child entity, whose members are the nodes in path order. Points,
// Kinds and NodeAt share that walk, so an index means the same node in all three and in Mark.
class NodeCommandsTest : public NodeStepTest {
 protected:
  // A closed path lists its start point twice, first and last, because its closing node ends where
  // the path began. A square therefore gives five points, not four.
  static std::vector<Point2D> Points(Handle path) {
    std::vector<Point2D> points;
    for (Handle node : host::Members(host::GetEntityRecord(path).child)) {
      points.push_back(host::GetNodePoint(node));
    }
    return points;
  }
  static std::vector<EntityKind> Kinds(Handle path) {
    std::vector<EntityKind> kinds;
    for (Handle node : host::Members(host::GetEntityRecord(path).child)) {
      kinds.push_back(host::GetEntityRecord(node).kind);
    }
    return kinds;
  }
  // Index 0 is the start node, so the first segment's node is at index 1. An index past the end
  // gives handle 0.
  static Handle NodeAt(Handle path, std::size_t index) {
    std::size_t at = 0;
    for (Handle node : host::Members(host::GetEntityRecord(path).child)) {
      if (at++ == index) return node;
    }
    return 0;
  }
  /// Marks the nodes of a path at these indexes, as the node pick tool does.
  static void Mark(Handle path, const std::vector<std::size_t>& indexes) {
    for (std::size_t index : indexes) {
      const Handle node = NodeAt(path, index);
      // The load fills the shared entity buffer and the replace writes it back, so no other entity
      // may be loaded between the two. A failed ASSERT leaves only this helper; the calling test
      // runs on.
      ASSERT_TRUE(host::LoadEntity(node));
      // The OR adds the mark and keeps the other bits of the code.
      host::EntityBuffer().code |= host::node_code::kMark;
      ASSERT_TRUE(host::ReplaceEntity(node));
    }
  }
  // Compares end points and control points in order, so the same curve run backwards fails.
  static void ExpectCubic(const host::Cubic& actual, const host::Cubic& expected) {
    for (auto [a, e] : {std::pair{actual.p0, expected.p0},
                        {actual.p1, expected.p1},
                        {actual.p2, expected.p2},
                        {actual.p3, expected.p3}}) {
      EXPECT_NEAR(a.x, e.x, 1e-9);
      EXPECT_NEAR(a.y, e.y, 1e-9);
    }
  }
  static std::vector<Handle> Selection() {
    std::vector<Handle> selected;
    for (Handle object : host::SelectedObjects()) selected.push_back(object);
    return selected;
  }
  /// Clears the closing flag of a path's last node: an open path whose ends may coincide.
  static void Open(Handle path) {
    // Two steps down: the path's record gives its child, and the child's record gives the last
    // node, which carries the closing flag.
    const Handle last = host::GetEntityRecord(host::GetEntityRecord(path).child).last;
    ASSERT_TRUE(host::LoadEntity(last));
    // The complement is computed as an int, hence the cast back to 16 bits. One flag is cleared;
    // the node's point stays where it is.
    host::EntityBuffer().flags &= static_cast<std::uint16_t>(~host::entity_flag::kClosing);
    ASSERT_TRUE(host::ReplaceEntity(last));
  }
  // Runs (0,0), (4,0), (4,4), (0,4) and back. Its area and its outline length are both 16, which
  // the expected sums below rely on.
  static Handle Square() { return DrawRectangle({0, 0}, {4, 4}); }
  // At its middle, t = 0.5, the curve passes through x = (3*1 + 1)/8 = 0.5 and y = (3*1 + 3*1)/8 =
  // 0.75, the point the tests click.
  static Handle Arch() { return DrawPath("M 0 0 C 0 1 1 1 1 0"); }
};

// Adding a point.

TEST_F(NodeCommandsTest, AddingOnACurveSplitsItIntoItsTwoHalvesAtTheClick) {
  const Handle arch = Arch();
  EXPECT_EQ(Step(HF_AddPoint, {ClickAt({0.5, 0.75})}), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  ASSERT_EQ(Kinds(arch),
            (std::vector{EntityKind::kStartNode, EntityKind::kCurveNode, EntityKind::kCurveNode}));
  // Halving the control polygon gives these numbers: the side midpoints are (0,0.5), (0.5,1) and
  // (1,0.5), their midpoints (0.25,0.75) and (0.75,0.75), and the midpoint of those is the new
  // node.
  ExpectCubic(host::GetCurveNodePoints(NodeAt(arch, 1)),
              {{0, 0}, {0, 0.5}, {0.25, 0.75}, {0.5, 0.75}});
  ExpectCubic(host::GetCurveNodePoints(NodeAt(arch, 2)),
              {{0.5, 0.75}, {0.75, 0.75}, {1, 0.5}, {1, 0}});
  // Nothing was selected before the step; the command leaves the path it changed selected.
  EXPECT_EQ(Selection(), std::vector<Handle>{arch});
  // The box follows the curve, whose top is at 0.75, and not the control points at height 1.
  ExpectBox(BoxOf(arch), {{0, 0}, {1, 0.75}}, 1e-12);
  ASSERT_TRUE(host::Undo());
  EXPECT_EQ(NodeCount(arch), 2u);
}

TEST_F(NodeCommandsTest, AddingOnALineInsertsALineNodeAndKeepsTheArea) {
  const Handle square = Square();
  EXPECT_EQ(Step(HF_AddPoint, {ClickAt({4, 1})}), 1);
  EXPECT_EQ(Points(square), (std::vector<Point2D>{{0, 0}, {4, 0}, {4, 1}, {4, 4}, {0, 4}, {0, 0}}));
  EXPECT_TRUE(IsClosed(square));
  // The sign is checked too: a positive 16 means the path still runs in the same direction.
  EXPECT_DOUBLE_EQ(SignedArea(square), 16.0);
}

TEST_F(NodeCommandsTest, AddingOnAnExistingNodeBeepsAndChangesNothing) {
  const Handle arch = Arch();
  // Takes the beeps counted so far, so that the later count covers this step alone.
  standin::TakeBeepCount();
  // The click falls on the arch's end node. The step still returns 1 with status done, so only the
  // beep and the node count show that nothing was added.
  EXPECT_EQ(Step(HF_AddPoint, {ClickAt({1, 0})}), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  EXPECT_EQ(standin::TakeBeepCount(), 1);
  EXPECT_EQ(NodeCount(arch), 2u);
}

TEST_F(NodeCommandsTest, AClickOffEveryPathAsksAgainWithMessage43) {
  const Handle square = Square();
  // The first click misses and the same step goes on to the second, which lands on the bottom side
  // and adds the sixth node.
  EXPECT_EQ(Step(HF_AddPoint, {ClickAt({9, 9}), ClickAt({2, 0})}), 1);
  EXPECT_EQ(MessagesShown(), (std::vector<int>{47, 43, 47}));  // prompt, message, prompt
  EXPECT_EQ(NodeCount(square), 6u);
  // With the only click a miss and no input left, the step returns 0. The six nodes are those of
  // the step before.
  EXPECT_EQ(Step(HF_AddPoint, {ClickAt({9, 9})}), 0);
  EXPECT_EQ(NodeCount(square), 6u);
}

// Deleting points.

TEST_F(NodeCommandsTest, DeletingAClickedNodeMergesItsSegments) {
  struct Case {
    Point2D click;
    std::vector<Point2D> points;
  };
  // The second case removes the start of a closed path: the next node, (4,0), becomes the start,
  // and the closing node moves there with it. Either way a triangle of half the square's area, 8,
  // remains.
  for (const Case& c : {Case{{4, 4}, {{0, 0}, {4, 0}, {0, 4}, {0, 0}}},
                        Case{{0, 0}, {{4, 0}, {4, 4}, {0, 4}, {4, 0}}}}) {
    // Each case needs an empty document, or the click could find the square of the case before.
    host::ResetHost();
    const Handle square = Square();
    EXPECT_EQ(Step(HF_DeletePoint, {ClickAt(c.click)}), 1);
    EXPECT_EQ(status_.status, StatusWord::kDone);
    EXPECT_EQ(Points(square), c.points);
    EXPECT_TRUE(IsClosed(square));
    EXPECT_DOUBLE_EQ(std::abs(SignedArea(square)), 8.0);
    ASSERT_TRUE(host::Undo());
    EXPECT_EQ(NodeCount(square), 5u);
  }
}

TEST_F(NodeCommandsTest, DeletingANodeOfAOneSegmentPathDeletesThePath) {
  const Handle line = DrawPath("M 0 0 L 2 0");
  EXPECT_EQ(Step(HF_DeletePoint, {ClickAt({2, 0})}), 1);
  // With one of its two nodes gone no segment would be left, so the whole path goes. Its record
  // stays readable and is flagged dead, which lets undo bring back the same handle.
  EXPECT_TRUE(host::GetEntityRecord(line).dead);
  ASSERT_TRUE(host::Undo());
  EXPECT_FALSE(host::GetEntityRecord(line).dead);
}

TEST_F(NodeCommandsTest, DeletingTheMarkedNodesOfTheSelectionIsOneStepThatCountsAsDone) {
  const Handle square = Square();
  const Handle zigzag = DrawPath("M 0 10 L 1 11 L 2 10 L 3 11 L 4 10");
  Mark(square, {1});
  // Three marks in a row: the whole run goes at once, and one line joins the two end nodes.
  Mark(zigzag, {1, 2, 3});
  Select({square, zigzag});
  // No input is queued, since the marks already say which nodes to delete.
  EXPECT_EQ(Step(HF_DeletePoint), 1);
  // The status alone would read as nothing done. The harness also asks whether the command closed
  // a change of the document, and that is how this step counts as done.
  EXPECT_EQ(status_.status, StatusWord::kNothingDone);
  EXPECT_EQ(Points(square), (std::vector<Point2D>{{0, 0}, {4, 4}, {0, 4}, {0, 0}}));
  EXPECT_EQ(Points(zigzag), (std::vector<Point2D>{{0, 10}, {4, 10}}));
  EXPECT_TRUE(Selection().empty());
  // The box must be computed afresh: it reached y = 11 before and is flat at y = 10 now.
  ExpectBox(BoxOf(zigzag), {{0, 10}, {4, 10}}, 0.0);
  // A single undo restores both paths, so their changes belong to one step.
  ASSERT_TRUE(host::Undo());
  EXPECT_EQ(NodeCount(square), 5u);
  EXPECT_EQ(NodeCount(zigzag), 5u);
}

TEST_F(NodeCommandsTest, DeletingAMarkedCurveBeforeALineKeepsThePathOpenWhenItsEndsMeet) {
  // The curve merges into the line that ends on the start point: the merged node takes the
  // line's closure, so an open path whose ends coincide stays open.
  const Handle path = DrawPath("M 0 0 L 2 0 C 3 0 3 2 2 2 L 0 0");
  Open(path);
  ASSERT_FALSE(IsClosed(path)) << "the fixture must be an open path with coincident ends";
  // Index 2 is the curve node that ends at (2,2); the line back to (0,0) is index 3.
  Mark(path, {2});
  Select({path});
  EXPECT_EQ(Step(HF_DeletePoint), 1);
  EXPECT_EQ(Points(path), (std::vector<Point2D>{{0, 0}, {2, 0}, {0, 0}}));
  // Closure is told by the flag and not by position: the first and last points are equal here, yet
  // the path is open.
  EXPECT_FALSE(IsClosed(path));
}

TEST_F(NodeCommandsTest, DeletingWithNothingMarkedAsksForANodeAndBeepsOffOne) {
  const Handle square = Square();
  Select({square});
  standin::TakeBeepCount();
  // The selected path has no marks, so the command turns to the click. That one hits the bottom
  // side 2 units from either corner, on the path but on no node.
  EXPECT_EQ(Step(HF_DeletePoint, {ClickAt({2, 0})}), 1);
  EXPECT_EQ(standin::TakeBeepCount(), 1);
  EXPECT_EQ(NodeCount(square), 5u);
}

// Breaking and closing.

TEST_F(NodeCommandsTest, AKnifeAcrossASquareBreaksItIntoTwoOpenPathsAsOneUndoStep) {
  const Handle square = Square();
  Select({square});
  // The drag is the knife: it crosses the bottom side at (1,0) and the top side at (1,4).
  EXPECT_EQ(Step(HF_BreakPath, Drag({1, -1}, {1, 5})), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  EXPECT_TRUE(host::GetEntityRecord(square).dead);
  const std::vector<Handle> pieces = ObjectsIn();
  ASSERT_EQ(pieces.size(), 2u);
  // The pieces start at the cuts. The second one runs on through the old start (0,0), so two cuts
  // of a closed path give two pieces and not three.
  EXPECT_EQ(Points(pieces[0]), (std::vector<Point2D>{{1, 0}, {4, 0}, {4, 4}, {1, 4}}));
  EXPECT_EQ(Points(pieces[1]), (std::vector<Point2D>{{1, 4}, {0, 4}, {0, 0}, {1, 0}}));
  // 3 + 4 + 3 = 10 here and 1 + 4 + 1 = 6 for the other piece, together the square's outline of
  // 16.
  EXPECT_DOUBLE_EQ(OutlineLength(pieces[0]), 10.0);
  EXPECT_DOUBLE_EQ(OutlineLength(pieces[1]), 6.0);
  for (Handle piece : pieces) EXPECT_FALSE(IsClosed(piece));
  EXPECT_TRUE(Selection().empty());
  ASSERT_TRUE(host::Undo());
  EXPECT_EQ(ObjectsIn(), std::vector<Handle>{square});
  EXPECT_TRUE(IsClosed(square));
}

TEST_F(NodeCommandsTest, AKnifeCutsEveryCrossingOfAPath) {
  // A zigzag crossed by one line in 24 places: every crossing is cut, in path order.
  constexpr int kTeeth = 24;
  std::string text = "M 0 0";
  // Odd points lie at y = 2 and even ones at y = 0, so every segment crosses y = 1 at its middle.
  for (int i = 1; i <= kTeeth; ++i) text += " L " + std::to_string(i) + (i % 2 ? " 2" : " 0");
  DrawPath(text);
  EXPECT_EQ(Step(HF_BreakPath, Drag({-1, 1}, {kTeeth + 1, 1})), 1);
  const std::vector<Handle> pieces = ObjectsIn();
  // On an open path each cut adds one piece: 24 cuts give 25.
  ASSERT_EQ(pieces.size(), kTeeth + 1u);
  double length = 0.0;
  for (Handle piece : pieces) length += OutlineLength(piece);
  // Each segment goes 1 across and 2 up or down, a length of sqrt(5); the sum shows that no part
  // was lost or doubled.
  EXPECT_NEAR(length, kTeeth * std::sqrt(5.0), 1e-12);
  EXPECT_EQ(Points(pieces[0]), (std::vector<Point2D>{{0, 0}, {0.5, 1}}));
  EXPECT_EQ(Points(pieces[kTeeth]), (std::vector<Point2D>{{kTeeth - 0.5, 1}, {kTeeth, 0}}));
}

TEST_F(NodeCommandsTest, AKnifeBuiltInStepsCutsAlongTheLineItEndsWith) {
  // A click off the paths, the second end, then a drag that takes the nearer end along.
  Square();
  // After these two clicks the knife ends inside the square and crosses only the bottom side. The
  // drag then takes that end on to (1,5), so the finished knife crosses the top side as well.
  std::vector<host::UserInput> inputs{ClickAt({1, -1}), ClickAt({1, 2})};
  for (const host::UserInput& input : Drag({1, 2}, {1, 5})) inputs.push_back(input);
  inputs.push_back(End());
  EXPECT_EQ(Step(HF_BreakPath, inputs), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  const std::vector<Handle> pieces = ObjectsIn();
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(Points(pieces[0]), (std::vector<Point2D>{{1, 0}, {4, 0}, {4, 4}, {1, 4}}));
}

TEST_F(NodeCommandsTest, BreakingAClosedPathAtItsStartOnlyOpensIt) {
  const Handle square = Square();
  // One break point on a closed path leaves one path. At the start node no new node is needed
  // either, so the closing flag is all that changes.
  EXPECT_EQ(Step(HF_BreakPath, {ClickAt({0, 0})}), 1);
  EXPECT_EQ(Points(square), (std::vector<Point2D>{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}));
  EXPECT_FALSE(IsClosed(square));
}

TEST_F(NodeCommandsTest, ABreakNearANodeBreaksOnTheNodeSoThePiecesStillMeet) {
  const Handle path = DrawPath("M 0 0 L 2 0 L 4 0");
  // The click is 0.03 short of the node at (2,0). Breaking on the node avoids a sliver segment of
  // that length.
  EXPECT_EQ(Step(HF_BreakPath, {ClickAt({1.97, 0})}), 1);
  const std::vector<Handle> pieces = ObjectsIn();
  ASSERT_EQ(pieces.size(), 2u);
  // The first part keeps the path's own handle and the second gets a new one, unlike the knife cut
  // of the closed square, where the old path dies.
  EXPECT_EQ(Points(path), (std::vector<Point2D>{{0, 0}, {2, 0}}));
  EXPECT_EQ(Points(pieces[1]), (std::vector<Point2D>{{2, 0}, {4, 0}}));
  EXPECT_DOUBLE_EQ(OutlineLength(path) + OutlineLength(pieces[1]), 4.0);
}

TEST_F(NodeCommandsTest, BreakingAnOpenPathAtAnEndChangesNothing) {
  const Handle path = DrawPath("M 0 0 L 2 0 L 4 0");
  // A break at an end node would leave a piece without a segment, so the path stays whole, though
  // the step reports done.
  EXPECT_EQ(Step(HF_BreakPath, {ClickAt({4, 0})}), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  EXPECT_EQ(ObjectsIn(), std::vector<Handle>{path});
  EXPECT_EQ(NodeCount(path), 3u);
}

TEST_F(NodeCommandsTest, BreakingACurveKeepsItsShapeInBothPieces) {
  const Handle arch = Arch();
  EXPECT_EQ(Step(HF_BreakPath, {ClickAt({0.5, 0.75})}), 1);
  const std::vector<Handle> pieces = ObjectsIn();
  ASSERT_EQ(pieces.size(), 2u);
  // The halves are those of adding a point at the same click: the first stays in the arch and the
  // second goes to the new path.
  ExpectCubic(host::GetCurveNodePoints(NodeAt(arch, 1)),
              {{0, 0}, {0, 0.5}, {0.25, 0.75}, {0.5, 0.75}});
  ExpectCubic(host::GetCurveNodePoints(NodeAt(pieces[1], 1)),
              {{0.5, 0.75}, {0.75, 0.75}, {1, 0.5}, {1, 0}});
}

TEST_F(NodeCommandsTest, ClosingAnOpenPathAddsALineAndMarksItsEnds) {
  const Handle path = DrawPath("M 0 0 L 4 0 L 4 3");
  const Handle line = DrawPath("M 0 10 L 2 10");
  // The second path is a single line. Closing it would only run back over itself, and the command
  // leaves it open.
  Select({path, line});
  EXPECT_EQ(Step(HF_CloseOpenPath), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  EXPECT_EQ(Points(path), (std::vector<Point2D>{{0, 0}, {4, 0}, {4, 3}, {0, 0}}));
  EXPECT_TRUE(IsClosed(path));
  EXPECT_DOUBLE_EQ(std::abs(SignedArea(path)), 6.0);
  // The two marked nodes lie on the same point, (0,0): the start at index 0 and the new closing
  // node at index 3.
  EXPECT_EQ(host::CountMarkedNodes(path), 2u);
  EXPECT_TRUE(host::TestNodeCodeFlag(host::GetEntityRecord(NodeAt(path, 0)).code));
  EXPECT_TRUE(host::TestNodeCodeFlag(host::GetEntityRecord(NodeAt(path, 3)).code));
  EXPECT_FALSE(IsClosed(line));
  ASSERT_TRUE(host::Undo());
  EXPECT_EQ(NodeCount(path), 3u);
}

TEST_F(NodeCommandsTest, ClosingAPathWhoseEndsMeetOnlySetsTheFlag) {
  const Handle path = DrawPath("M 0 0 L 4 0 L 4 3 L 0 0");
  Open(path);
  Select({path});
  EXPECT_EQ(Step(HF_CloseOpenPath), 1);
  // The ends already coincide, so a closing line would have no length; the count stays at four.
  EXPECT_EQ(NodeCount(path), 4u);
  EXPECT_TRUE(IsClosed(path));
}

TEST_F(NodeCommandsTest, ClosingWithNothingSelectedSaysSo) {
  DrawPath("M 0 0 L 4 0 L 4 3");
  // The drawn path is not selected, and the command does not fall back to it: it returns 0 and
  // shows message 36.
  EXPECT_EQ(Step(HF_CloseOpenPath), 0);
  EXPECT_EQ(status_.status, StatusWord::kNothingDone);
  EXPECT_EQ(MessagesShown(), std::vector<int>{36});
}

// Splitting.

TEST_F(NodeCommandsTest, AKnifeSplitsASquareIntoTwoClosedPieces) {
  const Handle square = Square();
  EXPECT_EQ(Step(HF_SplitPath, Drag({1, -1}, {1, 5})), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  EXPECT_TRUE(host::GetEntityRecord(square).dead);
  const std::vector<Handle> pieces = ObjectsIn();
  ASSERT_EQ(pieces.size(), 2u);
  // Unlike a break, a split closes both pieces along the knife, here by the line from (1,0) to
  // (1,4). The first piece keeps the old start node.
  EXPECT_EQ(Points(pieces[0]), (std::vector<Point2D>{{0, 0}, {1, 0}, {1, 4}, {0, 4}, {0, 0}}));
  EXPECT_DOUBLE_EQ(std::abs(SignedArea(pieces[0])), 4.0);
  EXPECT_DOUBLE_EQ(std::abs(SignedArea(pieces[1])), 12.0);
  for (Handle piece : pieces) EXPECT_TRUE(IsClosed(piece));
  ASSERT_TRUE(host::Undo());
  EXPECT_EQ(ObjectsIn(), std::vector<Handle>{square});
}

TEST_F(NodeCommandsTest, AKnifeNearACornerCutsTheSegmentItCrosses) {
  // The crossing at (0, 3.97) lies within the pick's reach of the top side, which comes first
  // in path order; it belongs to the left side.
  Square();
  EXPECT_EQ(Step(HF_SplitPath, Drag({-1, 3.97}, {5, 3.97})), 1);
  std::vector<Handle> pieces = ObjectsIn();
  ASSERT_EQ(pieces.size(), 2u);
  // The square is cut at height 3.97, giving areas of 15.88 and 0.12. The tight tolerance would
  // catch a cut moved to the corner, 0.03 away.
  EXPECT_NEAR(std::abs(SignedArea(pieces[0])), 4 * 3.97, 1e-12);
  EXPECT_NEAR(std::abs(SignedArea(pieces[1])), 4 * 0.03, 1e-12);
  host::ResetHost();
  Square();
  EXPECT_EQ(Step(HF_BreakPath, Drag({-1, 3.97}, {5, 3.97})), 1);
  pieces = ObjectsIn();
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_NEAR(OutlineLength(pieces[0]) + OutlineLength(pieces[1]), 16.0, 1e-12);
  // The right-hand crossing lies within the near tolerance of the corner, so it breaks there.
  EXPECT_EQ(Points(pieces[1]), (std::vector<Point2D>{{0, 3.97}, {0, 0}, {4, 0}, {4, 4}}));
}

TEST_F(NodeCommandsTest, AKnifeThatCrossesAPathFourTimesLeavesItAlone) {
  const Handle u = DrawPolygon({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
  // The knife at y = 2 passes through both arms of the U and so crosses it at x = 0, 1, 2 and 3. A
  // split works with two points, so the path is left as it was.
  EXPECT_EQ(Step(HF_SplitPath, Drag({-1, 2}, {4, 2})), 1);
  EXPECT_EQ(MessagesShown(), (std::vector<int>{43, 62, 45}));  // prompts, then the message
  EXPECT_EQ(ObjectsIn(), std::vector<Handle>{u});
  EXPECT_EQ(NodeCount(u), 9u);
}

TEST_F(NodeCommandsTest, SplittingAtTwoClickedPointsWithAnEndMovedAlongThePath) {
  Square();
  // The two inputs of a drag, its start and its release, are picked out by index to fit into the
  // list and must stay in this order. They move the second split point from (0,1) to (0,2).
  EXPECT_EQ(Step(HF_SplitPath, {ClickAt({4, 1}), ClickAt({0, 1}), Drag({0, 1}, {0, 2})[0],
                                Drag({0, 1}, {0, 2})[1], End()}),
            1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  const std::vector<Handle> pieces = ObjectsIn();
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(Points(pieces[0]), (std::vector<Point2D>{{0, 0}, {4, 0}, {4, 1}, {0, 2}, {0, 0}}));
  // The lower piece is a trapezoid with sides 1 and 2 over a width of 4: (1 + 2)/2 * 4 = 6. The
  // upper one has the remaining 10.
  EXPECT_DOUBLE_EQ(std::abs(SignedArea(pieces[0])), 6.0);
  EXPECT_DOUBLE_EQ(std::abs(SignedArea(pieces[1])), 10.0);
  EXPECT_TRUE(Selection().empty());
}

TEST_F(NodeCommandsTest, SplittingOnOneCurveGivesThePartBetweenClosedByTheChord) {
  // The area is measured on the drawn circle and not taken as pi, because its cubic curves only
  // approximate a circle.
  const double area = std::abs(SignedArea(DrawCircle({0, 0}, 1.0)));
  const Point2D a{std::cos(0.3), std::sin(0.3)};
  const Point2D b{std::cos(1.2), std::sin(1.2)};
  EXPECT_EQ(Step(HF_SplitPath, {ClickAt(a), ClickAt(b), End()}), 1);
  const std::vector<Handle> pieces = ObjectsIn();
  ASSERT_EQ(pieces.size(), 2u);
  // The second piece is the part of the curve between the clicks, and the line node is the chord
  // that closes it.
  EXPECT_EQ(Kinds(pieces[1]),
            (std::vector{EntityKind::kStartNode, EntityKind::kCurveNode, EntityKind::kLineNode}));
  // The pieces share the chord, so their areas add up to the circle's.
  EXPECT_NEAR(std::abs(SignedArea(pieces[0])) + std::abs(SignedArea(pieces[1])), area, 1e-9);
}

TEST_F(NodeCommandsTest, SplittingAnOpenPathSaysItIsNotClosed) {
  const Handle path = DrawPath("M 0 0 L 4 0 L 4 3");
  // The first click is enough to end the step: message 40 is shown and no second point is asked
  // for.
  EXPECT_EQ(Step(HF_SplitPath, {ClickAt({2, 0})}), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  EXPECT_EQ(MessagesShown(), (std::vector<int>{43, 40}));
  EXPECT_EQ(ObjectsIn(), std::vector<Handle>{path});
}

// Straightening.

TEST_F(NodeCommandsTest, StraighteningMarkedNodesOfTheSelection) {
  struct Case {
    const char* name;
    std::vector<Point2D> polygon;  // empty: the open zigzag
    std::vector<std::size_t> marks;
    std::vector<Point2D> points;
  };
  // Nodes 0 and 5 are both (0,0), so a mark on the start needs both indexes. Between marks 1 and 3
  // one way passes only (4,4) and the other passes (0,4) and (0,0); the shorter way is
  // straightened and (4,4) goes.
  const std::vector<Point2D> pentagon{{0, 0}, {4, 0}, {4, 4}, {2, 5}, {0, 4}};
  const Case cases[] = {
      {"a run of three", {}, {1, 2, 3}, {{0, 0}, {1, 1}, {3, 1}, {4, 0}}},
      {"two marks: their section", {}, {1, 3}, {{0, 0}, {1, 1}, {3, 1}, {4, 0}}},
      {"one mark: only the mark goes", {}, {2}, {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}}},
      {"two marks on a closed path: the smaller section",
       pentagon,
       {1, 3},
       {{0, 0}, {4, 0}, {2, 5}, {0, 4}, {0, 0}}},
      {"a run through the start", pentagon, {0, 1, 4, 5}, {{4, 0}, {4, 4}, {2, 5}, {0, 4}, {4, 0}}},
  };
  for (const Case& c : cases) {
    host::ResetHost();
    const Handle path =
        c.polygon.empty() ? DrawPath("M 0 0 L 1 1 L 2 0 L 3 1 L 4 0") : DrawPolygon(c.polygon);
    Mark(path, c.marks);
    Select({path});
    EXPECT_EQ(Step(HF_Linearize), 1) << c.name;
    EXPECT_EQ(status_.status, StatusWord::kNothingDone) << c.name;
    // The result is looked up afresh, because straightening may replace the path by a new one and
    // the old handle would then be dead.
    const std::vector<Handle> objects = ObjectsIn();
    ASSERT_EQ(objects.size(), 1u) << c.name;
    // Marks 1 to 3 of the zigzag drop only the middle node (2,0): the outer marks stay as the ends
    // of the new line. A lone mark has no second end, so its points stay as drawn.
    EXPECT_EQ(Points(objects[0]), c.points) << c.name;
    EXPECT_EQ(IsClosed(objects[0]), !c.polygon.empty()) << c.name;
    EXPECT_EQ(host::CountMarkedNodes(objects[0]), 0u) << c.name;
    EXPECT_TRUE(Selection().empty()) << c.name;
  }
}

TEST_F(NodeCommandsTest, StraighteningBetweenTwoClickedPointsReplacesThePath) {
  const Handle zigzag = DrawPath("M 0 0 L 1 1 L 2 0 L 3 1 L 4 0");
  // The click at (9,9) hits no path and is passed over; the next one gives the second point.
  EXPECT_EQ(Step(HF_Linearize, {ClickAt({0.5, 0.5}), ClickAt({9, 9}), ClickAt({3.5, 0.5}), End()}),
            1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  EXPECT_EQ(MessagesShown(), (std::vector<int>{43, 44, 44, 44, 45}));
  const std::vector<Handle> objects = ObjectsIn();
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_TRUE(host::GetEntityRecord(zigzag).dead);
  // The clicks fall inside the first and last segments, so both become new nodes, and the three
  // nodes between them give way to one line.
  EXPECT_EQ(Points(objects[0]), (std::vector<Point2D>{{0, 0}, {0.5, 0.5}, {3.5, 0.5}, {4, 0}}));
  ASSERT_TRUE(host::Undo());
  EXPECT_EQ(ObjectsIn(), std::vector<Handle>{zigzag});
}

TEST_F(NodeCommandsTest, StraighteningWithinOneLineKeepsTheSelectedPathSelected) {
  const Handle zigzag = DrawPath("M 0 0 L 1 1 L 2 0 L 3 1 L 4 0");
  Select({zigzag});
  // Both clicks lie on the first segment, which is straight already. Nothing is replaced, so the
  // path keeps its handle and stays selected.
  EXPECT_EQ(Step(HF_Linearize, {ClickAt({0.2, 0.2}), ClickAt({0.8, 0.8}), End()}), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  EXPECT_EQ(ObjectsIn(), std::vector<Handle>{zigzag});
  EXPECT_EQ(Selection(), std::vector<Handle>{zigzag});
}

}  // namespace
}  // namespace sarvello::test
