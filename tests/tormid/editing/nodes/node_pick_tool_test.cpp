// The node pick tool: which paths a gesture selects, which nodes it marks, and what a drag moves.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "host/entities.h"
#include "host/geometry.h"
#include "host/path_queries.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/windowing.h"
#include "standin/windowing/posted_messages.h"
#include "tests/support/command_test.h"
#include "tests/support/measure.h"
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

std::vector<Point2D> MarkedPoints(Handle path) {
  std::vector<Point2D> points;
  for (Handle node : host::Members(path)) {
    if (host::TestNodeCodeFlag(host::GetEntityRecord(node).code)) {
      points.push_back(host::GetNodePoint(node));
    }
  }
  return points;
}

UserInput ClickInput(Point2D at, int flags = 0, bool ctrl = false) {
  UserInput click;
  click.point = at;
  click.status_flags = flags;
  click.ctrl = ctrl;
  return click;
}

std::vector<UserInput> DragInputs(Point2D from, Point2D to, bool ctrl = false) {
  UserInput start = ClickInput(from, 0, ctrl);
  start.kind = UserInput::Kind::kDragStart;
  return {start, ClickInput(to, 0, ctrl)};
}

/// Every segment of a path as a cubic from the node before: a line's control points on its ends.
std::vector<host::Cubic> Segments(Handle path) {
  std::vector<host::Cubic> segments;
  Point2D from;
  for (Handle node : host::Members(path)) {
    const host::EntityRecord& record = host::GetEntityRecord(node);
    const Point2D to = host::GetNodePoint(node);
    if (record.kind == host::EntityKind::kCurveNode) {
      segments.push_back(host::GetCurveNodePoints(node));
    } else if (record.kind == host::EntityKind::kLineNode) {
      segments.push_back({from, from, to, to});
    }
    from = to;
  }
  return segments;
}

class NodePickToolTest : public CommandTest {
 protected:
  /// One gesture of the tool on the inputs, the status preset from the first as the program
  /// presets it.
  int Gesture(const std::vector<UserInput>& inputs) {
    for (const UserInput& input : inputs) host::QueueInput(input);
    host::FuncStatus preset;
    preset.flags = inputs.front().status_flags;
    preset.event = static_cast<int>(inputs.front().kind == UserInput::Kind::kDragStart
                                        ? host::InputEvent::kDrag
                                        : host::InputEvent::kClick);
    return Run(&HF_CurveSketch, preset);
  }
  int Click(Point2D at, int flags = 0) { return Gesture({ClickInput(at, flags)}); }
  int Drag(Point2D from, Point2D to, bool ctrl = false) {
    return Gesture(DragInputs(from, to, ctrl));
  }
  /// A click on a node, then a drag from `from` to `to`.
  int ClickThenDrag(Point2D node, Point2D from, Point2D to, bool ctrl = false) {
    std::vector<UserInput> inputs = {ClickInput(node)};
    for (const UserInput& input : DragInputs(from, to, ctrl)) inputs.push_back(input);
    return Gesture(inputs);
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

TEST_F(NodePickToolTest, DraggingALineSegmentMovesItAndNothingElse) {
  struct Case {
    std::string_view path;
    Point2D from;
    Point2D to;
    std::vector<Point2D> nodes;
  };
  const std::vector<Case> cases = {
      {"M 0 0 L 4 0 L 4 4 L 8 4", {4, 2}, {5, 2.5}, {{0, 0}, {5, 0.5}, {5, 4.5}, {8, 4}}},
      // The first segment of a closed path takes the closing vertex with it, start and last.
      {"M 0 0 L 4 0 L 4 4 L 0 4 Z", {2, 0}, {2, -1}, {{0, -1}, {4, -1}, {4, 4}, {0, 4}, {0, -1}}},
      // So does the last one, at its other end.
      {"M 0 0 L 4 0 L 4 4 L 0 4 Z", {0, 2}, {-1, 2}, {{-1, 0}, {4, 0}, {4, 4}, {-1, 4}, {-1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Handle path = DrawPath(c.path);
    const bool closed = host::IsClosedPath(path);
    const std::vector<Point2D> before = NodePoints(path);
    EXPECT_EQ(Drag(c.from, c.to), 1);
    EXPECT_EQ(status_.status, host::StatusWord::kDone);
    EXPECT_EQ(NodePoints(path), c.nodes);
    EXPECT_EQ(host::IsClosedPath(path), closed);
    host::Undo();
    EXPECT_EQ(NodePoints(path), before);
    host::DeleteEntity(path);
  }
}

TEST_F(NodePickToolTest, ALineDraggedBetweenCurvesLeavesTheirControlPoints) {
  const Handle path = DrawPath("M -1 0 L 0 0 C 0 1 1 2 2 2 L 4 2 C 5 2 6 1 6 0 L 7 0");
  const std::vector<host::Cubic> before = Segments(path);
  EXPECT_EQ(Drag({3, 2}, {3.5, 3}), 1);
  std::vector<host::Cubic> wanted = before;
  wanted[1].p3 = {2.5, 3};
  wanted[2] = {{2.5, 3}, {2.5, 3}, {4.5, 3}, {4.5, 3}};
  wanted[3].p0 = {4.5, 3};
  EXPECT_EQ(Segments(path), wanted);
}

TEST_F(NodePickToolTest, DraggingACurveSegmentSlidesItsControlPointsAlongTheirArms) {
  struct Case {
    std::string_view curve;
    Point2D to;
    bool reaches;  // the curve passes through the release
  };
  const std::vector<Case> cases = {
      {"C 1 1 2 1 3 0", {2, 1.2}, true},
      // Parallel arms: both slide alike.
      {"C 0 1 3 1 3 0", {1.5, 1.5}, true},
      // An arm of no length stays; the other slides as far as brings the curve nearest.
      {"C 0 0 2 1 3 0", {1.6, 0.2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.curve);
    const Handle path = DrawPath("M -2 0 L 0 0 " + std::string(c.curve) + " L 5 0");
    const std::vector<host::Cubic> before = Segments(path);
    const host::Cubic curve = before[1];
    const Point2D grab = host::EvalCurvePoint(curve, 0.5);
    EXPECT_EQ(Drag(grab, c.to), 1);
    const std::vector<host::Cubic> after = Segments(path);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[2], before[2]);
    const host::Cubic bent = after[1];
    EXPECT_EQ(bent.p0, curve.p0);
    EXPECT_EQ(bent.p3, curve.p3);
    // Each control point stays on the line of its arm, or in place when it has none.
    for (const auto& [moved, was, end] :
         {std::tuple{bent.p1, curve.p1, curve.p0}, std::tuple{bent.p2, curve.p2, curve.p3}}) {
      if (was == end) {
        EXPECT_EQ(moved, was);
      } else {
        EXPECT_NEAR(host::Cross2D(moved - end, was - end), 0.0, 1e-12);
      }
    }
    const double reach = host::NearestPointOnCurve(bent, c.to).distance;
    if (c.reaches) {
      EXPECT_LT(reach, 1e-9);
    } else {
      EXPECT_LT(reach, host::NearestPointOnCurve(curve, c.to).distance);
    }
    host::Undo();
    EXPECT_EQ(Segments(path), before);
    host::DeleteEntity(path);
  }
}

TEST_F(NodePickToolTest, ClickingANodeThenDraggingAHandleReshapesIt) {
  const Point2D node{2, 2};
  const Point2D to{1, 3};
  // The moved handle goes to the release; the opposite one turns to stay in line at its own
  // length (a smooth node), stays (a corner), or is mirrored in the node.
  const Point2D turned = node + (node - to) / std::sqrt(2.0);
  struct Case {
    std::string_view after;  // the curve after the node
    bool ctrl;
    Point2D opposite;
  };
  const std::vector<Case> cases = {
      {"C 3 2 4 1 4 0", false, turned},
      {"C 3 2 4 1 4 0", true, {3, 2}},
      {"C 2 3 4 1 4 0", false, {2, 3}},
      {"C 2 3 4 1 4 0", true, {3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.after) + (c.ctrl ? " ctrl" : ""));
    const Handle path = DrawPath("M -1 0 L 0 0 C 0 1 1 2 2 2 " + std::string(c.after) + " L 5 0");
    const std::vector<host::Cubic> before = Segments(path);
    EXPECT_EQ(ClickThenDrag(node, {1, 2}, to, c.ctrl), 1);
    EXPECT_EQ(status_.status, host::StatusWord::kDone);
    const std::vector<host::Cubic> after = Segments(path);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], (host::Cubic{{0, 0}, {0, 1}, to, node}));
    EXPECT_EQ(after[2].p1, c.opposite);
    EXPECT_EQ(after[2].p2, before[2].p2);
    EXPECT_EQ(after[2].p3, before[2].p3);
    EXPECT_EQ(after[3], before[3]);
    host::Undo();
    EXPECT_EQ(Segments(path), before);
    host::DeleteEntity(path);
  }
}

TEST_F(NodePickToolTest, CtrlTurnsTheLinesBesideACornerIntoCurves) {
  const Handle square = DrawRectangle({0, 0}, {4, 4});
  EXPECT_EQ(ClickThenDrag({4, 4}, {4, 4}, {5, 5}, true), 1);
  EXPECT_EQ(Segments(square), (std::vector<host::Cubic>{{{0, 0}, {0, 0}, {4, 0}, {4, 0}},
                                                        {{4, 0}, {4, 0}, {5, 5}, {4, 4}},
                                                        {{4, 4}, {3, 3}, {0, 4}, {0, 4}},
                                                        {{0, 4}, {0, 4}, {0, 0}, {0, 0}}}));
  EXPECT_TRUE(host::IsClosedPath(square));
}

TEST_F(NodePickToolTest, AClickThatIsNoHandleReshapeGoesBackToTheHost) {
  const Handle path = DrawPath("M 0 0 C 0 1 1 2 2 2 C 3 2 4 1 4 0 L 4 -2 L 6 -2");
  const std::vector<host::Cubic> before = Segments(path);
  static_cast<void>(standin::TakeWindowMessages());
  const auto posted = [] {
    std::vector<int> messages;
    for (const standin::WindowMessage& message : standin::TakeWindowMessages()) {
      messages.push_back(message.message);
    }
    return messages;
  };
  // A click away from both handles of a smooth node: handed back as a click.
  EXPECT_EQ(Gesture({ClickInput({2, 2}), ClickInput({2, 1})}), 1);
  EXPECT_EQ(posted(), (std::vector<int>{host::kWmLButtonDown, host::kWmLButtonUp}));
  // Between two lines without Ctrl there is no handle: a drag is handed back, release first.
  EXPECT_EQ(ClickThenDrag({4, -2}, {4, -2}, {5, -1}), 1);
  EXPECT_EQ(posted(), (std::vector<int>{host::kWmLButtonUp, host::kWmLButtonDown}));
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  EXPECT_EQ(Segments(path), before);
  // A click on a node with nothing after it waits for the handle in vain.
  EXPECT_EQ(Click({2, 2}), 0);
  // A click on a segment's body only selects.
  EXPECT_EQ(Click({5, -2}), 1);
  EXPECT_EQ(Selection(), (std::vector<Handle>{path}));
}

}  // namespace
}  // namespace sarvello::test
