// Single exact offset elements: evaluation, moves, reversal, areas and meetings.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "host/geometry.h"
#include "kelvra/regions/exact_offset/element_geometry.h"
#include "kelvra/regions/exact_offset/element_intersection.h"
#include "tests/kelvra/regions/offset/offset_test_shapes.h"

namespace kelvra::testing {
namespace {

constexpr double kPi = std::numbers::pi;

// The reversed arc runs from (0, 1) back to (1, 0), so it sets off to the right: its first tangent
// is the old last one, (-1, 0), negated.
TEST(OffsetElements, TangentsFollowTheDirectionOfTravel) {
  // A counter-clockwise quarter arc from (1, 0): travelled upwards at its start, to the left at
  // its end.
  const OffsetElement arc = ArcFrom({1, 0}, {0, 0}, kPi / 2);
  // The sign of the radius carries the direction of turn and is opposite to that of the sweep: a
  // counter-clockwise arc has a positive sweep and a negative radius.
  EXPECT_LT(arc.radius, 0.0);
  const ElementPoint start = EvalOffsetElement(arc, 0.0);
  const ElementPoint end = EvalOffsetElement(arc, 1.0);
  EXPECT_LT(host::PointDistance(start.tangent, {0, 1}), 1e-12);
  EXPECT_LT(host::PointDistance(end.point, {0, 1}), 1e-12);
  EXPECT_LT(host::PointDistance(end.tangent, {-1, 0}), 1e-12);
  const OffsetElement reversed = ReverseOffsetElement(arc);
  EXPECT_LT(host::PointDistance(EvalOffsetElement(reversed, 0.0).tangent, {1, 0}), 1e-12);
  EXPECT_LT(host::PointDistance(ElementEndPoint(reversed, ElementEnd::kEnd), {1, 0}), 1e-12);
}

TEST(OffsetElements, MovesToTheLeft) {
  // The line runs along +x, so its left is +y: both ends rise from y = 0 to 0.5 and the length
  // stays 2.
  const OffsetElement line = OffsetOneElement(OffsetElement::Line({0, 0}, {2, 0}), 0.5);
  EXPECT_LT(host::PointDistance(line.start, {0, 0.5}), 1e-12);
  EXPECT_LT(host::PointDistance(line.end, {2, 0.5}), 1e-12);
  // Left of a counter-clockwise arc is towards its centre; of a clockwise one away from it.
  EXPECT_NEAR(OffsetOneElement(ArcFrom({1, 0}, {0, 0}, kPi / 2), 0.25).radius, -0.75, 1e-12);
  // In both cases the distance is added to the signed radius: -1 + 0.25 = -0.75 shrinks the
  // counter-clockwise arc, and 1 + 0.25 = 1.25 grows the clockwise one.
  EXPECT_NEAR(OffsetOneElement(ArcFrom({1, 0}, {0, 0}, -kPi / 2), 0.25).radius, 1.25, 1e-12);
  // Moved through its centre, the arc comes out on the other side.
  const OffsetElement arc = OffsetElement::Arc({0, 0}, 1.0, 0.5, -1.0);
  // 1 + (-3) = -2, so the radius changes sign. The start angle has to turn by half a circle with
  // it, which puts the new start at -2 times the old one as seen from the centre at the origin.
  const OffsetElement through = OffsetOneElement(arc, -3.0);
  EXPECT_NEAR(through.radius, -2.0, 1e-12);
  EXPECT_NEAR(through.start_angle, 0.5 + kPi, 1e-12);
  EXPECT_LT(host::PointDistance(ElementEndPoint(through, ElementEnd::kStart),
                                ElementEndPoint(arc, ElementEnd::kStart) * -2.0),
            1e-12);
}

// The arcs are built with radius -sweep, which keeps the two signs opposite for both directions of
// turn. Radius and sweep must come back bit for bit, not just nearly.
TEST(OffsetElements, ReversingTwiceGivesTheSameArc) {
  for (const double start : {0.3, 5.9, -6.0}) {
    for (const double sweep : {1.5, -4.0}) {
      const OffsetElement arc = OffsetElement::Arc({1, 2}, -sweep, start, sweep);
      const OffsetElement twice = ReverseOffsetElement(ReverseOffsetElement(arc));
      EXPECT_EQ(twice.radius, arc.radius);
      EXPECT_EQ(twice.sweep, arc.sweep);
      // The start angle may come back a whole number of turns away, which is the same place on the
      // circle, so only the remainder after whole turns of 2 pi is compared.
      EXPECT_NEAR(std::remainder(twice.start_angle - arc.start_angle, 2 * kPi), 0.0, 1e-12);
    }
  }
}

TEST(OffsetElements, AreasAreCounterClockwisePositive) {
  const OffsetElement circle = OffsetElement::Arc({3, 1}, -1.0, 0.0, 2 * kPi, true);
  // A single element can be a whole path: the unit circle gives pi * 1 * 1, and its centre away
  // from the origin must not enter the result.
  EXPECT_NEAR(OFP_PathArea(std::span(&circle, 1)), kPi, 1e-12);
  // A square of side 2 with a half disc of radius 1 on its top, both ways round.
  std::vector<OffsetElement> d_shape = {
      OffsetElement::Line({0, 2}, {0, 0}), OffsetElement::Line({0, 0}, {2, 0}),
      OffsetElement::Line({2, 0}, {2, 2}), ArcFrom({2, 2}, {1, 2}, kPi)};
  EXPECT_NEAR(OFP_PathArea(d_shape), 4.0 + kPi / 2, 1e-12);
  std::vector<OffsetElement> reversed;
  // Turning a path round takes both steps, the elements in backward order and each one reversed;
  // with only one of them the end of an element would no longer be the start of the next.
  for (auto it = d_shape.rbegin(); it != d_shape.rend(); ++it) {
    reversed.push_back(ReverseOffsetElement(*it));
  }
  EXPECT_NEAR(OFP_PathArea(reversed), -(4.0 + kPi / 2), 1e-12);
  EXPECT_EQ(OFP_PathArea({}), 0.0);
}

TEST(OffsetElements, ExtentCoversArcsExactly) {
  const std::vector<OffsetElement> elements = {OffsetElement::Line({0, 0}, {1, 0}),
                                               ArcFrom({1, 0}, {1, 1}, kPi)};
  // The arc goes from (1, 0) through (2, 1) to (1, 2). Its ends alone would give a width of 1; the
  // bulge at x = 2 makes it 2.
  const Extent extent = ElementBufferExtent(elements);
  EXPECT_NEAR(extent.width, 2.0, 1e-12);
  EXPECT_NEAR(extent.height, 2.0, 1e-12);
}

TEST(OffsetElements, Meetings) {
  struct Case {
    const char* name;
    OffsetElement first;
    OffsetElement second;
    std::vector<Point2D> points;
  };
  // This full circle starts and ends at (1, 0). Several cases meet it exactly there, where the
  // parameters 0 and 1 name one point, and expect a single hit.
  const OffsetElement circle = ArcFrom({1, 0}, {0, 0}, 2 * kPi);
  // The points stand in the order in which the first element reaches them, because the loop
  // compares by index. A shared stretch counts as its two ends, and a tangent touch as no meeting.
  // The half circles of radius 5 would also meet at (3, -4), but that point lies on neither upper
  // half.
  const Case cases[] = {
      {"lines crossing",
       OffsetElement::Line({0, 0}, {2, 2}),
       OffsetElement::Line({0, 2}, {2, 0}),
       {{1, 1}}},
      {"lines sharing a stretch",
       OffsetElement::Line({0, 0}, {2, 0}),
       OffsetElement::Line({3, 0}, {1, 0}),
       {{1, 0}, {2, 0}}},
      {"lines apart", OffsetElement::Line({0, 0}, {1, 0}), OffsetElement::Line({0, 1}, {1, 1}), {}},
      {"line through circle", OffsetElement::Line({-2, 0}, {2, 0}), circle, {{-1, 0}, {1, 0}}},
      {"line tangent to circle", OffsetElement::Line({-2, 1}, {2, 1}), circle, {}},
      {"line ending inside", OffsetElement::Line({0, 0}, {2, 0}), circle, {{1, 0}}},
      {"arc and line",
       ArcFrom({0, -1}, {0, 0}, kPi),
       OffsetElement::Line({-2, 0}, {2, 0}),
       {{1, 0}}},
      {"upper half circles", ArcFrom({5, 0}, {0, 0}, kPi), ArcFrom({11, 0}, {6, 0}, kPi), {{3, 4}}},
      {"concentric arcs", ArcFrom({1, 0}, {0, 0}, kPi), ArcFrom({2, 0}, {0, 0}, kPi), {}},
  };
  for (const Case& c : cases) {
    const ElementHits hits = IntersectOffsetElements(c.first, c.second);
    // This must stop the test on a mismatch, since the loop below indexes the expected points by
    // the number of hits.
    ASSERT_EQ(hits.count, c.points.size()) << c.name;
    for (std::size_t i = 0; i < hits.count; ++i) {
      const ElementHit& hit = hits.hits[i];
      EXPECT_LT(host::PointDistance(hit.point, c.points[i]), 1e-9) << c.name;
      // Each parameter names the point on its own element.
      EXPECT_LT(host::PointDistance(EvalOffsetElement(c.first, hit.t_first).point, hit.point), 1e-9)
          << c.name;
      EXPECT_LT(host::PointDistance(EvalOffsetElement(c.second, hit.t_second).point, hit.point),
                1e-9)
          << c.name;
    }
  }
}

TEST(OffsetElements, ArcsStartingBelowMinusPiAreMetWhereTheyLie) {
  // A reversed arc may start anywhere in (-2 pi, 2 pi): this one starts at -5.5 rad and turns
  // one radian counter-clockwise, through the angle 1.2 rad (that is -5.083).
  const OffsetElement arc = OffsetElement::Arc({0, 0}, -1.0, -5.5, 1.0);
  const Point2D on_arc = host::AngleToUnitVector(1.2);
  const std::optional<double> t = OffsetArcParameter(on_arc, arc);
  ASSERT_TRUE(t.has_value());
  // -5.083 + 5.5 is about 0.417 of the one radian sweep. Comparing 1.2 directly with the range
  // from -5.5 to -4.5 would miss the point.
  EXPECT_NEAR(*t, (1.2 - 2 * kPi + 5.5) / 1.0, 1e-12);
  // The angle 2.0 is -4.283 one turn lower, past the arc's end at -4.5, so there is no parameter
  // for it.
  EXPECT_FALSE(OffsetArcParameter(host::AngleToUnitVector(2.0), arc).has_value());
  // The line runs from the centre to twice the unit vector, so it crosses the circle of radius 1
  // halfway along.
  const ElementHits hits = IntersectOffsetElements(OffsetElement::Line({0, 0}, on_arc * 2.0), arc);
  ASSERT_EQ(hits.count, 1u);
  EXPECT_LT(host::PointDistance(hits.hits[0].point, on_arc), 1e-12);
  // Clockwise the same way round.
  const OffsetElement clockwise = ReverseOffsetElement(arc);
  EXPECT_TRUE(OffsetArcParameter(on_arc, clockwise).has_value());
}

}  // namespace
}  // namespace kelvra::testing
