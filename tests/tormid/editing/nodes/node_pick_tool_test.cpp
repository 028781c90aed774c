// The node pick tool: which paths a gesture selects, which nodes it marks, and what a drag moves.

#include <gtest/gtest.h>

#include <vector>

#include "host/entities.h"
#include "host/path_queries.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "tests/support/command_test.h"
#include "tests/support/shapes.h"
#include "tormid/exports.h"

namespace sarvello::test {
namespace {

using host::Handle;
using host::Point2D;
using host::UserInput;
namespace flag = host::status_flag;

std::vector<Handle> Selection() {
  std::vector<Handle> selected;
  for (Handle object : host::SelectedObjects()) selected.push_back(object);
  return selected;
}

std::vector<Point2D> NodePoints(Handle path) {
  std::vector<Point2D> points;
  for (Handle node : host::Members(path)) points.push_back(host::GetNodePoint(node));
  return points;
}

std::vector<Point2D> MarkedPoints(Handle path) {
  std::vector<Point2D> points;
  for (Handle node : host::Members(path)) {
    if (host::TestNodeCodeFlag(host::GetEntityRecord(node).code)) {
      points.push_back(host::GetNodePoint(node));
    }
  }
  return points;
}

class NodePickToolTest : public CommandTest {
 protected:
  int Click(Point2D at, int flags = 0) {
    UserInput click;
    click.point = at;
    click.status_flags = flags;
    host::QueueInput(click);
    host::FuncStatus preset;
    preset.event = static_cast<int>(host::InputEvent::kClick);
    preset.flags = flags;
    return Run(&HF_CurveSketch, preset);
  }
  int Drag(Point2D from, Point2D to, bool ctrl = false) {
    UserInput start;
    start.kind = UserInput::Kind::kDragStart;
    start.point = from;
    start.ctrl = ctrl;
    host::QueueInput(start);
    UserInput end;
    end.point = to;
    end.ctrl = ctrl;
    host::QueueInput(end);
    host::FuncStatus preset;
    preset.event = static_cast<int>(host::InputEvent::kDrag);
    return Run(&HF_CurveSketch, preset);
  }
};

TEST_F(NodePickToolTest, StartingKeepsOnlyPathsAndAClickSelectsThePathUnderIt) {
  const Handle square = DrawRectangle({0, 0}, {4, 4});
  const Handle ellipse = host::CreateEllipseEntity(CurrentLayer(), {11, 0}, {1, 1});
  const Handle triangle = DrawPolygon({{20, 0}, {24, 0}, {24, 4}});
  Select({ellipse, square, triangle});
  EXPECT_EQ(Click({1, 4.01}), 1);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  EXPECT_EQ(Selection(), (std::vector<Handle>{square}));
  // A click on an object that is no path clears the selection and is done.
  EXPECT_EQ(Click({12, 0}), 1);
  EXPECT_TRUE(Selection().empty());
}

TEST_F(NodePickToolTest, ToggleMarksNodesAndAClosedPathsStartAndEndTogether) {
  const Handle square = DrawRectangle({0, 0}, {4, 4});
  EXPECT_EQ(Click({4, 0}, flag::kToggle), 1);
  EXPECT_EQ(Selection(), (std::vector<Handle>{square}));
  EXPECT_EQ(MarkedPoints(square), (std::vector<Point2D>{{4, 0}}));
  EXPECT_EQ(Click({0, 0}, flag::kToggle), 1);
  EXPECT_EQ(MarkedPoints(square), (std::vector<Point2D>{{0, 0}, {4, 0}, {0, 0}}));
  EXPECT_EQ(Click({4, 0}, flag::kToggle), 1);
  EXPECT_EQ(MarkedPoints(square), (std::vector<Point2D>{{0, 0}, {0, 0}}));
  // With centre+ the path leaves as a whole.
  EXPECT_EQ(Click({0, 0}, flag::kToggle | flag::kFromCentre), 1);
  EXPECT_TRUE(Selection().empty());
}

TEST_F(NodePickToolTest, AMarqueeMarksTheNodesInsideIt) {
  const Handle square = DrawRectangle({0, 0}, {4, 4});
  const Handle small = DrawRectangle({10, 0}, {11, 1});
  EXPECT_EQ(Drag({-1, -1}, {12, 1}), 1);
  EXPECT_EQ(MarkedPoints(square), (std::vector<Point2D>{{0, 0}, {4, 0}, {0, 0}}));
  EXPECT_EQ(Selection(), (std::vector<Handle>{square, small}));
}

TEST_F(NodePickToolTest, DraggingANodeMovesItAndAClosedVertexMovesWhole) {
  const Handle square = DrawRectangle({0, 0}, {4, 4});
  EXPECT_EQ(Drag({4, 4}, {5, 6}), 1);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  EXPECT_EQ(NodePoints(square), (std::vector<Point2D>{{0, 0}, {4, 0}, {5, 6}, {0, 4}, {0, 0}}));
  EXPECT_EQ(Drag({0, 0}, {-1, -1}), 1);
  EXPECT_EQ(NodePoints(square), (std::vector<Point2D>{{-1, -1}, {4, 0}, {5, 6}, {0, 4}, {-1, -1}}));
  EXPECT_TRUE(host::IsClosedPath(square));
  host::Undo();
  EXPECT_EQ(NodePoints(square), (std::vector<Point2D>{{0, 0}, {4, 0}, {5, 6}, {0, 4}, {0, 0}}));

  // A curve's neighbouring control points move with the node between two curves.
  const Handle circle = DrawCircle({20, 0}, 2);
  std::vector<const host::CurveControl*> curves;
  for (Handle node : host::Members(circle)) {
    curves.push_back(host::GetEntityRecord(node).As<host::CurveControl>());
  }
  const host::CurveControl first = *curves[1];
  const host::CurveControl second = *curves[2];
  EXPECT_EQ(Drag({20, 2}, {20, 3}), 1);
  EXPECT_EQ(curves[1]->end, (Point2D{20, 3}));
  EXPECT_EQ(curves[1]->control2, first.control2 + Point2D(0, 1));
  EXPECT_EQ(curves[1]->control1, first.control1);
  EXPECT_EQ(curves[2]->control1, second.control1 + Point2D(0, 1));
  EXPECT_EQ(curves[2]->control2, second.control2);
}

TEST_F(NodePickToolTest, ADragOnOneOfSeveralSelectedPathsMovesThemAll) {
  const Handle square = DrawRectangle({0, 0}, {4, 4});
  const Handle other = DrawRectangle({10, 0}, {14, 4});
  Select({square, other});
  EXPECT_EQ(Drag({2, 0}, {2, 1}), 1);
  EXPECT_EQ(NodePoints(other)[0], (Point2D{10, 1}));
  EXPECT_EQ(NodePoints(square)[0], (Point2D{0, 1}));
}

}  // namespace
}  // namespace sarvello::test
