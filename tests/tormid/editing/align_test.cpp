// Aligning marked nodes on a line: the points alone, or whole paths by their one marked node.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/entities.h"
#include "host/entity_buffer.h"
#include "host/params/align.h"
#include "host/path_queries.h"
#include "host/point_input.h"
#include "tests/support/command_test.h"
#include "tests/support/measure.h"
#include "tests/support/shapes.h"
#include "tests/tormid/editing/node_step_test.h"
#include "tormid/editing/nodes/align.h"
#include "tormid/exports.h"

namespace sarvello::test {
namespace {

using host::Handle;
using host::Point2D;
using host::StatusWord;

// The modes name the direction in which a point travels to the line, not the direction of the
// line. With the line y = x, the point (0, 3) moves by (3, 0) in horizontal mode and by (0, -3) in
// vertical mode.
constexpr int kHorizontal = 0;
constexpr int kVertical = 1;
constexpr int kPerpendicular = 2;

// Tests draw a path, set the mark bit on chosen nodes, select the path and run an align command
// through Step, then read the node positions back. Marks live in the node records, so they have to
// be set before the command runs.
class AlignTest : public NodeStepTest {
 protected:
  /// One step on the queued clicks (a click then its move, in pairs) and a final `end`.
  int Step(int (*command)(host::FuncStatus*, host::NodeAlignParams*), int mode,
           const std::vector<Point2D>& clicks = {}) {
    // A value that is neither 0 nor 1 shows up if the command never ran.
    int result = -1;
    status_ = {};
    host::NodeAlignParams params;
    params.mode = static_cast<std::int16_t>(mode);
    RunCommand([&] {
      // All input is queued before the command starts, because the command takes its clicks from
      // the queue. The end input comes last and finishes the step.
      for (const host::UserInput& input : Clicks(clicks)) host::QueueInput(input);
      host::QueueInput(End());
      result = command(&status_, &params);
      return Succeeded(status_, result);
    });
    return result;
  }
  static std::vector<Point2D> Points(Handle path) {
    std::vector<Point2D> points;
    // One point is given for each node, start included. A closed path therefore lists its start
    // position twice, first and last.
    for (Handle node : Nodes(path)) points.push_back(host::GetNodePoint(node));
    return points;
  }
  static void Mark(Handle path, const std::vector<std::size_t>& indexes) {
    const std::vector<Handle> nodes = Nodes(path);
    for (std::size_t index : indexes) {
      // The entity buffer is shared, so each node is loaded, changed and replaced before the next
      // one. A failed assertion leaves only this helper; the calling test goes on.
      ASSERT_TRUE(host::LoadEntity(nodes[index]));
      // The bit is added with an or, which leaves the other bits of the node's code alone.
      host::EntityBuffer().code |= host::node_code::kMark;
      ASSERT_TRUE(host::ReplaceEntity(nodes[index]));
    }
  }
};

TEST_F(AlignTest, MarkedPointsMoveOntoTheLineThroughTheirAverage) {
  struct Case {
    const char* name;
    int mode;
    std::vector<Point2D> clicks;
    std::vector<Point2D> points;
  };
  // The marked points (1, 1) and (2, 5) average to the anchor (1.5, 3), and without clicks the
  // line is horizontal, y = 3. Horizontal moves can never reach it, so that case leaves the points
  // alone. For the turned line, (1, 1) lies (-0.5, -2) from the anchor; its projection on the
  // diagonal is (-1.25, -1.25), which gives (0.25, 1.75).
  for (const Case& c : {
           Case{"vertical", kVertical, {}, {{0, 0}, {1, 3}, {2, 3}, {3, 0}}},
           Case{"horizontal onto a horizontal line",
                kHorizontal,
                {},
                {{0, 0}, {1, 1}, {2, 5}, {3, 0}}},
           // A click on the anchor and a move to (1.5, 2) carries the line down by one.
           Case{"line moved", kVertical, {{1.5, 3}, {1.5, 2}}, {{0, 0}, {1, 2}, {2, 2}, {3, 0}}},
           // A click away from the anchor turns the line towards the move: the diagonal.
           Case{"line turned",
                kPerpendicular,
                {{2.5, 4}, {2.5, 4}},
                {{0, 0}, {0.25, 1.75}, {2.75, 4.25}, {3, 0}}},
       }) {
    host::ResetHost();
    const Handle path = DrawPath("M 0 0 L 1 1 L 2 5 L 3 0");
    Mark(path, {1, 2});
    Select({path});
    EXPECT_EQ(Step(HF_AlignPoints, c.mode, c.clicks), 1) << c.name;
    EXPECT_EQ(status_.status, StatusWord::kDone) << c.name;
    const std::vector<Point2D> points = Points(path);
    // The sizes must agree before the loop indexes both vectors.
    ASSERT_EQ(points.size(), c.points.size()) << c.name;
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_NEAR(points[i].x, c.points[i].x, 1e-12) << c.name << " " << i;
      EXPECT_NEAR(points[i].y, c.points[i].y, 1e-12) << c.name << " " << i;
    }
  }
}

TEST_F(AlignTest, AMarkedNodeMovesTheControlPointsBesideIt) {
  const Handle path = DrawPath("M 0 0 C 0 1 1 2 2 2 C 3 2 4 1 4 0");
  Mark(path, {1});
  Select({path});
  // With a single mark the anchor is the node itself, (2, 2). Dragging the line from there to (2,
  // 3) lifts the node by one.
  EXPECT_EQ(Step(HF_AlignPoints, kVertical, {{2, 2}, {2, 3}}), 1);
  const std::vector<Handle> nodes = Nodes(path);
  const host::Cubic in = host::GetCurveNodePoints(nodes[1]);
  // A node holds the segment that ends in it, so the curve leaving node 1 is read from node 2.
  const host::Cubic out = host::GetCurveNodePoints(nodes[2]);
  EXPECT_EQ(in.p2, (Point2D{1, 3}));
  EXPECT_EQ(in.p3, (Point2D{2, 3}));
  EXPECT_EQ(out.p0, (Point2D{2, 3}));
  EXPECT_EQ(out.p1, (Point2D{3, 3}));
  // The far control point belongs to the unmarked end and stays where it was.
  EXPECT_EQ(out.p2, (Point2D{4, 1}));
}

TEST_F(AlignTest, AMarkOnlyOnTheStartOfAClosedPathMovesItsClosingNodeToo) {
  const Handle other = DrawRectangle({0, 0}, {4, 4});
  Mark(other, {0, 2});  // as a marquee touching the start marks only the start node
  Select({other});
  EXPECT_EQ(Step(HF_AlignPoints, kVertical), 1);  // the anchor (2, 2)
  const std::vector<Point2D> moved = Points(other);
  EXPECT_EQ(moved.front(), (Point2D{0, 2}));
  EXPECT_EQ(moved[2], (Point2D{4, 2}));
  // The start and the closing node are separate records at one position. If only the marked one
  // moved, the outline would break open.
  EXPECT_EQ(moved.back(), moved.front());
  // The outline is now (0, 2), (4, 0), (4, 2), (0, 4), half the original area of 16. The sign
  // depends on the drawing direction, so it is dropped.
  EXPECT_DOUBLE_EQ(std::abs(SignedArea(other)), 8.0);
  ASSERT_TRUE(host::Undo());
  EXPECT_EQ(Points(other).back(), (Point2D{0, 0}));
}

TEST_F(AlignTest, WholePathsMoveByTheirOneMarkedNode) {
  const Handle low = DrawPath("M 0 0 L 1 1 L 2 0");
  const Handle high = DrawPath("M 5 4 L 6 5 L 7 4");
  Mark(low, {1});
  Mark(high, {1});
  Select({low, high});
  // The marked nodes (1, 1) and (6, 5) move by +2 and -2 in y, and every other node of the same
  // path shifts by the same amount, so the shapes are kept.
  EXPECT_EQ(Step(HF_AlignPaths, kVertical), 1);  // the anchor (3.5, 3)
  EXPECT_EQ(Points(low), (std::vector<Point2D>{{0, 2}, {1, 3}, {2, 2}}));
  EXPECT_EQ(Points(high), (std::vector<Point2D>{{5, 2}, {6, 3}, {7, 2}}));
}

TEST_F(AlignTest, MarksThatDoNotFitTheCommandAreRefused) {
  const Handle path = DrawPath("M 0 0 L 1 1 L 2 5 L 3 0");
  Mark(path, {1, 2});
  Select({path});
  // Aligning whole paths needs exactly one marked node to carry each path, and this path has two.
  EXPECT_EQ(Step(HF_AlignPaths, kVertical), 0);
  // The result and the status word differ here: 0 comes with kDone, whereas a selection without
  // marks gives 0 with kNothingDone.
  EXPECT_EQ(status_.status, StatusWord::kDone);
  EXPECT_EQ(MessagesShown(), std::vector<int>{41});

  host::ResetHost();
  const Handle plain = DrawPath("M 0 0 L 1 1 L 2 5 L 3 0");
  Select({plain});
  EXPECT_EQ(Step(HF_AlignPoints, kVertical), 0);
  EXPECT_EQ(status_.status, StatusWord::kNothingDone);
  EXPECT_EQ(MessagesShown(), std::vector<int>{42});
  EXPECT_EQ(Points(plain)[2], (Point2D{2, 5}));
}

TEST_F(AlignTest, TheDisplacementOfEachMode) {
  host::AlignRecord line;
  line.anchor = {1, 1};
  // The direction has unit length and points along the diagonal, so the line is y = x.
  line.direction = {std::sqrt(0.5), std::sqrt(0.5)};
  struct Case {
    int mode;
    Point2D point;
    Point2D move;
  };
  // The foot of the perpendicular from (0, 2) is (1, 1), hence the move (1, -1). A point already
  // on the line and an unknown mode, here 3, both give no move.
  for (const Case& c : {Case{kHorizontal, {0, 3}, {3, 0}}, Case{kVertical, {0, 3}, {0, -3}},
                        Case{kPerpendicular, {0, 2}, {1, -1}}, Case{kPerpendicular, {1, 1}, {0, 0}},
                        Case{3, {0, 3}, {0, 0}}}) {
    const Point2D move = tormid::nodes::AlignDisplacement(c.point, line, c.mode);
    EXPECT_NEAR(move.x, c.move.x, 1e-12) << c.mode;
    EXPECT_NEAR(move.y, c.move.y, 1e-12) << c.mode;
  }
}

}  // namespace
}  // namespace sarvello::test
