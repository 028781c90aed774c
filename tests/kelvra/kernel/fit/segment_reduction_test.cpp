// Segment reduction: which neighbours merge, over how many passes, and what is left alone.
#include "kelvra/kernel/fit/segment_reduction.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "kelvra/kernel/fit/element_merge.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/path/path_form.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/three_point_arc.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/kernel/primitives/vectors.h"
#include "tests/kelvra/kernel/fit/sampling.h"
#include "tests/kelvra/kernel/test_paths.h"

namespace kelvra {
namespace {

using testing::TestPath;

constexpr double kDegree = kPi / 180.0;

Point2D Polar(double radius, double angle) {
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

/// Two lines of length `length` meeting with a turn of `turn` radians.
PathRecord Corner(double length, double turn) {
  return TestPath({0, 0}).Line({length, 0}).Line(Point2D{length, 0} + Polar(length, turn));
}

/// Two arcs of the unit circle, each sweeping `sweep`, starting at angle 0.
PathRecord TwoArcs(double sweep) { return TestPath({1, 0}).Arc({0, 0}, sweep).Arc({0, 0}, sweep); }

TEST(ReduceSegments, WorkedCases) {
  struct Case {
    const char* name = nullptr;
    PathRecord path;
    std::int32_t elements = 0;
  };
  const Case cases[] = {
      {"three collinear unit lines", TestPath({0, 0}).Lines({{1, 0}, {2, 0}, {3, 0}}), 1},
      {"a 6 degree corner", Corner(1.0, 6 * kDegree), 2},
      {"a 4 degree corner within the tolerance", Corner(0.1, 4 * kDegree), 1},
      {"a 4 degree corner beyond the tolerance", Corner(1.0, 4 * kDegree), 2},
      {"two counter-clockwise 80 degree arcs", TwoArcs(80 * kDegree), 1},
      {"two counter-clockwise 85 degree arcs", TwoArcs(85 * kDegree), 2},
      {"two clockwise 85 degree arcs", TwoArcs(-85 * kDegree), 1},
      {"two arcs that make a half turn", TwoArcs(90 * kDegree), 2},
      {"a right angle", TestPath({0, 0}).Lines({{1, 0}, {1, 1}}), 2},
  };
  for (const Case& c : cases) {
    PathRecord path = c.path;
    ASSERT_EQ(ReduceSegments(0.01, path), Code::kDone) << c.name;
    EXPECT_EQ(path.element_count, c.elements) << c.name;
    EXPECT_EQ(path.points.front(), c.path.points.front()) << c.name;
    EXPECT_EQ(path.points.back(), c.path.points.back()) << c.name;
    EXPECT_EQ(path.element_boxes.size(), static_cast<std::size_t>(path.element_count));
  }
}

TEST(ReduceSegments, MergedArcsLieOnTheirCircle) {
  PathRecord path = TwoArcs(80 * kDegree);
  ASSERT_EQ(ReduceSegments(0.01, path), Code::kDone);
  ASSERT_EQ(path.element_count, 1);
  const Arc arc = *SegmentAt(path, 0)->arc();
  EXPECT_NEAR(arc.sweep, 160 * kDegree, 1e-9);
  EXPECT_NEAR(host::PointDistance(arc.centre, {0, 0}), 0.0, 1e-9);
  EXPECT_NEAR(host::PointDistance(arc.middle, Polar(1, 80 * kDegree)), 0.0, 1e-9);
  EXPECT_NEAR(path.box.max.y, 1.0, 1e-9);
}

TEST(ReduceSegments, AChainOfArcsMergesOneAfterAnotherOnTheirCircle) {
  // Arcs merged in one pass meet again in the next with their own new ends.
  PathRecord path = TestPath({1, 0})
                        .Arc({0, 0}, 30 * kDegree)
                        .Arc({0, 0}, 30 * kDegree)
                        .Arc({0, 0}, 30 * kDegree)
                        .Arc({0, 0}, 30 * kDegree)
                        .Arc({0, 0}, 30 * kDegree)
                        .Arc({0, 0}, 30 * kDegree);
  ASSERT_EQ(ReduceSegments(0.01, path), Code::kDone);
  ASSERT_EQ(path.element_count, 2);
  for (std::int32_t i = 0; i < path.element_count; ++i) {
    const Arc arc = *SegmentAt(path, i)->arc();
    EXPECT_NEAR(host::PointDistance(arc.centre, {0, 0}), 0.0, 1e-9) << i;
    EXPECT_NEAR(host::PointDistance(arc.middle, {0, 0}), 1.0, 1e-9) << i;
  }
  EXPECT_NEAR(SegmentAt(path, 0)->arc()->sweep, 120 * kDegree, 1e-9);
}

TEST(ReduceSegments, LineContinuingAnArcMergesInEitherOrder) {
  // An arc of the unit circle, and a short tangent line that stays within the tolerance of the
  // circle's extension.
  const double sweep = 0.2;
  const double line = 0.1;
  const PathRecord arc_then_line =
      TestPath({1, 0}).Arc({0, 0}, sweep).Line(Polar(1, sweep) + Polar(line, sweep + kPi / 2));
  const PathRecord line_then_arc = TestPath({1, -line}).Line({1, 0}).Arc({0, 0}, sweep);
  for (PathRecord path : {arc_then_line, line_then_arc}) {
    const PathRecord source = path;
    ASSERT_EQ(ReduceSegments(0.01, path), Code::kDone);
    EXPECT_EQ(path.element_count, 1);
    EXPECT_TRUE(SegmentAt(path, 0)->is_arc());
    EXPECT_LE(testing::LargestDeviation(testing::SamplePath(source, 200),
                                        testing::SamplePath(path, 2000)),
              0.01);
  }
}

TEST(ReduceSegments, LongFormComesOutAsItsShortFormReduces) {
  // Reduced from the long form, a path must come out bit for bit as its short form reduces,
  // whether something merges or not. Where an element's own start lies off the end before it,
  // by less than meeting distance, the short form's reading of it (from that end) must decide.
  struct Case {
    const char* name = nullptr;
    PathRecord path;
    bool nudge = false;  // move the second element's own start off the end before it
  };
  // A corner, then a line that an arc continues: the line and the arc merge into an arc that
  // runs from the line's start.
  const PathRecord corner_then_arc =
      TestPath({0, -0.1}).Line({1, -0.1}).Line({1, 0}).Arc({0, 0}, 0.2).Line({0, 0});
  const Case cases[] = {
      {"two arcs that merge", TwoArcs(80 * kDegree), false},
      {"a corner that stays", Corner(1.0, 6 * kDegree), false},
      {"a line merging into an arc", corner_then_arc, false},
      {"a line merging into an arc, its start nudged", corner_then_arc, true},
  };
  constexpr double kNudge = 1e-8;
  for (const Case& c : cases) {
    PathRecord long_form = c.path;
    ASSERT_EQ(short2long(long_form), Code::kDone) << c.name;
    if (c.nudge) {
      const Result<std::vector<std::int32_t>> starts = ElementStartSlots(long_form);
      ASSERT_TRUE(starts && starts->size() > 2) << c.name;
      long_form.points[static_cast<std::size_t>((*starts)[1])].x += kNudge;
    }
    PathRecord expected = long_form;
    ASSERT_EQ(long2short(expected), Code::kDone) << c.name;
    ASSERT_EQ(ReduceSegments(0.01, expected), Code::kDone) << c.name;
    PathRecord reduced = long_form;
    ASSERT_EQ(ReduceSegmentsToShortForm(0.01, reduced), Code::kDone) << c.name;
    EXPECT_EQ(reduced.element_count, expected.element_count) << c.name;
    EXPECT_EQ(reduced.codes, expected.codes) << c.name;
    EXPECT_EQ(reduced.element_boxes, expected.element_boxes) << c.name;
    EXPECT_EQ(reduced.box, expected.box) << c.name;
    ASSERT_EQ(reduced.points.size(), expected.points.size()) << c.name;
    for (std::size_t i = 0; i < reduced.points.size(); ++i) {
      using Bits = std::array<std::uint64_t, 2>;
      EXPECT_EQ(std::bit_cast<Bits>(reduced.points[i]), std::bit_cast<Bits>(expected.points[i]))
          << c.name << " slot " << i;
    }
  }
}

TEST(ReduceSegments, ToleranceShrinksWithEachPass) {
  // The first pair needs nearly the whole tolerance and merges in the first pass. The merged
  // line and the last one would pass with 80% of it, but meet only in the second pass.
  const double sag = 0.0099;
  PathRecord path = TestPath({0, 0}).Lines({{1, sag}, {2, 0}, {2.5, sag}});
  ASSERT_EQ(ReduceSegments(0.01, path), Code::kDone);
  EXPECT_EQ(path.points, (std::vector<Point2D>{{0, 0}, {2, 0}, {2.5, sag}}));

  // The same at the path's end: the last pair merges in the first pass, and the line before it
  // would pass with the merged one only with 84% of the tolerance, which is not left by the time
  // the two are tried.
  PathRecord end_first = TestPath({2.5, 0.0105}).Lines({{2, 0}, {1, sag}, {0, 0}});
  ASSERT_EQ(ReduceSegments(0.01, end_first), Code::kDone);
  EXPECT_EQ(end_first.points, (std::vector<Point2D>{{2.5, 0.0105}, {2, 0}, {0, 0}}));
}

TEST(ReduceSegments, PathsThatDoNotMergeAreLeftAlone) {
  // Without element boxes, and nothing merges: not even rewritten.
  PathRecord square = testing::SquareA();
  square.element_boxes.clear();
  const PathRecord before = square;
  ASSERT_EQ(ReduceSegments(0.01, square), Code::kDone);
  EXPECT_EQ(square.points, before.points);
  EXPECT_TRUE(square.element_boxes.empty());

  PathRecord one = TestPath({0, 0}).Line({1, 0});
  ASSERT_EQ(ReduceSegments(0.01, one), Code::kDone);
  EXPECT_EQ(one.element_count, 1);
}

TEST(ReduceSegments, RefusesCubicsAndBrokenPaths) {
  PathRecord with_cubic = TestPath({0, 0}).Line({1, 0}).Cubic({2, 0}, {3, 1}, {3, 2});
  const PathRecord before = with_cubic;
  EXPECT_EQ(ReduceSegments(0.01, with_cubic), Code::kBadElement);
  EXPECT_EQ(with_cubic.points, before.points);
  PathRecord empty;
  EXPECT_EQ(ReduceSegments(0.01, empty), Code::kBadArgument);

  // Elements that do not meet, and types that are neither lines nor arcs, are refused.
  const Line a{{0, 0}, {1, 0}};
  const Line b{{1, 1e-3}, {2, 0}};
  EXPECT_EQ(MergeLines(a, b, 0.01).code(), Code::kBadArgument);
  const Cubic cubic{{-1, 0}, {-1, 1}, {0, 1}, {0, 0}};
  EXPECT_EQ(MergeElementPair(cubic, Line{{0, 0}, {1, 0}}, 0.01, true).code(), Code::kBadElement);
}

TEST(ReduceSegments, AnArcOfNoRadiusGivesWayToItsNeighbourStretchedOverIt) {
  // A speck of an arc at the start of a quarter circle: the quarter takes the speck's start,
  // and its radius is measured from there.
  const Point2D speck_start{1 + 5e-9, 0};
  const Arc speck =
      Arc::Through(speck_start, {1 + 2.5e-9, 2.5e-9}, {1 + 2.5e-9, 0}, 0.0, kPi, {1, 0});
  const Arc quarter = *SegmentAt(TestPath({1, 0}).Arc({0, 0}, kPi / 2).Build(), 0)->arc();
  const MergeResult merged = MergeElementPair(speck, quarter, 0.01, true);
  ASSERT_TRUE(merged.ok());
  ASSERT_TRUE(*merged);
  const Arc& arc = *(*merged)->arc();
  EXPECT_EQ(arc.start, speck_start);
  EXPECT_EQ(arc.end, quarter.end);
  EXPECT_EQ(arc.centre, quarter.centre);
  EXPECT_EQ(arc.sweep, quarter.sweep);
  EXPECT_EQ(arc.radius, host::PointDistance(speck_start, quarter.centre));
  EXPECT_NE(arc.radius, quarter.radius);
}

/// The arc from `start` about `centre` that sweeps `sweep`.
Arc ArcFrom(Point2D start, Point2D centre, double sweep) {
  const double radius = host::PointDistance(start, centre);
  const double angle = std::atan2(start.y - centre.y, start.x - centre.x);
  return Arc::Through(start, centre + Polar(radius, angle + 0.5 * sweep), centre, angle, sweep,
                      centre + Polar(radius, angle + sweep));
}

TEST(MergeElementPair, TangentsWorkedOutBeforeGiveTheSameMerge) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  int merges = 0;
  for (int i = 0; i < 3000; ++i) {
    // An arc, then a neighbour that nearly continues it: an arc about a centre near its own
    // (some of rounding size), or a line along its end tangent; in either order.
    const double radius = i % 50 == 0 ? 1e-7 : 0.2 + unit(random) * 0.1;
    const Point2D start{unit(random), unit(random)};
    const Arc arc = ArcFrom(start, start + Polar(radius, unit(random) * kPi), unit(random) * 1.5);
    const Point2D drift{1e-3 * unit(random), 1e-3 * unit(random)};
    const Arc next = ArcFrom(arc.end, arc.centre + drift, unit(random) * 1.5);
    const Point2D heading = arc.end - arc.centre;
    const double turn = arc.sweep > 0.0 ? 1.0 : -1.0;
    const Line line{arc.end,
                    arc.end + Point2D{-heading.y, heading.x} * (turn * (0.5 + unit(random)))};
    const double tolerance = i % 3 == 0 ? 1e-4 : 0.01;
    const bool allow_line = i % 2 == 0;
    const ArcEndTangents arc_tangents = MergeTangentsOf(arc);
    const ArcEndTangents next_tangents = MergeTangentsOf(next);
    const Line back{line.end, line.start};
    const Arc reversed = arc.Reversed();
    const ArcEndTangents reversed_tangents = MergeTangentsOf(reversed);
    struct Pair {
      Segment a, b;
      const ArcEndTangents* ta = nullptr;
      const ArcEndTangents* tb = nullptr;
    };
    const Pair pairs[] = {{arc, next, &arc_tangents, &next_tangents},
                          {arc, line, &arc_tangents, nullptr},
                          {back, reversed, nullptr, &reversed_tangents}};
    for (const Pair& pair : pairs) {
      const MergeResult plain = MergeElementPair(pair.a, pair.b, tolerance, allow_line);
      const MergeResult given =
          MergeElementPair(pair.a, pair.b, tolerance, allow_line, pair.ta, pair.tb);
      ASSERT_EQ(given.code(), plain.code()) << i;
      if (!plain.ok()) continue;
      ASSERT_EQ(given->has_value(), plain->has_value()) << i;
      if (!*plain) continue;
      EXPECT_TRUE(**given == **plain) << i;
      ++merges;
    }
  }
  // The table holds merges and refusals, not only one kind.
  EXPECT_GT(merges, 500);
  EXPECT_LT(merges, 8000);
}

TEST(MergeElementPair, AShortLineBesideAnArcMergesOnlyWhereTheEndReferencesAllow) {
  // An arc and a line far shorter than 16 tolerances from its end, turned from its tangent by
  // up to 15 degrees, in either order. Whatever merges them, arc or line, keeps both outer end
  // tangents within the 5 degrees, and nothing merges where the references rule it out.
  std::mt19937 random(17);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  constexpr double kTolerance = 0.01;
  int merges = 0;
  int ruled_out = 0;
  for (int i = 0; i < 3000; ++i) {
    const Point2D start{10.0 * unit(random), 10.0 * unit(random)};
    const double radius = 0.3 + 0.2 * unit(random);
    const double sweep = (unit(random) > 0.0 ? 1.0 : -1.0) * (0.05 + 0.5 * (1.0 + unit(random)));
    const Arc arc = ArcFrom(start, start + Polar(radius, kPi * unit(random)), sweep);
    const Result<Point2D> along = MergeTangentsOf(arc).end;
    ASSERT_TRUE(along.ok()) << i;
    const double heading = std::atan2(along->y, along->x) + 15.0 * kDegree * unit(random);
    const Line line{arc.end, arc.end + Polar(0.002 + 0.06 * (1.0 + unit(random)), heading)};
    const Line back{line.end, line.start};
    const Arc reversed = arc.Reversed();
    const std::array<std::array<Segment, 2>, 2> pairs{{{arc, line}, {back, reversed}}};
    for (const auto& [a, b] : pairs) {
      const MergeResult merged = MergeElementPair(a, b, kTolerance, true);
      ASSERT_TRUE(merged.ok()) << i;
      const Point2D s = a.start();
      const Point2D e = b.end();
      const Result<Point2D> start_reference = EvalSegment(a, 0.0, EvalOrder::kTangent);
      const Result<Point2D> end_reference = EvalSegment(b, 1.0, EvalOrder::kTangent);
      ASSERT_TRUE(start_reference.ok() && end_reference.ok()) << i;
      if (EndReferencesRuleOutMerge(s, e, *start_reference, *end_reference)) {
        EXPECT_FALSE(merged->has_value()) << i;
        ++ruled_out;
      }
      if (!*merged) continue;
      ++merges;
      const Result<Point2D> t0 = EvalSegment(**merged, 0.0, EvalOrder::kTangent);
      const Result<Point2D> t1 = EvalSegment(**merged, 1.0, EvalOrder::kTangent);
      ASSERT_TRUE(t0.ok() && t1.ok()) << i;
      EXPECT_LE(std::fabs(TurnAngle(*start_reference, *t0)), 5.0 * kDegree + 1e-9) << i;
      EXPECT_LE(std::fabs(TurnAngle(*end_reference, *t1)), 5.0 * kDegree + 1e-9) << i;
    }
  }
  // The table holds merges and pairs the references rule out, not only one kind.
  EXPECT_GT(merges, 300);
  EXPECT_GT(ruled_out, 300);
}

TEST(MergeElementPair, PairsKeptApartByTheirPointsNeverMerge) {
  // Arcs continued by an arc of another radius, or by a line, in either order; the radii from
  // equal to several times apart, the tolerance from far below the arcs' sagitta to beyond it,
  // near the origin and far from it. Besides, arcs continued with a kink at the joint, and
  // along their own circle to an end pushed off it by about the tolerance, where merges and
  // refusals lie closest. Wherever the points keep a pair apart the full trial answers no
  // element, with no failure; and the points settle both kinds of pair often.
  std::mt19937 random(17);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  int kept_apart = 0;
  int merges = 0;
  for (int i = 0; i < 6000; ++i) {
    const double far = i % 5 == 0 ? 1e4 : 1.0;
    const Point2D start{far * unit(random), far * unit(random)};
    const double radius = 0.5 + 0.4 * unit(random);
    const Arc arc = ArcFrom(start, start + Polar(radius, kPi * unit(random)), 0.8 * unit(random));
    // The neighbour's centre lies on the joint's normal, so the pair turns smoothly, at a radius
    // from nearly the same to several times more or less.
    const double ratio = std::exp((i % 4 == 0 ? 0.05 : 1.5) * unit(random));
    const Point2D inward = (arc.centre - arc.end) / radius;
    const Arc next = ArcFrom(arc.end, arc.end + inward * (radius * ratio), arc.sweep);
    // Lines along the end tangents, reaching on from the end and up to the start.
    const double turn = arc.sweep > 0.0 ? 1.0 : -1.0;
    const Point2D end_tangent = Point2D{inward.y, -inward.x} * turn;
    const Point2D outward_at_start = (arc.start - arc.centre) / radius;
    const Point2D start_tangent = Point2D{-outward_at_start.y, outward_at_start.x} * turn;
    const double length = 0.1 + 0.5 * std::fabs(unit(random));
    const Line ahead{arc.end, arc.end + end_tangent * length};
    const Line before{arc.start - start_tangent * length, arc.start};
    const double tolerance = std::pow(10.0, -1.0 - 3.5 * std::fabs(unit(random)));
    const double kink = 0.2 * unit(random) * std::fabs(unit(random));
    const Point2D kinked_inward{inward.x * std::cos(kink) - inward.y * std::sin(kink),
                                inward.x * std::sin(kink) + inward.y * std::cos(kink)};
    const Arc kinked = ArcFrom(arc.end, arc.end + kinked_inward * (radius * ratio), arc.sweep);
    const Arc onward = ArcFrom(arc.end, arc.centre, 0.5 * arc.sweep);
    const Point2D pushed =
        onward.end + (onward.end - arc.centre) / radius * tolerance * (2.0 * unit(random));
    const Arc off_circle = onward.EndingAt(pushed);
    const bool allow_line = i % 2 == 0;
    const std::pair<Segment, Segment> pairs[] = {
        {arc, next}, {arc, ahead}, {before, arc}, {arc, kinked}, {arc, off_circle}};
    for (const auto& [a, b] : pairs) {
      const bool apart = PairClearlyKeepsApart(ElementTriple(a), ElementTriple(b), tolerance);
      const MergeResult merged = MergeElementPair(a, b, tolerance, allow_line);
      if (merged.ok() && *merged) ++merges;
      if (!apart) continue;
      ++kept_apart;
      ASSERT_TRUE(merged.ok()) << i;
      EXPECT_FALSE(merged->has_value()) << i;
    }
  }
  EXPECT_GT(kept_apart, 3000);
  EXPECT_GT(merges, 1000);
}

TEST(MergeElementPair, PairsThatMayFailAreNotKeptApart) {
  // Where the trial may end in a failure, or a neighbour of no size gives way, the points
  // settle nothing.
  const Arc arc = ArcFrom({1, 0}, {0, 0}, 0.5);
  const Arc bent = ArcFrom(arc.end, arc.end * 1.2, 1.5);
  const Arc apart_arc = ArcFrom(arc.end + Point2D{1e-3, 0}, arc.end * 1.2, 0.5);
  const Arc speck = ArcFrom(arc.end, arc.end + Point2D{1e-9, 0}, 1.0);
  const Line point{arc.end, arc.end};
  ASSERT_TRUE(PairClearlyKeepsApart(ElementTriple(arc), ElementTriple(bent), 1e-4));
  EXPECT_FALSE(PairClearlyKeepsApart(ElementTriple(arc), ElementTriple(apart_arc), 1e-4));
  EXPECT_EQ(MergeElementPair(arc, apart_arc, 1e-4, true).code(), Code::kBadArgument);
  EXPECT_FALSE(PairClearlyKeepsApart(ElementTriple(arc), ElementTriple(speck), 1e-4));
  EXPECT_FALSE(PairClearlyKeepsApart(ElementTriple(arc), ElementTriple(point), 1e-4));
  EXPECT_FALSE(PairClearlyKeepsApart(ElementTriple(Line{{0, 0}, {1, 0}}),
                                     ElementTriple(Line{{1, 0}, {1, 1}}), 1e-4));
}

TEST(MergeElementPair, ArcsWhoseBlendMeetsAnEndStayDegenerateWhereTheCircleMisses) {
  // A first arc of a tiny chord that the second continues: the blend point lies at the joint,
  // within meeting distance of the start, so the arms have no direction. That fails the trial
  // even where the circle through the points clearly misses a check, which alone would only
  // refuse the arc and try the line.
  int missed = 0;
  for (int i = 0; i < 40; ++i) {
    const double turn = (i % 2 == 0 ? 1.0 : -1.0) * (0.05 + 0.005 * i);
    const Point2D start{1.0 + 0.1 * i, 2.0};
    const Arc tiny = ArcFrom(start, start + Polar(1e-6, 0.3 * i), turn);
    const Point2D inward = (tiny.centre - tiny.end) / host::PointDistance(tiny.centre, tiny.end);
    const Arc next = ArcFrom(tiny.end, tiny.end + inward * (0.3 + 0.01 * i), 30.0 * turn);
    const double tolerance = i % 3 == 0 ? 1e-6 : 1e-4;
    if (CircleClearlyMissesCheck(tiny.start, tiny.end, next.end, next.middle, tolerance)) ++missed;
    for (const bool allow_line : {false, true}) {
      const MergeResult merged = MergeArcs(tiny, next, tolerance, allow_line);
      EXPECT_EQ(merged.code(), Code::kDegenerate) << i;
    }
  }
  EXPECT_GT(missed, 10);
}

TEST(MergeElementPair, EndReferencesRuleOutOnlyWhatNoArcOrLineKeeps) {
  // Arcs through two points, of every sweep either way (a line at none), and references turned
  // from their end tangents: by up to the 5 degrees each may turn they never rule the merge out;
  // with the two turns adding up to clearly more than 10 degrees of asymmetry they always do.
  std::mt19937 random(11);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  int ruled_out = 0;
  for (int i = 0; i < 4000; ++i) {
    const Point2D s{50.0 * unit(random), 50.0 * unit(random)};
    const double chord_angle = kPi * unit(random);
    const double chord = i % 4 == 0 ? 1e-4 : 0.5 + unit(random) * 0.4;
    const Point2D e = s + Polar(chord, chord_angle);
    // A circle's tangents turn from the chord by half the sweep, one each way.
    const double half_sweep = i % 7 == 0 ? 0.0 : 0.45 * kPi * unit(random);
    const Point2D start_tangent = Polar(1.0, chord_angle - half_sweep);
    const Point2D end_tangent = Polar(1.0, chord_angle + half_sweep);
    const double lean_start = 5.0 * kDegree * unit(random);
    const double lean_end = 5.0 * kDegree * unit(random);
    const double length = i % 3 == 0 ? 1e-3 : 1.0;
    const auto turned = [&](Point2D v, double by) {
      return Polar(length, std::atan2(v.y, v.x) + by);
    };
    EXPECT_FALSE(EndReferencesRuleOutMerge(s, e, turned(start_tangent, lean_start),
                                           turned(end_tangent, lean_end)))
        << i;
    // Both turned the same way, by more than 5 degrees each, the references cannot be a
    // circle's within the limit.
    const double beyond = 5.0 * kDegree + 1e-4 + 0.3 * std::fabs(unit(random));
    const double side = unit(random) > 0.0 ? 1.0 : -1.0;
    const bool ruled = EndReferencesRuleOutMerge(s, e, turned(start_tangent, side * beyond),
                                                 turned(end_tangent, side * beyond));
    EXPECT_TRUE(ruled) << i;
    ruled_out += ruled ? 1 : 0;
  }
  EXPECT_EQ(ruled_out, 4000);
  // A chord or a reference next to no length rules nothing out.
  EXPECT_FALSE(EndReferencesRuleOutMerge({1, 1}, {1, 1}, {1, 0}, {0, 1}));
  EXPECT_FALSE(EndReferencesRuleOutMerge({0, 0}, {1, 0}, {0, 0}, {0, 1}));
}

TEST(MergeElementPair, ACircleClearlyMissesOnlyWhatTheFittedCircleMisses) {
  // Three points on a circle, the middle one between the ends at angles from nearly none to
  // nearly a straight one, far from the origin or near it, and checks off the circle by up to
  // a few tolerances, some within rounding of the tolerance: wherever the rough circle says a
  // check is missed, the circle that a merge fits through the points misses it too.
  std::mt19937 random(13);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  int missed = 0;
  int kept = 0;
  for (int i = 0; i < 20000; ++i) {
    const double far = i % 3 == 0 ? 5000.0 : 50.0;
    const Point2D centre{far * unit(random), far * unit(random)};
    const double radius = i % 5 == 0 ? 1e-3 : i % 7 == 0 ? 400.0 : 0.5 + 0.4 * unit(random);
    const double start = kPi * unit(random);
    // The sweep from s to e; the middle point halfway or anywhere between.
    const double sweep = (i % 11 == 0 ? 0.002 : 2.8) * std::fabs(unit(random)) + 1e-4;
    const double along = i % 2 == 0 ? 0.5 : 0.5 + 0.49 * unit(random);
    const Point2D s = centre + Polar(radius, start);
    const Point2D through = centre + Polar(radius, start + along * sweep);
    const Point2D e = centre + Polar(radius, start + sweep);
    const double tolerance = i % 4 == 0 ? 1e-6 : 1e-3 * radius;
    const double off = i % 10 == 0 ? 1.0 + 1e-9 * unit(random) : 3.0 * unit(random);
    const Point2D check =
        centre + Polar(radius + off * tolerance, start + sweep * std::fabs(unit(random)));
    const Result<Point2D> u1 = UnitVectorBetween(through, s);
    const Result<Point2D> u2 = UnitVectorBetween(through, e);
    if (!u1 || !u2) continue;
    const ThreePointArc fit = CircleFromArms(s, through, e, *u1, *u2);
    if (fit.status != Code::kDone) continue;
    const bool fit_misses =
        std::fabs(fit.radius - host::PointDistance(fit.centre, check)) > tolerance;
    if (CircleClearlyMissesCheck(s, through, e, check, tolerance)) {
      EXPECT_TRUE(fit_misses) << i;
      ++missed;
    } else if (!fit_misses) {
      ++kept;
    }
  }
  // Most checks beyond the tolerance are told without the fit.
  EXPECT_GT(missed, 5000);
  EXPECT_GT(kept, 2000);
  // Points on one line, or two of them at one place, have no circle to tell by.
  EXPECT_FALSE(CircleClearlyMissesCheck({0, 0}, {1, 0}, {2, 0}, {1, 5}, 0.01));
  EXPECT_FALSE(CircleClearlyMissesCheck({0, 0}, {0, 0}, {2, 0}, {1, 5}, 0.01));
}

/// A wobbly ring of lines and arcs, open at a point: some neighbours merge, some only after an
/// earlier merge, some never.
PathRecord WobblyRing(std::mt19937& random) {
  std::uniform_real_distribution<double> wobble(-0.004, 0.004);
  std::uniform_int_distribution<int> kind(0, 2);
  const int pieces = 24;
  TestPath path(Polar(1.0, 0.0));
  for (int i = 1; i <= pieces; ++i) {
    const double angle = 2.0 * kPi * 0.9 * i / pieces;
    if (kind(random) == 0) {
      path.Arc({wobble(random), wobble(random)}, 2.0 * kPi * 0.9 / pieces);
    } else {
      path.Line(Polar(1.0 + wobble(random), angle));
    }
  }
  return path;
}

TEST(BuildElementNodes, ReadsEveryElementOfEitherFormWhateverCountThePathStates) {
  // The count a path states only sizes the nodes' room: a path that states fewer elements than
  // it holds is read to its end all the same.
  const PathRecord path = TestPath({1, 0}).Line({2, 0}).Arc({0, 0}, 0.5).Line({0, 0}).Line({0, 1});
  PathRecord long_form = path;
  ASSERT_EQ(short2long(long_form), Code::kDone);
  for (PathRecord read : {path, long_form}) {
    const std::vector<Box2D> boxes = read.element_boxes;
    for (const bool keep_boxes : {true, false}) {
      PathRecord stated = read;
      if (!keep_boxes) {
        stated.element_boxes.clear();
        stated.element_count = 1;
      }
      const Result<ElementNodeList> list = BuildElementNodes(stated);
      ASSERT_TRUE(list);
      const std::vector<const ElementNode*> nodes = list->nodes();
      ASSERT_EQ(nodes.size(), static_cast<std::size_t>(path.element_count));
      for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Result<Segment> segment = SegmentAt(path, static_cast<std::int32_t>(i));
        ASSERT_TRUE(segment);
        EXPECT_TRUE(nodes[i]->segment == *segment) << i;
        const Box2D box = keep_boxes ? boxes[i] : segment->Bounds();
        EXPECT_EQ(nodes[i]->box.min, box.min) << i;
        EXPECT_EQ(nodes[i]->box.max, box.max) << i;
      }
    }
  }
}

TEST(MergePass, PairsLeftUntriedWouldNotHaveMerged) {
  // A pass tries only pairs with an element changed since it was last tried; the last element,
  // never tried with the first, counts as tried once it failed with the one before. Trying
  // every pair in every pass must come to the same elements and the same passes.
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    const PathRecord path = WobblyRing(random);
    Result<ElementNodeList> skipping = BuildElementNodes(path);
    Result<ElementNodeList> full = BuildElementNodes(path);
    ASSERT_TRUE(skipping && full);
    double tolerance = 0.01;
    for (bool merged = true; merged; tolerance *= kReductionPassShrink) {
      for (const ElementNode* node : full->nodes()) const_cast<ElementNode*>(node)->changed = true;
      const Result<bool> pass = MergePass(tolerance, *skipping);
      const Result<bool> full_pass = MergePass(tolerance, *full);
      ASSERT_TRUE(pass && full_pass);
      ASSERT_EQ(*pass, *full_pass) << round;
      merged = *pass;
    }
    const std::vector<const ElementNode*> got = skipping->nodes();
    const std::vector<const ElementNode*> want = full->nodes();
    ASSERT_EQ(got.size(), want.size()) << round;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i]->start(), want[i]->start()) << round;
      EXPECT_EQ(got[i]->end(), want[i]->end()) << round;
    }
    // Merged elements are written with their own boxes.
    PathRecord written = path;
    ASSERT_EQ(ElementListToPath(*skipping, true, written), Code::kDone);
    for (std::int32_t i = 0; i < written.element_count; ++i) {
      const Result<Segment> segment = SegmentAt(written, i);
      ASSERT_TRUE(segment);
      const Box2D box = segment->Bounds();
      EXPECT_EQ(written.element_boxes[static_cast<std::size_t>(i)].min, box.min) << round;
      EXPECT_EQ(written.element_boxes[static_cast<std::size_t>(i)].max, box.max) << round;
    }
    // The path box is the one its element boxes measure.
    PathRecord remeasured = written;
    ASSERT_EQ(RecomputePathBBox(remeasured), Code::kDone);
    EXPECT_EQ(written.box, remeasured.box) << round;
  }
}

/// Paths of which some merge at a tolerance of 0.01 and some do not.
std::vector<PathRecord> PathsToWrite() {
  std::mt19937 random(11);
  std::vector<PathRecord> paths = {testing::SquareA(),       Corner(1.0, 6 * kDegree),
                                   Corner(0.1, 4 * kDegree), TwoArcs(80 * kDegree),
                                   TwoArcs(85 * kDegree),    TestPath({0, 0}).Line({1, 0})};
  for (int round = 0; round < 40; ++round) paths.push_back(WobblyRing(random));
  return paths;
}

TEST(WriteReducedPath, WritesWhatReducingTheWrittenPathMakesOfIt) {
  // Segments of which no pair merges are written without building their list; the rest are
  // reduced by their list's passes. Either way the path is the one ReduceSegments makes of them.
  const std::vector<PathRecord> paths = PathsToWrite();
  int merged = 0;
  for (const PathRecord& path : paths) {
    const Result<std::vector<Segment>> segments = ReadSegments(path);
    ASSERT_TRUE(segments);
    PathRecord reduced = path;
    ASSERT_EQ(ReduceSegments(0.01, reduced), Code::kDone);
    const Result<PathRecord> written = WriteReducedPath(0.01, *segments, path.element_boxes);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->points, reduced.points);
    ASSERT_EQ(written->element_boxes.size(), reduced.element_boxes.size());
    for (std::size_t i = 0; i < reduced.element_boxes.size(); ++i) {
      EXPECT_EQ(written->element_boxes[i].min, reduced.element_boxes[i].min);
      EXPECT_EQ(written->element_boxes[i].max, reduced.element_boxes[i].max);
    }
    merged += reduced.element_count < path.element_count ? 1 : 0;
  }
  // Both roads are taken.
  EXPECT_GT(merged, 0);
  EXPECT_LT(merged, static_cast<int>(paths.size()));

  // A trial that fails, or a cubic anywhere, is answered as the list's passes answer it.
  const std::vector<Segment> apart = {Line{{0, 0}, {1, 0}}, Line{{1, 1e-3}, {2, 0}}};
  EXPECT_EQ(WriteReducedPath(0.01, apart, {}).code(), Code::kBadArgument);
  const std::vector<Segment> one_cubic = {Cubic{{-1, 0}, {-1, 1}, {0, 1}, {0, 0}}};
  EXPECT_EQ(WriteReducedPath(0.01, one_cubic, {}).code(), Code::kBadElement);
}

TEST(ReductionMergesNothing, HoldsAtEverySmallerTolerance) {
  // It answers whether the path is written as its segments stand, and a tolerance below one
  // where nothing merges merges nothing either.
  const std::array kTolerances = {0.1, 0.03, 0.01, 0.003, 1e-4, 0.0};
  int both = 0;
  for (const PathRecord& path : PathsToWrite()) {
    const Result<std::vector<Segment>> segments = ReadSegments(path);
    ASSERT_TRUE(segments);
    bool held = false;
    for (const double tolerance : kTolerances) {
      const bool nothing = ReductionMergesNothing(tolerance, *segments);
      const Result<PathRecord> written = WriteReducedPath(tolerance, *segments, {});
      EXPECT_EQ(nothing, written && written->element_count == path.element_count) << tolerance;
      EXPECT_TRUE(!held || nothing) << tolerance;
      both += held != nothing ? 1 : 0;
      held = held || nothing;
    }
  }
  // Some paths merge at the larger tolerances and not at the smaller ones.
  EXPECT_GT(both, 0);
  EXPECT_FALSE(ReductionMergesNothing(0.01, {}));
  const std::vector<Segment> one_cubic = {Cubic{{-1, 0}, {-1, 1}, {0, 1}, {0, 0}}};
  EXPECT_FALSE(ReductionMergesNothing(0.01, one_cubic));
}

TEST(ReductionMergesNothing, AnswersForTwoLinesAsTheirTrial) {
  // Corners at every turn, right angles and sharper among them, with lines of next to no
  // length and ends that do not meet: the test answers as the trial of the pair does.
  int merging = 0;
  for (int degrees = 0; degrees <= 180; degrees += 5) {
    const double angle = degrees * kPi / 180.0;
    const Point2D turned{std::cos(angle), std::sin(angle)};
    for (const double length : {1.0, 1e-4, 1e-7, 0.0}) {
      for (const Point2D gap : {Point2D{0, 0}, Point2D{1e-8, 0}, Point2D{0.01, 0}}) {
        for (const bool short_first : {false, true}) {
          const double before = short_first ? length : 1.0;
          const double after = short_first ? 1.0 : length;
          const Line first{{-before, 0}, {0, 0}};
          const Line second{gap, gap + turned * after};
          const MergeResult trial = MergeLines(first, second, 0.01);
          const bool nothing = trial && !*trial;
          const std::vector<Segment> pair = {first, second};
          EXPECT_EQ(ReductionMergesNothing(0.01, pair), nothing) << degrees << " " << length;
          merging += trial && *trial ? 1 : 0;
        }
      }
    }
  }
  EXPECT_GT(merging, 0);
}

TEST(ReduceSegments, InRegionsReducesEveryTopLevelContour) {
  RegionList regions;
  auto region = std::make_unique<RegionRecord>();
  auto contour = std::make_unique<ContourRecord>();
  contour->path = std::make_unique<PathRecord>(TestPath({0, 0}).Lines({{1, 0}, {2, 0}, {3, 0}}));
  region->contours.push_back(std::move(contour));
  auto hole = std::make_unique<RegionRecord>();
  auto hole_contour = std::make_unique<ContourRecord>();
  hole_contour->path = std::make_unique<PathRecord>(TestPath({0, 0}).Lines({{1, 0}, {2, 0}}));
  hole->contours.push_back(std::move(hole_contour));
  region->children.push_back(std::move(hole));
  regions.push_back(std::move(region));

  ASSERT_EQ(ReduceSegmentsInRegions(0.01, regions), Code::kDone);
  EXPECT_EQ(regions.front()->contours.front()->path->element_count, 1);
  // Children are not visited.
  EXPECT_EQ(regions.front()->children.front()->contours.front()->path->element_count, 2);
}

}  // namespace
}  // namespace kelvra
