// Curves to lines and arcs: the classification, the split, the arc fit, and the whole path
// measured against the source by dense sampling both ways.
#include "kelvra/kernel/fit/curves_to_arcs.h"

#include <gtest/gtest.h>

#include <random>

#include "kelvra/kernel/fit/cubic_deviation.h"
#include "kelvra/kernel/fit/cubic_to_arc.h"
#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/three_point_arc.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "tests/kelvra/kernel/fit/sampling.h"
#include "tests/kelvra/kernel/test_paths.h"

namespace kelvra {
namespace {

using testing::TestPath;

constexpr double kKappa = 0.5522847498;
const Cubic kQuarter{{1, 0}, {1, kKappa}, {kKappa, 1}, {0, 1}};

PathRecord CubicPath(const Cubic& c) { return TestPath(c.p0).Cubic(c.p1, c.p2, c.p3); }

/// The largest distance between the two, both ways, by dense sampling.
double TwoWayDeviation(const PathRecord& a, const PathRecord& b) {
  const std::vector<Point2D> sa = testing::SamplePath(a, 400);
  const std::vector<Point2D> sb = testing::SamplePath(b, 400);
  return std::max(testing::LargestDeviation(sa, sb), testing::LargestDeviation(sb, sa));
}

TEST(CurvesToArcs, QuarterCircleBecomesOneArc) {
  const Result<PathRecord> arcs = CurvesToArcs(0.001, CubicPath(kQuarter));
  ASSERT_TRUE(arcs);
  ASSERT_EQ(testing::CodesOf(*arcs), (std::vector<int>{0, 4, 5, 6, 7}));
  EXPECT_NEAR(host::PointDistance(arcs->points[2], {0, 0}), 0.0, 1e-6);
  EXPECT_NEAR(arcs->points[3].y, kPi / 2, 1e-6);
  EXPECT_NEAR(host::PointDistance(arcs->points[1], {std::sqrt(0.5), std::sqrt(0.5)}), 0.0, 1e-6);
  EXPECT_EQ(arcs->points.back(), kQuarter.p3);
  EXPECT_NEAR(arcs->box.max.x, 1.0, 1e-9);
  EXPECT_NEAR(arcs->box.max.y, 1.0, 1e-9);
}

TEST(CurvesToArcs, ShapesOfSingleCubics) {
  struct Case {
    const char* name;
    Cubic curve;
    std::vector<int> codes;  // empty: only more than one element is asked for
  };
  const Case cases[] = {
      {"controls at the thirds of the chord", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {0, 1}},
      {"four coincident points", {{2, 2}, {2, 2}, {2, 2}, {2, 2}}, {0, 1}},
      {"a half circle", {{1, 0}, {1, 4.0 / 3}, {-1, 4.0 / 3}, {-1, 0}}, {}},
      {"an S", {{0, 0}, {1, 1}, {2, -1}, {3, 0}}, {}},
  };
  for (const Case& c : cases) {
    const Result<PathRecord> arcs = CurvesToArcs(0.001, CubicPath(c.curve));
    ASSERT_TRUE(arcs) << c.name;
    if (c.codes.empty()) {
      EXPECT_GT(arcs->element_count, 1) << c.name;
    } else {
      EXPECT_EQ(testing::CodesOf(*arcs), c.codes) << c.name;
    }
    EXPECT_LE(TwoWayDeviation(CubicPath(c.curve), *arcs), 0.001) << c.name;
  }
}

TEST(CurvesToArcs, LoopWithMeetingEndsKeepsItsShape) {
  const Cubic loop{{0, 0}, {3, 3}, {-3, 3}, {0, 0}};
  const Result<PathRecord> arcs = CurvesToArcs(0.001, CubicPath(loop));
  ASSERT_TRUE(arcs);
  EXPECT_GT(arcs->element_count, 1);
  EXPECT_NEAR(arcs->box.max.y, 2.25, 0.001);
  EXPECT_LE(TwoWayDeviation(CubicPath(loop), *arcs), 0.001);
  // A loop that stays within the tolerance of its ends is a line of no length.
  EXPECT_TRUE(ClassifyCubic({{0, 0}, {1e-4, 0}, {0, 1e-4}, {0, 0}}, 0.001).is_line);
}

TEST(CurvesToArcs, SplitParameters) {
  // A point-symmetric S: the control line crosses the chord at its middle.
  EXPECT_NEAR(ChooseSplitParameter({{0, 0}, {1, 1}, {2, -1}, {3, 0}}, false), 0.475, 1e-12);
  // The control line crosses the chord's line past its end: the split stays on the curve.
  EXPECT_NEAR(ChooseSplitParameter({{0, 0}, {3, 1}, {3, -1}, {1, 0}}, std::nullopt), 0.775, 1e-12);
  // One side: in proportion to the arms, or the middle when both arms vanish.
  EXPECT_NEAR(ChooseSplitParameter({{0, 0}, {0, 1}, {3, 3}, {3, 0}}, true), 0.625, 1e-12);
  EXPECT_EQ(ChooseSplitParameter({{0, 0}, {0, 0}, {1, 0}, {1, 0}}, true), 0.5);
}

TEST(CurvesToArcs, LinesAndArcsPassThroughAndCurvesBetweenThemConvert) {
  const PathRecord source = TestPath({-1, 0})
                                .Line({1, 0})
                                .Cubic(kQuarter.p1, kQuarter.p2, kQuarter.p3)
                                .Arc({0, 0}, kPi / 2)
                                .Line({-1, -2});
  const Result<PathRecord> arcs = CurvesToArcs(0.001, source);
  ASSERT_TRUE(arcs);
  // The quarter cubic becomes an arc; with the quarter arc after it, it would make a half turn,
  // beyond the largest merged sweep, so four elements stay.
  EXPECT_EQ(testing::CodesOf(*arcs), (std::vector<int>{0, 1, 4, 5, 6, 7, 4, 5, 6, 7, 1}));
  EXPECT_LE(TwoWayDeviation(source, *arcs), 0.001);
  EXPECT_EQ(arcs->element_boxes.size(), 4u);
}

TEST(CurvesToArcs, ALineKeepsItsStoredBoxOnlyWhereThePathKeepsOneForEachElement) {
  PathRecord source = TestPath({-1, 0}).Line({1, 0}).Cubic(kQuarter.p1, kQuarter.p2, kQuarter.p3);
  // A stored box that no element's own box matches tells which one the line carries over.
  const Box2D stored{{-5, -5}, {5, 5}};
  source.element_boxes = {stored, stored};
  const Result<PathRecord> kept = CurvesToArcs(0.001, source);
  ASSERT_TRUE(kept);
  ASSERT_EQ(kept->element_boxes.size(), 2u);
  EXPECT_EQ(kept->element_boxes[0], stored);
  // A path that counts an element more than it holds keeps no box for each: every box is the
  // element's own.
  source.element_count = 3;
  source.element_boxes.push_back(stored);
  const Result<PathRecord> own = CurvesToArcs(0.001, source);
  ASSERT_TRUE(own);
  ASSERT_EQ(own->element_boxes.size(), 2u);
  EXPECT_EQ(own->element_boxes[0], (Box2D{{-1, 0}, {1, 0}}));
}

TEST(CurvesToArcs, FailuresLeaveNothingHalfDone) {
  EXPECT_EQ(CurvesToArcs(1e-15, CubicPath({{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}})).code(),
            Code::kStackFull);
  EXPECT_EQ(CurvesToArcs(0.001, PathRecord{}).code(), Code::kBadArgument);
  PathRecord bad = CubicPath(kQuarter);
  bad.codes[2] = ElementCode::kArcCentre;
  EXPECT_EQ(CurvesToArcs(0.001, bad).code(), Code::kBadElement);

  RegionList regions;
  auto region = std::make_unique<RegionRecord>();
  for (const PathRecord& path : {CubicPath(kQuarter), bad}) {
    auto contour = std::make_unique<ContourRecord>();
    contour->path = std::make_unique<PathRecord>(path);
    region->contours.push_back(std::move(contour));
  }
  regions.push_back(std::move(region));
  EXPECT_EQ(CurvesToArcsInRegions(0.001, regions), Code::kBadElement);
  // The contour before the failure stays converted.
  EXPECT_EQ(regions.front()->contours.front()->path->codes[1], ElementCode::kArcMiddle);
}

TEST(CurvesToArcs, RandomCurvesStayWithinTheTolerance) {
  std::mt19937 random(115);
  std::uniform_real_distribution<double> tolerance_range(1e-3, 0.05);
  for (int round = 0; round < 150; ++round) {
    const Cubic curve = testing::RandomCubic(random, 2.0);
    const double tolerance = tolerance_range(random);
    const Result<PathRecord> arcs = CurvesToArcs(tolerance, CubicPath(curve));
    ASSERT_TRUE(arcs) << round;
    ASSERT_TRUE(testing::AllFinite(arcs->points)) << round;
    EXPECT_EQ(arcs->points.front(), curve.p0);
    EXPECT_EQ(arcs->points.back(), curve.p3);
    EXPECT_LE(TwoWayDeviation(CubicPath(curve), *arcs), tolerance) << round;
  }
}

TEST(CurvesToArcs, AnArcFitsOnlyWhereBothEndTangentsTurnWithinTheLimit) {
  // A quarter circle whose end arms are turned so that the cubic's tangents and its arc's part
  // by angles around the limit of 5 degrees, in fine steps; the fit's answer must be what the
  // full tangents of both give.
  constexpr double kLimit = 0.087266462;
  constexpr double kTolerance = 0.2;
  int accepted = 0;
  int rejected = 0;
  for (int step = 0; step <= 2000; ++step) {
    const double turn = 0.15 + 0.05 * step / 2000.0;
    const Point2D u{std::cos(turn), std::sin(turn)};
    const Point2D v{std::cos(0.3 * turn), -std::sin(0.3 * turn)};
    const Cubic c{
        {1, 0}, Point2D{1, 0} + kKappa * Point2D{-u.y, u.x}, Point2D{0, 1} + kKappa * v, {0, 1}};
    const Point2D middle = PointOfPowerBasis(host::CopyCubic(c), 0.5);
    const ThreePointArc circle = ArcFromThreePoints(c.p0, middle, c.p3);
    ASSERT_EQ(circle.status, Code::kDone);
    const Arc fitted{circle.centre, circle.radius, circle.start_angle, circle.sweep, c.p0,
                     middle,        c.p3};
    bool within = CubicDeviationFromCircle(c, circle.centre, circle.radius) <= kTolerance;
    for (const double t : {0.0, 1.0}) {
      const Result<Point2D> along_curve = EvalCubicSegment(c, nullptr, t, EvalOrder::kTangent);
      const Result<Point2D> along_arc = EvalArcSegment(fitted, t, EvalOrder::kTangent);
      ASSERT_TRUE(along_curve && along_arc);
      within = within && TurnWithin(*along_curve, *along_arc, kLimit);
    }
    const Result<std::optional<ArcFit>> fit = FitArcToCubic(c, kTolerance);
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->has_value(), within) << turn;
    (within ? accepted : rejected) += 1;
  }
  // The fixture holds both answers, on either side of the limit.
  EXPECT_GT(accepted, 100);
  EXPECT_GT(rejected, 100);
}

TEST(CurvesToArcs, AKnownDeviationChangesNeitherThePiecesNorTheLargest) {
  std::mt19937 random(116);
  int settled = 0;
  for (int round = 0; round < 300; ++round) {
    const Cubic curve = testing::RandomCubic(random, 2.0);
    const Result<ConvertedCubic> full = CubicToLinesAndArcs(curve, 0.001);
    ASSERT_TRUE(full) << round;
    for (const double known : {0.0, 0.5 * full->deviation, full->deviation, 0.0009, 0.001}) {
      const Result<ConvertedCubic> quick = CubicToLinesAndArcs(curve, 0.001, known);
      ASSERT_TRUE(quick) << round;
      EXPECT_EQ(quick->segments, full->segments) << round << " " << known;
      EXPECT_EQ(std::max(quick->deviation, known), std::max(full->deviation, known)) << round;
      if (quick->deviation != full->deviation) ++settled;
    }
  }
  EXPECT_GT(settled, 0);  // some pieces were not measured exactly
}

TEST(CurvesToArcs, AKnownDeviationLeavesTheLargestOfALineExact) {
  // Flat cubics that become one line, with controls off the chord on one side, on both, or on
  // it; the known deviation lies below, at and above what each strays.
  const std::vector<Cubic> flat = {
      {{0, 0}, {1, 0.0004}, {2, 0.0004}, {3, 0}},
      {{0, 0}, {1, 0.0003}, {2, -0.0001}, {3, 0}},
      {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
      {{5, 5}, {5.0002, 6}, {5.0002, 7}, {5, 8}},
      {{0, 0}, {0.01, 0.0001}, {2.99, 0.0002}, {3, 0}},
  };
  for (const Cubic& curve : flat) {
    const Result<ConvertedCubic> full = CubicToLinesAndArcs(curve, 0.001);
    ASSERT_TRUE(full);
    ASSERT_EQ(full->segments.size(), 1u) << curve.p1.x;
    ASSERT_TRUE(full->segments[0].is_line());
    EXPECT_EQ(full->deviation, CubicDeviationFromLine(curve, *full->segments[0].line()));
    for (const double known : {0.0, 0.5 * full->deviation, full->deviation, full->deviation + 1e-13,
                               2.0 * full->deviation + 1e-9, 0.001}) {
      const Result<ConvertedCubic> quick = CubicToLinesAndArcs(curve, 0.001, known);
      ASSERT_TRUE(quick);
      EXPECT_EQ(quick->segments, full->segments);
      EXPECT_EQ(std::max(quick->deviation, known), std::max(full->deviation, known)) << known;
    }
  }
}

}  // namespace
}  // namespace kelvra
