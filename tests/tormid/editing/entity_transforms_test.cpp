// Scaling the object in the work buffer, kind by kind.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "host/entities.h"
#include "host/entity_buffer.h"
#include "host/geometry.h"
#include "tests/support/document_test.h"
#include "tests/support/shapes.h"
#include "tormid/editing/entity_transforms.h"

namespace sarvello::test {
namespace {

constexpr double kPi = std::numbers::pi;

// Each helper loads a stored object into the shared work buffer, changes it there and hands back a
// copy, so a later load can't alter a result already taken. The stored object keeps its values:
// tests pass the same handle several times and expect each result to start from the original size,
// not from the previous scaling.
class EntityTransformsTest : public DocumentTest {
 protected:
  /// The record that scaling `object` about the origin by (x, y) leaves in the buffer.
  static host::EntityRecord Scaled(host::Handle object, double x, double y) {
    // EXPECT rather than ASSERT, since a fatal gtest assertion can't be used in a function that
    // returns a value. A failed load is reported, but the scaling still runs on whatever the
    // buffer holds.
    EXPECT_TRUE(host::LoadEntity(object));
    tormid::ScaleCurrentEntity({{0, 0}, {0, 0}, x, y});
    return host::EntityBuffer();
  }
  // The same steps through the handle drag's entry point. Tests compare it with Scaled because the
  // two treat ellipse angles and rounded corners differently.
  static host::EntityRecord Transformed(host::Handle object, double x, double y) {
    EXPECT_TRUE(host::LoadEntity(object));
    tormid::TransformCurrentEntity({{0, 0}, {1, 0}, x, y});
    return host::EntityBuffer();
  }
};

// Mirroring in x turns a direction a into pi - a, mirroring in y into 2 pi - a, and both together
// into pi + a. An angle of zero stays exactly zero, because pi would describe the same ellipse.
TEST_F(EntityTransformsTest, AMirroredEllipseMirrorsItsAngleUnlessItIsZero) {
  struct Case {
    double angle;
    double x;
    double y;
    double expected;
  };
  const std::vector<Case> cases = {
      {0.3, -1, 1, kPi - 0.3},  {0.3, 1, -1, 2 * kPi - 0.3},
      {0.3, -1, -1, kPi + 0.3}, {0.0, -1, 1, 0.0},  // the same shape
      {0.3, 2, 3, 0.3},
  };
  for (const Case& c : cases) {
    const host::Handle ellipse =
        host::CreateEllipseEntity(CurrentLayer(), {2, 2}, {1, 0.5}, c.angle);
    const host::EntityRecord scaled = Scaled(ellipse, c.x, c.y);
    EXPECT_NEAR(scaled.angle, c.expected, 1e-12) << c.angle << " " << c.x << " " << c.y;
    // The centre takes the signed factors and the radii their absolute values. For (-1, 1) the
    // centre goes from (2, 2) to (-2, 2) while the radii stay (1, 0.5).
    EXPECT_EQ(scaled.first(), (host::Point2D{2 * c.x, 2 * c.y}));
    EXPECT_EQ(scaled.second(), (host::Point2D{std::abs(c.x), 0.5 * std::abs(c.y)}));
    // The handle drags keep the angle.
    EXPECT_EQ(Transformed(ellipse, c.x, c.y).angle, c.angle);
  }
}

// Scaling keeps the corner round by using one factor for it, the smaller by absolute value. A
// handle drag stretches the corner's width and height separately instead.
TEST_F(EntityTransformsTest, ARoundedCornerTakesTheSmallerFactor) {
  host::RectangleDetail rounded;
  rounded.rounded = 1;
  rounded.shape_value = 0.4;
  rounded.corner_width = 0.4;
  rounded.corner_height = 0.4;
  const host::Handle rectangle =
      host::CreateRectangleEntity(CurrentLayer(), {1, 1}, {1, 1}, 0.0, rounded);
  EXPECT_DOUBLE_EQ(Scaled(rectangle, 2, 0.5).As<host::RectangleDetail>()->shape_value, 0.2);
  // The factors compare as 3 and 2, so 0.4 becomes 0.8. Comparing them with their signs would pick
  // -3 and give a negative corner.
  EXPECT_DOUBLE_EQ(Scaled(rectangle, -3, 2).As<host::RectangleDetail>()->shape_value, 0.8);
  // The drag leaves shape_value at 0.4 and puts the stretch into the corner itself: width 0.4 * 2
  // = 0.8, height 0.4 * 0.5 = 0.2.
  const host::EntityRecord stretched = Transformed(rectangle, 2, 0.5);
  EXPECT_DOUBLE_EQ(stretched.As<host::RectangleDetail>()->shape_value, 0.4);
  EXPECT_DOUBLE_EQ(stretched.As<host::RectangleDetail>()->corner_width, 0.8);
  EXPECT_DOUBLE_EQ(stretched.As<host::RectangleDetail>()->corner_height, 0.2);
}

// One mirror reverses the sign of the sweep, and two mirrors make a half turn that keeps it. The
// factors in each case have equal size, so the arc stays circular and its radius is simply
// multiplied by that size.
TEST_F(EntityTransformsTest, AMirroredArcKeepsItsShapeOnTheOtherSide) {
  struct Case {
    double x;
    double y;
    double start;
    double sweep;
  };
  // The quarter from 0 to 90 degrees about (1, 0), radius 1.
  const std::vector<Case> cases = {
      {-1, 1, kPi, -kPi / 2},  // into the second quadrant, about (-1, 0)
      {1, -1, 0, -kPi / 2},    // into the fourth
      {-2, -2, kPi, kPi / 2},  // a half turn, twice the size
  };
  for (const Case& c : cases) {
    host::EntityRecord arc;
    arc.kind = host::EntityKind::kArc;
    arc.detail = host::ArcDetail{{1, 0}, 1, 0, kPi / 2};
    // The arc goes straight into the buffer, with no stored object behind it. It is written anew
    // for each case, as otherwise the scalings would pile up.
    host::EntityBuffer() = arc;
    tormid::ScaleCurrentEntity({{0, 0}, {0, 0}, c.x, c.y});
    // This refers to the buffer itself, not to a copy, so nothing may load another object before
    // the last check of the case.
    const host::ArcDetail& scaled = *host::EntityBuffer().As<host::ArcDetail>();
    EXPECT_NEAR(scaled.start, c.start, 1e-12) << c.x << " " << c.y;
    EXPECT_NEAR(scaled.sweep, c.sweep, 1e-12);
    EXPECT_EQ(scaled.centre, (host::Point2D{c.x, 0}));
    EXPECT_EQ(scaled.radius, std::abs(c.x));
    // Its box follows: the mirrored quarter's box.
    const host::Box2D box =
        host::GetArcEndPoints(scaled.centre, scaled.radius, scaled.start, scaled.sweep);
    // For (-1, 1) the arc runs from (-2, 0) to (-1, 1), and these are also the corners of its box.
    EXPECT_EQ(host::EntityBuffer().box(), box);
  }
}

TEST_F(EntityTransformsTest, AHandleDragMovesAndScalesAnArc) {
  host::EntityRecord arc;
  arc.kind = host::EntityKind::kArc;
  arc.detail = host::ArcDetail{{1, 0}, 1, 0, kPi / 2};
  host::EntityBuffer() = arc;
  tormid::TransformCurrentEntity({{0, 0}, {1, 0}, 2, 2});
  const host::ArcDetail& scaled = *host::EntityBuffer().As<host::ArcDetail>();
  EXPECT_EQ(scaled.centre, (host::Point2D{2, 0}));
  EXPECT_EQ(scaled.radius, 2);
  // The doubled quarter runs from (4, 0) to (2, 2) about (2, 0), so a box left over from before
  // the drag would fail here.
  EXPECT_EQ(host::EntityBuffer().box(), (host::Box2D{{2, 0}, {4, 2}}));
}

TEST_F(EntityTransformsTest, ACurveNodeMovesThePointsOfItsCurveType) {
  const host::Handle path = DrawPath("M 0 0 C 1 1 2 1 3 0");
  // The path's first child gives access to the last node through its `last` link. With a single
  // segment, that node is the curve.
  const host::Handle curve = host::GetEntityRecord(host::GetEntityRecord(path).child).last;
  // The flag must be set on the stored record before Scaled loads it, since the scaling reads the
  // flag from the buffer.
  host::EditEntityRecord(curve)->flags |= 0x20;  // only the first control point follows
  const host::EntityRecord scaled = Scaled(curve, 2, 2);
  const auto& control = *scaled.As<host::CurveControl>();
  // Only this point doubles, from (1, 1) to (2, 2). The second control point and the end keep
  // their drawn coordinates.
  EXPECT_EQ(control.control1, (host::Point2D{2, 2}));
  EXPECT_EQ(control.control2, (host::Point2D{2, 1}));
  EXPECT_EQ(control.end, (host::Point2D{3, 0}));
}

// Equal factors change the height alone, and unequal ones also change the width ratio. The text
// run is the node after the word's first child.
TEST_F(EntityTransformsTest, ATextKeepsItsWidthRatioAndMirrorsAsTheFactorsSay) {
  const host::Handle word = DrawWord("Ab", {{}, 1.0, {1, 1}});
  const host::Handle run = host::GetEntityRecord(host::GetEntityRecord(word).child).next;
  const host::EntityRecord unchanged = Scaled(run, 1, 1);
  EXPECT_EQ(unchanged.first(), (host::Point2D{1, 1}));
  EXPECT_DOUBLE_EQ(unchanged.As<host::TextDetail>()->height, 1.0);
  EXPECT_DOUBLE_EQ(unchanged.As<host::TextDetail>()->width_ratio, 1.0);
  EXPECT_NEAR(unchanged.x1, 0.0, 1e-12);
  // The remainder lies between -pi and pi, so an angle of 0 and one of a full turn both pass.
  EXPECT_NEAR(std::remainder(unchanged.y1, 2 * kPi), 0.0, 1e-12);
  EXPECT_FALSE(unchanged.Has(host::entity_flag::kMirrored));

  const host::EntityRecord doubled = Scaled(run, 2, 2);
  EXPECT_DOUBLE_EQ(doubled.As<host::TextDetail>()->height, 2.0);
  EXPECT_DOUBLE_EQ(doubled.As<host::TextDetail>()->width_ratio, 1.0);
  EXPECT_EQ(doubled.first(), (host::Point2D{2, 2}));

  // The height factor is 1 and the width factor 3, so the ratio becomes 3 / 1.
  const host::EntityRecord wide = Scaled(run, 3, 1);
  EXPECT_DOUBLE_EQ(wide.As<host::TextDetail>()->width_ratio, 3.0);

  const host::EntityRecord mirrored = Scaled(run, -1, 1);
  EXPECT_TRUE(mirrored.Has(host::entity_flag::kMirrored));
  // The x mirror turns the first angle from 0 to pi, while the second still points the same way.
  // The flag records the reflection, which the angles would otherwise have to carry alone.
  EXPECT_NEAR(mirrored.x1, kPi, 1e-12);
  EXPECT_NEAR(std::remainder(mirrored.y1, 2 * kPi), 0.0, 1e-12);
}

// A factor of zero would flatten the text to no width or no height. The whole change is then
// dropped, including the move of the anchor, which stays at (1, 1) instead of landing on an axis.
TEST_F(EntityTransformsTest, ATextDraggedOntoItsAnchorsLineStaysAsItWas) {
  const host::Handle word = DrawWord("Ab", {{}, 1.0, {1, 1}});
  const host::Handle run = host::GetEntityRecord(host::GetEntityRecord(word).child).next;
  for (const auto& [x, y] : std::vector<std::pair<double, double>>{{1, 0}, {0, 1}}) {
    const host::EntityRecord flat = Scaled(run, x, y);
    EXPECT_EQ(flat.first(), (host::Point2D{1, 1}));
    EXPECT_EQ(flat.As<host::TextDetail>()->height, 1.0);
    EXPECT_EQ(flat.As<host::TextDetail>()->width_ratio, 1.0);
  }
}

}  // namespace
}  // namespace sarvello::test
