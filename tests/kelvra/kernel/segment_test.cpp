// Segments as values: evaluation, splitting, boxes and reversal of lines, cubics and arcs, and
// a path read as segments and written back in either form.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "host/geometry.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/path/path_form.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "tests/kelvra/kernel/test_paths.h"

namespace kelvra {
namespace {

using testing::TestPath;

constexpr double kTight = 1e-12;

void ExpectNear(Point2D actual, Point2D expected, double tolerance = kTight) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

/// A quarter circle of radius 2 about (1, 1), counter-clockwise from angle 0.
Arc QuarterArc() {
  const Point2D centre{1, 1};
  return Arc::Through({3, 1}, centre + Point2D{std::sqrt(2.0), std::sqrt(2.0)}, centre, 0.0,
                      kPi / 2, {1, 3});
}

/// One of each kind, the arc clockwise and reaching past the top of its circle.
std::vector<Segment> Samples() {
  const Point2D centre{0, 0};
  const double from = 3 * kPi / 4;
  auto on = [&](double angle) { return Point2D{2 * std::cos(angle), 2 * std::sin(angle)}; };
  return {Line{{0, 0}, {3, -1}}, Cubic{{0, 0}, {1, 2}, {3, 2}, {4, 0}},
          Arc::Through(on(from), on(from - kPi / 2), centre, from, -kPi, on(from - kPi))};
}

TEST(Segment, EvaluatesPointsAndDerivatives) {
  const Line line{{1, 1}, {3, 2}};
  ExpectNear(line.At(0.5), {2, 1.5});
  ExpectNear(line.DerivativeAt(0.25), {2, 1});
  const Cubic arch{{0, 0}, {1, 1}, {2, 1}, {3, 0}};
  ExpectNear(arch.At(0.5), {1.5, 0.75});
  ExpectNear(arch.DerivativeAt(0.5), {3, 0});
  const Arc quarter = QuarterArc();
  EXPECT_DOUBLE_EQ(quarter.radius, 2.0);
  ExpectNear(quarter.At(0.0), {3, 1});
  ExpectNear(quarter.At(1.0), {1, 3});
  ExpectNear(quarter.DerivativeAt(0.0), {0, kPi});

  // The derivative is the rate of change of the point along t, for every kind and direction.
  constexpr double h = 1e-6;
  for (const Segment& segment : Samples()) {
    for (double t : {0.1, 0.5, 0.8}) {
      const Point2D slope = (segment.At(t + h) - segment.At(t - h)) / (2 * h);
      ExpectNear(segment.DerivativeAt(t), slope, 1e-6);
    }
  }
}

TEST(Segment, HalvesMeetExactlyAndReproduceTheSegment) {
  for (const Segment& segment : Samples()) {
    for (double t : {0.0, 0.3, 0.5, 1.0}) {
      const auto [head, tail] = segment.SplitAt(t);
      EXPECT_EQ(head.kind(), segment.kind());
      EXPECT_EQ(head.start(), segment.start());
      EXPECT_EQ(head.end(), tail.start());
      EXPECT_EQ(tail.end(), segment.end());
      for (double u : {0.0, 0.25, 0.75, 1.0}) {
        ExpectNear(head.At(u), segment.At(t * u), 1e-12);
        ExpectNear(tail.At(u), segment.At(t + (1 - t) * u), 1e-12);
      }
    }
    // A split point found elsewhere is shared exactly by both halves.
    const Point2D at = segment.At(0.4) + Point2D{1e-9, -1e-9};
    const auto [head, tail] = segment.SplitAt(0.4, at);
    EXPECT_EQ(head.end(), at);
    EXPECT_EQ(tail.start(), at);
    EXPECT_EQ(head.start(), segment.start());
    EXPECT_EQ(tail.end(), segment.end());
    // Either half alone is that half of the split, bit for bit.
    EXPECT_EQ(segment.HeadAt(0.4, at), head);
    EXPECT_EQ(segment.TailAt(0.4, at), tail);
  }
}

TEST(Segment, BoundsHoldTheWholeSegmentAndTouchIt) {
  for (const Segment& segment : Samples()) {
    const Box2D box = segment.Bounds();
    Box2D sampled = MinMaxOfPoints(segment.start(), segment.end());
    constexpr int kSteps = 2000;
    for (int i = 0; i <= kSteps; ++i) {
      const Point2D p = segment.At(static_cast<double>(i) / kSteps);
      EXPECT_TRUE(box.Grown(1e-12).Contains(p));
      ExtendBBox(p, sampled);
    }
    EXPECT_NEAR(box.min.x, sampled.min.x, 1e-5);
    EXPECT_NEAR(box.min.y, sampled.min.y, 1e-5);
    EXPECT_NEAR(box.max.x, sampled.max.x, 1e-5);
    EXPECT_NEAR(box.max.y, sampled.max.y, 1e-5);
  }
  // The clockwise arc passes the top of its circle, so its box reaches y = 2.
  EXPECT_NEAR(Samples()[2].Bounds().max.y, 2.0, kTight);
}

TEST(Segment, AnArcsBoxIsTheHostsBoxThroughItsOwnNodes) {
  // Arcs of every reach about one centre, clockwise and counter-clockwise, starting inside and
  // far outside the first turn and on the quarter turns themselves. The box must be the host's
  // box from the angles, but hold the stored nodes exactly rather than the host's rounding of
  // them, which may lie a unit of rounding inside or outside.
  const Point2D centre{0.75, -2.5};
  constexpr double kRadius = 1.3;
  auto on = [&](double angle) { return centre + host::AngleToUnitVector(angle) * kRadius; };
  const std::vector<double> starts = {
      0.0, kPi / 2, -kPi / 2 - 1e-9, kPi, 2 * kPi - 1e-9, -2 * kPi, 3 * kPi, -7.0,
      7.0, 13.0,    0.3 - 4 * kPi};
  const std::vector<double> sweeps = {0.0,  0.4, kPi / 2, -kPi / 2, kPi,
                                      -2.5, 4.0, 6.0,     -6.0,     2 * kPi};
  for (double start : starts) {
    for (double sweep : sweeps) {
      // Nodes a hair off the circle, as stored nodes may be.
      const Point2D first = on(start) + Point2D{3e-15, -2e-15};
      const Point2D last = on(start + sweep) + Point2D{-2e-15, 3e-15};
      const Arc arc = Arc::Through(first, on(start + sweep / 2), centre, start, sweep, last);
      const Box2D box = arc.Bounds();
      const Box2D host_box = host::GetArcEndPoints(centre, arc.radius, start, sweep);
      ExpectNear(box.min, host_box.min);
      ExpectNear(box.max, host_box.max);
      if (std::fabs(sweep) < 2 * kPi) {
        EXPECT_TRUE(box.Contains(first)) << start << " " << sweep;
        EXPECT_TRUE(box.Contains(last)) << start << " " << sweep;
      }
      const std::array<Point2D, 5> slots = {first, arc.middle, centre, {start, sweep}, last};
      EXPECT_EQ(ArcBox(slots), box) << start << " " << sweep;
    }
  }
}

TEST(Segment, ReversalRunsTheSameCourseBackwards) {
  for (const Segment& segment : Samples()) {
    const Segment back = segment.Reversed();
    EXPECT_EQ(back.start(), segment.end());
    EXPECT_EQ(back.end(), segment.start());
    EXPECT_EQ(back.Reversed(), segment);
    for (double t : {0.0, 0.2, 0.5, 0.9}) {
      ExpectNear(back.At(t), segment.At(1 - t), 1e-12);
      ExpectNear(back.DerivativeAt(t), segment.DerivativeAt(1 - t) * -1.0, 1e-12);
    }
  }
}

TEST(Segment, ArcEndingAtTurnsTheSweepToTheNewEnd) {
  const Arc quarter = QuarterArc();
  const Arc longer = quarter.EndingAt({-1, 1});
  EXPECT_NEAR(longer.sweep, kPi, kTight);
  EXPECT_EQ(longer.start, quarter.start);
  EXPECT_EQ(longer.end, (Point2D{-1, 1}));
  ExpectNear(longer.middle, {1, 3});
}

TEST(Segment, TheHalfwayPointOnTheBisectorIsThePointAtTheHalfwayAngle) {
  // Turns both ways, short and long, up to a full one, on circles near and far from the origin
  // and one of negative radius, whose points lie a half turn on from their angles.
  struct Circle {
    Point2D centre;
    double radius;
  };
  const std::array<Circle, 3> circles{{{{0.5, -0.25}, 0.01}, {{700, 40}, 0.3}, {{-3, 2}, -2}}};
  const double from = 2.0;
  for (const Circle& circle : circles) {
    auto on = [&](double angle) {
      return circle.centre + host::AngleToUnitVector(angle) * circle.radius;
    };
    for (const double turn : {1e-6, 0.3, -1.5, 2.6, 3.7, -5.0, 6.2, kTwoPi}) {
      const std::optional<Point2D> halfway =
          HalfwayRound(circle.centre, circle.radius, on(from), on(from + turn), turn);
      ASSERT_TRUE(halfway.has_value()) << turn;
      // The rounding of the points, over the radius, and of the angle.
      const double rounding = 1e-14 * (1.0 + std::fabs(circle.centre.x));
      ExpectNear(*halfway, on(from + 0.5 * turn), rounding);
    }
    // Near a half turn the bisector has no clear direction, and past a full turn it stands
    // for a shorter one: the angle decides.
    for (const double turn : {kPi, -kPi + 0.4, 7.0}) {
      EXPECT_FALSE(HalfwayRound(circle.centre, circle.radius, on(from), on(from + turn), turn))
          << turn;
    }
  }
  EXPECT_FALSE(HalfwayRound({1, 1}, 1.0, {1, 1}, {2, 1}, 1.0));  // a point on the centre
}

TEST(PathSegments, ReadAndWriteRoundTripInBothForms) {
  const PathRecord path =
      TestPath({0, 0}).Line({1, 0}).Cubic({2, 0}, {3, 1}, {3, 2}).Arc({2, 2}, kPi / 2).Line({0, 0});
  const std::vector<Segment> segments = *ReadSegments(path);
  ASSERT_EQ(segments.size(), 4u);
  EXPECT_EQ(segments[0], Segment(Line{{0, 0}, {1, 0}}));
  EXPECT_EQ(segments[1], Segment(Cubic{{1, 0}, {2, 0}, {3, 1}, {3, 2}}));
  ASSERT_TRUE(segments[2].is_arc());
  EXPECT_EQ(segments[2].arc()->centre, (Point2D{2, 2}));
  EXPECT_DOUBLE_EQ(segments[2].arc()->sweep, kPi / 2);
  EXPECT_EQ(segments[2].start(), segments[1].end());
  EXPECT_EQ(segments[3].start(), segments[2].end());

  const PathRecord written = *WritePath(segments);
  EXPECT_EQ(written.points, path.points);
  EXPECT_EQ(written.codes, path.codes);
  EXPECT_EQ(written.element_count, path.element_count);
  EXPECT_EQ(written.element_boxes, path.element_boxes);
  EXPECT_EQ(written.box, path.box);
  // With boxes given, the same slots and the boxes as given.
  const std::vector<Box2D> given(segments.size(), Box2D{{-1, -1}, {1, 1}});
  const PathRecord boxed = *WritePathWithBoxes(segments, given);
  EXPECT_EQ(boxed.points, path.points);
  EXPECT_EQ(boxed.codes, path.codes);
  EXPECT_EQ(boxed.element_count, path.element_count);
  EXPECT_EQ(boxed.element_boxes, given);

  PathRecord long_form = path;
  ASSERT_EQ(short2long(long_form), Code::kDone);
  EXPECT_EQ(*ReadSegments(long_form), segments);
  std::vector<Segment> walked;
  for (const Segment& segment : long_form.segments()) walked.push_back(segment);
  EXPECT_EQ(walked, segments);
  EXPECT_EQ(*SegmentAt(long_form, 2), segments[2]);
  EXPECT_EQ(SegmentAt(long_form, 4).code(), Code::kBadArgument);

  // Written in the long form, slot for slot what the conversion makes; a segment that starts
  // apart from the path's end keeps its own start.
  PathRecord appended;
  for (const Segment& segment : segments) AppendLongSegment(appended, segment);
  EXPECT_EQ(appended.points, long_form.points);
  EXPECT_EQ(appended.codes, long_form.codes);
  EXPECT_EQ(appended.element_count, path.element_count);
  EXPECT_EQ(appended.element_boxes, path.element_boxes);
  EXPECT_EQ(appended.box, path.box);

  // Overwritten in place, in either form, by a segment of the element's kind only.
  const Segment bent = Cubic{{1, 0}, {2, -1}, {3, 0}, {3, 2}};
  for (const PathRecord* form : {&path, static_cast<const PathRecord*>(&long_form)}) {
    PathRecord copy = *form;
    const std::int32_t slot = copy.codes[2] == ElementCode::kControl ? 1 : 2;
    ASSERT_EQ(OverwriteSegment(copy, slot, bent), Code::kDone);
    EXPECT_EQ(*SegmentAt(copy, 1), bent);
    EXPECT_EQ(copy.codes, form->codes);
    EXPECT_EQ(OverwriteSegment(copy, slot, segments[0]), Code::kBadElement);
  }
  const Segment apart = Line{{5, 5}, {6, 5}};
  AppendLongSegment(appended, apart);
  EXPECT_EQ(ReadSegments(appended)->back(), apart);
  EXPECT_EQ(appended.box.max.x, 6.0);
}

TEST(PathSegments, DamagedCodesAndEmptyInputsAreRefused) {
  PathRecord damaged = TestPath({0, 0}).Lines({{1, 0}, {1, 1}});
  damaged.codes[2] = ElementCode::kArcCentre;
  EXPECT_FALSE(ReadSegments(damaged).ok());
  int walked = 0;
  for (const Segment& segment : damaged.segments()) walked += segment.is_line() ? 1 : 0;
  EXPECT_EQ(walked, 1);
  EXPECT_EQ(WritePath({}).code(), Code::kBadArgument);
  EXPECT_EQ(WritePathWithBoxes({}, {}).code(), Code::kBadArgument);
}

}  // namespace
}  // namespace kelvra
