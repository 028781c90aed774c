// The pen: corner and smooth nodes, closing, continuing and joining open paths, and the hand-over
// to the point-by-point engine.

#include <gtest/gtest.h>

#include "host/geometry.h"
#include "host/state.h"
#include "standin/session.h"
#include "tests/support/measure.h"
#include "tests/support/shapes.h"
#include "tests/tormid/editing/pen/pen_test_support.h"
#include "tormid/exports.h"

namespace sarvello::test {
namespace {

using host::EntityKind;
using host::Handle;
using host::Point2D;
using host::StatusWord;

class PenToolTest : public DrawingTest {
 protected:
  // This method hides the free function DrawPath inside the tests, so they name
  // sarvello::test::DrawPath in full to draw from a path string.
  int DrawPath() { return Run(&HF_DrawPath); }
};

TEST_F(PenToolTest, ClicksPlaceCornersAndAClickOnTheStartCloses) {
  // No end is queued, because the click on the start both closes the path and finishes the
  // command. The triangle has an area of 4 * 3 / 2 = 6, and its closing edge gets a line node of
  // its own.
  Clicks({{0, 0}, {4, 0}, {4, 3}, {0, 0}});
  EXPECT_EQ(DrawPath(), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  ASSERT_EQ(ObjectsIn().size(), 1u);
  const Handle path = ObjectsIn()[0];
  EXPECT_TRUE(host::IsClosedPath(path));
  EXPECT_NEAR(SignedArea(path), 6.0, 1e-12);
  EXPECT_EQ(NodeKinds(path),
            (std::vector<EntityKind>{EntityKind::kStartNode, EntityKind::kLineNode,
                                     EntityKind::kLineNode, EntityKind::kLineNode}));
}

TEST_F(PenToolTest, TheWholeDrawingIsOneUndoStep) {
  const Handle open = sarvello::test::DrawPath("M 0 0 L 4 0");
  // The first click takes hold of the end at 4,0 and adds no node, so two nodes become four. A
  // single undo must remove both new ones and leave the open path as it was.
  Clicks({{4, 0}, {4, 3}, {2, 5}});
  End();
  EXPECT_EQ(DrawPath(), 1);
  EXPECT_EQ(NodePoints(open).size(), 4u);
  RunCommand([] { EXPECT_TRUE(host::Undo()); });
  EXPECT_EQ(NodePoints(open), (std::vector<Point2D>{{0, 0}, {4, 0}}));
}

TEST_F(PenToolTest, EndingAfterTheFirstPointLeavesNoPathAndNoUndoStep) {
  Click({0, 0});
  End();
  EXPECT_EQ(DrawPath(), 1);
  EXPECT_EQ(status_.status, StatusWord::kEnded);
  EXPECT_TRUE(ObjectsIn().empty());
  // No change was closed, so the abandoned start leaves no empty step for the user to undo.
  EXPECT_FALSE(standin::CommandClosedChange());
}

TEST_F(PenToolTest, ACancelledFirstPointGivesNothing) {
  // With nothing queued, the request for the first point counts as cancelled, and the command
  // returns 0 instead of the 1 it gives for an ended drawing.
  EXPECT_EQ(DrawPath(), 0);
  EXPECT_TRUE(ObjectsIn().empty());
}

TEST_F(PenToolTest, ADragPlacesASmoothNodeWithMirroredHandles) {
  Click({0, 0});
  // The press sets the node at 2,0 and the release sets its outgoing handle at 3,1. The incoming
  // handle is the mirror image, 2 * 2 - 3 and 2 * 0 - 1, which is 1,-1.
  Drag({2, 0}, {3, 1});
  Click({4, 0});
  End();
  EXPECT_EQ(DrawPath(), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  const Handle path = ObjectsIn()[0];
  const std::vector<Handle> nodes(host::Members(path).begin(), host::Members(path).end());
  ASSERT_EQ(nodes.size(), 3u);
  const host::Cubic in = host::GetCurveNodePoints(nodes[1]);
  EXPECT_EQ(in.p2, (Point2D{1, -1}));  // 2P - D
  const host::Cubic out = host::GetCurveNodePoints(nodes[2]);
  EXPECT_EQ(out.p1, (Point2D{3, 1}));  // the handle goes on
  // The last node came from a plain click, so its handle lies on the node itself.
  EXPECT_EQ(out.p2, (Point2D{4, 0}));
}

TEST_F(PenToolTest, ADragShorterThanTheHitToleranceIsAClick) {
  Click({0, 0});
  Drag({2, 0}, {2.01, 0});
  Click({2, 2});
  End();
  DrawPath();
  EXPECT_EQ(NodeKinds(ObjectsIn()[0]),
            (std::vector<EntityKind>{EntityKind::kStartNode, EntityKind::kLineNode,
                                     EntityKind::kLineNode}));
}

TEST_F(PenToolTest, AFirstClickOnAnEndOfAnOpenPathContinuesItFromThatEnd) {
  struct Case {
    Point2D first;
    std::vector<Point2D> nodes;
  };
  // Both clicks miss the end by 0.01 and still catch it. Continuing from the start turns the path
  // round first, since new nodes go on at its end: 0,0 and 4,0 become 4,0 and 0,0, then 4,3
  // follows.
  for (const Case& c :
       {Case{{4.01, 0}, {{0, 0}, {4, 0}, {4, 3}}}, Case{{0.01, 0}, {{4, 0}, {0, 0}, {4, 3}}}}) {
    host::Handle path = sarvello::test::DrawPath("M 0 0 L 4 0");
    Click(c.first);
    Click({4, 3});
    End();
    EXPECT_EQ(DrawPath(), 1);
    EXPECT_EQ(status_.status, StatusWord::kDone);
    EXPECT_EQ(NodePoints(path), c.nodes);
    // Without this the next case would find two paths with ends at the same points.
    host::DeleteEntity(path);
  }
}

TEST_F(PenToolTest, AClickOnAnEndOfAnotherOpenPathJoinsIt) {
  const Handle other = sarvello::test::DrawPath("M 6 0 L 6 4 L 8 4");
  Clicks({{0, 0}, {3, 0}, {8, 4}});  // its far end: the other path is reversed
  EXPECT_EQ(DrawPath(), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  const std::vector<Handle> objects = ObjectsIn();
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_NE(objects[0], other);
  // The joined path runs through the other one backwards, from 8,4 to 6,0. The click that joins
  // also finishes the command, so no end is queued.
  EXPECT_EQ(NodePoints(objects[0]), (std::vector<Point2D>{{0, 0}, {3, 0}, {8, 4}, {6, 4}, {6, 0}}));
}

TEST_F(PenToolTest, AltHandsOverToTheEngineWithTheDigitizeKeys) {
  // Only the first click carries Alt; the engine then takes all the input that follows.
  Click({0, 0}, 1, /*alt=*/true);
  Clicks({{2, 0}, {2, 2}});
  Key('Z');  // the default close key
  EXPECT_EQ(DrawPath(), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  ASSERT_EQ(ObjectsIn().size(), 1u);
  EXPECT_TRUE(host::IsClosedPath(ObjectsIn()[0]));
  EXPECT_NEAR(SignedArea(ObjectsIn()[0]), 2.0, 1e-12);
}

TEST_F(PenToolTest, AltRedrawingASectionEndsNormally) {
  const Handle square = DrawRectangle({0, 0}, {4, 4});
  Click({1, 0}, 1, /*alt=*/true);
  // The section from 1,0 to 3,0 now goes by way of 2,-1. That adds a triangle of base 2 and height
  // 1 to the square, 16 + 1 = 17, and the square keeps its handle.
  Clicks({{2, -1}, {3, 0}});
  End();
  EXPECT_EQ(DrawPath(), 1);  // the engine made no new path, but ended normally
  EXPECT_NEAR(SignedArea(square), 17.0, 1e-12);
}

}  // namespace
}  // namespace sarvello::test
