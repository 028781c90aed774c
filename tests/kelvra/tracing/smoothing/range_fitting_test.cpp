// The range fitter: what becomes one line or one cubic, where a range is split, and that the
// fitted elements stay within the tolerance of the range.
#include "kelvra/tracing/smoothing/range_fitting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "host/geometry.h"
#include "kelvra/kernel/path/path_segments.h"
#include "tests/kelvra/kernel/test_paths.h"

namespace kelvra {
namespace {

using testing::TestPath;

/// The section of every element of the path, fitted onto a fresh output.
Result<PathRecord> FitWhole(const PathRecord& path, double tolerance) {
  Result<PathMeasures> measures = MeasureElements(path);
  if (!measures) return measures.code();
  const SlotGeometry slots = ComputeSlotGeometry(path);
  PathRecord output;
  // The output begins with the start slot alone, as a point and its code. The fitter appends
  // behind it, so element_count counts fitted elements.
  output.points = {path.point(0)};
  output.codes = {ElementCode::kStart};
  const std::int32_t last = measures->count() - 1;
  // The third field is the slot where the last element starts, not where it ends. For three lines
  // it is 2; with a cubic in the middle it would be 4, since a cubic takes three slots.
  const FitRange section{0, 0, measures->start_slot(last), last};
  if (const Code code = FitSectionRanges(path, tolerance, section, *measures, slots, output);
      Failed(code)) {
    return code;
  }
  return output;
}

/// The largest distance from samples of the source to the fitted path's samples.
double Departure(const PathRecord& source, const PathRecord& fitted) {
  // Measured one way, from the source to the fitted path. The target is a set of points, so the
  // result can exceed the true distance by up to half their spacing: a fitted line of length 3 has
  // samples 0.0075 apart, which adds at most 0.00375.
  std::vector<Point2D> target;
  for (const Segment& s : fitted.segments()) {
    for (int i = 0; i <= 400; ++i) target.push_back(s.At(i / 400.0));
  }
  double worst = 0.0;
  for (const Segment& s : source.segments()) {
    for (int i = 0; i <= 40; ++i) {
      const Point2D p = s.At(i / 40.0);
      // Starting from 1e9 makes a fitted path without segments fail the tolerance check instead of
      // passing with 0.
      double nearest = 1e9;
      for (const Point2D& q : target) nearest = std::min(nearest, host::PointDistance(p, q));
      worst = std::max(worst, nearest);
    }
  }
  return worst;
}

// Each row is fitted as one section, and the element count shows whether it was split. The bend
// cut in two must come back as one cubic, while corners must survive: one line across the right
// angle would miss (1, 0) by about 0.71.
TEST(FitSectionRanges, FitsRangesByOneElement) {
  const Cubic whole{{0, 0}, {1, 1}, {3, 1}, {4, 0}};
  const auto [left, right] = host::SplitCubic(whole, 0.5);
  struct Case {
    const char* name;
    PathRecord path;
    double tolerance;
    std::int32_t elements;
    ElementType first_type;
  };
  const Case cases[] = {
      {"three nearly collinear lines", TestPath({0, 0}).Lines({{1, 0.001}, {2, 0}, {3, 0.001}}),
       0.01, 1, ElementType::kLine},
      {"one cubic", TestPath({0, 0}).Cubic({1, 1}, {2, 1}, {3, 0}), 0.01, 1, ElementType::kCubic},
      {"one line", TestPath({0, 0}).Line({1, 1}), 0.01, 1, ElementType::kLine},
      {"two halves of one bend",
       TestPath(left.p0).Cubic(left.p1, left.p2, left.p3).Cubic(right.p1, right.p2, right.p3),
       0.001, 1, ElementType::kCubic},
      {"a right angle", TestPath({0, 0}).Lines({{1, 0}, {1, 1}}), 0.01, 2, ElementType::kLine},
      {"a closed triangle", TestPath({0, 0}).Lines({{1, 0}, {0, 1}, {0, 0}}), 0.01, 3,
       ElementType::kLine},
  };
  for (const Case& c : cases) {
    Result<PathRecord> fitted = FitWhole(c.path, c.tolerance);
    ASSERT_TRUE(fitted.ok()) << c.name;
    EXPECT_EQ(fitted->element_count, c.elements) << c.name;
    EXPECT_EQ(*ElementTypeOf(fitted->code(1)), c.first_type) << c.name;
    EXPECT_EQ(fitted->points.front(), c.path.points.front()) << c.name;
    EXPECT_EQ(fitted->points.back(), c.path.points.back()) << c.name;
    EXPECT_LE(Departure(c.path, *fitted), c.tolerance) << c.name;
  }
}

TEST(FitSectionRanges, OneCubicIsCopiedAsItIs) {
  const PathRecord path = TestPath({0, 0}).Cubic({1, 1}, {2, 1}, {3, 0});
  Result<PathRecord> fitted = FitWhole(path, 0.01);
  ASSERT_TRUE(fitted.ok());
  EXPECT_EQ(fitted->points, path.points);
}

TEST(FitSectionRanges, MergedBendKeepsTheOuterTangents) {
  const Cubic whole{{0, 0}, {1, 1}, {3, 1}, {4, 0}};
  // The uneven cut gives outer handles of different lengths, (0.4, 0.4) and (0.6, -0.6), so
  // directions are compared below, not lengths.
  const auto [left, right] = host::SplitCubic(whole, 0.4);
  const PathRecord path =
      TestPath(left.p0).Cubic(left.p1, left.p2, left.p3).Cubic(right.p1, right.p2, right.p3);
  Result<PathRecord> fitted = FitWhole(path, 0.001);
  ASSERT_TRUE(fitted.ok());
  ASSERT_EQ(fitted->element_count, 1);
  const Point2D start = fitted->point(1) - fitted->point(0);
  const Point2D end = fitted->point(3) - fitted->point(2);
  // A zero cross product means parallel, which a reversed or vanished handle would satisfy too;
  // the dot product below rules out both at the start.
  EXPECT_NEAR(Cross2D(start, left.p1 - left.p0), 0.0, 1e-9);
  EXPECT_NEAR(Cross2D(end, right.p3 - right.p2), 0.0, 1e-9);
  EXPECT_GT(Dot2D(start, left.p1 - left.p0), 0.0);
}

TEST(ChooseSplitSlot, SplitsAtTheSharpestSlot) {
  // The cubic's second control makes the sharpest turn: the split falls on the cubic's end.
  const PathRecord path =
      TestPath({0, 0}).Line({1, 0}).Cubic({1.5, 0}, {2, 1}, {2, 0}).Line({3, 0});
  const PathMeasures measures = *MeasureElements(path);
  const SlotGeometry slots = ComputeSlotGeometry(path);
  // The result is an element index, not a slot. The path turns by about 63 degrees at slot 2, 153
  // at slot 3 and 90 at slot 4; slot 3 lies inside element 1.
  EXPECT_EQ(ChooseSplitSlot(path, {0, 0, 4, 2}, measures, slots), 1);
  // A zigzag splits at its sharpest vertex first.
  const PathRecord zigzag = TestPath({0, 0}).Lines({{2, 0}, {1.9, 1}, {4, 1.2}});
  // The turn is about 95.7 degrees at (2, 0) and 90.3 at (1.9, 1), so the split comes after
  // element 0.
  EXPECT_EQ(
      ChooseSplitSlot(zigzag, {0, 0, 2, 2}, *MeasureElements(zigzag), ComputeSlotGeometry(zigzag)),
      0);
}

TEST(MidLengthPosition, FindsHalfTheLength) {
  const PathRecord path = TestPath({0, 0}).Lines({{1, 0}, {4, 0}, {6, 0}});
  const PathMeasures measures = *MeasureElements(path);
  // The lengths are 1, 3 and 2, and half of 6 is 3: element 1 begins at 1, so t is (3 - 1) / 3.
  // Over the first two elements half of 4 is 2, giving (2 - 1) / 3.
  const MidLength middle = *MidLengthPosition(measures, 0, 2);
  EXPECT_EQ(middle.element, 1);
  EXPECT_NEAR(middle.t, 2.0 / 3.0, 1e-12);
  EXPECT_EQ(middle.u, 0.5);
  const MidLength two = *MidLengthPosition(measures, 0, 1);
  EXPECT_EQ(two.element, 1);
  EXPECT_NEAR(two.t, 1.0 / 3.0, 1e-12);
  // Half the length on a joint: the next element's start.
  const PathRecord even = TestPath({0, 0}).Lines({{1, 0}, {2, 0}});
  const MidLength joint = *MidLengthPosition(*MeasureElements(even), 0, 1);
  EXPECT_EQ(joint.element, 1);
  EXPECT_EQ(joint.t, 0.0);
  EXPECT_EQ(joint.u, 0.5);
}

// Exactly kCapacity ranges fit. The push that fails also drops the ranges stored before it, so no
// half-finished work stays on the stack.
TEST(SectionRangeStack, OverflowEmptiesTheStack) {
  SectionRangeStack stack;
  for (std::size_t i = 0; i < SectionRangeStack::kCapacity; ++i) {
    ASSERT_EQ(stack.Push({}), Code::kDone);
  }
  EXPECT_EQ(stack.Push({}), Code::kStackFull);
  EXPECT_TRUE(stack.empty());
}

TEST(FitRangeByOneElement, RefusesMalformedRanges) {
  const PathRecord path = TestPath({0, 0}).Lines({{1, 0}, {2, 1}});
  const PathMeasures measures = *MeasureElements(path);
  // The range runs backwards: it starts at 1 and ends at 0.
  EXPECT_EQ(FitRangeByOneElement(path, {1, 1, 0, 0}, measures, 0.01).code(), Code::kBadArgument);
}

}  // namespace
}  // namespace kelvra
