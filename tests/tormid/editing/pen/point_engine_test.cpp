// The point-by-point drawing engine, run through Digitize with the mouse and with the puck:
// the kinds of steps, undo with the step stack's compaction, closing, and section redraws.

#include <gtest/gtest.h>

#include <cmath>

#include "host/geometry.h"
#include "host/params/digitize.h"
#include "host/records.h"
#include "standin/session.h"
#include "standin/windowing/posted_messages.h"
#include "tests/support/measure.h"
#include "tests/support/shapes.h"
#include "tests/tormid/editing/pen/pen_test_support.h"
#include "tormid/editing/pen/point_engine.h"
#include "tormid/exports.h"

namespace sarvello::test {
namespace {

using host::EntityKind;
using host::Handle;
using host::Point2D;
using host::StatusWord;

constexpr int kArcKey = 'A';
constexpr int kCurveKey = 'C';
constexpr int kLineKey = 'L';
constexpr int kUndoKey = 8;
constexpr int kCornerKey = 'K';
constexpr int kCloseKey = 'Z';
constexpr int kTabKey = 9;

class PointEngineTest : public DrawingTest {
 protected:
  static Handle FirstSegmentNode(Handle path) {
    return host::GetEntityRecord(host::GetEntityRecord(host::GetEntityRecord(path).child).next)
        .next;
  }
  int Digitize() { return Run(&HF_Digitize, params_); }
  /// The one path the drawing left, or 0.
  static Handle OnlyObject() {
    const std::vector<Handle> objects = ObjectsIn();
    return objects.size() == 1 ? objects.front() : host::kNoHandle;
  }
  host::DigitizeParams params_;
};

TEST_F(PointEngineTest, LineClicksOntoTheStartCloseThePath) {
  Clicks({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0.01, 0.01}});
  EXPECT_EQ(Digitize(), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  const Handle path = OnlyObject();
  ASSERT_NE(path, host::kNoHandle);
  EXPECT_TRUE(host::IsClosedPath(path));
  EXPECT_EQ(NodePoints(path), (std::vector<Point2D>{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}));
  EXPECT_NEAR(SignedArea(path), 4.0, 1e-12);
}

TEST_F(PointEngineTest, PointsNearThePreviousOneAreIgnoredAndACancelKeepsThePath) {
  Clicks({{0, 0}, {2, 0}, {2.03, 0.01}, {2, 2}});
  EXPECT_EQ(Digitize(), 1);
  EXPECT_EQ(status_.status, StatusWord::kNothingDone);  // the input ran out
  EXPECT_EQ(NodePoints(OnlyObject()), (std::vector<Point2D>{{0, 0}, {2, 0}, {2, 2}}));
}

TEST_F(PointEngineTest, AnArcTakesItsMiddlePointThenItsEnd) {
  Click({0, 0});
  Key(kArcKey);
  Clicks({{1, 1}, {2, 0}});
  End();
  EXPECT_EQ(Digitize(), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  const Handle path = OnlyObject();
  const std::vector<Point2D> points = NodePoints(path);
  ASSERT_EQ(points.size(), 3u);  // a half circle in two quarters
  EXPECT_NEAR(points[1].x, 1.0, 1e-12);
  EXPECT_NEAR(points[1].y, 1.0, 1e-12);
  EXPECT_EQ(points[2], (Point2D{2, 0}));
  EXPECT_EQ(NodeKinds(path),
            (std::vector<EntityKind>{EntityKind::kStartNode, EntityKind::kCurveNode,
                                     EntityKind::kCurveNode}));
}

TEST_F(PointEngineTest, UndoAfterTheMiddlePointDropsOnlyIt) {
  Click({0, 0});
  Key(kArcKey);
  Click({1, 1});
  Key(kUndoKey);
  Clicks({{1, -1}, {2, 0}});
  End();
  Digitize();
  const std::vector<Point2D> points = NodePoints(OnlyObject());
  ASSERT_EQ(points.size(), 3u);
  EXPECT_NEAR(points[1].y, -1.0, 1e-12);  // through the second middle point
}

TEST_F(PointEngineTest, AnArcThroughCollinearPointsIsALine) {
  Click({0, 0});
  Key(kArcKey);
  Clicks({{1, 0}, {2, 0}});
  End();
  Digitize();
  const Handle path = OnlyObject();
  EXPECT_EQ(NodeKinds(path),
            (std::vector<EntityKind>{EntityKind::kStartNode, EntityKind::kLineNode}));
  EXPECT_EQ(NodePoints(path).back(), (Point2D{2, 0}));
}

TEST_F(PointEngineTest, ClosingOnTheStartInArcModeWithoutAMiddlePointIsALine) {
  Clicks({{0, 0}, {2, 0}, {2, 2}});
  Key(kArcKey);
  Click({0, 0});
  EXPECT_EQ(Digitize(), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  const Handle path = OnlyObject();
  EXPECT_TRUE(host::IsClosedPath(path));
  EXPECT_EQ(NodeKinds(path).back(), EntityKind::kLineNode);
  EXPECT_NEAR(SignedArea(path), 2.0, 1e-12);
}

TEST_F(PointEngineTest, CurvesJoinSmoothlyUnlessTheCornerKeyAsksForACorner) {
  Click({0, 0});
  Key(kCurveKey);
  Clicks({{1, 1}, {2, 0}, {3, 1}});
  Key(kCornerKey);
  Click({4, 0});
  End();
  Digitize();
  const Handle path = OnlyObject();
  std::vector<host::Cubic> curves;
  for (Handle node : host::Members(path)) {
    if (host::GetEntityRecord(node).kind == EntityKind::kCurveNode) {
      curves.push_back(host::GetCurveNodePoints(node));
    }
  }
  ASSERT_EQ(curves.size(), 4u);
  for (std::size_t i : {0u, 1u}) {  // the joins at (1, 1) and (2, 0) are smooth
    const Point2D in = curves[i].p3 - curves[i].p2;
    const Point2D out = curves[i + 1].p1 - curves[i + 1].p0;
    EXPECT_NEAR(host::Cross2D(in, out), 0.0, 1e-12) << i;
    EXPECT_GT(host::Dot2D(in, out), 0.0) << i;
  }
  EXPECT_EQ(curves[3].p1, curves[3].p0);  // the corner: no handle out of (3, 1)
}

TEST_F(PointEngineTest, TabTurnsTheSmoothJoinOfACurveAfterALineOnAndOff) {
  // A curve that goes straight on from a line leaves along the line while the join is smooth;
  // Tab turns that off, and the curve leaves along its chord turned a little.
  for (const bool tab : {false, true}) {
    const double y = tab ? 10.0 : 0.0;
    Clicks({{0, y}, {2, y}});
    Key(kCurveKey);
    if (tab) Key(kTabKey);
    Click({4, y});
    End();
    Digitize();
    const host::Cubic curve = host::GetCurveNodePoints(LastNode(ObjectsIn().back()));
    if (tab) {
      EXPECT_GT(curve.p1.y, y);
    } else {
      EXPECT_EQ(curve.p1.y, y);
    }
  }
}

TEST_F(PointEngineTest, TabBetweenTwoLinesKeepsACorner) {
  Clicks({{0, 0}, {2, 0}});
  Key(kTabKey);
  Click({2, 2});
  End();
  Digitize();
  EXPECT_EQ(NodeKinds(OnlyObject()).back(), EntityKind::kLineNode);
}

TEST_F(PointEngineTest, TheCloseKeyClosesWithALineAndRightAfterTheFirstPointLeavesNothing) {
  Clicks({{0, 0}, {2, 0}, {2, 2}});
  Key(kCloseKey);
  EXPECT_EQ(Digitize(), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  const Handle path = OnlyObject();
  EXPECT_TRUE(host::IsClosedPath(path));
  EXPECT_NEAR(SignedArea(path), 2.0, 1e-12);

  Click({5, 5});
  Key(kCloseKey);
  EXPECT_EQ(Digitize(), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  EXPECT_EQ(ObjectsIn().size(), 1u);
}

TEST_F(PointEngineTest, UndoingPastTheStartOfANewPathDeletesIt) {
  Clicks({{0, 0}, {1, 0}, {1, 1}});
  for (int i = 0; i < 3; ++i) Key(kUndoKey);
  Click({3, 3});  // never taken: the third undo ended the drawing
  EXPECT_EQ(Digitize(), 1);
  EXPECT_EQ(status_.status, StatusWord::kNothingDone);
  EXPECT_TRUE(ObjectsIn().empty());
}

struct UndoRun {
  int steps = 0;
  int undos_that_work = 0;
};

class PointEngineUndoTest : public PointEngineTest,
                            public ::testing::WithParamInterface<UndoRun> {};

// The stack keeps 29 entries; the push after it drops the oldest fifteen, the sixteenth becoming
// a start marker. Undo then reaches the marker and stops there with two beeps, keeping the path.
TEST_P(PointEngineUndoTest, AfterACompactionUndoStopsAtTheMarkerAndKeepsThePath) {
  const UndoRun run = GetParam();
  for (int i = 0; i <= run.steps; ++i) Click({static_cast<double>(i), (i % 2) * 1.0});
  for (int i = 0; i < run.undos_that_work; ++i) Key(kUndoKey);
  Key(kUndoKey);  // refused
  End();
  (void)standin::TakeBeepCount();
  EXPECT_EQ(Digitize(), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  EXPECT_EQ(standin::TakeBeepCount(), 2);
  const int kept_steps = run.steps - run.undos_that_work;
  EXPECT_EQ(kept_steps, tormid::pen::kCompactionDrop);
  EXPECT_EQ(NodePoints(OnlyObject()).size(), static_cast<std::size_t>(kept_steps + 1));
}

INSTANTIATE_TEST_SUITE_P(StepCounts, PointEngineUndoTest,
                         ::testing::Values(UndoRun{29, 14}, UndoRun{30, 15}));

TEST_F(PointEngineTest, TheDrawingStateFollowsAnUndo) {
  // After undoing the second line, the next line starts from the first line's end again.
  Clicks({{0, 0}, {2, 0}, {2, 2}});
  Key(kUndoKey);
  Click({3, 1});
  End();
  Digitize();
  EXPECT_EQ(NodePoints(OnlyObject()), (std::vector<Point2D>{{0, 0}, {2, 0}, {3, 1}}));
}

TEST_F(PointEngineTest, ThePuckDrawsWithItsButtons) {
  standin::AttachDigitizer(true);
  params_.use_digitizer = 1;
  Click({0, 0});
  Click({2, 0});
  Click({2, 2});
  Click({9, 9}, 5);  // undo
  Click({0, 2});
  Click({7, 7}, 9);  // end
  EXPECT_EQ(Digitize(), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  EXPECT_EQ(NodePoints(OnlyObject()), (std::vector<Point2D>{{0, 0}, {2, 0}, {0, 2}}));
  EXPECT_FALSE(standin::DigitizerIsOpen());
  EXPECT_EQ(params_.use_digitizer, 1);
}

TEST_F(PointEngineTest, ATabletThatCannotBeOpenedTurnsTheTabletOff) {
  params_.use_digitizer = 1;
  Clicks({{0, 0}, {2, 0}});
  EXPECT_EQ(Digitize(), 0);
  EXPECT_EQ(params_.use_digitizer, 0);
  EXPECT_TRUE(ObjectsIn().empty());
}

TEST_F(PointEngineTest, ATabletThatDoesNotStartIsClosedAgain) {
  standin::AttachDigitizer(true, /*starts=*/false);
  params_.use_digitizer = 1;
  Clicks({{0, 0}, {2, 0}});
  EXPECT_EQ(Digitize(), 0);
  EXPECT_FALSE(standin::DigitizerIsOpen());
  EXPECT_EQ(params_.use_digitizer, 1);
  EXPECT_TRUE(ObjectsIn().empty());
}

TEST_F(PointEngineTest, AFirstClickOnAClosedPathRedrawsASectionOfIt) {
  // Drawn in the path's direction and against it: the same bump replaces the same stretch.
  for (const bool forward : {true, false}) {
    const double dx = forward ? 0.0 : 10.0;
    const Handle square = DrawRectangle({dx, 0}, {dx + 4, 4});
    if (forward) {
      Clicks({{dx + 1, 0}, {dx + 2, -1}, {dx + 3, 0}});
    } else {
      Clicks({{dx + 3, 0}, {dx + 2, -1}, {dx + 1, 0}});
    }
    End();
    EXPECT_EQ(Digitize(), 1);
    EXPECT_EQ(status_.status, StatusWord::kDone);
    EXPECT_EQ(ObjectsIn().back(), square);
    EXPECT_TRUE(host::IsClosedPath(square));
    EXPECT_EQ(NodePoints(square), (std::vector<Point2D>{{dx, 0},
                                                        {dx + 1, 0},
                                                        {dx + 2, -1},
                                                        {dx + 3, 0},
                                                        {dx + 4, 0},
                                                        {dx + 4, 4},
                                                        {dx, 4},
                                                        {dx, 0}}));
    EXPECT_NEAR(SignedArea(square), 17.0, 1e-12);
  }
  EXPECT_EQ(ObjectsIn().size(), 2u);
}

TEST_F(PointEngineTest, ASectionOfACurvedPathMeetsItExactlyAtBothEnds) {
  // From the circle's rightmost node out to a corner and back onto its top quarter: the quarter
  // is cut at the snapped end, the other three stay as they were.
  const Handle circle = DrawCircle({0, 0}, 2);
  const std::vector<Point2D> before = NodePoints(circle);
  const host::Cubic quarter = host::GetCurveNodePoints(FirstSegmentNode(circle));
  Clicks({{2.01, 0}, {3, 3}, {1.2, 1.62}});
  End();
  EXPECT_EQ(Digitize(), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  EXPECT_TRUE(host::IsClosedPath(circle));
  const std::vector<Point2D> after = NodePoints(circle);
  ASSERT_EQ(after.size(), before.size() + 2);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[1], (Point2D{3, 3}));
  EXPECT_LT(host::NearestPointOnCurve(quarter, after[2]).distance, 1e-9);  // back on the circle
  EXPECT_EQ(std::vector<Point2D>(after.begin() + 3, after.end()),
            std::vector<Point2D>(before.begin() + 1, before.end()));
  const std::vector<Handle> nodes(host::Members(circle).begin(), host::Members(circle).end());
  const host::Cubic rest = host::GetCurveNodePoints(nodes[3]);
  EXPECT_EQ(rest.p0, after[2]);  // the cut quarter starts where the piece ends
}

TEST_F(PointEngineTest, ASectionThatDoesNotEndOnThePathChangesNothing) {
  const Handle square = DrawRectangle({0, 0}, {4, 4});
  Clicks({{1, 0}, {2, -1}, {3, -1}});
  End();
  Digitize();
  EXPECT_EQ(ObjectsIn(), (std::vector<Handle>{square}));
  EXPECT_EQ(NodePoints(square).size(), 5u);
  EXPECT_NEAR(SignedArea(square), 16.0, 1e-12);
}

}  // namespace
}  // namespace sarvello::test
