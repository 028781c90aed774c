// Lines and arcs refitted as cubics: which runs form, where they split, the cubic through a
// point, and random refits measured against their source by dense sampling.
#include "kelvra/kernel/fit/refit_curves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "kelvra/kernel/fit/cubic_through_point.h"
#include "kelvra/kernel/fit/curves_to_arcs.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "tests/kelvra/kernel/fit/sampling.h"
#include "tests/kelvra/kernel/test_paths.h"
#include "tests/support/measure.h"

namespace kelvra {
namespace {

using testing::CodesOf;
using testing::TestPath;

constexpr double kDegree = kPi / 180.0;

Point2D Polar(double radius, double angle) {
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

/// A circle of radius 2 about the origin from four quarter arcs, counter-clockwise.
PathRecord Circle() {
  return TestPath({2, 0})
      .Arc({0, 0}, kPi / 2)
      .Arc({0, 0}, kPi / 2)
      .Arc({0, 0}, kPi / 2)
      .Arc({0, 0}, kPi / 2);
}

ElementFitTable TableOf(const PathRecord& path) { return BuildElementFitTable(path).value(); }

TEST(RefitCurves, WorkedCases) {
  const Result<PathRecord> square = RefitCurvesInPath(true, 1e-8, testing::SquareA());
  ASSERT_TRUE(square);
  EXPECT_EQ(square->points, testing::SquareA().points);
  EXPECT_EQ(CodesOf(*square), CodesOf(testing::SquareA()));

  const Result<PathRecord> circle = RefitCurvesInPath(true, 1e-8, Circle());
  ASSERT_TRUE(circle);
  EXPECT_EQ(CodesOf(*circle), (std::vector<int>{0, 3, 3, 2, 3, 3, 2, 3, 3, 2, 3, 3, 2}));
  EXPECT_NEAR(circle->box.min.x, -2.0, 1e-9);
  EXPECT_NEAR(circle->box.max.y, 2.0, 1e-9);
  EXPECT_EQ(circle->points.back(), Circle().points.back());
  EXPECT_EQ(circle->element_boxes.size(), 4u);
}

TEST(RefitCurves, LoneArcsFollowTheirSweep) {
  for (double sweep : {kPi, -kPi, 0.3}) {
    const PathRecord arc = TestPath({1, 0}).Arc({0, 0}, sweep);
    const Result<PathRecord> curves = RefitCurvesInPath(true, 1e-3, arc);
    ASSERT_TRUE(curves);
    EXPECT_EQ(curves->element_count, sweep == 0.3 ? 1 : 2);
    EXPECT_EQ(curves->points.back(), arc.points.back());
    EXPECT_LE(testing::LargestDeviation(testing::SamplePath(*curves, 200),
                                        testing::SamplePath(arc, 2000)),
              1e-3);
  }
}

TEST(RefitCurves, GentlePolygonBecomesFewCubics) {
  // Forty short lines along a circle of radius 5 over a quarter turn.
  TestPath polygon({5, 0});
  for (int i = 1; i <= 40; ++i) polygon.Line(Polar(5, i * kPi / 80));
  const PathRecord source = polygon;
  const Result<PathRecord> curves = RefitCurvesInPath(true, 0.01, source);
  ASSERT_TRUE(curves);
  EXPECT_LE(curves->element_count, 3);
  EXPECT_EQ(curves->codes[1], ElementCode::kControl);
  EXPECT_LE(
      testing::LargestDeviation(testing::SamplePath(*curves, 400), testing::SamplePath(source, 20)),
      0.01);
}

TEST(RefitCurves, RunsFormOnlyAcrossGentleJoints) {
  struct Case {
    const char* name = nullptr;
    PathRecord path;
    std::int32_t last = 0;  // of the run grown from element 0
  };
  TestPath collinear({0, 0});
  for (int i = 1; i <= 31; ++i) collinear.Line({0.1 * i, 0});
  const Case cases[] = {
      {"14 degrees between equal lines",
       TestPath({0, 0}).Line({1, 0}).Line(Point2D{1, 0} + Polar(1, 14 * kDegree)), 1},
      {"16 degrees between equal lines",
       TestPath({0, 0}).Line({1, 0}).Line(Point2D{1, 0} + Polar(1, 16 * kDegree)), 0},
      {"31 collinear lines", collinear, 29},
      {"an S of two arcs",
       TestPath({0, 0})
           .Arc({0, 1}, kPi / 4)
           .Arc(Point2D{0, 1} + 2.0 * Polar(1, -kPi / 4), -kPi / 4),
       0},
      {"arcs beyond 0.6 pi in all", TestPath({1, 0}).Arc({0, 0}, kPi / 3).Arc({0, 0}, kPi / 3), 0},
  };
  for (const Case& c : cases) {
    const ElementFitTable table = TableOf(c.path);
    EXPECT_EQ(FindFitRange(table, 0).last, c.last) << c.name;
  }
  // Collinear runs have parallel end tangents, so no cubic fits and they split to lines.
  const Result<PathRecord> lines = RefitCurvesInPath(true, 0.01, collinear);
  ASSERT_TRUE(lines);
  EXPECT_EQ(lines->element_count, 31);
  EXPECT_EQ(lines->codes[1], ElementCode::kLineEnd);
}

// The table reads each end tangent as the path gives it, a point-like line's from its
// neighbours, and each joint's turn between them.
TEST(RefitCurves, TableTangentsAndTurnsAreThePathsOwn) {
  const PathRecord paths[] = {
      TestPath({0, 0})
          .Line({1, 0})
          .Line({1, 0})
          .Arc({1, 1}, kPi / 3)
          .Line({3, 2})
          .Line({3, 2 + 1e-9})
          .Arc({4, 2}, -kPi / 2)
          .Line({5, 0}),
      TestPath({0, 0}).Line({0, 0}).Line({-1, 0}).Line({-1, -1}).Line({0, 0}),
  };
  for (const PathRecord& path : paths) {
    const ElementFitTable table = TableOf(path);
    const std::vector<ElementRef> elements = ListElements(path).value();
    ASSERT_EQ(table.count(), static_cast<std::int32_t>(elements.size()));
    for (std::int32_t i = 0; i < table.count(); ++i) {
      const std::int32_t slot = elements[static_cast<std::size_t>(i)].slot;
      EXPECT_EQ(table[i].start_tangent, EvalPathAt(path, slot, 0.0, EvalOrder::kTangent).value())
          << i;
      EXPECT_EQ(table[i].end_tangent, EvalPathAt(path, slot, 1.0, EvalOrder::kTangent).value())
          << i;
      const double turn =
          table.is_last(i) ? 0.0
                           : std::fabs(TurnAngle(table[i].end_tangent, table[i + 1].start_tangent));
      EXPECT_EQ(table.Turn(i), turn) << i;
      EXPECT_LE(table[i].turn.low, turn) << i;
      EXPECT_GE(table[i].turn.high, turn) << i;
    }
  }
}

// A run's end tangents take in a neighbour's where the two turn by less than 20 degrees, as
// TurnBelow tells it between those tangents, with turns about the limit both ways and a
// neighbour of no length, whose tangent is its neighbours'.
TEST(RefitCurves, EndTangentsAverageNeighboursBelowTheSmoothingTurn) {
  // 20 degrees, as the table writes it.
  constexpr double kSmoothing = 0.34906585;
  for (const double turn :
       {0.0, kSmoothing * (1 - 1e-7), kSmoothing - 1e-12, kSmoothing, kSmoothing + 1e-12,
        kSmoothing * (1 + 1e-7), kPi / 2, -kSmoothing * (1 - 1e-7), -kSmoothing - 1e-12, 3.1}) {
    const Point2D bend = Polar(1, turn);
    const PathRecord paths[] = {
        TestPath({0, 0}).Line({1, 0}).Line(Point2D{1, 0} + bend).Line(Point2D{1, 0} + 2.0 * bend),
        TestPath({-1, 1}).Arc({-1, 0}, -kPi / 2).Line(Point2D{0, 0} + bend).Line({2, -1}),
        TestPath({0, 0}).Line({1, 0}).Line({1, 0}).Line(Point2D{1, 0} + bend),
    };
    for (const PathRecord& path : paths) {
      const ElementFitTable table = TableOf(path);
      for (std::int32_t first = 0; first < table.count(); ++first) {
        for (std::int32_t last = first; last < table.count(); ++last) {
          Point2D start = table[first].start_tangent;
          Point2D end = table[last].end_tangent;
          if (first > 0) {
            const Point2D before = table[first - 1].end_tangent;
            if (TurnBelow(before, start, kSmoothing)) start = (before + start) * 0.5;
          }
          if (!table.is_last(last)) {
            const Point2D after = table[last + 1].start_tangent;
            if (TurnBelow(after, end, kSmoothing)) end = (after + end) * 0.5;
          }
          const EndTangents tangents = RunEndTangents(table, {first, last});
          EXPECT_EQ(tangents.start, start) << turn << " " << first << " " << last;
          EXPECT_EQ(tangents.end, end) << turn << " " << first << " " << last;
        }
      }
    }
  }
}

// Every sample comes once, the nearest to the centre first and the others by their distance
// from it, every other one before those between.
TEST(RefitCurves, SamplesOutwardFromVisitEachOnce) {
  using deviation_detail::kSamples;
  for (const double centre : {0.0, 1.0, 0.5, 0.37, 0.02, 0.98, -0.3, 1.4}) {
    const std::array<int, kSamples + 1> order = SamplesOutwardFrom(centre);
    std::array<int, kSamples + 1> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i <= kSamples; ++i) ASSERT_EQ(sorted[static_cast<std::size_t>(i)], i) << centre;
    const int first = order.front();
    EXPECT_EQ(first, std::clamp(static_cast<int>(std::lround(centre * kSamples)), 0, kSamples));
    // Within each parity from the first, the distance from it never falls.
    int last_even = 0;
    int last_odd = 0;
    bool odd_seen = false;
    for (const int i : order) {
      const int away = std::abs(i - first);
      if (away % 2 == 0) {
        EXPECT_FALSE(odd_seen) << centre;
        EXPECT_GE(away, last_even) << centre;
        last_even = away;
      } else {
        odd_seen = true;
        EXPECT_GE(away, last_odd) << centre;
        last_odd = away;
      }
    }
  }
  const std::array<int, kSamples + 1> from_start = SamplesOutwardFrom(0.0);
  for (int i = 0; i <= kSamples / 2; ++i) EXPECT_EQ(from_start[static_cast<std::size_t>(i)], 2 * i);
}

// Where the elements tell that their search boxes keep below a limit, the boxes made do so.
TEST(RefitCurves, SearchBoxesSurelyWithinHoldsForTheBoxesMade) {
  const auto arc = [](Point2D centre, double radius, double start, double sweep) {
    const auto at = [&](double angle) { return centre + Polar(radius, angle); };
    return Segment(
        Arc{centre, radius, start, sweep, at(start), at(start + 0.5 * sweep), at(start + sweep)});
  };
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double limit = 0.0;
    Segment element;
    bool sure = false;
  };
  for (const double limit : {10.0, 1e150}) {
    const double q = 0.249 * limit;
    const Case cases[] = {
        {limit, Line{{-0.99 * limit, 0.5 * limit}, {0.99 * limit, -0.99 * limit}}, true},
        {limit, Line{{0, 0}, {limit, 0}}, false},
        {limit, arc({q, -q}, q, 0.1, 2.0 * kPi), true},
        {limit, arc({-q, q}, q, -kPi / 4, -3.0), true},
        {limit, arc({q, q}, -q, 1.0, 1.0), true},
        {limit, arc({0.26 * limit, 0}, 0.01 * limit, 0.0, 1.0), false},
        {limit, arc({0, 0}, 0.3 * limit, 0.0, 0.5), false},
        {limit, arc({0.5 * limit, 0}, 0.6 * limit, -0.5, 1.0), false},
        {limit, arc({0, 0}, 1.0, 0.0, inf), false},
        {limit, arc({std::nan(""), 0}, 1.0, 0.0, 1.0), false},
        {limit, Cubic{{0, 0}, {1, 1}, {2, 1}, {3, 0}}, false},
    };
    for (const Case& c : cases) {
      const std::vector<Segment> run{Line{{0, 0}, {1, 1}}, c.element};
      EXPECT_EQ(SearchBoxesSurelyWithin(run, c.limit), c.sure) << limit;
      if (!c.sure) continue;
      const host::Box2D box = NearestSearchBox(c.element);
      for (const double v : {box.min.x, box.min.y, box.max.x, box.max.y}) {
        EXPECT_LT(std::fabs(v), c.limit) << limit;
      }
    }
  }
}

TEST(RefitCurves, SplitsAtTheSharpestWeightedJoint) {
  const PathRecord path = TestPath({0, 0}).Lines({{1, 0}, {2, 0.05}, {3, 0.3}, {4, 0.35}});
  const ElementFitTable table = TableOf(path);
  EXPECT_EQ(SharpestJoint(table, {0, 3}), 1);
  EXPECT_EQ(SharpestJoint(TableOf(TestPath({0, 0}).Lines({{1, 0}, {2, 0}})), {0, 1}), 0);
}

/// |TurnAngle| at the joint after element `i`, from the table's tangents.
double TurnAt(const ElementFitTable& table, std::int32_t i) {
  return std::fabs(TurnAngle(table[i].end_tangent, table[i + 1].start_tangent));
}

/// FindFitRange's rule read from the turns themselves.
FitRun FitRangeByTurns(const ElementFitTable& table, std::int32_t first) {
  const auto sweep = [&](std::int32_t i) {
    const Arc* arc = table.segment(i).arc();
    return arc ? std::fabs(arc->sweep) : 0.0;
  };
  const auto turning = [&](std::int32_t i) {
    const Arc* arc = table.segment(i).arc();
    return arc ? (arc->sweep > 0.0 ? 1 : -1) : 0;
  };
  FitRun run{first, first};
  int direction = turning(first);
  double total = sweep(first);
  double previous_length = table[first].length;
  double run_length = previous_length;
  while (!table.is_last(run.last) && run.size() < 30) {
    const std::int32_t next = run.last + 1;
    const double joint = TurnAt(table, run.last);
    total += joint;
    if (table.segment(next).is_arc()) total += sweep(next);
    if (total > 1.884955592) break;
    const double length = table[next].length;
    run_length += length;
    const double pair = previous_length + length;
    const double limit =
        pair < kShortestRun ? 0.523598775 : std::min(0.26179938 * run_length / pair, 0.523598775);
    if (joint >= limit) break;
    if (turning(next) != 0 && direction != 0 && turning(next) != direction) break;
    run.last = next;
    if (direction == 0) direction = turning(next);
    previous_length = length;
  }
  return run;
}

/// SharpestJoint's rule read from the turns themselves.
std::int32_t SharpestByTurns(const ElementFitTable& table, FitRun run) {
  std::int32_t sharpest = run.first;
  double greatest = 0.0;
  for (std::int32_t i = run.first; i < run.last; ++i) {
    const double weighted = (table[i].weight + table[i + 1].weight) * TurnAt(table, i);
    if (weighted > greatest) {
      greatest = weighted;
      sharpest = i;
    }
  }
  return sharpest;
}

// Most joints are told by bounds on their turns, which must hold the turn, and the runs grown,
// their split points and their end tangents must be those the turns themselves give: over
// joints that meet straight, that turn by rounding alone, that turn just either side of a
// joint's limit or bring a run's total just either side of its own, and that turn sharply.
TEST(RefitCurves, TurnBoundsDecideAsTheTurnsDo) {
  std::mt19937 random(2027);
  std::vector<PathRecord> paths;
  // Joints from arcs fitted to random cubics, which meet their neighbours all but smoothly.
  for (int round = 0; round < 40; ++round) {
    const Cubic curve = testing::RandomCubic(random, 2.0);
    paths.push_back(
        CurvesToArcs(5e-4, TestPath(curve.p0).Cubic(curve.p1, curve.p2, curve.p3)).value());
  }
  // Lines and arcs of random lengths whose joints turn by chosen amounts, some about the
  // limits: 15 degrees for a pair of equal lines, 30 at most, 0.6 pi in all.
  const double turns[] = {0.0,
                          1e-16,
                          -3e-15,
                          1e-12,
                          0.26179938 - 1e-13,
                          0.26179938 + 1e-13,
                          0.523598775 - 1e-13,
                          0.523598775 + 1e-13,
                          0.34906585 - 1e-13,
                          0.34906585 + 1e-13,
                          0.1,
                          -0.2,
                          1.1,
                          2.9};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(turns) - 1);
  std::uniform_real_distribution<double> length(0.2, 2.0);
  std::uniform_real_distribution<double> coin(0.0, 1.0);
  for (int round = 0; round < 60; ++round) {
    Point2D at{0, 0};
    double heading = coin(random) * kTwoPi;
    TestPath path(at);
    for (int i = 0; i < 24; ++i) {
      heading += turns[pick(random)];
      const double reach = length(random);
      if (coin(random) < 0.3) {
        // An arc leaving along the heading, bending either way.
        const double sweep = (coin(random) < 0.5 ? 1.0 : -1.0) * 0.3 * coin(random);
        const double side = sweep > 0.0 ? kPi / 2 : -kPi / 2;
        const Point2D centre = at + Polar(reach, heading + side);
        path.Arc(centre, sweep);
        at = centre + Polar(reach, heading - side + sweep);
        heading += sweep;
      } else {
        at = at + Polar(reach, heading);
        path.Line(at);
      }
    }
    paths.push_back(path);
  }
  // Runs whose total lands about 0.6 pi: equal lines turning by a tenth of it at each joint.
  for (const double off : {-1e-13, 0.0, 1e-13}) {
    TestPath fan({0, 0});
    double heading = 0.0;
    Point2D at{0, 0};
    for (int i = 0; i < 12; ++i) {
      at = at + Polar(1.0, heading);
      fan.Line(at);
      heading += 1.884955592 / 10.0 + off;
    }
    paths.push_back(fan);
  }

  for (const PathRecord& path : paths) {
    const ElementFitTable table = TableOf(path);
    for (std::int32_t i = 0; i + 1 < table.count(); ++i) {
      const double turn = TurnAt(table, i);
      ASSERT_LE(table[i].turn.low, turn) << i;
      ASSERT_GE(table[i].turn.high, turn) << i;
      ASSERT_EQ(table.Turn(i), turn) << i;
    }
    for (std::int32_t first = 0; first < table.count(); ++first) {
      EXPECT_EQ(FindFitRange(table, first).last, FitRangeByTurns(table, first).last) << first;
      for (std::int32_t last = first; last < std::min(first + 8, table.count()); ++last) {
        EXPECT_EQ(SharpestJoint(table, {first, last}), SharpestByTurns(table, {first, last}))
            << first << " " << last;
      }
    }
  }
}

TEST(RefitCurves, ParametersByLengthAndTheMiddle) {
  // Lengths 1, 2, 1: the middle falls inside the second element, at its middle.
  const ElementFitTable table = TableOf(TestPath({0, 0}).Lines({{1, 0}, {3, 0}, {4, 0}}));
  const Result<RunParameters> p = ParametrizeRun(table, {0, 2});
  ASSERT_TRUE(p);
  EXPECT_EQ(p->params, (std::vector<double>{0.0, 0.25, 0.75, 1.0}));
  EXPECT_EQ(p->middle_element, 1);
  EXPECT_EQ(p->middle_t, 0.5);
  EXPECT_EQ(p->middle_u, 0.5);
  // Lengths 1, 1: the middle is the joint, the start of the second element.
  const Result<RunParameters> joint =
      ParametrizeRun(TableOf(TestPath({0, 0}).Lines({{1, 0}, {2, 0}})), {0, 1});
  ASSERT_TRUE(joint);
  EXPECT_EQ(joint->middle_element, 1);
  EXPECT_EQ(joint->middle_t, 0.0);
  EXPECT_EQ(joint->middle_u, 0.5);
}

TEST(RefitCurves, TheMiddleSnapsToANearEndAndIsFoundWithoutTheParameters) {
  struct Case {
    std::vector<Point2D> ends;  // lines from the origin along x
    std::int32_t element;
    double t;
    double u;
  };
  const std::vector<Case> cases{
      {{{9, 0}, {19, 0}}, 1, 0.0, 9.0 / 19.0},     // just past the first end: its start
      {{{10, 0}, {19, 0}}, 0, 1.0, 10.0 / 19.0},   // just before it: its end
      {{{1, 0}, {4, 0}}, 1, 0.5, (0.25 + 1) / 2},  // well inside: its middle
      {{{5, 0}, {6, 0}, {11, 0}}, 1, 0.5, 0.5},
  };
  for (const Case& c : cases) {
    TestPath path({0, 0});
    for (const Point2D end : c.ends) path.Line(end);
    const ElementFitTable table = TableOf(path.Build());
    const FitRun run{0, table.count() - 1};
    const Result<RunParameters> full = ParametrizeRun(table, run);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->middle_element, c.element) << c.ends.back().x;
    EXPECT_EQ(full->middle_t, c.t) << c.ends.back().x;
    EXPECT_NEAR(full->middle_u, c.u, 1e-15) << c.ends.back().x;
    // The middle alone, and each parameter as the samples read it, are the full ones.
    RunParameters located;
    located.params = {7.0};
    ASSERT_EQ(LocateRunMiddle(table, run, located), Code::kDone);
    EXPECT_EQ(located.params, std::vector<double>{7.0});
    EXPECT_EQ(located.middle_element, full->middle_element);
    EXPECT_EQ(located.middle_t, full->middle_t);
    EXPECT_EQ(located.middle_u, full->middle_u);
    for (std::int32_t k = 0; k <= run.size(); ++k) {
      EXPECT_EQ(RunParameterAt(table, run, located, k), full->params[static_cast<std::size_t>(k)]);
    }
  }
}

TEST(RefitCurves, CubicThroughAPointAndItsShape) {
  // The quarter circle through its 45 degree point: the usual arm of 0.5523.
  const Point2D m{std::sqrt(0.5), std::sqrt(0.5)};
  const Result<std::optional<Cubic>> quarter =
      FitCubicThroughPoint({1, 0}, m, {0, 1}, 0.5, {0, 1}, {-1, 0});
  ASSERT_TRUE(quarter);
  ASSERT_TRUE(*quarter);
  EXPECT_NEAR((*quarter)->p1.y, 4.0 / 3.0 * (std::sqrt(2.0) - 1.0), 1e-12);
  EXPECT_NEAR(host::PointDistance((*quarter)->At(0.5), m), 0.0, 1e-12);
  EXPECT_TRUE(CubicShapeAccepted(**quarter));

  EXPECT_EQ(FitCubicThroughPoint({1, 0}, m, {0, 1}, 0.1, {0, 1}, {-1, 0}).code(),
            Code::kBadArgument);
  EXPECT_FALSE(*FitCubicThroughPoint({0, 0}, {1, 1}, {2, 0}, 0.5, {1, 0}, {1, 0}));
  // The point lies on the other side: the arms would point backwards.
  EXPECT_FALSE(*FitCubicThroughPoint({1, 0}, m * 0.5, {0, 1}, 0.5, {0, 1}, {-1, 0}));

  EXPECT_FALSE(CubicShapeAccepted({{0, 0}, {-1, 1}, {2, 1}, {3, 0}}));  // an arm backwards
  EXPECT_FALSE(CubicShapeAccepted({{0, 0}, {1, 1}, {2, -1}, {3, 0}}));  // an S
  EXPECT_FALSE(CubicShapeAccepted({{0, 0}, {1, 0}, {2, 0}, {3, 0}}));   // on the chord
}

TEST(RefitCurves, SpecksAfterAnElementStayAsTheyAre) {
  // From the grown outline of a bold 8: an arc, then two lines of 3e-7 along its end tangent.
  // Too short to measure, the lines form a run of no length once split from the arc, which
  // must split again rather than fail the whole refit.
  PathRecord path;
  path.points = {
      {0.66588052725108227, 0.5336368120483177},  {0.69852061498152762, 0.5120554331412277},
      {0.86365955910475745, 0.79728814564248118}, {4.0687894903441348, 0.23758529709545595},
      {0.73348835366093124, 0.49449443959782252}, {0.73348861589901537, 0.49449432686150457},
      {0.7334888781403851, 0.49449421413004535}};
  path.codes = {ElementCode::kStart,     ElementCode::kArcMiddle, ElementCode::kArcCentre,
                ElementCode::kArcAngles, ElementCode::kArcEnd,    ElementCode::kLineEnd,
                ElementCode::kLineEnd};
  path.element_count = 3;
  ASSERT_EQ(ComputeElementBBoxes(path), Code::kDone);
  const Result<PathRecord> curves = RefitCurvesInPath(true, 1e-4, path);
  ASSERT_TRUE(curves);
  EXPECT_EQ(curves->points.back(), path.points.back());
  EXPECT_LE(
      testing::LargestDeviation(testing::SamplePath(*curves, 400), testing::SamplePath(path, 400)),
      1e-4);
}

/// From the inline of a traced shape: five arcs down one side of a narrow place, lines round to
/// the round end of a slot that comes within 2.4e-4 of the second arc, and lines back. The
/// slot's end is moved away by `apart`.
PathRecord NarrowPlace(Point2D apart) {
  const Point2D centre{3.2237106496985852, 1.5458807769591369};
  const double radius = 0.049799;
  const double from = 4.6300665225833599;
  const double sweep = -2.9603822782409281;
  const Point2D slot_start = centre + apart + Polar(radius, from);
  const Point2D slot_end = centre + apart + Polar(radius, from + sweep);
  return TestPath({3.0963761160127472, 1.5432259868484732})
      .Arc({3.0020258232289754, 1.0609977799285999}, -0.0074885222950467033)
      .Arc({3.0502751488544524, 1.2797766863524358}, -0.49161264855295173)
      .Arc({3.0819323761720829, 1.3264168473682825}, -0.52941338395741777)
      .Arc({2.9885694353259002, 1.2943620779558693}, -0.35406456105706408)
      .Arc({2.9828972827401787, 1.2851363008849364}, -0.30894931962226646)
      .Lines({{3.45, 1.19}, {3.45, slot_start.y}, slot_start})
      .Arc(centre + apart, sweep)
      .Lines({{slot_end.x, 1.65},
              {3.0963761160127472, 1.65},
              {3.0963761160127472, 1.5432259868484732}});
}

TEST(RefitCurves, CurvesKeepToTheirSideOfANarrowPlace) {
  const double tolerance = 1e-3;
  struct Case {
    const char* name = nullptr;
    Point2D apart;
    bool merges = false;  // the first four arcs become one cubic
  };
  const Case cases[] = {
      {"the slot's end within the tolerance", {0, 0}, false},
      {"the slot's end well away", {0.01, 0.01}, true},
  };
  for (const Case& c : cases) {
    const PathRecord source = NarrowPlace(c.apart);
    ASSERT_FALSE(sarvello::test::LoopsCross({testing::SamplePath(source, 100)})) << c.name;
    const Result<PathRecord> curves = RefitCurvesInPath(true, tolerance, source);
    ASSERT_TRUE(curves) << c.name;
    EXPECT_FALSE(sarvello::test::LoopsCross({testing::SamplePath(*curves, 100)})) << c.name;
    EXPECT_LE(testing::LargestDeviation(testing::SamplePath(*curves, 400),
                                        testing::SamplePath(source, 4000)),
              tolerance)
        << c.name;
    EXPECT_EQ(ReadSegments(*curves)->front().end() == source.points[16], c.merges) << c.name;
  }
}

TEST(RefitCurves, ElementsNearABoxAreFoundAlikeInShortAndLongPaths) {
  // A zigzag of lines and arcs, long enough for the lookup to index its elements, and short.
  for (const int teeth : {4, 1500}) {
    TestPath zigzag({0, 0});
    for (int i = 0; i < teeth; ++i) {
      zigzag.Line({0.01 * (2 * i + 1), (i % 3) * 0.02}).Arc({0.01 * (2 * i + 1.5), 0.0}, kPi / 3);
    }
    const ElementFitTable table = TableOf(zigzag);
    const std::span<const Box2D> reaches = table.Reaches();
    std::mt19937 random(static_cast<unsigned>(teeth));
    std::uniform_real_distribution<double> at(-0.01, 0.02 * teeth + 0.01);
    std::uniform_real_distribution<double> size(0.0, 0.05);
    std::size_t met = 0;
    for (int q = 0; q < 50; ++q) {
      const Point2D corner{at(random), at(random) / teeth};
      const Box2D query =
          host::MinMaxOfPoints(corner, corner + Point2D{size(random), size(random)});
      std::vector<std::int32_t> walked;
      for (std::size_t i = 0; i < reaches.size(); ++i) {
        if (host::BoxesOverlap(query, reaches[i])) walked.push_back(static_cast<std::int32_t>(i));
      }
      std::vector<std::int32_t> found;
      table.ForEachReachMeeting(query, [&](std::int32_t i) { found.push_back(i); });
      EXPECT_EQ(found, walked) << teeth << " teeth, query " << q;
      met += walked.size();
    }
    EXPECT_GT(met, 50U) << teeth << " teeth";
  }
}

TEST(RefitCurves, FailuresLeaveThePathAlone) {
  EXPECT_EQ(RefitCurvesInPath(true, 0.01, TestPath({0, 0}).Cubic({1, 1}, {2, 1}, {3, 0})).code(),
            Code::kBadElement);
  EXPECT_EQ(RefitCurvesInPath(true, 0.01, PathRecord{}).code(), Code::kBadArgument);
  EXPECT_EQ(RefitCurvesInPath(true, 0.01, TestPath({1, 1}).Lines({{1, 1}, {1, 1}, {1, 1}})).code(),
            Code::kUndecided);

  RegionList regions;
  auto region = std::make_unique<RegionRecord>();
  auto contour = std::make_unique<ContourRecord>();
  contour->path = std::make_unique<PathRecord>(Circle());
  region->contours.push_back(std::move(contour));
  regions.push_back(std::move(region));
  ASSERT_EQ(RefitCurvesInRegions(true, 1e-3, regions), Code::kDone);
  EXPECT_EQ(regions.front()->contours.front()->path->element_count, 4);
}

/// Line-arc paths from random cubics, of equal element counts where the cubics allow.
std::vector<PathRecord> RandomLineArcPaths(int count) {
  std::mt19937 random(211);
  std::vector<PathRecord> paths{Circle(), Circle()};
  for (Point2D& p : paths.back().points) p = p * 3.0 + Point2D{1.0, -2.0};
  while (static_cast<int>(paths.size()) < count) {
    const Cubic curve = testing::RandomCubic(random, 2.0);
    paths.push_back(
        CurvesToArcs(5e-4, TestPath(curve.p0).Cubic(curve.p1, curve.p2, curve.p3)).value());
  }
  return paths;
}

TEST(RefitCurves, ATableRebuiltInPlaceForgetsItsLastPath) {
  const std::vector<PathRecord> paths = RandomLineArcPaths(12);
  ElementFitTable table;
  for (const PathRecord& path : paths) {
    ASSERT_EQ(BuildElementFitTable(path, table), Code::kDone);
    const ElementFitTable fresh = TableOf(path);
    ASSERT_EQ(table.count(), fresh.count());
    const FitRun all{0, table.count() - 1};
    const std::span<const NearestSearchEntry> entries = table.SearchEntries(all);
    const std::span<const NearestSearchEntry> fresh_entries = fresh.SearchEntries(all);
    for (std::int32_t i = 0; i < table.count(); ++i) {
      const auto slot = static_cast<std::size_t>(i);
      EXPECT_EQ(table.segment(i), fresh.segment(i));
      EXPECT_EQ(table[i].start_tangent, fresh[i].start_tangent);
      EXPECT_EQ(table[i].end_tangent, fresh[i].end_tangent);
      EXPECT_EQ(table.Turn(i), fresh.Turn(i));
      EXPECT_EQ(table.Reaches()[slot], fresh.Reaches()[slot]);
      EXPECT_EQ(entries[slot].box, fresh_entries[slot].box);
      EXPECT_EQ(entries[slot].middle_direction, fresh_entries[slot].middle_direction);
      EXPECT_EQ(table.PointAt(i, 0.0).value(),
                EvalSegment(table.segment(i), 0.0, EvalOrder::kPoint).value());
      EXPECT_EQ(table.PointAt(i, 1.0).value(),
                EvalSegment(table.segment(i), 1.0, EvalOrder::kPoint).value());
      EXPECT_EQ(table.PointAt(i, 0.5).value(),
                EvalSegment(table.segment(i), 0.5, EvalOrder::kPoint).value());
      // A lone element's curves, from the directions the table keeps, are its own exactly.
      const auto lone = FitRunWithCubic(table, {i, i}, 1e-3).value();
      ASSERT_TRUE(lone);
      EXPECT_EQ(*lone, ElementAsCurves(table.segment(i)));
    }
    EXPECT_EQ(table.RunLeap(all), fresh.RunLeap(all));
  }
  EXPECT_EQ(BuildElementFitTable(TestPath({0, 0}).Cubic({1, 1}, {2, 1}, {3, 0}), table),
            Code::kBadElement);
}

TEST(RefitCurves, ContoursOfAListAreRefittedAsEachAlone) {
  const std::vector<PathRecord> paths = RandomLineArcPaths(12);
  RegionList regions;
  auto region = std::make_unique<RegionRecord>();
  for (const PathRecord& path : paths) {
    auto contour = std::make_unique<ContourRecord>();
    contour->path = std::make_unique<PathRecord>(path);
    region->contours.push_back(std::move(contour));
  }
  regions.push_back(std::move(region));
  ASSERT_EQ(RefitCurvesInRegions(true, 2e-3, regions), Code::kDone);
  std::size_t k = 0;
  for (const ContourRecord* contour : regions.front()->contours) {
    const PathRecord alone = RefitCurvesInPath(true, 2e-3, paths[k++]).value();
    EXPECT_EQ(contour->path->points, alone.points) << k;
    EXPECT_EQ(CodesOf(*contour->path), CodesOf(alone)) << k;
    EXPECT_EQ(contour->path->element_boxes, alone.element_boxes) << k;
    EXPECT_EQ(contour->path->box, alone.box) << k;
  }
}

TEST(RefitCurves, RandomLineArcPathsStayNearTheirSource) {
  std::mt19937 random(116);
  for (int round = 0; round < 120; ++round) {
    const Cubic curve = testing::RandomCubic(random, 2.0);
    const Result<PathRecord> source =
        CurvesToArcs(5e-4, TestPath(curve.p0).Cubic(curve.p1, curve.p2, curve.p3));
    ASSERT_TRUE(source);
    const double tolerance = 0.002;
    const Result<PathRecord> curves = RefitCurvesInPath(true, tolerance, *source);
    ASSERT_TRUE(curves) << round;
    ASSERT_TRUE(testing::AllFinite(curves->points));
    EXPECT_LE(curves->element_count, source->element_count);
    EXPECT_EQ(curves->points.front(), source->points.front());
    EXPECT_EQ(curves->points.back(), source->points.back());
    EXPECT_LE(testing::LargestDeviation(testing::SamplePath(*curves, 200),
                                        testing::SamplePath(*source, 200)),
              tolerance)
        << round;
  }
}

}  // namespace
}  // namespace kelvra
