// The node questions and inserts of the host's paths: crossings with a line in path order,
// lengths, the order of nodes and of points on one node, parts of a node's segment, and the
// closing flag that an insert behind the closing node takes over.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "host/entities.h"
#include "host/geometry.h"
#include "host/path_builder.h"
#include "host/path_queries.h"
#include "tests/support/document_test.h"
#include "tests/support/measure.h"
#include "tests/support/shapes.h"

namespace sarvello::test {
namespace {

using host::Handle;
using host::Point2D;

// The tests draw small paths whose answers can be worked out by hand and put one question to each.
// A segment is named by the node at its end, so index 0 is the starting point and index 1 stands
// for the first segment.
class NodeQueries : public DocumentTest {
 protected:
  // Counts from the start of the chain and gives 0 when the path has no node at that index.
  static Handle NodeAt(Handle path, std::size_t index) {
    std::size_t at = 0;
    for (Handle node : host::Members(path)) {
      if (at++ == index) return node;
    }
    return 0;
  }
};

// The x of the arch used below. Its control points have x = 0, 0, 1, 1, so only 3t^2(1 - t) + t^3
// remains.
constexpr double ArchX(double t) { return 3.0 * t * t - 2.0 * t * t * t; }

TEST_F(NodeQueries, ALineCrossesAPathInPathOrderWithSharedNodesOnce) {
  // About 0.2887, which puts the two crossings at t = 0.2113 and 0.7887, or x = 0.115 and 0.885.
  const double kHalfRoot = 0.5 / std::sqrt(3.0);
  struct Case {
    const char* name;
    const char* path;
    Point2D a, b;
    std::vector<Point2D> crossings;
  };
  // Crossings come in the path's order, not the line's: in the first case the line runs down from
  // y = 5, yet the bottom side's (1, 0) is first. A corner belongs to two segments but is listed
  // once, and the line ends at its given points, so stopping at y = 2 misses the top side.
  const Case cases[] = {
      {"square, two sides", "M 0 0 L 4 0 L 4 4 L 0 4 Z", {1, 5}, {1, -1}, {{1, 0}, {1, 4}}},
      {"through a corner once", "M 0 0 L 4 0 L 4 4 L 0 4 Z", {-1, -1}, {5, 5}, {{0, 0}, {4, 4}}},
      {"stops short", "M 0 0 L 4 0 L 4 4 L 0 4 Z", {1, -1}, {1, 2}, {{1, 0}}},
      {"misses", "M 0 0 L 4 0 L 4 4 L 0 4 Z", {5, -1}, {5, 5}, {}},
      // y = 3t(1 - t) is 0.5 at t = (1 -+ 1/sqrt 3) / 2, where x = 3t^2 - 2t^3.
      {"an arch twice",
       "M 0 0 C 0 1 1 1 1 0",
       {-1, 0.5},
       {2, 0.5},
       {{ArchX(0.5 - kHalfRoot), 0.5}, {ArchX(0.5 + kHalfRoot), 0.5}}},
  };
  for (const Case& c : cases) {
    const Handle path = DrawPath(c.path);
    const std::vector<Point2D> crossings = host::IntersectLineWithPath(c.a, c.b, path);
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(crossings.size(), c.crossings.size()) << c.name;
    for (std::size_t i = 0; i < crossings.size(); ++i) {
      EXPECT_NEAR(crossings[i].x, c.crossings[i].x, 1e-12) << c.name;
      EXPECT_NEAR(crossings[i].y, c.crossings[i].y, 1e-12) << c.name;
    }
  }
}

TEST_F(NodeQueries, MeasuringAPathAddsItsSegmentLengths) {
  EXPECT_DOUBLE_EQ(host::MeasurePath(DrawRectangle({0, 0}, {4, 3})), 14.0);
  EXPECT_NEAR(host::MeasurePath(DrawCircle({0, 0}, 1.0)), 2.0 * std::acos(-1.0), 1e-3);
}

TEST_F(NodeQueries, NodesAndPointsOnOneNodeComeInPathOrder) {
  const Handle square = DrawRectangle({0, 0}, {4, 4});
  const Handle second = NodeAt(square, 1);
  const Handle fourth = NodeAt(square, 3);
  // The earlier node on the path is returned whichever way round the two are passed.
  EXPECT_EQ(host::FindNodeHandle(square, fourth, second), second);
  EXPECT_EQ(host::FindNodeHandle(square, second, fourth), second);
  // The answer is the number of the argument that comes first: on the side from (0, 0) to (4, 0),
  // the second point (1, 0) precedes (3, 0).
  EXPECT_EQ(host::OrderPointsOnNode({3, 0}, {1, 0}, second), 2);
  EXPECT_EQ(host::OrderPointsOnNode({1, 0}, {3, 0}, second), 1);
  const Handle arch = DrawPath("M 0 0 C 0 1 1 1 1 0");
  const Handle curve = NodeAt(arch, 1);
  EXPECT_EQ(host::OrderPointsOnNode({1, 0}, {0, 0}, curve), 2);
}

TEST_F(NodeQueries, PartsOfACurveNodeFollowItsShape) {
  const Handle arch = DrawPath("M 0 0 C 0 1 1 1 1 0");
  const Handle curve = NodeAt(arch, 1);
  const Point2D top{0.5, 0.75};
  // True gives the part from the segment's start to the point, false the part from the point to
  // its end. The top is at t = 0.5, and halving there puts the outer control points halfway up the
  // arms, at y = 0.5.
  const host::Cubic before = host::BuildNodeCurve(top, curve, true);
  const host::Cubic after = host::BuildNodeCurve(top, curve, false);
  EXPECT_EQ(before.p3, top);
  EXPECT_EQ(after.p0, top);
  EXPECT_NEAR(before.p1.y, 0.5, 1e-12);
  EXPECT_NEAR(after.p2.y, 0.5, 1e-12);
  // Between two points: the middle half of the curve, its ends exactly the points given.
  const host::Cubic middle =
      host::BuildCornerCurve(host::EvalCurvePoint(host::GetCurveNodePoints(curve), 0.75),
                             host::EvalCurvePoint(host::GetCurveNodePoints(curve), 0.25), curve);
  // The points were passed with t = 0.75 first, yet the result starts at t = 0.25: the part runs
  // in path order.
  EXPECT_EQ(middle.p0, host::EvalCurvePoint(host::GetCurveNodePoints(curve), 0.25));
  EXPECT_NEAR(host::EvalCurvePoint(middle, 0.5).y, 0.75, 1e-12);
}

TEST_F(NodeQueries, ACurveWhoseArmsLieWithinTheAngleOfItsChordIsStraight) {
  const double fifteen = host::DegreesToRadians(15.0);
  struct Case {
    std::string_view path;
    double angle;
    bool straight;
  };
  // The angle is measured between each arm and the chord: control points at height 1 give 45
  // degrees and fail at 15, while the lone arm from (3, 0) to (2, 0.1) is about 5.7 degrees off
  // and passes.
  const std::vector<Case> cases = {
      {"M 0 0 C 1 0 2 0 3 0", 0.0, true},
      // Arms 14 degrees off the chord (tan 14 degrees = 0.2493) are in line within 15 degrees,
      // but not within 10.
      {"M 0 0 C 1 0.2493 2 0.2493 3 0", fifteen, true},
      {"M 0 0 C 1 0.2493 2 0.2493 3 0", host::DegreesToRadians(10.0), false},
      {"M 0 0 C 1 1 2 1 3 0", fifteen, false},
      // One arm of no length has no direction; the other decides.
      {"M 0 0 C 0 0 2 0.1 3 0", fifteen, true},
      // A control point beyond an end loops back: not straight.
      {"M 0 0 C 4 0 2 0 3 0", fifteen, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A straight segment yields its end point, any other yields no value.
    const std::optional<Point2D> end =
        host::GetSegmentPointAt(NodeAt(DrawPath(c.path), 1), c.angle);
    EXPECT_EQ(end.has_value(), c.straight);
    if (end) {
      EXPECT_EQ(*end, (Point2D{3, 0}));
    }
  }
}

TEST_F(NodeQueries, ANodeInsertedBehindTheClosingNodeTakesTheFlagOver) {
  const Handle path = DrawPath("M 0 0 L 4 0 L 4 4 L 0 0");
  ASSERT_TRUE(IsClosed(path));
  const Handle last = NodeAt(path, 3);
  // The new node lies on the start as well, so the path stays closed, but closing must now be
  // marked on the new last node.
  const Handle added = host::InsertLineNode(last, {0, 0});
  ASSERT_NE(added, 0u);
  EXPECT_FALSE(host::GetEntityRecord(last).Has(host::entity_flag::kClosing));
  EXPECT_TRUE(host::GetEntityRecord(added).Has(host::entity_flag::kClosing));
  // An insert between two inner nodes leaves the closing flag where it is.
  const Handle inner = host::InsertCurveNode(NodeAt(path, 1), {4, 1}, {4, 2}, {4, 3});
  ASSERT_NE(inner, 0u);
  EXPECT_FALSE(host::GetEntityRecord(inner).Has(host::entity_flag::kClosing));
  EXPECT_EQ(NodeAt(path, 2), inner);
  EXPECT_TRUE(IsClosed(path));
}

TEST_F(NodeQueries, ANodeNearAPointIsTheSegmentsOwnOrTheOneBefore) {
  const Handle square = DrawRectangle({0, 0}, {4, 4});
  const Handle second = NodeAt(square, 1);
  const Handle third = NodeAt(square, 2);
  // The segment runs from (4, 0) to (4, 4). A point 0.01 from either end finds that end's node;
  // the middle, 2 away from both, finds none.
  EXPECT_EQ(host::FindNodeNearPoint({4, 3.99}, third), third);
  EXPECT_EQ(host::FindNodeNearPoint({4, 0.01}, third), second);
  EXPECT_EQ(host::FindNodeNearPoint({4, 2}, third), 0u);
}

}  // namespace
}  // namespace sarvello::test
