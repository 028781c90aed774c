/*
 * Runs small HPGL plots through LF_ImportHPGL and checks the paths it builds. Plot units become
 * inches at 1016 to the inch, and the plot origin lands at (1, 1), so plot point (1016, 0) is
 * expected at (2, 1). SetUp of the base class gives each test a fresh document and empty message
 * queues, which the tests on messages and object counts rely on. The later tests cover damaged or
 * extreme input, where the import must still finish and leave finite coordinates.
 */
#include <numbers>

#include "host/entities.h"
#include "host/state.h"
#include "host/windowing.h"
#include "standin/session.h"
#include "standin/windowing/posted_messages.h"
#include "tests/tormid/exchange/import_test.h"
#include "tormid/exports.h"

namespace tormid::test {
namespace {

using host::Point2D;

class HpglReaderTest : public ImportTest {
 protected:
  int Import(const std::string& plot) { return Read(LF_ImportHPGL, plot); }
};

TEST_F(HpglReaderTest, PenDownMovesMakeOnePathFromThePlotOrigin) {
  EXPECT_EQ(Import("IN;PU0,0;PD1016,0,1016,1016;"), 1);
  const auto objects = AllObjects();
  ASSERT_EQ(objects.size(), 1u);
  const std::vector<Point2D> expected{{1, 1}, {2, 1}, {2, 2}};
  EXPECT_EQ(NodePoints(objects[0]), expected);
  // SetUp has emptied this queue, so the one message found here was posted by the import itself.
  const auto messages = standin::TakeWindowMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].message, host::kWmCommand);
  EXPECT_EQ(messages[0].wparam, 502);
}

TEST_F(HpglReaderTest, PageAdvanceStartsRightOfTheLargestX) {
  // The first page reaches 1 + 2032 / 1016 = 3 inches, so plot x 0 of the next page lies at 3 and
  // its line ends at 4.
  EXPECT_EQ(Import("PU0,0;PD2032,0;PG1;PU0,0;PD1016,0;"), 1);
  const auto objects = AllObjects();
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(NodePoints(objects[0]), (std::vector<Point2D>{{1, 1}, {3, 1}}));
  EXPECT_EQ(NodePoints(objects[1]), (std::vector<Point2D>{{3, 1}, {4, 1}}));
}

TEST_F(HpglReaderTest, AdvanceWithoutNumberDoesNothing) {
  // AF has no number here, so the origin stays put and the second line starts at (1, 1) again.
  EXPECT_EQ(Import("PU0,0;PD2032,0;AF;PU0,0;PD1016,0;"), 1);
  const auto objects = AllObjects();
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(NodePoints(objects[1]), (std::vector<Point2D>{{1, 1}, {2, 1}}));
}

TEST_F(HpglReaderTest, CircleAndRectangleAreClosedOutlinesOfTheirOwn) {
  // The circle has its centre at (2, 2) and a radius of 508 / 1016 = 0.5. It leaves the pen at the
  // centre, which is why the rectangle has its first corner at (2, 2).
  EXPECT_EQ(Import("IN;PU1016,1016;CI508;EA3048,2032;"), 1);
  const auto objects = AllObjects();
  ASSERT_EQ(objects.size(), 2u);
  const host::Box2D circle = host::GetEntityBox(objects[0]);
  ExpectNear(circle.min, {1.5, 1.5}, 1e-6);
  ExpectNear(circle.max, {2.5, 2.5}, 1e-6);
  // PathArea is signed, so a positive value also proves that the outline runs counter-clockwise.
  EXPECT_NEAR(PathArea(objects[0]), std::numbers::pi / 4.0, 1e-3);
  const host::Box2D rectangle = host::GetEntityBox(objects[1]);
  ExpectNear(rectangle.min, {2, 2});
  ExpectNear(rectangle.max, {4, 3});
  EXPECT_NEAR(PathArea(objects[1]), 2.0, 1e-12);
}

TEST_F(HpglReaderTest, ArcRunsFromThePenAboutItsCentre) {
  // The pen is at (2, 1) and the centre at (1, 1), so a quarter turn counter-clockwise ends at (1,
  // 2).
  EXPECT_EQ(Import("PU1016,0;PD;AA0,0,90;"), 1);
  const auto objects = AllObjects();
  ASSERT_EQ(objects.size(), 1u);
  const auto points = NodePoints(objects[0]);
  ExpectNear(points.front(), {2, 1});
  ExpectNear(points.back(), {1, 2}, 1e-9);
}

TEST_F(HpglReaderTest, ArcWithThePenUpOnlyMovesThePen) {
  // The arc draws nothing but must still carry the pen to its end, because the line that follows
  // starts there.
  EXPECT_EQ(Import("PU1016,0;AA0,0,90;PD0,2032;"), 1);
  const auto objects = AllObjects();
  ASSERT_EQ(objects.size(), 1u);
  const auto points = NodePoints(objects[0]);
  ASSERT_EQ(points.size(), 2u);
  ExpectNear(points[0], {1, 2}, 1e-9);
  ExpectNear(points[1], {1, 3});
}

// Separators, signs and the end of the file, as plotters read them.
TEST_F(HpglReaderTest, NumbersAreReadAsPlottersReadThem) {
  struct Case {
    const char* plot;
    Point2D end;
  };
  const Case cases[] = {
      {"PU0,0;PD1016, 1016;", {2, 2}},  // a comma and a blank are one separator
      {"PU0,0;PD1016 ,1016;", {2, 2}}, {"PU0,0;PD1016 1016;", {2, 2}},
      {"PU0,0;PD1016,1016", {2, 2}},   // the end of the file ends the last number
      {"PU0,0;PD+1016,.0;", {2, 1}},   // "+" and "." start numbers
      {"PU0,0;PD1016,,;", {2, 1}},     // two separators hold a 0
      {"PA0,0;PD;PR1016,0;", {2, 1}},  // relative moves add to the pen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plot);
    // Without a new document, the objects of earlier cases would break the count of one.
    host::ResetHost();
    EXPECT_EQ(Import(c.plot), 1);
    const auto objects = AllObjects();
    ASSERT_EQ(objects.size(), 1u);
    const auto points = NodePoints(objects[0]);
    ASSERT_EQ(points.size(), 2u);
    ExpectNear(points[0], {1, 1});
    ExpectNear(points[1], c.end);
  }
}

TEST_F(HpglReaderTest, ParametersOfOtherCommandsAreNeverCoordinates) {
  // A parameter taken for a coordinate would show up as a y off the base line: 4 units, for
  // instance, give 1 + 4 / 1016.
  EXPECT_EQ(Import("PU0,0;PD1016,0;LA1,4,2,4;SP1;VS10;PD2032,0;"), 1);
  for (host::Handle object : AllObjects()) {
    for (Point2D p : NodePoints(object)) {
      EXPECT_EQ(p.y, 1.0);
      EXPECT_GE(p.x, 1.0);
    }
  }
}

TEST_F(HpglReaderTest, LabelsAreSkippedUpToTheirTerminator) {
  // The first label ends at the default terminator, character 3, and the second at the asterisk
  // set by DT. In the C++ literal the hex escape stops before the P, which is not a hex digit.
  // Neither the digits in the labels nor the labels themselves may break the path.
  EXPECT_EQ(Import("PU0,0;LBHELLO 12,34\x03PD1016,0;DT*;LB5,6*PD1016,1016;"), 1);
  const auto objects = AllObjects();
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(NodePoints(objects[0]), (std::vector<Point2D>{{1, 1}, {2, 1}, {2, 2}}));
}

TEST_F(HpglReaderTest, NumbersBeyondAnyDrawingAreSkipped) {
  const std::string huge(400, '9');         // beyond the range of a double
  const std::string far = "2000000000000";  // 2e9 inches out: beyond what jobs take
  // Only PD1016,0 is usable. The bad arc, circles and rectangle must add no objects, and the
  // skipped moves must not shift the pen.
  EXPECT_EQ(Import("PU0,0;PD" + huge + ",0;PD" + far + ",0;PD1016,0;AA-" + huge + ",0,90;CI" +
                   huge + ";CI" + far + ";EA" + far + "," + far + ";"),
            1);
  EXPECT_TRUE(AllCoordinatesFinite());
  const auto objects = AllObjects();
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(NodePoints(objects[0]), (std::vector<Point2D>{{1, 1}, {2, 1}}));
}

TEST_F(HpglReaderTest, AFarCoordinateIsCountedAsSkipped) {
  // Counts left from before are thrown away, so that the list below belongs to this import alone.
  standin::TakePassedOver();
  // The far x and its y are one point, so they count once, and the path runs on from (2, 1) to (2,
  // 2).
  EXPECT_EQ(Import("PU0,0;PD1016,0,2000000000000,0,1016,1016;"), 1);
  const std::vector<standin::PassedOverCount> passed = standin::TakePassedOver();
  ASSERT_EQ(passed.size(), 1u);
  EXPECT_EQ(passed[0].reason, host::PassedOverReason::kFarCoordinate);
  EXPECT_EQ(passed[0].count, 1);
  EXPECT_EQ(AllObjects().size(), 1u) << "the path goes on past the skipped point";
}

TEST_F(HpglReaderTest, HugeSweepsEndWithoutTracingTurnAfterTurn) {
  EXPECT_EQ(Import("PU1016,0;PD;AA0,0,1e300;"), 1);
  EXPECT_TRUE(AllCoordinatesFinite());
  const auto objects = AllObjects();
  ASSERT_EQ(objects.size(), 1u);
  // The bound is on nodes: a sweep of 1e300 degrees traced turn by turn would never come to an
  // end.
  EXPECT_LE(NodePoints(objects[0]).size(), 6u);
}

TEST_F(HpglReaderTest, NullStreamReadsNothing) { EXPECT_EQ(LF_ImportHPGL(nullptr), 0); }

}  // namespace
}  // namespace tormid::test
