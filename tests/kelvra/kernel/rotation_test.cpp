// Turning paths into a frame about a centre and back.
#include <gtest/gtest.h>

#include <cmath>

#include "kelvra/kernel/path/path_form.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/path/rotation.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "tests/kelvra/kernel/test_paths.h"

namespace kelvra {
namespace {

using testing::TestPath;

// Turns single points and whole paths into a scaled frame about a centre and back, and checks that
// the shape survives. RotatePoint is the reference: a path turned in place by RotatePath must
// match its old segments turned point by point. Copies are therefore taken before each turn that
// is compared with the earlier state. The remaining tests cover the long form, skipped boxes and
// refused input.
void ExpectNear(Point2D actual, Point2D expected, double tolerance = 1e-12) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(Rotation, PointIsRelativeToTheCentreAndTheInverseRestoresIt) {
  const Matrix2 m = RotationMatrix(kPi / 2);
  const Point2D turned = RotatePoint({5, 5}, m, 1.0, {6, 5});
  // The offset (1, 0) turns by minus a quarter to (0, -1), and the centre is not added back.
  ExpectNear(turned, {0, -1});
  ExpectNear(*InverseRotatePoint({5, 5}, m, 1.0, turned), {6, 5});
  ExpectNear(*InverseRotatePoint({5, 5}, m, 2.0, RotatePoint({5, 5}, m, 2.0, {7, 3})), {7, 3});
  // The inverse has to undo the scale, and 0.00005 counts as too near zero for that.
  EXPECT_EQ(InverseRotatePoint({5, 5}, m, 0.00005, turned).code(), Code::kUndecided);
}

TEST(Rotation, PathForwardAndBackKeepsShapeAndRebuildsBoxes) {
  PathRecord path =
      TestPath({1, 0}).Cubic({2, 1}, {3, 1}, {4, 0}).Arc({3, -1}, -kPi / 2).Line({1, 0});
  const PathRecord original = path;
  const std::vector<Segment> before = *ReadSegments(path);
  const Point2D centre{2, 0};
  const Matrix2 m = RotationMatrix(0.7);
  ASSERT_EQ(RotatePath(RotateDirection::kForward, false, centre, m, 2.0, &path), Code::kDone);
  // Every segment of the turned path is the turned segment, point for point along it.
  const std::vector<Segment> after = *ReadSegments(path);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].kind(), before[i].kind());
    for (double t : {0.0, 0.3, 0.5, 1.0}) {
      ExpectNear(after[i].At(t), RotatePoint(centre, m, 2.0, before[i].At(t)), 1e-9);
    }
    // The box is that of the turned segment. Turning the old box's corners would in general give a
    // looser one.
    EXPECT_EQ(path.element_boxes[i], after[i].Bounds());
  }
  // The arc's start angle turns against the frame (the frame turns by minus the matrix's
  // angle), its sweep stays and its radius scales.
  const Arc& arc = *after[1].arc();
  EXPECT_NEAR(arc.start_angle, before[1].arc()->start_angle - 0.7, 1e-12);
  EXPECT_EQ(arc.sweep, before[1].arc()->sweep);
  EXPECT_NEAR(arc.radius, 2.0 * before[1].arc()->radius, 1e-12);
  ASSERT_EQ(RotatePath(RotateDirection::kInverse, false, centre, m, 2.0, &path), Code::kDone);
  // An arc's slots include its centre and its start angle with sweep, so this loop checks the
  // angles as well as the points.
  for (int slot = 0; slot < path.slot_count(); ++slot)
    ExpectNear(path.point(slot), original.point(slot), 1e-12);
  EXPECT_EQ(path.codes, original.codes);
  ExpectNear(path.box.min, original.box.min);
  ExpectNear(path.box.max, original.box.max);
}

TEST(Rotation, LongFormStaysLongAndBrokenCodesLeaveThePath) {
  PathRecord path = TestPath({0, 0}).Line({1, 0}).Arc({1, 1}, kPi / 2).Line({0, 0});
  ASSERT_EQ(short2long(path), Code::kDone);
  const std::vector<ElementCode> codes = path.codes;
  ASSERT_EQ(RotatePath(RotateDirection::kForward, false, {}, RotationMatrix(kPi), 1.0, &path),
            Code::kDone);
  EXPECT_EQ(path.codes, codes);
  const Segment arc = *SegmentAt(path, 1);
  // The arc starts at -kPi / 2 about (1, 1) and the frame takes off another kPi. The remainder
  // drops whole turns, so -1.5 kPi and 0.5 kPi both pass.
  EXPECT_NEAR(std::remainder(arc.arc()->start_angle - (-kPi / 2 - kPi), 2 * kPi), 0.0, 1e-12);
  ExpectNear(arc.start(), {-1, 0});

  PathRecord broken = TestPath({0, 0}).Line({1, 0});
  broken.codes.back() = ElementCode::kControl;
  const PathRecord kept = broken;
  EXPECT_EQ(RotatePath(RotateDirection::kForward, false, {}, RotationMatrix(1.0), 1.0, &broken),
            Code::kBadElement);
  // The path is turned in place, so a refusal must leave no point half-way turned.
  EXPECT_EQ(broken.points, kept.points);
}

TEST(Rotation, SkippingBoxesLeavesThemAndNullPathsAreRefused) {
  PathRecord path = testing::SquareA();
  const auto boxes = path.element_boxes;
  ASSERT_EQ(RotatePath(RotateDirection::kForward, true, {1, 1}, RotationMatrix(1.0), 1.0, &path),
            Code::kDone);
  // With the flag set the points move but the element boxes keep their old values, so they no
  // longer describe the path until a caller rebuilds them.
  EXPECT_EQ(path.element_boxes, boxes);
  EXPECT_EQ(RotatePath(RotateDirection::kForward, false, {}, {}, 1.0, nullptr), Code::kUndecided);
  EXPECT_EQ(RotatePath(RotateDirection::kInverse, false, {}, {}, 0.00005, &path), Code::kUndecided);
}

}  // namespace
}  // namespace kelvra
