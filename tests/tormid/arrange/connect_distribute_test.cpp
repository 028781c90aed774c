// Connecting open paths, distributing along an arc or a path, and rounded rectangles, run as
// jobs run them: the cases worked by hand, the refusals, and undo.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "host/entities.h"
#include "host/geometry.h"
#include "host/guards.h"
#include "host/layers.h"
#include "host/params/arrange.h"
#include "host/params/layers_guides.h"
#include "host/path_builder.h"
#include "host/path_queries.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "tests/support/command_test.h"
#include "tests/support/document_dump.h"
#include "tests/support/inputs.h"
#include "tests/support/measure.h"
#include "tests/support/shapes.h"
#include "tormid/arrange/connect_paths.h"
#include "tormid/exports.h"

namespace sarvello::test {
namespace {

using host::Box2D;
using host::Handle;
using host::Point2D;
using host::UserInput;

constexpr double kTolerance = 1e-6;

constexpr int kTab = 9;

void ExpectPoints(const std::vector<Point2D>& points, const std::vector<Point2D>& expected,
                  double tolerance) {
  ASSERT_EQ(points.size(), expected.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(points[i].x, expected[i].x, tolerance) << i;
    EXPECT_NEAR(points[i].y, expected[i].y, tolerance) << i;
  }
}

/// An open path of one line.
Handle DrawLine(Point2D from, Point2D to) {
  const std::optional<host::PathBuild> line =
      host::BeginPathEntity(CurrentList(), host::SubKind::kPath, 0);
  if (!line || !host::AddFirstNode(line->head, from) || !host::AddLineNode(line->head, to) ||
      !host::FinishEntity(line->object)) {
    return 0;
  }
  return line->object;
}

class ConnectDistributeTest : public CommandTest {
 public:
  static void Queue(const std::vector<UserInput>& inputs) {
    for (const UserInput& input : inputs) host::QueueInput(input);
  }
  static std::vector<Handle> Selected() {
    std::vector<Handle> selected;
    for (Handle object : host::SelectedObjects()) selected.push_back(object);
    return selected;
  }
  void ExpectDone() { EXPECT_EQ(status_.status, host::StatusWord::kDone); }
  void ExpectNothingDone() { EXPECT_EQ(status_.status, host::StatusWord::kNothingDone); }
};

// ---------------------------------------------------------------------------------------------
// Connecting paths.

TEST_F(ConnectDistributeTest, ThreeLinesBecomeOneClosedTriangle) {
  const std::vector<Handle> lines = {DrawLine({0, 0}, {1, 0}), DrawLine({1, 1}, {1, 0}),
                                     DrawLine({1, 1}, {0, 0})};
  const std::vector<std::string> drawing = DumpDocument(DumpHandles::kNamed);
  host::ConnectPathsParams params;
  params.tolerance = 0.01;
  EXPECT_EQ(RunOn(lines, HF_ConnectPaths, params), 1);
  ExpectDone();
  const Handle path = OnlyObject(CurrentLayer());
  ASSERT_NE(path, 0U);
  EXPECT_TRUE(IsClosed(path));
  // The closing line has no length: the joined path already ends on its start.
  ExpectPoints(NodePoints(path), {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {0, 0}}, 0.0);
  EXPECT_NEAR(SignedArea(path), 0.5, kTolerance);
  EXPECT_TRUE(Selected().empty());
  ASSERT_TRUE(host::Undo());
  EXPECT_EQ(DumpDifference(drawing, DumpDocument(DumpHandles::kNamed)), "");
}

TEST_F(ConnectDistributeTest, JoinsByWhicheverEndsMeet) {
  struct Case {
    std::string name;
    Point2D p0, p1, f0, f1;
    std::vector<Point2D> expected;
  };
  const std::vector<Case> cases = {
      {"end to start", {0, 0}, {1, 0}, {1, 0}, {2, 0}, {{0, 0}, {1, 0}, {2, 0}}},
      {"start to start", {1, 0}, {0, 0}, {1, 0}, {2, 0}, {{0, 0}, {1, 0}, {2, 0}}},
      {"start to end", {1, 0}, {0, 0}, {2, 0}, {1, 0}, {{0, 0}, {1, 0}, {2, 0}}},
      // The end of the second within the tolerance: the first point of what is appended goes.
      {"end to end", {0, 0}, {1, 0}, {2, 0}, {1.005, 0}, {{0, 0}, {1, 0}, {2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::ResetHost();
    const std::vector<Handle> lines = {DrawLine(c.p0, c.p1), DrawLine(c.f0, c.f1)};
    host::ConnectPathsParams params;
    EXPECT_EQ(RunOn(lines, HF_ConnectPaths, params), 1);
    // Only the joined path comes back: no reversed working copy is left over to be copied too.
    const Handle path = OnlyObject(CurrentLayer());
    ASSERT_NE(path, 0U);
    EXPECT_FALSE(IsClosed(path));
    ExpectPoints(NodePoints(path), c.expected, 1e-9);
  }
}

TEST_F(ConnectDistributeTest, ClosesAPathOfTwoSegmentsButNotOfOne) {
  const Handle there_and_back = DrawPath("M 0 0 L 1 0 L 0.005 0");
  host::ConnectPathsParams params;
  EXPECT_EQ(RunOn({there_and_back}, HF_ConnectPaths, params), 1);
  EXPECT_TRUE(IsClosed(OnlyObject(CurrentLayer())));

  host::ResetHost();
  const Handle dot = DrawPath("M 0 0 L 0.005 0");
  EXPECT_EQ(RunOn({dot}, HF_ConnectPaths, params), 1);
  const Handle kept = OnlyObject(CurrentLayer());
  EXPECT_FALSE(IsClosed(kept));
  EXPECT_EQ(NodeCount(kept), 2U);
}

TEST_F(ConnectDistributeTest, LeavesClosedPathsAndTextsAndJoinsIntoTheFirstLayer) {
  const Handle square = DrawRectangle({5, 5}, {6, 6});
  const Handle word = DrawWord("Hi", {.anchor = {0, 3}});
  const host::Handle red = host::GetLayerForColor(host::lists::kDrawingLayers,
                                                  host::CreateColorLayer("Red", {200, 0, 0}));
  const Handle first = DrawLine({0, 0}, {1, 0});
  const Handle second = DrawPath("M 1 0 L 2 0", red);
  host::ConnectPathsParams params;
  EXPECT_EQ(RunOn({first, square, word, second}, HF_ConnectPaths, params), 1);
  ExpectDone();
  EXPECT_FALSE(host::GetEntityRecord(square).dead);
  EXPECT_FALSE(host::GetEntityRecord(word).dead);
  EXPECT_TRUE(ObjectsIn(red).empty());
  const std::vector<Handle> black = ObjectsIn();
  ASSERT_EQ(black.size(), 3U);
  ExpectPoints(NodePoints(black.back()), {{0, 0}, {1, 0}, {2, 0}}, 0.0);
}

TEST_F(ConnectDistributeTest, NothingSelectedConnectsNothing) {
  DrawLine({0, 0}, {1, 0});
  host::ConnectPathsParams params;
  EXPECT_EQ(RunOn({}, HF_ConnectPaths, params), 0);
  ExpectNothingDone();
  EXPECT_EQ(ObjectsIn().size(), 1U);
}

/// The joins as written out plainly: every path looks at every other from the list's start,
/// and each reversal rebuilds the whole path.
std::vector<std::vector<Point2D>> PlainJoins(std::vector<std::vector<Point2D>> paths,
                                             double tolerance) {
  std::vector<bool> gone(paths.size(), false);
  std::vector<bool> closed(paths.size(), false);
  const auto near = [&](Point2D a, Point2D b) { return host::ArePointsNear(a, b, tolerance); };
  const auto reversed = [](std::vector<Point2D> points) {
    std::reverse(points.begin(), points.end());
    return points;
  };
  const auto append = [](std::vector<Point2D>& to, const std::vector<Point2D>& from) {
    to.insert(to.end(), from.begin() + 1, from.end());
  };
  for (std::size_t p = 0; p < paths.size(); ++p) {
    if (gone[p] || closed[p]) continue;
    for (std::size_t f = 0; f < paths.size(); ++f) {
      if (f == p || gone[f] || closed[f]) continue;
      std::vector<Point2D>& path = paths[p];
      const std::vector<Point2D>& other = paths[f];
      if (near(path.back(), other.front())) {
        append(path, other);
      } else if (near(path.front(), other.front())) {
        path = reversed(path);
        append(path, other);
      } else if (near(path.front(), other.back())) {
        path = reversed(path);
        append(path, reversed(other));
      } else if (near(path.back(), other.back())) {
        append(path, reversed(other));
      } else {
        continue;
      }
      gone[f] = true;
    }
    if (paths[p].size() >= 3 && near(paths[p].front(), paths[p].back())) {
      closed[p] = true;
      paths[p].push_back(paths[p].front());
    }
  }
  std::vector<std::vector<Point2D>> left;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (!gone[i]) left.push_back(paths[i]);
  }
  return left;
}

TEST_F(ConnectDistributeTest, TheIndexJoinsAsEveryPathTestingEveryOtherWould) {
  // Short lines along a few wandering chains, in shuffled order and direction, some ends off by
  // less than the tolerance, so that every kind of join and the order of candidates count.
  std::mt19937 random(20261229);
  std::uniform_real_distribution<double> step(-0.3, 0.3);
  std::uniform_real_distribution<double> jitter(-0.002, 0.002);
  std::vector<std::vector<Point2D>> lines;
  for (int chain = 0; chain < 6; ++chain) {
    Point2D at{chain * 10.0, 0.0};
    const Point2D start = at;
    for (int i = 0; i < 25; ++i) {
      const Point2D next = i == 24 && chain % 2 == 0
                               ? start
                               : Point2D{at.x + 0.2 + step(random), at.y + step(random)};
      lines.push_back({at + Point2D{jitter(random), jitter(random)}, next});
      at = next;
    }
  }
  std::shuffle(lines.begin(), lines.end(), random);
  for (std::vector<Point2D>& line : lines) {
    if (random() % 2 == 0) std::swap(line[0], line[1]);
  }
  for (const std::vector<Point2D>& line : lines) DrawLine(line[0], line[1]);
  const std::vector<std::vector<Point2D>> expected = PlainJoins(lines, 0.01);

  std::vector<Handle> copies;
  RunCommand([&] {
    host::BusyScope busy;
    host::ClearEntityList(host::lists::kFirstScratch);
    for (Handle object : ObjectsIn()) host::CopyEntity(object, host::lists::kFirstScratch);
    EXPECT_TRUE(tormid::arrange::ConnectPathsInList(host::lists::kFirstScratch, 0.01));
    for (Handle object : host::Members(host::lists::kFirstScratch)) copies.push_back(object);
    std::vector<std::vector<Point2D>> joined;
    for (Handle object : copies) joined.push_back(NodePoints(object));
    ASSERT_EQ(joined.size(), expected.size());
    for (std::size_t i = 0; i < joined.size(); ++i) {
      SCOPED_TRACE(i);
      ExpectPoints(joined[i], expected[i], 0.0);
    }
    host::ClearEntityList(host::lists::kFirstScratch);
  });
}

// ---------------------------------------------------------------------------------------------
// Rounded rectangles.

/// The one rectangle of the drawing, or a failed expectation.
const host::EntityRecord& OnlyRectangle() {
  const Handle shape = OnlyObject(CurrentList());
  return host::GetEntityRecord(shape);
}

TEST_F(ConnectDistributeTest, PlacesAStoredBoxByItsReferencePoint) {
  struct Case {
    std::string name;
    std::vector<UserInput> input;
    Point2D centre;
  };
  const std::vector<Case> cases = {
      {"top left", {ClickAt({1, 1})}, {3, 0}},
      {"bottom left after a tab", {Key(kTab), ClickAt({1, 1})}, {3, 2}},
      {"centre after two tabs", {Key(kTab), Key(kTab), ClickAt({1, 1})}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::ResetHost();
    host::RoundRectParams params;
    params.size_given = true;
    params.width = 4;
    params.height = 2;
    params.rounded = true;
    params.proportional = true;
    params.factor = 0.25;
    Queue(c.input);
    EXPECT_EQ(Run(HF_DrawRoundRect, params), 1);
    ExpectDone();
    const host::EntityRecord& shape = OnlyRectangle();
    EXPECT_EQ(shape.kind, host::EntityKind::kRectangle);
    EXPECT_NEAR(shape.x0, c.centre.x, kTolerance);
    EXPECT_NEAR(shape.y0, c.centre.y, kTolerance);
    const auto* detail = shape.As<host::RectangleDetail>();
    ASSERT_NE(detail, nullptr);
    // With the stored size the proportional radii follow the half sizes.
    EXPECT_NEAR(detail->corner_width, 0.5, kTolerance);
    EXPECT_NEAR(detail->corner_height, 0.25, kTolerance);
  }
}

TEST_F(ConnectDistributeTest, AnEndCentresTheStoredBoxOnTheCursor) {
  host::RoundRectParams params;
  params.size_given = true;
  params.width = 4;
  params.height = 2;
  Queue({Key(kTab), Key(kTab), ClickAt({7, 7})});
  EXPECT_EQ(Run(HF_DrawRoundRect, params), 1);
  Queue({End()});
  EXPECT_EQ(Run(HF_DrawRoundRect, params), 1);
  const std::vector<Handle> boxes = ObjectsIn();
  ASSERT_EQ(boxes.size(), 2U);
  ExpectBox(BoxOf(boxes[1]), BoxOf(boxes[0]), 0.0);
}

TEST_F(ConnectDistributeTest, ADraggedBoxTakesTheSmallerRadiusAndIsRemembered) {
  host::RoundRectParams params;
  params.rounded = true;
  params.proportional = true;
  params.factor = 0.25;
  Queue({DragFrom({0, 0}), ClickAt({4, 2})});
  EXPECT_EQ(Run(HF_DrawRoundRect, params), 1);
  ExpectDone();
  const host::EntityRecord& shape = OnlyRectangle();
  EXPECT_NEAR(shape.x0, 2, kTolerance);
  EXPECT_NEAR(shape.y0, 1, kTolerance);
  EXPECT_NEAR(shape.x1, 2, kTolerance);
  EXPECT_NEAR(shape.y1, 1, kTolerance);
  const auto* detail = shape.As<host::RectangleDetail>();
  ASSERT_NE(detail, nullptr);
  EXPECT_NEAR(detail->corner_width, 0.5, kTolerance);
  EXPECT_NEAR(detail->corner_height, 0.5, kTolerance);
  EXPECT_DOUBLE_EQ(params.width, 4);
  EXPECT_DOUBLE_EQ(params.height, 2);

  // From the centre the box is twice the drag.
  host::ResetHost();
  Queue({DragFrom({0, 0}, host::status_flag::kFromCentre),
         ClickAt({4, 2}, host::status_flag::kFromCentre)});
  EXPECT_EQ(Run(HF_DrawRoundRect, params), 1);
  EXPECT_NEAR(OnlyRectangle().x1, 4, kTolerance);
  EXPECT_DOUBLE_EQ(params.width, 8);
}

TEST_F(ConnectDistributeTest, AClickWithoutADragAsksForTheSize) {
  host::RoundRectParams params;
  params.width = 3;
  params.height = 1;
  params.radius = 0.2;
  Queue({DragFrom({5, 5}), ClickAt({5, 5})});
  EXPECT_EQ(Run(HF_DrawRoundRect, params), 1);
  const host::EntityRecord& shape = OnlyRectangle();
  EXPECT_NEAR(shape.x0, 5, kTolerance);
  EXPECT_NEAR(shape.x1, 1.5, kTolerance);
  // The plain size prompt has no radius: it writes 0 back.
  EXPECT_DOUBLE_EQ(params.radius, 0.0);

  host::ResetHost();
  Queue({DragFrom({5, 5}), ClickAt({5, 5}), Cancel()});
  EXPECT_EQ(Run(HF_DrawRoundRect, params), 0);
  ExpectDone();
  EXPECT_TRUE(ObjectsIn().empty());

  host::ResetHost();
  MessagesShown();
  params.width = 0;
  Queue({DragFrom({5, 5}), ClickAt({5, 5})});
  EXPECT_EQ(Run(HF_DrawRoundRect, params), 0);
  EXPECT_EQ(MessagesShown().back(), 41);
  EXPECT_TRUE(ObjectsIn().empty());
}

// ---------------------------------------------------------------------------------------------
// Distribution.

/// The rectangle path (0,0)-(2,1), counter-clockwise.
Handle R() { return DrawRectangle({0, 0}, {2, 1}); }

TEST_F(ConnectDistributeTest, SetsAnObjectOnAnArcByItsCentre) {
  const Handle r = R();
  const std::vector<std::string> drawing = DumpDocument(DumpHandles::kNamed);
  host::ArcDistributeParams params;
  params.mode = 1;
  params.alignment = 2;
  Queue({ClickAt({0, 0}), ClickAt({0, 10}), ClickAt({10, 0}), End()});
  EXPECT_EQ(RunOn({r}, HF_ArcDistribute, params), 1);
  ExpectDone();
  EXPECT_TRUE(host::GetEntityRecord(r).dead);
  const Handle copy = OnlyObject(CurrentLayer());
  const std::vector<Point2D> points = NodePoints(copy);
  ASSERT_GE(points.size(), 2U);
  // The middle of the bottom edge, (1,0), lies on the arc, turned by -0.1.
  const Point2D middle = (points[0] + points[1]) * 0.5;
  EXPECT_NEAR(middle.x, 0.998334, 1e-6);
  EXPECT_NEAR(middle.y, 9.950042, 1e-6);
  EXPECT_NEAR(std::atan2(points[1].y - points[0].y, points[1].x - points[0].x), -0.1, 1e-9);
  ASSERT_TRUE(host::Undo());
  EXPECT_EQ(DumpDifference(drawing, DumpDocument(DumpHandles::kNamed)), "");
}

TEST_F(ConnectDistributeTest, ADraggedEndSpreadsTheObjects) {
  const Handle a = DrawRectangle({0, 0}, {1, 1});
  const Handle b = DrawRectangle({1, 0}, {2, 1});
  host::ArcDistributeParams params;
  params.mode = 1;
  // The run of width 2 spans 0.2 clockwise from the top: its x1 end lies at pi/2 - 0.2. Dragged
  // 0.1 further clockwise, it gains 0.1 x 10 = 1 of width: one gap of 1 between the two boxes.
  const Point2D x1_end = host::PolarOffset({0, 0}, 10, std::numbers::pi / 2 - 0.2);
  const Point2D dragged = host::PolarOffset({0, 0}, 10, std::numbers::pi / 2 - 0.3);
  Queue({ClickAt({0, 0}), ClickAt({0, 10}), ClickAt({10, 0}), ClickAt({-10, 0}), DragFrom(x1_end),
         ClickAt(dragged), End()});
  // The side point (10,0) sends the run clockwise from (0,10); the click at (-10,0) hits no
  // handle.
  EXPECT_EQ(RunOn({a, b}, HF_ArcDistribute, params), 1);
  const std::vector<Handle> copies = ObjectsIn();
  ASSERT_EQ(copies.size(), 2U);
  const Point2D first = (NodePoints(copies[0])[0] + NodePoints(copies[0])[1]) * 0.5;
  const Point2D second = (NodePoints(copies[1])[0] + NodePoints(copies[1])[1]) * 0.5;
  // The bottom middles lie 2 apart along the arc: 0.2 radians.
  const double between =
      host::GetAngleSweep(*host::GetLineAngle({0, 0}, second), *host::GetLineAngle({0, 0}, first));
  EXPECT_NEAR(between, 0.2, 1e-9);
  EXPECT_NEAR(host::PointDistance({0, 0}, first), 10, 1e-9);
  // The x0 end stays where the radius point put it.
  EXPECT_NEAR(*host::GetLineAngle({0, 0}, first), std::numbers::pi / 2 - 0.05, 1e-9);
}

TEST_F(ConnectDistributeTest, RefusesArcsThatCannotBeMade) {
  struct Case {
    std::string name;
    int mode;
    bool fixed;
    double radius;
    std::vector<UserInput> input;
  };
  const std::vector<Case> cases = {
      {"a fixed radius of 0",
       1,
       true,
       0.0,
       {ClickAt({0, 0}), ClickAt({0, 10}), ClickAt({1, 0}), End()}},
      {"a radius point on the centre", 1, false, 1.0, {ClickAt({3, 3}), ClickAt({3, 3}), End()}},
      {"three points on a line",
       0,
       false,
       1.0,
       {ClickAt({0, 0}), ClickAt({1, 1}), ClickAt({2, 2}), End()}},
      {"cancelled while editing",
       1,
       false,
       1.0,
       {ClickAt({0, 0}), ClickAt({0, 10}), ClickAt({1, 0}), Cancel()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::ResetHost();
    const Handle r = R();
    const std::vector<std::string> drawing = DumpDocument(DumpHandles::kNamed);
    host::ArcDistributeParams params;
    params.mode = c.mode;
    params.fixed_radius = c.fixed;
    params.radius = c.radius;
    Queue(c.input);
    EXPECT_EQ(RunOn({r}, HF_ArcDistribute, params), 0);
    ExpectNothingDone();
    EXPECT_EQ(DumpDifference(drawing, DumpDocument(DumpHandles::kNamed)), "");
    host::ClearInput();
  }
}

TEST_F(ConnectDistributeTest, SetsAnObjectAlongAPickedPath) {
  const Handle closed = DrawRectangle({20, 20}, {22, 22});
  const Handle line = DrawLine({10, 0}, {10, 20});
  const Handle r = R();
  // A click on nothing and one on a closed path are asked again.
  Queue({ClickAt({50, 50}), ClickAt({20, 21}), ClickAt({10, 5})});
  EXPECT_EQ(RunOn({r}, HF_CurveDistribute), 1);
  ExpectDone();
  EXPECT_TRUE(host::GetEntityRecord(r).dead);
  const std::vector<Handle> objects = ObjectsIn();
  ASSERT_EQ(objects.size(), 3U);
  EXPECT_EQ(objects[0], closed);
  EXPECT_EQ(objects[1], line);
  ExpectBox(BoxOf(objects[2]), {{9, 5}, {10, 7}}, kTolerance);
}

TEST_F(ConnectDistributeTest, AGroupGoesWholeAndItsMembersWithIt) {
  const Handle line = DrawLine({10, 0}, {10, 20});
  const Handle a = DrawRectangle({0, 0}, {1, 1});
  const Handle b = DrawRectangle({2, 0}, {3, 2});
  constexpr std::int32_t kNumber = 7;
  host::SetEntityGroup(a, kNumber);
  host::SetEntityGroup(b, kNumber);
  const Handle group = host::DefineEntityGroup(kNumber);
  host::FinishEntity(group);
  const std::vector<std::string> drawing = DumpDocument(DumpHandles::kNamed);
  Queue({ClickAt({10, 5})});
  EXPECT_EQ(RunOn({group}, HF_CurveDistribute), 1);
  ExpectDone();
  EXPECT_TRUE(host::GetEntityRecord(a).dead);
  EXPECT_TRUE(host::GetEntityRecord(b).dead);
  // The group's box centre (1.5, 0) goes to (10, 6.5) and the group turns a quarter.
  const std::vector<Handle> objects = ObjectsIn();
  ASSERT_EQ(objects.size(), 3U);
  EXPECT_EQ(objects[0], line);
  ExpectBox(BoxOf(objects[1]), {{9, 5}, {10, 6}}, kTolerance);
  ExpectBox(BoxOf(objects[2]), {{8, 7}, {10, 8}}, kTolerance);
  EXPECT_NE(host::GetEntityRecord(objects[1]).group, 0);
  EXPECT_EQ(host::GetEntityRecord(objects[1]).group, host::GetEntityRecord(objects[2]).group);
  ASSERT_TRUE(host::Undo());
  EXPECT_EQ(DumpDifference(drawing, DumpDocument(DumpHandles::kNamed)), "");
}

TEST_F(ConnectDistributeTest, LaysATextLetterByLetter) {
  const Handle word = DrawWord("ARC", {.height = 1.0});
  const std::vector<std::string> drawing = DumpDocument(DumpHandles::kNamed);
  const double area = [&] {
    double total = 0.0;
    for (Handle glyph : CopyGlyphPaths(word)) total += AbsoluteArea(glyph);
    host::ClearEntityList(host::lists::kFirstScratch);
    return total;
  }();
  host::ArcDistributeParams params;
  params.mode = 1;
  Queue({ClickAt({0, 0}), ClickAt({0, 10}), ClickAt({10, 0}), End()});
  EXPECT_EQ(RunOn({word}, HF_ArcDistribute, params), 1);
  ExpectDone();
  EXPECT_TRUE(host::GetEntityRecord(word).dead);
  const Handle laid = OnlyObject(CurrentLayer());
  ASSERT_TRUE(host::GetEntityRecord(laid).IsContainer(host::SubKind::kCompound));
  EXPECT_EQ(host::CountChain(host::GetEntityRecord(laid).child), 3U);
  // Moved and turned, the letters keep their area; they lie near the circle of radius 10.
  EXPECT_NEAR(AbsoluteArea(laid), area, 1e-6);
  const Box2D box = BoxOf(laid);
  EXPECT_GT(box.min.y, 9.0);
  EXPECT_LT(box.max.y, 11.5);
  ASSERT_TRUE(host::Undo());
  EXPECT_EQ(DumpDifference(drawing, DumpDocument(DumpHandles::kNamed)), "");
}

TEST_F(ConnectDistributeTest, ACancelledGapPromptSpacesNothing) {
  const Handle a = DrawRectangle({4, 0}, {6, 1});
  const Handle b = DrawRectangle({0, 0}, {1, 1});
  host::SpacingParams params;
  params.gap = 1;
  Queue({Cancel()});
  EXPECT_EQ(RunOn({a, b}, HF_Spacing, params), 0);
  ExpectNothingDone();
  ExpectBox(BoxOf(b), {{0, 0}, {1, 1}}, 0.0);
  EXPECT_EQ(RunOn({a, b}, HF_Spacing, params), 1);
  ExpectBox(BoxOf(b), {{2, 0}, {3, 1}}, kTolerance);
}

TEST_F(ConnectDistributeTest, AStretchedRunStretchesTheTextAndLeavesNoTextBehind) {
  const Handle word = DrawWord("WIDE", {.height = 1.0});
  const Box2D box = BoxOf(word);
  std::vector<double> centres;
  for (Handle glyph : CopyGlyphPaths(word)) centres.push_back(BoxOf(glyph).Centre().x);
  host::ClearEntityList(host::lists::kFirstScratch);
  host::ArcDistributeParams params;
  params.mode = 1;
  // The run starts at the top and goes clockwise; its x1 end is dragged 0.2 further on.
  const double span = box.Width() / 10.0;
  const Point2D x1_end = host::PolarOffset({0, 0}, 10, std::numbers::pi / 2 - span);
  const Point2D dragged = host::PolarOffset({0, 0}, 10, std::numbers::pi / 2 - span - 0.2);
  Queue({ClickAt({0, 0}), ClickAt({0, 10}), ClickAt({10, 0}), DragFrom(x1_end), ClickAt(dragged),
         End()});
  EXPECT_EQ(RunOn({word}, HF_ArcDistribute, params), 1);
  ExpectDone();
  const Handle laid = OnlyObject(CurrentLayer());
  ASSERT_TRUE(host::GetEntityRecord(laid).IsContainer(host::SubKind::kCompound));
  // The letters now spread over the run, 0.2 radians wider than the word was: the spread of
  // their centres grows by the stretch (span + 0.2) / span.
  std::vector<Handle> letters;
  for (Handle letter : host::Members(host::GetEntityRecord(laid).child)) letters.push_back(letter);
  ASSERT_EQ(letters.size(), 4U);
  const double first = *host::GetLineAngle({0, 0}, BoxOf(letters.front()).Centre());
  const double last = *host::GetLineAngle({0, 0}, BoxOf(letters.back()).Centre());
  ASSERT_EQ(centres.size(), 4U);
  const double stretch = (span + 0.2) / span;
  EXPECT_NEAR(first - last, (centres.back() - centres.front()) * stretch / 10.0, 0.02);
  EXPECT_TRUE(host::GetEntityRecord(word).dead);
}

TEST_F(ConnectDistributeTest, PathLengthsGoOnAlongTheEndTangents) {
  const Handle path = DrawPath("M 0 0 L 3 0 C 4 0 5 1 5 2");
  const std::optional<double> at = host::PathLengthAtPoint(path, {2, 1});
  ASSERT_TRUE(at.has_value());
  EXPECT_NEAR(*at, 2, 1e-9);
  const auto inside = host::PointAtPathLength(path, 1.5);
  ASSERT_TRUE(inside.has_value());
  EXPECT_NEAR(inside->point.x, 1.5, 1e-12);
  EXPECT_NEAR(inside->angle, 0.0, 1e-12);
  const double whole = host::MeasurePath(path);
  const auto beyond = host::PointAtPathLength(path, whole + 1);
  ASSERT_TRUE(beyond.has_value());
  EXPECT_NEAR(beyond->point.x, 5, 1e-9);
  EXPECT_NEAR(beyond->point.y, 3, 1e-9);
  EXPECT_NEAR(beyond->angle, std::numbers::pi / 2, 1e-9);
  const auto before = host::PointAtPathLength(path, -1);
  ASSERT_TRUE(before.has_value());
  EXPECT_NEAR(before->point.x, -1, 1e-12);
  const auto curve_end = host::PointAtPathLength(path, whole);
  ASSERT_TRUE(curve_end.has_value());
  EXPECT_NEAR(curve_end->point.x, 5, 1e-9);
  EXPECT_NEAR(curve_end->point.y, 2, 1e-9);
}

}  // namespace
}  // namespace sarvello::test
