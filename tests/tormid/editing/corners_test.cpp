// Corners from two points on a path, one smooth curve between two points, and rounded corners
// sharpened by a sample: the part between the points is rebuilt and every node outside it stays
// exactly where it was.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "host/entities.h"
#include "host/entity_buffer.h"
#include "host/geometry.h"
#include "host/params/round_corner.h"
#include "host/path_queries.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "standin/session.h"
#include "tests/support/command_test.h"
#include "tests/support/measure.h"
#include "tests/support/shapes.h"
#include "tests/tormid/editing/node_step_test.h"
#include "tormid/editing/nodes/sharp_corner.h"
#include "tormid/exports.h"

namespace sarvello::test {
namespace {

using host::EntityKind;
using host::Handle;
using host::Point2D;
using host::StatusWord;

constexpr int kTabKey = 9;

/// A node as it stands: its kind and the points of its segment (a line's or start's point
/// only in `end`).
struct NodeShape {
  EntityKind kind = EntityKind::kNone;
  host::Cubic segment;
  bool operator==(const NodeShape&) const = default;
};

class CornersTest : public NodeStepTest {
 protected:
  static std::vector<host::UserInput> Then(std::vector<host::UserInput> inputs,
                                           const std::vector<host::UserInput>& more) {
    inputs.insert(inputs.end(), more.begin(), more.end());
    return inputs;
  }
  static host::UserInput Tab() { return Key(kTabKey); }
  /// The error messages shown since the last call.
  static std::vector<int> Errors() {
    std::vector<int> numbers;
    for (const standin::LoggedMessage& message : standin::TakeMessages()) {
      if (message.table == host::MessageTable::kError) numbers.push_back(message.number);
    }
    return numbers;
  }

  static std::vector<NodeShape> Shapes(Handle path) {
    std::vector<NodeShape> shapes;
    for (Handle node : Nodes(path)) {
      shapes.push_back({host::GetEntityRecord(node).kind, host::GetCurveNodePoints(node)});
    }
    return shapes;
  }
  static int CountKind(Handle path, EntityKind kind) {
    int count = 0;
    for (Handle node : Nodes(path)) count += host::GetEntityRecord(node).kind == kind ? 1 : 0;
    return count;
  }
  static void ExpectPoints(Handle path, const std::vector<Point2D>& expected, const char* name) {
    const std::vector<Handle> nodes = Nodes(path);
    ASSERT_EQ(nodes.size(), expected.size()) << name;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      EXPECT_NEAR(host::GetNodePoint(nodes[i]).x, expected[i].x, 1e-9) << name << " node " << i;
      EXPECT_NEAR(host::GetNodePoint(nodes[i]).y, expected[i].y, 1e-9) << name << " node " << i;
    }
  }
  static void ExpectNear(Point2D actual, Point2D expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
  }
  static void MarkAll(Handle path) {
    for (Handle node : Nodes(path)) {
      ASSERT_TRUE(host::LoadEntity(node));
      host::EntityBuffer().code |= host::node_code::kMark;
      ASSERT_TRUE(host::ReplaceEntity(node));
    }
  }
  static Handle Square() { return DrawRectangle({0, 0}, {4, 4}); }
  /// The square with the corner at the click rounded to radius 1.
  Handle RoundedSquare(Point2D corner) {
    const Handle square = Square();
    host::RoundCornerParams params;
    params.mode = 1;
    params.radius = 1.0;
    status_ = {};
    RunCommand([&] {
      host::QueueInput(ClickAt(corner));
      return HF_RoundCorner(&status_, &params) == 1;
    });
    return square;
  }
  /// The square with every corner rounded to radius 1 and every node marked again.
  Handle AllRoundedSquare() {
    const Handle square = Square();
    MarkAll(square);
    Select({square});
    host::RoundCornerParams params;
    params.mode = 1;
    params.radius = 1.0;
    RunCommand([&] { static_cast<void>(HF_RoundCorner(&status_, &params)); });
    // Leaving the selection clears a path's marks: select first.
    Select({square});
    MarkAll(square);
    return square;
  }
};

// Corner.

TEST_F(CornersTest, ACornerOfTwoLinesWhoseNeighboursPointAtItGivesTheSquareBack) {
  struct Case {
    const char* name;
    Point2D rounded;
    std::vector<host::UserInput> inputs;
    std::vector<Point2D> points;
  };
  for (const Case& c : {
           // The forward part: the line to (4,2) is extended to the corner, and the line from
           // (2,4) on takes the corner's second line into itself.
           Case{"forward",
                {4, 4},
                Then(Clicks({{4, 2}, {2, 4}}), {End()}),
                {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}},
           // An end slid along the path first, from (4,1) to (4,2).
           Case{"end dragged",
                {4, 4},
                Then(Then(Clicks({{4, 1}, {2, 4}}), Drag({4, 1}, {4, 2})), {End()}),
                {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}},
           // A drag that ends off the path leaves the end where it was.
           Case{"drag off the path",
                {4, 4},
                Then(Then(Clicks({{4, 2}, {2, 4}}), Drag({4, 2}, {9, 9})), {End()}),
                {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}},
           // The part through the start point: the path starts anew, the straight first
           // segment joined across it.
           Case{"through the start",
                {0, 0},
                Then(Clicks({{0, 2}, {2, 0}}), {End()}),
                {{4, 0}, {4, 4}, {0, 4}, {0, 0}, {4, 0}}},
       }) {
    host::ResetHost();
    const Handle path = RoundedSquare(c.rounded);
    ASSERT_EQ(CountKind(path, EntityKind::kCurveNode), 1) << c.name;
    EXPECT_EQ(Step(HF_Corner, c.inputs), 1) << c.name;
    EXPECT_EQ(status_.status, StatusWord::kDone) << c.name;
    ExpectPoints(path, c.points, c.name);
    EXPECT_EQ(CountKind(path, EntityKind::kCurveNode), 0) << c.name;
    EXPECT_TRUE(IsClosed(path)) << c.name;
    EXPECT_NEAR(SignedArea(path), 16.0, 1e-9) << c.name;
    EXPECT_FALSE(host::IsInSelection(path)) << c.name;
    ASSERT_TRUE(host::Undo()) << c.name;
    EXPECT_EQ(CountKind(path, EntityKind::kCurveNode), 1) << c.name;
  }
}

TEST_F(CornersTest, ACornerOnOneCurveKeepsTheRestOfTheOutlineExactly) {
  const Handle circle = DrawCircle({0, 0}, 1.0);
  const std::vector<NodeShape> before = Shapes(circle);
  const host::Cubic quarter = before[1].segment;
  const Point2D p1 = host::EvalCurvePoint(quarter, 0.3);
  const Point2D p2 = host::EvalCurvePoint(quarter, 0.7);
  EXPECT_EQ(Step(HF_Corner, Then(Clicks({p2, p1}), {End()})), 1);
  const std::vector<NodeShape> after = Shapes(circle);
  ASSERT_EQ(after.size(), 8u);
  // Start, the quarter cut at the first point, two lines, the rest of the quarter, and the
  // three other quarters as they were.
  EXPECT_EQ(after[0], before[0]);
  const host::Cubic first_part = host::SplitCubic(quarter, 0.3).first;
  ExpectNear(after[1].segment.p1, first_part.p1);
  ExpectNear(after[1].segment.p3, p1);
  EXPECT_EQ(after[2].kind, EntityKind::kLineNode);
  EXPECT_EQ(after[3].kind, EntityKind::kLineNode);
  ExpectNear(after[3].segment.p3, p2);
  const host::Cubic rest = host::SplitCubic(quarter, 0.7).second;
  ExpectNear(after[4].segment.p1, rest.p1);
  EXPECT_EQ(after[4].segment.p3, quarter.p3);
  for (std::size_t i = 5; i < 8; ++i) EXPECT_EQ(after[i], before[i - 3]) << i;
  // The corner is where the tangents at the two points cross.
  const Point2D corner = after[2].segment.p3;
  const host::PowerBasis basis = host::CopyCubic(quarter);
  for (auto [t, point] : {std::pair{0.3, p1}, {0.7, p2}}) {
    const Point2D tangent = basis.a3 * (3.0 * t * t) + basis.a2 * (2.0 * t) + basis.a1;
    EXPECT_NEAR(host::Cross2D(corner - point, tangent), 0.0, 1e-9);
  }
  EXPECT_TRUE(IsClosed(circle));
}

TEST_F(CornersTest, AWrappedCornerOnOneCurveKeepsThePartBetweenThePoints) {
  // One curve round to the right and a line back: the corner lies on the side of the line.
  const Handle path = DrawPath("M 0 0 C 4 -3 4 7 0 4 Z");
  const host::Cubic curve = Shapes(path)[1].segment;
  const Point2D p1 = host::EvalCurvePoint(curve, 0.02);
  const Point2D p2 = host::EvalCurvePoint(curve, 0.98);
  EXPECT_EQ(Step(HF_Corner, Then(Clicks({p1, p2}), {End()})), 1);
  const std::vector<NodeShape> after = Shapes(path);
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after[1].kind, EntityKind::kCurveNode);
  EXPECT_EQ(after[2].kind, EntityKind::kLineNode);
  EXPECT_EQ(after[3].kind, EntityKind::kLineNode);
  // The start moved to the first point; the curve is the part between the points.
  const host::Cubic middle =
      host::SplitCubic(host::SplitCubic(curve, 0.02).second, 0.96 / 0.98).first;
  ExpectNear(after[0].segment.p3, p1);
  for (auto [actual, expected] :
       {std::pair{after[1].segment.p1, middle.p1}, {after[1].segment.p2, middle.p2}}) {
    EXPECT_NEAR(actual.x, expected.x, 1e-7);
    EXPECT_NEAR(actual.y, expected.y, 1e-7);
  }
  ExpectNear(after[1].segment.p3, p2);
  // The lines meet where the tangents at the two points cross.
  const Point2D corner = after[2].segment.p3;
  const host::PowerBasis basis = host::CopyCubic(curve);
  for (auto [t, point] : {std::pair{0.02, p1}, {0.98, p2}}) {
    const Point2D tangent = basis.a3 * (3.0 * t * t) + basis.a2 * (2.0 * t) + basis.a1;
    EXPECT_NEAR(host::Cross2D(corner - point, tangent), 0.0, 1e-7);
  }
  EXPECT_EQ(after[3].segment.p3, after[0].segment.p3);
  EXPECT_TRUE(IsClosed(path));
}

TEST_F(CornersTest, ACornerThatCannotBeBuiltSaysSoAndWaitsForMoreInput) {
  struct Case {
    const char* name;
    const char* path;
    std::vector<Point2D> clicks;
    int message;
  };
  for (const Case& c : {
           Case{"parallel tangents", "M 0 0 L 4 0 L 4 4 L 0 4 Z", {{2, 0}, {2, 4}}, 39},
           Case{"one straight segment", "M 0 0 L 4 0 L 4 4 L 0 4 Z", {{1, 0}, {3, 0}}, 39},
           // On an open path the tangents cross behind the first point and ahead of the
           // second: only the other side of a closed path could take that corner.
           Case{"open, wrong side", "M 0 0 L 4 0 L 4 3 L 2 2", {{1, 0}, {3, 2.5}}, 38},
       }) {
    host::ResetHost();
    const Handle path = DrawPath(c.path);
    const std::vector<NodeShape> before = Shapes(path);
    Errors();
    // The message comes at each end of input; the command ends only when the input runs out.
    EXPECT_EQ(Step(HF_Corner, Then(Clicks(c.clicks), {End(), End()})), 0) << c.name;
    EXPECT_EQ(Errors(), (std::vector<int>{c.message, c.message})) << c.name;
    EXPECT_EQ(Shapes(path), before) << c.name;
    EXPECT_FALSE(host::IsInSelection(path)) << c.name;
  }
}

TEST_F(CornersTest, TwoPointsCloseTogetherOnOneNodeChangeNothing) {
  const Handle circle = DrawCircle({0, 0}, 1.0);
  const std::vector<NodeShape> before = Shapes(circle);
  const Point2D p1 = host::EvalCurvePoint(before[1].segment, 0.5);
  const Point2D p2 = host::EvalCurvePoint(before[1].segment, 0.52);
  EXPECT_EQ(Step(HF_Corner, Then(Clicks({p1, p2}), {End()})), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  EXPECT_EQ(Shapes(circle), before);
}

TEST_F(CornersTest, ASecondPointOnAnotherPathStartsThereAndAMissAsksAgainSilently) {
  const Handle second = RoundedSquare({4, 4});
  const Handle first = DrawRectangle({10, 0}, {14, 4});
  host::ClearSelection();
  const std::vector<NodeShape> untouched = Shapes(first);
  Errors();
  // A miss, a point on the plain square, then the corner on the rounded one.
  EXPECT_EQ(Step(HF_Corner, Then(Clicks({{20, 20}, {10, 2}, {4, 2}, {20, 20}, {2, 4}}), {End()})),
            1);
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(Shapes(first), untouched);
  EXPECT_EQ(NodeCount(second), 5u);
}

// Smoothen.

TEST_F(CornersTest, SmoothenReplacesThePartBetweenThePointsByOneCurve) {
  struct Case {
    const char* name;
    std::vector<host::UserInput> inputs;
    std::vector<Point2D> points;
    host::Cubic curve;  // the new node's segment
    std::size_t curve_at;
    double area;
  };
  for (const Case& c : {
           // Handles half-way to the tangents' crossing: 0.96 from each end.
           Case{"forward",
                Then(Clicks({{4, 2}, {2, 4}}), {End()}),
                {{0, 0}, {4, 0}, {4, 2}, {2, 4}, {0, 4}, {0, 0}},
                {{4, 2}, {4, 2.96}, {2.96, 4}, {2, 4}},
                3,
                15.01376},
           // Dragging an end sets the handles anew.
           Case{"end dragged",
                Then(Then(Clicks({{4, 1}, {2, 4}}), Drag({4, 1}, {4, 2})), {End()}),
                {{0, 0}, {4, 0}, {4, 2}, {2, 4}, {0, 4}, {0, 0}},
                {{4, 2}, {4, 2.96}, {2.96, 4}, {2, 4}},
                3,
                15.01376},
           // Dragging the curve moves both handles along their tangents, by the drag's
           // projection on each.
           Case{"curve dragged",
                Then(Then(Clicks({{4, 2}, {2, 4}}), Drag({3.36, 3.36}, {3.6, 3.6})), {End()}),
                {{0, 0}, {4, 0}, {4, 2}, {2, 4}, {0, 4}, {0, 0}},
                {{4, 2}, {4, 3.6}, {3.6, 4}, {2, 4}},
                3,
                15.536},
           // Tab replaces the other side, the handles mirrored through their ends; the path
           // starts anew at the first point.
           Case{"tab",
                Then(Clicks({{4, 2}, {2, 4}}), {Tab(), End()}),
                {{4, 2}, {4, 4}, {2, 4}, {4, 2}},
                {{2, 4}, {1.04, 4}, {4, 1.04}, {4, 2}},
                3,
                3.29024},
           // The shorter side comes first: here the one through the start point.
           Case{"shorter side",
                Then(Clicks({{0, 2}, {2, 0}}), {End()}),
                {{2, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 2}, {2, 0}},
                {{0, 2}, {0, 1.04}, {1.04, 0}, {2, 0}},
                5,
                15.01376},
       }) {
    host::ResetHost();
    const Handle square = Square();
    EXPECT_EQ(Step(HF_Smoothen, c.inputs), 1) << c.name;
    EXPECT_EQ(status_.status, StatusWord::kDone) << c.name;
    ExpectPoints(square, c.points, c.name);
    const std::vector<NodeShape> shapes = Shapes(square);
    ASSERT_EQ(shapes[c.curve_at].kind, EntityKind::kCurveNode) << c.name;
    EXPECT_EQ(CountKind(square, EntityKind::kCurveNode), 1) << c.name;
    for (auto [actual, expected] : {std::pair{shapes[c.curve_at].segment.p1, c.curve.p1},
                                    {shapes[c.curve_at].segment.p2, c.curve.p2}}) {
      EXPECT_NEAR(actual.x, expected.x, 1e-9) << c.name;
      EXPECT_NEAR(actual.y, expected.y, 1e-9) << c.name;
    }
    EXPECT_TRUE(IsClosed(square)) << c.name;
    EXPECT_NEAR(SignedArea(square), c.area, 1e-5) << c.name;
  }
}

TEST_F(CornersTest, SmoothenOnAnOpenPathIgnoresTabAndLeavesTheRestExactly) {
  const Handle path = DrawPath("M 0 0 L 2 0 C 3 0 4 1 4 2 L 4 4 L 6 4");
  const std::vector<NodeShape> before = Shapes(path);
  EXPECT_EQ(Step(HF_Smoothen, Then(Clicks({{1, 0}, {4, 3}}), {Tab(), End()})), 1);
  const std::vector<NodeShape> after = Shapes(path);
  ASSERT_EQ(after.size(), 5u);
  EXPECT_EQ(after[0], before[0]);
  ExpectNear(after[1].segment.p3, {1, 0});
  EXPECT_EQ(after[2].kind, EntityKind::kCurveNode);
  ExpectNear(after[2].segment.p3, {4, 3});
  EXPECT_EQ(after[3].segment.p3, before[3].segment.p3);
  EXPECT_EQ(after[4], before[4]);
  EXPECT_FALSE(IsClosed(path));
}

TEST_F(CornersTest, SmoothenBetweenTwoPointsOfOneLineChangesNothing) {
  const Handle square = Square();
  const std::vector<NodeShape> before = Shapes(square);
  EXPECT_EQ(Step(HF_Smoothen, Then(Clicks({{4, 1}, {4, 3}}), {End()})), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  EXPECT_EQ(Shapes(square), before);
  // Input that runs out before the end changes nothing either.
  EXPECT_EQ(Step(HF_Smoothen, Clicks({{4, 2}, {2, 4}})), 0);
  EXPECT_EQ(Shapes(square), before);
  EXPECT_FALSE(host::IsInSelection(square));
}

// Sharp corner.

TEST_F(CornersTest, ASampleRoundOneFilletSharpensEveryMatchingFillet) {
  struct Case {
    const char* name;
    std::vector<host::UserInput> inputs;
  };
  for (const Case& c : {
           Case{"dragged", Drag({2.5, 2.5}, {4.5, 4.5})},
           // A click, the second corner, one corner moved, end.
           Case{
               "in steps",
               Then(Then(Clicks({{2.5, 2.5}, {4.5, 5.5}}), Drag({4.5, 5.5}, {4.5, 4.5})), {End()})},
           // Round the fillet that closes the path, whose nodes wrap through its start.
           Case{"through the start", Drag({-0.5, -0.5}, {1.5, 1.5})},
       }) {
    host::ResetHost();
    const Handle path = AllRoundedSquare();
    ASSERT_EQ(CountKind(path, EntityKind::kCurveNode), 4) << c.name;
    Errors();
    EXPECT_EQ(Step(HF_SharpCorner, c.inputs), 1) << c.name;
    EXPECT_EQ(status_.status, StatusWord::kDone) << c.name;
    EXPECT_EQ(Errors(), std::vector<int>{}) << c.name;
    ExpectPoints(path, {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, c.name);
    EXPECT_EQ(CountKind(path, EntityKind::kCurveNode), 0) << c.name;
    EXPECT_TRUE(IsClosed(path)) << c.name;
    EXPECT_NEAR(SignedArea(path), 16.0, 1e-9) << c.name;
    ASSERT_TRUE(host::Undo()) << c.name;
    EXPECT_EQ(CountKind(path, EntityKind::kCurveNode), 4) << c.name;
  }
}

TEST_F(CornersTest, OnlyMarkedFilletsThatTurnLikeTheSampleAreSharpened) {
  // Five corners: two turn by 45 degrees, three by 90.
  const Handle path = DrawPolygon({{0, 0}, {4, 0}, {6, 2}, {6, 5}, {0, 5}});
  MarkAll(path);
  Select({path});
  host::RoundCornerParams params;
  params.mode = 1;
  params.radius = 0.5;
  RunCommand([&] { static_cast<void>(HF_RoundCorner(&status_, &params)); });
  ASSERT_EQ(CountKind(path, EntityKind::kCurveNode), 5);
  Select({path});
  MarkAll(path);
  // The fillet at (0, 5) stays unmarked, so stays round.
  for (Handle node : Nodes(path)) {
    const Point2D at = host::GetNodePoint(node);
    if (host::GetEntityRecord(node).kind == EntityKind::kCurveNode &&
        host::PointDistance(at, {0, 4.5}) < 1e-9) {
      ASSERT_TRUE(host::LoadEntity(node));
      host::EntityBuffer().code &= static_cast<std::uint8_t>(~host::node_code::kMark);
      ASSERT_TRUE(host::ReplaceEntity(node));
    }
  }
  std::vector<NodeShape> round;
  for (const NodeShape& shape : Shapes(path)) {
    if (shape.kind == EntityKind::kCurveNode &&
        host::PointDistance(shape.segment.p3, {5.5, 5}) > 1e-9 &&
        host::PointDistance(shape.segment.p3, {0.5, 0}) > 1e-9) {
      round.push_back(shape);
    }
  }
  ASSERT_EQ(round.size(), 3u);
  // The sample: the fillet at (6, 5), 90 degrees.
  EXPECT_EQ(Step(HF_SharpCorner, Drag({5.2, 4.2}, {6.5, 5.5})), 1);
  std::vector<NodeShape> left;
  for (const NodeShape& shape : Shapes(path)) {
    if (shape.kind == EntityKind::kCurveNode) left.push_back(shape);
  }
  EXPECT_EQ(left, round);
  EXPECT_TRUE(IsClosed(path));
}

TEST_F(CornersTest, AnUnusableSampleOrNothingToSharpenSaysSoAndChangesNothing) {
  struct Case {
    const char* name;
    const char* path;
    const char* other;  // a second selected path, when not empty
    bool mark;
    std::vector<host::UserInput> inputs;
    int message;
  };
  for (const Case& c : {
           Case{"one node inside", "M 0 0 L 4 0 L 4 4 L 0 4 Z", "", true,
                Drag({3.5, 3.5}, {4.5, 4.5}), 47},
           Case{"no turn", "M 0 0 L 2 0 L 3 0 L 4 0 L 4 4 L 0 4 Z", "", true,
                Drag({1.5, -0.5}, {3.5, 0.5}), 47},
           Case{"two paths", "M 0 0 L 4 0 L 4 4 L 0 4 Z", "M 4.2 4.2 L 6 4.2 L 6 6 L 4.2 6 Z", true,
                Drag({3.5, 3.5}, {4.5, 4.5}), 47},
           Case{"not one run", "M 0 0 L 1 0 L 1 5 L 2 0 L 3 0 L 3 6 L -1 6 Z", "", true,
                Drag({0.5, -0.5}, {2.5, 0.5}), 47},
           Case{"nothing marked", "M 0 0 L 4 0 L 4 4 L 0 4 Z", "", false,
                Drag({2.5, 2.5}, {4.5, 4.5}), 42},
       }) {
    host::ResetHost();
    const Handle path = DrawPath(c.path);
    std::vector<Handle> selected{path};
    if (c.other[0] != '\0') selected.push_back(DrawPath(c.other));
    Select(selected);
    if (c.mark) MarkAll(path);
    const std::vector<NodeShape> before = Shapes(path);
    Errors();
    EXPECT_EQ(Step(HF_SharpCorner, c.inputs), 0) << c.name;
    EXPECT_EQ(status_.status, StatusWord::kNothingDone) << c.name;
    EXPECT_EQ(Errors(), std::vector<int>{c.message}) << c.name;
    EXPECT_EQ(Shapes(path), before) << c.name;
  }
  host::ResetHost();
  DrawRectangle({0, 0}, {1, 1});
  EXPECT_EQ(Step(HF_SharpCorner, Drag({0, 0}, {1, 1})), 0);
  EXPECT_EQ(Errors(), std::vector<int>{36});
}

TEST_F(CornersTest, AStepByStepSampleOnOnePointChangesNothing) {
  const Handle path = AllRoundedSquare();
  const std::vector<NodeShape> before = Shapes(path);
  EXPECT_EQ(Step(HF_SharpCorner, Then(Clicks({{3, 3}, {3, 3}}), {End()})), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  EXPECT_EQ(Shapes(path), before);
}

TEST_F(CornersTest, TheSampleRectangleKeepsItsSidesOnTheAxesAsACornerMoves) {
  struct Case {
    Point2D pick;
    Point2D to;
    int moving;
    std::array<Point2D, 4> corners;
  };
  for (const Case& c : {
           Case{{2.1, 1.1}, {3, 2}, 2, {{{0, 0}, {0, 2}, {3, 2}, {3, 0}}}},
           Case{{-0.1, -0.1}, {-1, -1}, 0, {{{-1, -1}, {-1, 1}, {2, 1}, {2, -1}}}},
           Case{{0, 0.9}, {1, 3}, 1, {{{1, 0}, {1, 3}, {2, 3}, {2, 0}}}},
           Case{{2, 0}, {4, -1}, 3, {{{0, -1}, {0, 1}, {4, 1}, {4, -1}}}},
           // Equally near to two corners: the lower one.
           Case{{1, 0}, {0.5, 0.5}, 0, {{{0.5, 0.5}, {0.5, 1}, {2, 1}, {2, 0.5}}}},
       }) {
    tormid::nodes::SampleRectangle rectangle = tormid::nodes::RectangleFrom({0, 0}, {2, 1});
    tormid::nodes::PickSampleCorner(c.pick, rectangle);
    EXPECT_EQ(rectangle.moving, c.moving);
    tormid::nodes::MoveSampleCorner(c.to, rectangle);
    EXPECT_EQ(rectangle.corners, c.corners) << c.moving;
  }
}

}  // namespace
}  // namespace sarvello::test
