// Rounding the corners of paths: the clicked corner with a stored radius, and every marked
// corner of the selection at once.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/entities.h"
#include "host/entity_buffer.h"
#include "host/module_start.h"
#include "host/params/round_corner.h"
#include "host/path_queries.h"
#include "host/point_input.h"
#include "standin/session.h"
#include "standin/windowing/posted_messages.h"
#include "tests/support/command_test.h"
#include "tests/support/measure.h"
#include "tests/support/shapes.h"
#include "tests/tormid/editing/node_step_test.h"
#include "tormid/editing/nodes/round_corner.h"
#include "tormid/exchange/module.h"
#include "tormid/exports.h"

namespace sarvello::test {
namespace {

using host::EntityKind;
using host::Handle;
using host::Point2D;
using host::StatusWord;

// Tests drive the command in two ways through Step: with a click, which names one corner, or
// without clicks on a selected path whose nodes were marked by MarkAll. The two report
// differently, since a batch returns 0 and kNothingDone even when it has rounded corners.
class RoundCornerTest : public NodeStepTest {
 protected:
  void SetUp() override {
    NodeStepTest::SetUp();
    // The too-large question runs through the module's object.
    if (tormid::Bound().module == nullptr) {
      // Runs only while no module is bound. A fatal failure in SetUp keeps the test body from
      // running, so no test goes on without the module.
      ASSERT_EQ(LibMain(nullptr, 0, 0, ""), 1);
    }
  }
  int Step(double radius, const std::vector<Point2D>& clicks = {},
           const std::vector<host::UserInput>& answers = {}) {
    host::RoundCornerParams params;
    params.radius = radius;
    std::vector<host::UserInput> inputs = Clicks(clicks);
    // Inputs are read in order, so the answers go behind the clicks: the corner has to be picked
    // before a question about it can come up.
    inputs.insert(inputs.end(), answers.begin(), answers.end());
    return NodeStep([&] { return HF_RoundCorner(&status_, &params); }, inputs);
  }
  // Sets the mark on every node, the start node included. The entity buffer is shared, so each
  // node is loaded, changed and written back before the next one is loaded; the OR keeps the
  // node's other code bits.
  static void MarkAll(Handle path) {
    for (Handle node : Nodes(path)) {
      ASSERT_TRUE(host::LoadEntity(node));
      host::EntityBuffer().code |= host::node_code::kMark;
      ASSERT_TRUE(host::ReplaceEntity(node));
    }
  }
  static int CountKind(Handle path, EntityKind kind) {
    int count = 0;
    for (Handle node : Nodes(path)) count += host::GetEntityRecord(node).kind == kind ? 1 : 0;
    return count;
  }
  static host::UserInput Press(int control) {
    host::UserInput input;
    input.kind = host::UserInput::Kind::kDialog;
    input.dialog.kind = host::DialogAction::Kind::kPress;
    input.dialog.control = control;
    return input;
  }
  static Handle Square() { return DrawRectangle({0, 0}, {4, 4}); }
};

TEST_F(RoundCornerTest, AStoredRadiusRoundsTheClickedCornerWithOneCubic) {
  const Handle square = Square();
  EXPECT_EQ(Step(1.0, {{4, 4}}), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  const std::vector<Handle> nodes = Nodes(square);
  ASSERT_EQ(nodes.size(), 6u);
  // The corner node gives way to two nodes, one radius away along each leg: (4, 3) where the line
  // now ends and (3, 4) where the curve ends. That takes the closed square from 5 nodes to 6.
  EXPECT_EQ(host::GetNodePoint(nodes[2]), (Point2D{4, 3}));
  EXPECT_EQ(host::GetEntityRecord(nodes[3]).kind, EntityKind::kCurveNode);
  EXPECT_NEAR(host::GetNodePoint(nodes[3]).x, 3.0, 1e-12);
  EXPECT_NEAR(host::GetNodePoint(nodes[3]).y, 4.0, 1e-12);
  EXPECT_TRUE(IsClosed(square));
  // The fillet is a cubic, not a true arc. A true quarter circle would leave 16 - 1 + pi / 4 =
  // 15.78540, so the tolerance of 1e-5 tells the two apart.
  EXPECT_NEAR(std::abs(SignedArea(square)), 15.78562, 1e-5);
  ASSERT_TRUE(host::Undo());
  EXPECT_EQ(NodeCount(square), 5u);
  EXPECT_DOUBLE_EQ(std::abs(SignedArea(square)), 16.0);
}

TEST_F(RoundCornerTest, ClicksThatNameNoCornerOrARadiusTooLargeChangeNothing) {
  struct Case {
    const char* name;
    const char* path;
    Point2D click;
    double radius;
    StatusWord status;
    int result;
  };
  for (const Case& c : {
           // At a right angle the largest radius equals the shorter leg, here 4, so 5 does not
           // fit. Only this case returns 0 with kNothingDone; a click that finds no corner between
           // two lines is reported as done with 1.
           Case{"too large", "M 0 0 L 4 0 L 4 4 L 0 4 Z", {4, 4}, 5.0, StatusWord::kNothingDone, 0},
           Case{"straight node", "M 0 0 L 2 0 L 4 0", {2, 0}, 0.5, StatusWord::kDone, 1},
           Case{"open end", "M 0 0 L 4 0 L 4 4", {4, 4}, 0.5, StatusWord::kDone, 1},
           Case{"line to curve", "M 0 0 L 4 0 C 5 1 5 2 4 4", {4, 0}, 0.5, StatusWord::kDone, 1},
           Case{"off a node", "M 0 0 L 4 0 L 4 4", {2, 0}, 0.5, StatusWord::kDone, 1},
       }) {
    host::ResetHost();
    const Handle path = DrawPath(c.path);
    const std::size_t before = NodeCount(path);
    EXPECT_EQ(Step(c.radius, {c.click}), c.result) << c.name;
    EXPECT_EQ(status_.status, c.status) << c.name;
    EXPECT_EQ(NodeCount(path), before) << c.name;
  }
}

TEST_F(RoundCornerTest, ARadiusAsLargeAsTheShorterLegDeletesThatLeg) {
  const Handle path = DrawPath("M 0 0 L 1 0 L 1 3");
  // The legs are 1 and 3 long, so the fillet starts right at (0, 0) and ends at (1, 1). The first
  // line would have no length and goes away. The path had three nodes before as well, so the kind
  // of nodes[1] is what shows the change.
  EXPECT_EQ(Step(1.0, {{1, 0}}), 1);
  const std::vector<Handle> nodes = Nodes(path);
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(host::GetEntityRecord(nodes[1]).kind, EntityKind::kCurveNode);
  EXPECT_NEAR(host::GetNodePoint(nodes[1]).x, 1.0, 1e-12);
  EXPECT_NEAR(host::GetNodePoint(nodes[1]).y, 1.0, 1e-12);
  EXPECT_EQ(host::GetNodePoint(nodes[2]), (Point2D{1, 3}));
  EXPECT_FALSE(IsClosed(path));
}

TEST_F(RoundCornerTest, EveryMarkedCornerIsRoundedAndTheStartMovesOntoTheLastFillet) {
  const Handle square = Square();
  MarkAll(square);
  Select({square});
  // No click is passed, so the command works on the marked nodes of the selection.
  EXPECT_EQ(Step(1.0), 0);
  EXPECT_EQ(status_.status, StatusWord::kNothingDone);
  EXPECT_EQ(CountKind(square, EntityKind::kLineNode), 4);
  EXPECT_EQ(CountKind(square, EntityKind::kCurveNode), 4);
  // The corner at the old start (0, 0) is rounded as well. Its fillet runs from (0, 1) to (1, 0),
  // and the closed path now starts and ends at that second point.
  const Point2D start = host::GetNodePoint(Nodes(square).front());
  EXPECT_NEAR(start.x, 1.0, 1e-12);
  EXPECT_NEAR(start.y, 0.0, 1e-12);
  EXPECT_TRUE(IsClosed(square));
  // Four corners each lose 1 and gain a cubic quarter of about 0.78562. True arcs would give
  // 15.14159, which is outside the tolerance.
  EXPECT_NEAR(std::abs(SignedArea(square)), 15.14247, 1e-5);
  EXPECT_EQ(host::CountMarkedNodes(square), 0u);
  ASSERT_TRUE(host::Undo());
  EXPECT_EQ(NodeCount(square), 5u);
}

TEST_F(RoundCornerTest, ABatchAsksAboutEachCornerTooSharpForTheRadiusUntilToldToSkipAll) {
  constexpr int kOk = 1;
  constexpr int kCancel = 2;
  constexpr int kSkip = 301;
  constexpr int kSkipAll = 302;
  // Each question sounds one beep, so the beep count stands for the number of questions. A skip
  // button needs OK after it to close the dialog, while Cancel closes it alone, so the number of
  // presses differs from the number of questions.
  struct Case {
    const char* name;
    std::vector<host::UserInput> answers;
    int questions;
    bool marks_left;
  };
  // One corner that the radius fits, then three that it does not.
  for (const Case& c : {
           Case{"skip each",
                {Press(kSkip), Press(kOk), Press(kSkip), Press(kOk), Press(kSkip), Press(kOk)},
                3,
                false},
           Case{"skip all", {Press(kSkipAll), Press(kOk)}, 1, false},
           Case{"stop", {Press(kCancel)}, 1, true},
           // A cancelled later question keeps the earlier answer.
           Case{"skip, then cancel",
                {Press(kSkip), Press(kOk), Press(kCancel), Press(kCancel)},
                3,
                false},
       }) {
    host::ResetHost();
    // The corner at (4, 0) has legs of 4 and takes the radius of 1. The next three each touch a
    // leg of 0.5, which limits their radius to 0.5. The two open ends are marked too but form no
    // corner.
    const Handle path = DrawPath("M 0 0 L 4 0 L 4 4 L 3.5 4 L 3.5 4.5 L 3 4.5");
    MarkAll(path);
    Select({path});
    // Discards beeps from earlier work, which would otherwise be counted as questions.
    standin::TakeBeepCount();
    EXPECT_EQ(Step(1.0, {}, c.answers), 0) << c.name;
    EXPECT_EQ(status_.status, StatusWord::kNothingDone) << c.name;
    EXPECT_EQ(standin::TakeBeepCount(), c.questions) << c.name;
    EXPECT_EQ(CountKind(path, EntityKind::kCurveNode), 1) << c.name;
    // Cancelling the first question leaves marks on the path, but the corner rounded before it
    // stays rounded: the curve count is 1 in every case.
    EXPECT_EQ(host::HasMarkedNodes(path), c.marks_left) << c.name;
    EXPECT_EQ(host::GetNodePoint(Nodes(path)[1]), (Point2D{3, 0})) << c.name;
  }
}

TEST_F(RoundCornerTest, TheFilletGeometryOfARightAngle) {
  host::FilletRecord fillet;
  fillet.before = {0, 0};
  fillet.corner_point = {1, 0};
  fillet.after = {1, 3};
  // The legs meet at 90 degrees, so the half angle is pi / 4 and the arc turns through pi - pi /
  // 2. The largest radius is the shorter leg times tan(pi / 4), which is 1. Its centre is (0, 1),
  // one unit from both lines, and the offset is measured from the corner (1, 0).
  tormid::nodes::ComputeFilletGeometry(fillet);
  EXPECT_NEAR(fillet.max_radius, 1.0, 1e-12);
  EXPECT_NEAR(fillet.half_angle, M_PI / 4, 1e-12);
  EXPECT_NEAR(fillet.sweep, M_PI / 2, 1e-12);
  EXPECT_NEAR(fillet.max_centre_offset.x, -1.0, 1e-12);
  EXPECT_NEAR(fillet.max_centre_offset.y, 1.0, 1e-12);
}

}  // namespace
}  // namespace sarvello::test
