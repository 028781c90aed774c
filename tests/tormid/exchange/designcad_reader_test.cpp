/*
 * Checks ReadDesignCADdc2 on short text drawings, and the ellipse arithmetic it relies on through
 * direct calls. The reader asks the user where to place the drawing, so an answer has to be queued
 * before Read runs; Import queues a click for that. The first line of a drawing gives its box, and
 * 64 file units make one host unit. The ellipse tests need no host and no file.
 */
#include <numbers>

#include "host/entities.h"
#include "host/layers.h"
#include "host/point_input.h"
#include "host/state.h"
#include "tests/support/inputs.h"
#include "tests/tormid/exchange/import_test.h"
#include "tormid/exchange/designcad/dc2_ellipse.h"
#include "tormid/exports.h"

namespace tormid::test {
namespace {

using host::Point2D;

host::UserInput Click(Point2D at) {
  host::UserInput input;
  input.kind = host::UserInput::Kind::kClick;
  input.point = at;
  return input;
}

class DesignCadReaderTest : public ImportTest {
 protected:
  // The click sets the top left corner of the box. For a box 64 units high the default (0, 1)
  // therefore puts the file's origin at (0, 0), and expected points are file values divided by 64.
  int Import(const std::string& text, Point2D click = {0, 1}) {
    host::QueueInput(Click(click));
    return Read(ReadDesignCADdc2, text);
  }
};

TEST_F(DesignCadReaderTest, PolylineAndCircleInTheFirstLayer) {
  EXPECT_EQ(Import("0 0 128 64\n1 3 0 0 0 1\n0 0\n128 0\n128 64\n16 3 0 0 0 1\n64 32\n96 32\n"
                   "96 32\n"),
            1);
  const host::Handle layer = host::GetColorLayerByName("DC Layer 0");
  ASSERT_NE(layer, host::kNoHandle);
  const auto objects = ObjectsOf(layer);
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(NodePoints(objects[0]), (std::vector<Point2D>{{0, 0}, {2, 0}, {2, 1}}));
  const host::EntityRecord& circle = host::GetEntityRecord(objects[1]);
  EXPECT_EQ(circle.kind, host::EntityKind::kEllipse);
  ExpectNear(circle.first(), {1, 0.5});
  // The radius is (96 - 64) / 64 = 0.5, the same on both axes because the two rim points are
  // equal.
  ExpectNear(circle.second(), {0.5, 0.5});
}

TEST_F(DesignCadReaderTest, PlacementMovesEverything) {
  EXPECT_EQ(Import("0 0 128 64\n1 2 0 0 0 1\n0 0\n128 0\n", {10, 11}), 1);
  const auto objects = AllObjects();
  ASSERT_EQ(objects.size(), 1u);
  // The box is 64 / 64 = 1 high, so a click at y = 11 puts its bottom at 10. The height comes from
  // the box line, as the drawn line itself has none.
  EXPECT_EQ(NodePoints(objects[0]), (std::vector<Point2D>{{10, 10}, {12, 10}}));
}

TEST_F(DesignCadReaderTest, CancelledPlacementLeavesTheDocumentAsItWas) {
  const std::size_t colours = host::GetColorCount();
  // Queued directly, since Import would put a click in the queue instead.
  host::QueueInput(sarvello::test::Cancel());
  EXPECT_EQ(Read(ReadDesignCADdc2, "0 0 128 64\n1 2 0 0 0 1\n0 0\n128 0\n"), 0);
  EXPECT_EQ(host::GetColorCount(), colours);
  EXPECT_TRUE(AllObjects().empty());
}

TEST_F(DesignCadReaderTest, ShortRecordLinesNeverLoopAndLayersAreNamedByNumber) {
  // Record 15 is followed by a line with three numbers, too short for a record. The reader must
  // get past it and still draw the line after the two layer records.
  EXPECT_EQ(Import("0 0 64 64\n15 2 0 0 0 1\n1 2 3\n21 5 0 0 0 1\n21 5 0 0 0 1\n1 2 0 0 0 1\n"
                   "0 0\n64 0\n"),
            1);
  // Two blanks stand before the 5 here, while the first layer, "DC Layer 0", has one; the lookup
  // needs the exact name.
  const host::Handle layer = host::GetColorLayerByName("DC Layer  5");
  ASSERT_NE(layer, host::kNoHandle);
  EXPECT_EQ(ObjectsOf(layer).size(), 1u);
}

TEST_F(DesignCadReaderTest, LineRecordsByCountAndValue) {
  struct Case {
    const char* record;
    std::size_t paths;
    std::size_t nodes_of_first;
  };
  const Case cases[] = {
      {"1 2 0 0 0 1\n5 5\n5 5\n", 0, 0},                 // two equal points
      {"1 4 0 0 -1 1\n0 0\n64 0\n0 64\n64 64\n", 2, 2},  // separate segments
      {"1 3 0 0 0 1\n0 0\n64 0\n64 64\n", 1, 3},         // one polyline
      {"1 5 0 0 0 1\n0 0\n64 0\n64 64\n", 1, 3},         // the file ends early
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    // Objects from the previous case would otherwise be counted in this one.
    host::ResetHost();
    EXPECT_EQ(Import(std::string("0 0 64 64\n") + c.record), 1);
    const auto objects = AllObjects();
    ASSERT_EQ(objects.size(), c.paths);
    if (c.paths) {
      EXPECT_EQ(NodePoints(objects[0]).size(), c.nodes_of_first);
    }
  }
}

TEST_F(DesignCadReaderTest, TextOnItsBaselineHeightIsNothing) {
  // The points all lie at y = 0, so the text has no height and is dropped without failing the
  // import.
  EXPECT_EQ(Import("0 0 64 64\n3 4 0 0 0 1\n0 0\n64 0\n32 0\n0 0\nHELLO\n"), 1);
  EXPECT_TRUE(AllObjects().empty());
}

TEST_F(DesignCadReaderTest, DamagedPointsSpoilOnlyTheirRecord) {
  // The first record holds a nan and the last a number too large for a double. The sound line
  // between them shows that reading goes on at the right place.
  EXPECT_EQ(Import("0 0 64 64\n1 2 0 0 0 1\nnan 0\n64 0\n1 2 0 0 0 1\n0 0\n64 0\n"
                   "16 3 0 0 0 1\n1e999 0\n0 0\n1 1\n"),
            1);
  EXPECT_TRUE(AllCoordinatesFinite());
  EXPECT_EQ(AllObjects().size(), 1u);
}

TEST(DesignCadEllipse, ThreePointsGiveTheAxes) {
  const Point2D centre{1, 2};
  const double angle = 0.3;
  const double a = 3.0;
  const double b = 1.5;
  auto on_ellipse = [&](double t) {
    const Point2D local{a * std::cos(t), b * std::sin(t)};
    return centre + Point2D{local.x * std::cos(angle) - local.y * std::sin(angle),
                            local.x * std::sin(angle) + local.y * std::cos(angle)};
  };
  // At t = 0 the point is the tip of the first axis, which gives radius and angle. At t = 1 it is
  // about (1.62, 1.26) before turning, and 1.26 / sqrt(1 - (1.62 / 3)^2) leads back to 1.5.
  const auto axes = designcad::EllipseFromThreePoints(centre, on_ellipse(0.0), on_ellipse(1.0));
  ASSERT_TRUE(axes.has_value());
  EXPECT_NEAR(axes->first_radius, a, 1e-9);
  EXPECT_NEAR(axes->second_radius, b, 1e-9);
  EXPECT_NEAR(axes->axis_angle, angle, 1e-12);
  // The tip given twice says nothing about the second radius, so there is no result.
  EXPECT_FALSE(designcad::EllipseFromThreePoints(centre, on_ellipse(0.0), on_ellipse(0.0)));
}

TEST(DesignCadEllipse, QuarterArcEndsWithAZeroLengthPiece) {
  const designcad::EllipseAxes axes{2.0, 1.0, 0.0};
  const auto points =
      designcad::EllipseArcToBezierPoints(axes, {0, 1}, {0, 0}, 0.0, std::numbers::pi / 2.0);
  // Nodes sit at indices 1, 4 and 7 with their handles on either side. The quarter turn ends at
  // index 4, and the piece from 4 to 7 has shrunk to a point.
  ASSERT_EQ(points.size(), 9u);
  ExpectNear(points[1], {2, 0}, 1e-12);
  ExpectNear(points[4], {0, 1}, 1e-12);
  ExpectNear(points[5], points[4], 1e-12);  // no sweep left: no handle
  ExpectNear(points[6], points[7], 1e-12);
  ExpectNear(points[7], {0, 1}, 1e-12);
}

}  // namespace
}  // namespace tormid::test
