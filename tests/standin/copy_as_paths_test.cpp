// Shapes copied as paths: closed, counter-clockwise, with the shape's area and box.

#include <cmath>
#include <numbers>

#include "host/entities.h"
#include "host/path_builder.h"
#include "tests/support/document_test.h"

namespace sarvello::test {
namespace {

using host::Handle;

// Builds shapes through the host, copies them as paths into a scratch list and compares closure,
// direction, signed area and box with values worked out by hand. Signed area is positive for
// counter-clockwise contours, so one number checks both size and direction. The copies are made
// inside RunCommand, and the scratch list is cleared before the command ends. The last test makes
// no copies and turns paths in place.
class CopyAsPathsTest : public DocumentTest {
 protected:
  /// Copies into a fresh scratch list and gives the only copy.
  Handle CopyOne(Handle source) {
    const Handle list = host::lists::kFirstScratch;
    // A leftover from an earlier call would raise the count below above one.
    host::ClearEntityList(list);
    EXPECT_TRUE(host::CopyEntityAsPaths(source, list));
    EXPECT_EQ(host::CountChain(list), 1u);
    // The list's handle has a record of its own, whose next is the first entity in the list.
    return host::GetEntityRecord(list).next;
  }
};

struct ShapeCase {
  const char* name;
  Handle (*make)(Handle list);
  double area;
  host::Box2D box;
};

// The second pair of numbers holds half sizes about the centre: the ellipse at (1, 2) with {3, 1}
// spans x from -2 to 4 and y from 1 to 3, and the rectangle with {2, 1} covers 4 * 2 = 8. Turning
// a 2 by 2 square by 45 degrees puts its corners sqrt(2) from the centre along the axes.
TEST_F(CopyAsPathsTest, ShapesBecomeCounterClockwiseClosedPaths) {
  const ShapeCase cases[] = {
      {"ellipse",
       [](Handle list) {
         return host::CreateEllipseEntity(list, {1, 2}, {3, 1});
       },
       std::numbers::pi * 3.0,
       {{-2, 1}, {4, 3}}},
      {"rectangle",
       [](Handle list) {
         return host::CreateRectangleEntity(list, {0, 0}, {2, 1});
       },
       8.0,
       {{-2, -1}, {2, 1}}},
      {"box",
       [](Handle list) {
         return host::CreateBoxEntity(list, {5, 5}, {1, 0.5});
       },
       2.0,
       {{4, 4.5}, {6, 5.5}}},
      {"turned rectangle",
       [](Handle list) {
         return host::CreateRectangleEntity(list, {0, 0}, {1, 1}, std::numbers::pi / 4.0);
       },
       4.0,
       {{-std::numbers::sqrt2, -std::numbers::sqrt2}, {std::numbers::sqrt2, std::numbers::sqrt2}}},
  };
  for (const ShapeCase& c : cases) {
    const Handle shape = c.make(CurrentList());
    ASSERT_NE(shape, 0u) << c.name;
    const host::Box2D shape_box = BoxOf(shape);
    for (double host::Point2D::*axis : {&host::Point2D::x, &host::Point2D::y}) {
      EXPECT_NEAR(shape_box.min.*axis, c.box.min.*axis, 1e-12) << c.name;
      EXPECT_NEAR(shape_box.max.*axis, c.box.max.*axis, 1e-12) << c.name;
    }
    RunCommand([&] {
      const Handle copy = CopyOne(shape);
      EXPECT_TRUE(host::GetEntityRecord(copy).IsContainer(host::SubKind::kPath)) << c.name;
      EXPECT_TRUE(IsClosed(copy)) << c.name;
      // Cubic quarter ellipses run a hair outside the true ellipse.
      EXPECT_NEAR(SignedArea(copy), c.area, 2e-3 * c.area) << c.name;
      EXPECT_TRUE(host::GetEntityRecord(copy).Has(host::entity_flag::kSolid)) << c.name;
      host::ClearEntityList(host::lists::kFirstScratch);
    });
  }
}

TEST_F(CopyAsPathsTest, RoundedCornersTakeOffTheirCornerArea) {
  host::RectangleDetail rounded;
  rounded.rounded = 1;
  rounded.corner_width = rounded.corner_height = 0.5;
  const Handle shape = host::CreateRectangleEntity(CurrentList(), {0, 0}, {2, 1}, 0.0, rounded);
  RunCommand([&] {
    const Handle copy = CopyOne(shape);
    // Each corner's 0.5 by 0.5 square loses what lies outside a quarter ellipse, 0.25 * (1 - pi /
    // 4) or about 0.054, so about 7.785 remains.
    const double corners = 4.0 * 0.25 * (1.0 - std::numbers::pi / 4.0);
    EXPECT_NEAR(SignedArea(copy), 8.0 - corners, 1e-3);
    EXPECT_EQ(BoxOf(copy), (host::Box2D{{-2, -1}, {2, 1}}));
    host::ClearEntityList(host::lists::kFirstScratch);
  });
}

TEST_F(CopyAsPathsTest, PathsKeepTheirDirectionAndCompoundsStayOne) {
  // The outer square runs counter-clockwise (+16) and the inner one clockwise (-4). A sum of 12
  // shows that the hole kept its direction; turning both counter-clockwise would give 20.
  const Handle compound = DrawPath("M 0 0 L 4 0 L 4 4 L 0 4 Z M 1 1 L 1 3 L 3 3 L 3 1 Z");
  const Handle line = host::CreateLineEntity(CurrentList(), {0, 0}, {3, 4});
  RunCommand([&] {
    const Handle copy = CopyOne(compound);
    EXPECT_TRUE(host::GetEntityRecord(copy).IsContainer(host::SubKind::kCompound));
    EXPECT_EQ(host::CountChain(copy), 2u);
    EXPECT_DOUBLE_EQ(SignedArea(copy), 12.0);
    // This call clears the scratch list, so copy must not be used from here on.
    const Handle open = CopyOne(line);
    EXPECT_FALSE(IsClosed(open));
    EXPECT_EQ(NodeCount(open), 2u);
    host::ClearEntityList(host::lists::kFirstScratch);
  });
  EXPECT_FALSE(host::CopyEntityAsPaths(0, CurrentList()));
}

TEST_F(CopyAsPathsTest, DirectionCanBeSetInPlaceOnCompounds) {
  // The square starts clockwise (-1) and the triangle counter-clockwise (+0.5). Reaching 1.5 takes
  // turning the square alone, and -1.5 then takes turning both, so the direction is set per
  // contour.
  const Handle compound = DrawPath("M 0 0 L 0 1 L 1 1 L 1 0 Z M 5 5 L 6 5 L 6 6 Z");
  const Handle first = host::GetEntityRecord(host::ListHeadOf(compound)).next;
  ASSERT_TRUE(host::SetPathDirection(compound, host::PathDirection::kCounterClockwise));
  EXPECT_EQ(host::GetEntityRecord(host::ListHeadOf(compound)).next, first) << "in place";
  EXPECT_DOUBLE_EQ(SignedArea(compound), 1.5);
  ASSERT_TRUE(host::SetPathDirection(compound, host::PathDirection::kClockwise));
  EXPECT_DOUBLE_EQ(SignedArea(compound), -1.5);
  EXPECT_TRUE(IsClosed(first));
  const Handle ellipse = host::CreateEllipseEntity(CurrentList(), {0, 0}, {1, 1});
  EXPECT_TRUE(host::SetPathDirection(ellipse, host::PathDirection::kReverse));

  // Reversing keeps closure, the end points and the curve.
  const Handle curve = DrawPath("M 0 0 C 1 0 2 1 2 2 L 0 2");
  const double area = SignedArea(curve);
  ASSERT_TRUE(host::ReversePathEntity(curve));
  EXPECT_FALSE(IsClosed(curve));
  EXPECT_NEAR(SignedArea(curve), -area, 1e-12);
  EXPECT_EQ(host::GetEntityRecord(host::GetEntityRecord(host::ListHeadOf(curve)).next).first(),
            (host::Point2D{0, 2}));
}

}  // namespace
}  // namespace sarvello::test
