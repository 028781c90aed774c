// The knife-line cut on the document: what falls apart, what is slit or cut open, what the
// quick box filter passes, what is selected afterwards, and that one undo gives the drawing back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/entities.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/view.h"
#include "kelvra/effects/knife/knife_line.h"
#include "kelvra/exports.h"
#include "kelvra/kernel/module.h"
#include "tests/support/inputs.h"
#include "tests/support/kelvra_command_test.h"

namespace kelvra {
namespace {

using host::Handle;
using host::Point2D;
using host::StatusWord;
using sarvello::test::AbsoluteArea;
using sarvello::test::DrawCompound;
using sarvello::test::DrawPath;
using sarvello::test::DrawPolygon;
using sarvello::test::DrawRectangle;
using sarvello::test::IsClosed;

// Runs the knife command on small drawings and checks the objects left behind. Cut queues two
// clicks and runs the command, which takes them as the ends of the line; the tests then read
// areas, lengths, closedness and selection from the document. A completed command returns 1 even
// when the line reaches nothing, while a cancelled one returns 0. The last test needs no drawing
// and checks how a line is divided into boxes.
constexpr double kAreaTolerance = 1e-9;

/// The points of a plain path's nodes, in order.
std::vector<Point2D> NodePoints(Handle path) {
  std::vector<Point2D> points;
  for (Handle node : host::Members(path)) points.push_back(host::GetEntityRecord(node).first());
  return points;
}

// Adds up the straight steps between successive points and no closing step, so a closed outline
// counts in full only if its last point repeats the first. Fewer than two points give 0.
double PolylineLength(const std::vector<Point2D>& points) {
  double length = 0.0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    length += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
  }
  return length;
}

host::UserInput Click(Point2D at) {
  host::UserInput input;
  input.point = at;
  return input;
}

class KnifeCutTest : public sarvello::test::KelvraCommandTest {
 protected:
  /// Cuts from a to b; the clicks are queued as the user would give them.
  int Cut(Point2D a, Point2D b) {
    // Both clicks must be in the queue before Run, in the order start, end.
    host::QueueInput(Click(a));
    host::QueueInput(Click(b));
    return Run(HF_GinsuCut);
  }

  // Covers all objects that ObjectsIn returns, uncut ones too; sorting frees the expectations from
  // the order in which pieces are created.
  static std::vector<double> SortedAreas() {
    std::vector<double> areas;
    for (Handle object : ObjectsIn()) areas.push_back(AbsoluteArea(object));
    std::sort(areas.begin(), areas.end());
    return areas;
  }

  static void ExpectAreas(const std::vector<double>& expected) {
    const std::vector<double> areas = SortedAreas();
    // A wrong count ends only this helper, not the calling test, and keeps the loop from indexing
    // past the shorter list.
    ASSERT_EQ(areas.size(), expected.size());
    for (std::size_t i = 0; i < areas.size(); ++i) EXPECT_NEAR(areas[i], expected[i], 1e-6) << i;
  }
};

TEST_F(KnifeCutTest, LineThroughASelectedShapeSplitsItAndSelectsThePieces) {
  const Handle rectangle = DrawRectangle({0, 0}, {2, 1});
  Select({rectangle});
  EXPECT_EQ(Cut({0.5, -1}, {0.5, 2}), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  ExpectAreas({0.5, 1.5});
  EXPECT_EQ(Bound().state->selection_count, 2u);
  for (Handle piece : ObjectsIn()) {
    EXPECT_TRUE(IsClosed(piece));
    EXPECT_TRUE(host::IsInSelection(piece));
  }
  // A single undo must take back the whole cut, so the two pieces give way to one rectangle of
  // area 2.
  ASSERT_TRUE(host::Undo());
  ASSERT_EQ(ObjectsIn().size(), 1u);
  EXPECT_NEAR(AbsoluteArea(ObjectsIn().front()), 2.0, kAreaTolerance);
}

TEST_F(KnifeCutTest, WithNothingSelectedEveryShapeTheLineReachesIsCutAndNothingSelected) {
  DrawRectangle({0, 0}, {2, 1});
  DrawRectangle({0, 2}, {2, 3});
  const Handle far_away = DrawRectangle({10, 10}, {11, 11});
  EXPECT_EQ(Cut({1.5, -1}, {1.5, 4}), 1);
  // Each 2 by 1 rectangle falls into 1.5 and 0.5 at x = 1.5; the 1.0 is the distant square, which
  // keeps its handle.
  ExpectAreas({0.5, 0.5, 1.0, 1.5, 1.5});
  EXPECT_EQ(Bound().state->selection_count, 0u);
  EXPECT_FALSE(host::GetEntityRecord(far_away).dead);
}

TEST_F(KnifeCutTest, LineEndingInsideAfterOneCrossingSlitsTheOutline) {
  const Handle rectangle = DrawRectangle({0, 0}, {2, 1});
  Select({rectangle});
  EXPECT_EQ(Cut({0.5, -1}, {0.5, 0.5}), 1);
  const std::vector<Handle> objects = ObjectsIn();
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_FALSE(IsClosed(objects.front()));
  const std::vector<Point2D> points = NodePoints(objects.front());
  ASSERT_FALSE(points.empty());
  EXPECT_EQ(points.front(), (Point2D{0.5, 0}));
  EXPECT_EQ(points.back(), (Point2D{0.5, 0}));
  // The opened outline starts and ends at the crossing and is still 2 * (2 + 1) = 6 long. The 0.5
  // of the line inside the shape adds no edges, which would have made it 7 if followed in and
  // back.
  EXPECT_NEAR(PolylineLength(points), 6.0, 1e-9);
}

TEST_F(KnifeCutTest, LineFromInsideWithThreeCrossingsCutsFromBetweenTheFirstTwo) {
  // A U: the line starts in its left arm, leaves it, crosses the notch and the right arm.
  const Handle u = DrawPolygon({{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  Select({u});
  EXPECT_EQ(Cut({0.5, 1.5}, {3.5, 1.5}), 1);
  // The crossings lie at x = 1, 2 and 3. The first only leaves the left arm, which stays whole;
  // the cut runs from 2 to 3 and takes the 1 by 0.5 top off the right arm, leaving 4.5 of the U's
  // area of 5.
  ExpectAreas({0.5, 4.5});
}

TEST_F(KnifeCutTest, AHoleTheLineMissesStaysInThePieceAroundIt) {
  const Handle framed =
      DrawCompound({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {1, 2}, {2, 2}, {2, 1}}});
  Select({framed});
  EXPECT_EQ(Cut({3, -1}, {3, 5}), 1);
  // The strip right of x = 3 has area 1 * 4 = 4; the rest is 3 * 4 less the hole's 1, so 11 shows
  // that the hole was kept.
  ExpectAreas({4.0, 11.0});
}

TEST_F(KnifeCutTest, OpenPathsAreCutWhereTheLineMeetsThem) {
  const Handle line = DrawPath("M 0 0 L 2 0 L 2 1");
  Select({line});
  EXPECT_EQ(Cut({0.5, -1}, {0.5, 1}), 1);
  std::vector<double> lengths;
  for (Handle piece : ObjectsIn()) {
    EXPECT_FALSE(IsClosed(piece));
    lengths.push_back(PolylineLength(NodePoints(piece)));
  }
  std::sort(lengths.begin(), lengths.end());
  ASSERT_EQ(lengths.size(), 2u);
  EXPECT_NEAR(lengths[0], 0.5, 1e-9);
  // The longer piece keeps its corner: 1.5 along the base and 1 up the side.
  EXPECT_NEAR(lengths[1], 2.5, 1e-9);
}

TEST_F(KnifeCutTest, AShapeWhoseBoxIsReachedButOutlineMissedIsRewrittenWhole) {
  const Handle triangle = DrawPolygon({{0, 0}, {2, 0}, {0, 2}});
  Select({triangle});
  // The start (1.8, 1.8) lies in the triangle's box, yet the line stays beyond the slanted side x
  // + y = 2, so there is no crossing.
  EXPECT_EQ(Cut({1.8, 1.8}, {2.5, 1.8}), 1);
  const std::vector<Handle> objects = ObjectsIn();
  ASSERT_EQ(objects.size(), 1u);
  // Reaching the box is enough to replace the object, so a handle held from before the cut no
  // longer names the shape.
  EXPECT_NE(objects.front(), triangle);
  EXPECT_NEAR(AbsoluteArea(objects.front()), 2.0, kAreaTolerance);
}

TEST_F(KnifeCutTest, ALineThatReachesNoBoxChangesNothing) {
  const Handle rectangle = DrawRectangle({0, 0}, {2, 1});
  Select({rectangle});
  EXPECT_EQ(Cut({5, -1}, {5, 2}), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  // Here the same handle survives, because x = 5 is outside the rectangle's box and the object is
  // never rewritten.
  EXPECT_EQ(ObjectsIn(), std::vector<Handle>{rectangle});
}

TEST_F(KnifeCutTest, ACancelledSecondClickChangesNothing) {
  const Handle rectangle = DrawRectangle({0, 0}, {2, 1});
  Select({rectangle});
  host::QueueInput(Click({0.5, -1}));
  host::QueueInput(sarvello::test::Cancel());
  EXPECT_EQ(Run(HF_GinsuCut), 0);
  EXPECT_EQ(ObjectsIn(), std::vector<Handle>{rectangle});
  EXPECT_TRUE(host::IsInSelection(rectangle));
}

// One box around a long diagonal would take in much that the line never comes near, so a slanted
// line needs more pieces than a level one: 34 against 9 for the same 3000 screen units. A line
// without length still gets one.
TEST(KnifeLinePieces, CountGrowsWithScreenLengthAndSlope) {
  struct Case {
    Point2D to;
    double scale;
    int count;
  };
  const Case cases[] = {
      {{1, 0}, 100, 1},                                       // short along an axis: one box
      {{1, 1}, 100, 1},                                       // short diagonal
      {{30, 0}, 100, 9},                                      // 3000 screen units along an axis
      {{30 / std::sqrt(2.0), 30 / std::sqrt(2.0)}, 100, 34},  // as long, at 45 degrees
      {{0, 0}, 100, 1},                                       // no length
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KnifePieceCount({0, 0}, c.to, c.scale), c.count) << c.to.x << "," << c.to.y;
  }
  const std::vector<host::Box2D> pieces = KnifeLinePieces({0, 0}, {21.2, 21.2}, 100);
  // More than one piece is needed for the next checks to compare different boxes. The line rises
  // in both x and y, so its start is the first box's min and its end the last box's max.
  ASSERT_GT(pieces.size(), 1u);
  EXPECT_EQ(pieces.front().min, (Point2D{0, 0}));
  EXPECT_EQ(pieces.back().max, (Point2D{21.2, 21.2}));
}

}  // namespace
}  // namespace kelvra
