// Turning paths into a frame about a centre and back.
#include <gtest/gtest.h>

#include <cmath>

#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/path/rotation.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "tests/kelvra/kernel/test_paths.h"

namespace kelvra {
namespace {

using testing::TestPath;

void ExpectNear(Point2D actual, Point2D expected, double tolerance = 1e-12) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(Rotation, PointIsRelativeToTheCentreAndTheInverseRestoresIt) {
  const Matrix2 m = RotationMatrix(kPi / 2);
  const Point2D turned = RotatePoint({5, 5}, m, 1.0, {6, 5});
  ExpectNear(turned, {0, -1});
  ExpectNear(*InverseRotatePoint({5, 5}, m, 1.0, turned), {6, 5});
  ExpectNear(*InverseRotatePoint({5, 5}, m, 2.0, RotatePoint({5, 5}, m, 2.0, {7, 3})), {7, 3});
  EXPECT_EQ(InverseRotatePoint({5, 5}, m, 0.00005, turned).code(), Code::kUndecided);
}

TEST(Rotation, PathForwardAndBackKeepsShapeAndRebuildsBoxes) {
  PathRecord path =
      TestPath({1, 0}).Cubic({2, 1}, {3, 1}, {4, 0}).Arc({3, -1}, -kPi / 2).Line({1, 0});
  const PathRecord original = path;
  const Matrix2 m = RotationMatrix(0.7);
  ASSERT_EQ(RotatePath(RotateDirection::kForward, false, {2, 0}, m, 2.0, &path), Code::kDone);
  // The arc in the turned frame is the turned arc: its middle is still its middle.
  const Point2D middle = *EvalPathAt(path, 3, 0.5, EvalOrder::kPoint);
  ExpectNear(middle, path.point(4), 1e-9);
  // Its box is the box of the turned and scaled cubic, arc and line.
  EXPECT_NE(path.box, original.box);
  ASSERT_EQ(RotatePath(RotateDirection::kInverse, false, {2, 0}, m, 2.0, &path), Code::kDone);
  for (int slot = 0; slot < path.slot_count(); ++slot)
    ExpectNear(path.point(slot), original.point(slot), 1e-12);
  ExpectNear(path.box.min, original.box.min);
  ExpectNear(path.box.max, original.box.max);
}

TEST(Rotation, SkippingBoxesLeavesThemAndNullPathsAreRefused) {
  PathRecord path = testing::SquareA();
  const auto boxes = path.element_boxes;
  ASSERT_EQ(RotatePath(RotateDirection::kForward, true, {1, 1}, RotationMatrix(1.0), 1.0, &path),
            Code::kDone);
  EXPECT_EQ(path.element_boxes, boxes);
  EXPECT_EQ(RotatePath(RotateDirection::kForward, false, {}, {}, 1.0, nullptr), Code::kUndecided);
  EXPECT_EQ(RotatePath(RotateDirection::kInverse, false, {}, {}, 0.00005, &path), Code::kUndecided);
}

}  // namespace
}  // namespace kelvra
