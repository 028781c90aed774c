// The host's crossings of two cubics, its area sums, and appending a path's nodes in reverse.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "host/entities.h"
#include "host/geometry.h"
#include "host/path_builder.h"
#include "tests/support/document_test.h"
#include "tests/support/measure.h"
#include "tests/support/shapes.h"

namespace sarvello::test {
namespace {

using host::Cubic;
using host::Point2D;

constexpr double kKappa = 0.5522847498307936;

Cubic Quarter(Point2D c, double r) {  // from the rightmost point to the top
  return {{c.x + r, c.y}, {c.x + r, c.y + kKappa * r}, {c.x + kKappa * r, c.y + r}, {c.x, c.y + r}};
}

TEST(IntersectCurveSegments, FindsEveryCrossingOnBothCurves) {
  // An S across a line stored as a cubic: three crossings.
  const Cubic s{{0, -1}, {1, 3}, {2, -3}, {3, 1}};
  const Cubic line{{0, 0}, {0, 0}, {3, 0}, {3, 0}};
  const std::vector<host::SegmentHit> hits = host::IntersectCurveSegments(s, line, 1e-5);
  ASSERT_EQ(hits.size(), 3u);
  for (const host::SegmentHit& hit : hits) {
    EXPECT_NEAR(hit.point.y, 0.0, 1e-9);
    EXPECT_LT(host::PointDistance(s.At(hit.t_first), hit.point), 1e-9);
    EXPECT_LT(host::PointDistance(line.At(hit.t_second), hit.point), 1e-9);
  }
}

/// How many times fine flattenings of two cubics cross.
std::size_t FlatCrossingCount(const Cubic& a, const Cubic& b) {
  constexpr int kChords = 500;
  std::size_t count = 0;
  for (int i = 0; i < kChords; ++i) {
    const Point2D a0 = a.At(static_cast<double>(i) / kChords);
    const Point2D a1 = a.At(static_cast<double>(i + 1) / kChords);
    for (int j = 0; j < kChords; ++j) {
      const std::optional<host::LineCrossing> c =
          host::IntersectSegments(a0, a1, b.At(static_cast<double>(j) / kChords),
                                  b.At(static_cast<double>(j + 1) / kChords));
      if (c && c->t_first >= 0.0 && c->t_first < 1.0 && c->t_second >= 0.0 && c->t_second < 1.0) {
        ++count;
      }
    }
  }
  return count;
}

TEST(IntersectCurveSegments, FindsEveryCrossingWhereverTheFirstStartSettles) {
  // Newton's method from where the whole curves' chords cross settles on one crossing of these,
  // or on none: every other crossing is found all the same, and each once.
  const Cubic line{{0, 0}, {0, 0}, {3, 0}, {3, 0}};
  const Cubic arch{{0, -1}, {1, 2}, {2, 2}, {3, -1}};
  const std::vector<std::pair<Cubic, Cubic>> pairs = {
      {arch, line},                                // the chords run side by side
      {{{0, -1}, {0, 3}, {3, 3}, {3, 2}}, line},   // one crossing, far from the chords'
      {{{0, 1}, {1, -2}, {2, -2}, {3, 1}}, arch},  // a bowl through an arch
      {{{0, 0.5}, {1, -1}, {2, 2}, {3, -0.5}}, {{0, -0.5}, {1, 1}, {2, -1}, {3, 0.5}}},
      {{{0, -1}, {3, 2}, {-1, 2}, {2, -1}}, line},  // a loop across the line
  };
  for (const auto& [first, second] : pairs) {
    const std::vector<host::SegmentHit> hits = host::IntersectCurveSegments(first, second, 1e-5);
    EXPECT_EQ(hits.size(), FlatCrossingCount(first, second));
    // A polished crossing lies within 1e-9 of the curves' size of both.
    for (std::size_t k = 0; k < hits.size(); ++k) {
      EXPECT_LT(host::PointDistance(first.At(hits[k].t_first), hits[k].point), 1e-8);
      EXPECT_LT(host::PointDistance(second.At(hits[k].t_second), hits[k].point), 1e-8);
      for (std::size_t m = 0; m < k; ++m) {
        EXPECT_GT(host::PointDistance(hits[m].point, hits[k].point), 1e-3) << "found twice";
      }
    }
  }
}

TEST(IntersectCurveSegments, SnapsEndsAndCountsATouchOnce) {
  // Two quarter circles that meet end to end.
  const Cubic a = Quarter({0, 0}, 1);
  const Cubic b{{0, 1}, {-kKappa, 1}, {-1, kKappa}, {-1, 0}};
  std::vector<host::SegmentHit> hits = host::IntersectCurveSegments(a, b, 1e-5);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].t_first, 1.0);
  EXPECT_EQ(hits[0].t_second, 0.0);
  EXPECT_EQ(hits[0].point, (Point2D{0, 1}));
  // Circles of radius 1 touching at (1, 0), where a quarter of each ends and starts.
  const Cubic left{{0, -1}, {kKappa, -1}, {1, -kKappa}, {1, 0}};
  const Cubic right{{1, 0}, {1, -kKappa}, {2 - kKappa, -1}, {2, -1}};
  hits = host::IntersectCurveSegments(left, right, 1e-5);
  ASSERT_EQ(hits.size(), 1u) << "a touch is one hit, however slowly it polishes";
  EXPECT_EQ(hits[0].point, (Point2D{1, 0}));
}

TEST(IntersectCurveSegments, GivesTheEndsOfACurveThatTheOtherRunsAlong) {
  const Cubic a = Quarter({0, 0}, 2);
  std::vector<host::SegmentHit> hits = host::IntersectCurveSegments(a, a, 1e-5);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].point, a.p0);
  EXPECT_EQ(hits[1].point, a.p3);
  hits = host::IntersectCurveSegments(a, a.Reversed(), 1e-5);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].t_second, 1.0);
}

TEST(IntersectCurveSegments, FindsTheOtherCrossingsOfCurvesThatShareAnEnd) {
  // An S cut where it first crosses a line, and the line cut there too: pieces on either side
  // meet at the cut, and the S's second half crosses the line's twice more.
  const Cubic s{{0, -1}, {1, 3}, {2, -3}, {3, 1}};
  const auto [s_before, s_after] = s.SplitAt(0.1);
  const Point2D x = s_after.p0;
  const Cubic line_before{{0, 0}, {0, 0}, x, x};
  const Cubic line_after{x, x, {3, 0}, {3, 0}};
  struct Case {
    Cubic first;
    Cubic second;
    std::size_t crossings = 0;
  };
  for (const Case& c :
       {Case{s_after, line_after, 3}, Case{s_before, line_after, 1}, Case{s_after, line_before, 1},
        Case{line_after.Reversed(), s_after, 3}, Case{s_before, line_before, 1}}) {
    const std::vector<host::SegmentHit> hits =
        host::IntersectCurveSegments(c.first, c.second, 1e-5);
    ASSERT_EQ(hits.size(), c.crossings);
    EXPECT_EQ(std::count_if(hits.begin(), hits.end(),
                            [&](const host::SegmentHit& hit) { return hit.point == x; }),
              1);
    for (const host::SegmentHit& hit : hits) {
      EXPECT_LT(host::PointDistance(c.first.At(hit.t_first), hit.point), 1e-9);
      EXPECT_LT(host::PointDistance(c.second.At(hit.t_second), hit.point), 1e-9);
    }
  }
}

/// Where the chords of fine flattenings of two cubics cross, away from the ends.
std::vector<Point2D> ChordCrossings(const Cubic& a, const Cubic& b) {
  constexpr int kChords = 20000;
  std::vector<Point2D> crossings;
  for (int i = 1; i + 1 < kChords; ++i) {
    const Point2D a0 = a.At(static_cast<double>(i) / kChords);
    const Point2D a1 = a.At(static_cast<double>(i + 1) / kChords);
    for (int j = std::max(1, i - 1000); j < std::min(kChords - 1, i + 1000); ++j) {
      const Point2D b0 = b.At(static_cast<double>(j) / kChords);
      const Point2D b1 = b.At(static_cast<double>(j + 1) / kChords);
      const std::optional<host::LineCrossing> c = host::IntersectSegments(a0, a1, b0, b1);
      if (c && c->t_first >= 0.0 && c->t_first < 1.0 && c->t_second >= 0.0 && c->t_second < 1.0) {
        crossings.push_back(c->point);
      }
    }
  }
  return crossings;
}

TEST(IntersectCurveSegments, FindsCrossingsBeyondAStretchWhereCurvesLeaveASharedEndTogether) {
  // Each pair leaves a shared end a hair apart in angle and runs within the tolerance of each
  // other for a while; the two cross farther on.
  struct Case {
    const char* name;
    Cubic a;
    Cubic b;
    std::vector<Point2D> ends;  // the shared ends, as the hits give them
  };
  const Case cases[] = {
      {"a shared start",
       {{4.753, 1.608}, {5.789, 1.607}, {6.127, 1.629}, {6.238, 1.846}},
       {{4.753, 1.608}, {5.826, 1.608}, {6.001, 1.643}, {6.113, 1.713}},
       {{4.753, 1.608}}},
      {"both ends shared",
       {{2.6258, 2.162}, {2.73, 2.1025}, {2.8476, 2.0641}, {2.9688, 2.0708}},
       {{2.6258, 2.162}, {2.7354, 2.0994}, {2.8418, 2.0674}, {2.9688, 2.0708}},
       {{2.6258, 2.162}, {2.9688, 2.0708}}},
      // Within 3e-5 of each other from the first crossing on, and within 1e-5 at the second.
      {"both ends shared, crossing twice",
       {{5.7583, 2.2821}, {5.8296, 2.223}, {5.8519, 2.1305}, {5.8517, 2.042}},
       {{5.7583, 2.2821}, {5.8206, 2.2292}, {5.8517, 2.1492}, {5.8517, 2.042}},
       {{5.7583, 2.2821}, {5.8517, 2.042}}},
      // Tangent at the first end to within 2e-7 radian; from 2e-6 inch past it one runs on the
      // same side of the other, within 1e-9 of it for 1.4e-4 inch, up to one crossing past the
      // middle.
      {"both ends shared, leaving one tangent",
       {{2.9687542, 1.9619785},
        {2.8584432, 1.9601369},
        {2.7501184, 1.9788763},
        {2.6466643, 2.0168835}},
       {{2.9687542, 1.9619785},
        {2.8532313, 1.9600499},
        {2.7545285, 1.978939},
        {2.6466643, 2.0168835}},
       {{2.9687542, 1.9619785}, {2.6466643, 2.0168835}}},
  };
  for (const Case& c : cases) {
    const std::vector<Point2D> crossings = ChordCrossings(c.a, c.b);
    ASSERT_FALSE(crossings.empty()) << c.name;
    for (const auto& [first, second] : {std::pair{c.a, c.b}, std::pair{c.b, c.a}}) {
      const std::vector<host::SegmentHit> hits = host::IntersectCurveSegments(first, second, 1e-5);
      ASSERT_EQ(hits.size(), c.ends.size() + crossings.size()) << c.name;
      for (std::size_t k = 0; k < c.ends.size(); ++k) EXPECT_EQ(hits[k].point, c.ends[k]) << c.name;
      for (const Point2D crossing : crossings) {
        EXPECT_TRUE(std::any_of(hits.begin() + static_cast<long>(c.ends.size()), hits.end(),
                                [&](const host::SegmentHit& hit) {
                                  return host::PointDistance(hit.point, crossing) < 1e-6;
                                }))
            << c.name << ": a crossing at " << crossing.x << ", " << crossing.y;
      }
    }
  }
}

TEST(IntersectCurveSegments, GivesANearlyTangentMeetingOnlyWhereTheCurvesChangeSides) {
  // A straight cubic laid along a quarter circle's tangent at its middle, pushed off it and
  // turned about that point. A meeting this close to tangent stands for the stretch of 1e-4
  // inch each way around it (for curves up to an inch across), and is a crossing only where the
  // circle lies on opposite sides of the line at the ends of that stretch.
  const Cubic arc = Quarter({0, 0}, 1);
  const Point2D middle = arc.At(0.5);
  const Point2D along = arc.DerivativeAt(0.5) / host::Length(arc.DerivativeAt(0.5));
  const Point2D out{along.y, -along.x};
  struct Case {
    const char* name = "";
    double push = 0.0;  // outwards
    double turn = 0.0;
    std::size_t crossings = 0;
  };
  const Case cases[] = {
      {"a touch", 0.0, 0.0, 0},
      {"passing 5e-10 outside", 5e-10, 0.0, 0},
      {"crossing twice 6.3e-5 apart", -5e-10, 0.0, 0},
      {"crossing twice 4e-5 apart", 0.0, 2e-5, 0},
      {"crossing twice 2e-4 apart", 0.0, 1e-4, 2},
      {"crossing twice 6e-4 apart", 0.0, 3e-4, 2},
  };
  for (const Case& c : cases) {
    const Point2D d = along * std::cos(c.turn) + out * std::sin(c.turn);
    const Point2D o = middle + out * c.push;
    const Cubic line{o - d * 0.3, o - d * 0.1, o + d * 0.1, o + d * 0.3};
    for (const auto& [first, second] : {std::pair{arc, line}, std::pair{line, arc}}) {
      const std::vector<host::SegmentHit> hits = host::IntersectCurveSegments(first, second, 1e-5);
      EXPECT_EQ(hits.size(), c.crossings) << c.name;
    }
  }
  // Where one curve crosses the other tangent to it, at an inflection, the sides change.
  const Cubic s{{-1, -1}, {-1.0 / 3, 0}, {1.0 / 3, 0}, {1, 1}};
  const Cubic axis{{-1, 0}, {-1.0 / 3, 0}, {1.0 / 3, 0}, {1, 0}};
  const std::vector<host::SegmentHit> hits = host::IntersectCurveSegments(s, axis, 1e-5);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_LT(host::Length(hits[0].point), 1e-6);
}

TEST(IntersectCurveSegments, MeasuresEachCurveEndAfterManyOthersAtTheSameEnd) {
  // Many curves leave the end of a straight cubic on the far side, where they meet it only
  // there; then curves leave the same end beside it and come back across it. Those are asked
  // last, all on a fresh thread so that no earlier test's curves count, and a crossing counts
  // where the curve's height changes sign over the straight cubic.
  const Cubic base{{1, 0}, {2.0 / 3, 0}, {1.0 / 3, 0}, {0, 0}};
  std::vector<std::pair<Cubic, std::size_t>> answers;
  std::thread([&] {
    for (int i = 0; i < 2000; ++i) {
      const double turn = 1.9 + 2.4 * i / 2000.0;  // between about 110 and 245 degrees
      const Point2D away{std::cos(turn), std::sin(turn)};
      const Point2D aside{-away.y, away.x};
      const Cubic leaving{{0, 0}, away * 0.3, away * 0.6 + aside * 0.1, away * (0.9 + i * 1e-4)};
      (void)host::IntersectCurveSegments(base, leaving, 1e-5);
    }
    for (int k = 1; k <= 8; ++k) {
      const double reach = 0.1 * k;
      const Cubic back{{0, 0}, {reach, 0.5 * reach}, {1.5 * reach, -reach}, {reach, -2 * reach}};
      answers.emplace_back(back, host::IntersectCurveSegments(base, back, 1e-5).size());
    }
  }).join();
  ASSERT_EQ(answers.size(), 8u);
  for (const auto& [back, found] : answers) {
    constexpr int kSamples = 4096;
    std::size_t crossings = 1;  // the shared end
    for (int i = 1; i < kSamples; ++i) {
      const Point2D p = back.At(static_cast<double>(i) / kSamples);
      const Point2D q = back.At(static_cast<double>(i + 1) / kSamples);
      if ((p.y > 0) != (q.y > 0) && p.x > 0 && p.x < 1) ++crossings;
    }
    EXPECT_EQ(found, crossings) << "a curve ending at x = " << back.p3.x;
  }
}

TEST(IntersectCurveSegments, FindsAnEndThatLiesInsideTheOtherCurve) {
  const Cubic arc = Quarter({0, 0}, 1);
  const Point2D middle = arc.At(0.5);
  const Cubic stem{{2, 2}, {2, 2}, middle, middle};
  const std::vector<host::SegmentHit> hits = host::IntersectCurveSegments(stem, arc, 1e-5);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].t_first, 1.0);
  EXPECT_EQ(hits[0].point, middle);
  EXPECT_NEAR(hits[0].t_second, 0.5, 1e-9);
}

TEST(IntersectCurveSegments, PlacesAnEndOnTheOtherCurveAtItsEndUnlessTheCurvePassesThereBefore) {
  // A curve that starts where the other ends meets it at the other's end: a straight cubic
  // whose handles lie on its ends, or an arc, both t = 1. A loop whose end it also passes
  // through at t = 0.5 gives that earlier place.
  const Point2D end{3, 0};
  const Cubic down{end, {3, -1}, {3, -2}, {3, -3}};
  struct Case {
    Cubic second;
    double t_second = 1.0;
  };
  for (const Case& c :
       {Case{{{0, 4}, {0, 4}, end, end}, 1.0}, Case{Quarter({2, 0}, 1).Reversed(), 1.0},
        Case{{{0, 0}, {7, 4}, {0, -4}, end}, 0.5}}) {
    const std::vector<host::SegmentHit> hits = host::IntersectCurveSegments(down, c.second, 1e-5);
    ASSERT_EQ(hits.size(), 1u) << "t " << c.t_second;
    EXPECT_EQ(hits[0].t_first, 0.0);
    EXPECT_EQ(hits[0].t_second, c.t_second);
    EXPECT_EQ(hits[0].point, end);
  }
}

TEST(IntersectCurveSegments, MeetsAnEndWithinReachOfTheOtherChordAndNoFarther) {
  // An arch standing on a straight cubic's chord, lifted off it: both ends of the arch lie on
  // one side of the chord, so the hulls are apart once the lift passes the polish's reach (1e-9
  // of the curves' size, here 3).
  const Cubic line{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
  struct Case {
    double lift = 0.0;
    std::size_t hits = 0;
  };
  for (const Case& c : {Case{0.0, 2}, Case{1e-9, 2}, Case{2.9e-9, 2}, Case{3.2e-9, 0},
                        Case{1e-8, 0}, Case{1e-3, 0}}) {
    const Cubic arch{{1, c.lift}, {1, 1}, {2, 1}, {2, c.lift}};
    const std::vector<host::SegmentHit> hits = host::IntersectCurveSegments(line, arch, 1e-5);
    ASSERT_EQ(hits.size(), c.hits) << "lifted by " << c.lift;
    for (const host::SegmentHit& hit : hits) {
      EXPECT_EQ(hit.t_second == 0.0 ? arch.p0 : arch.p3, hit.point);
      EXPECT_NEAR(hit.point.y, 0.0, 3e-9);
    }
  }
}

TEST(NextCrossingByParameter, TakesTheSmallestLargerParameter) {
  const std::vector<double> parameters{0.5, 0.2, 0.9, 0.2};
  EXPECT_EQ(host::NextCrossingByParameter(parameters, 0, -0.01), 1u);
  EXPECT_EQ(host::NextCrossingByParameter(parameters, 0, 0.2), 0u);
  EXPECT_EQ(host::NextCrossingByParameter(parameters, 2, 0.5), 2u);
  EXPECT_FALSE(host::NextCrossingByParameter(parameters, 0, 0.9));
}

TEST(SegmentMeasures, AddUpToTheIntegralOfYdx) {
  // A straight cubic measures as its line.
  host::SegmentMeasureSums line;
  host::LineSegmentMeasure({0, 1}, {3, 2}, line);
  host::SegmentMeasureSums cubic;
  host::CurveSegmentMeasure({{0, 1}, {1, 4.0 / 3}, {2, 5.0 / 3}, {3, 2}}, cubic);
  EXPECT_NEAR(line.Integral(), 4.5, 1e-15);
  EXPECT_NEAR(cubic.Integral(), 4.5, 1e-14);
  // A unit circle of four quarters, counter-clockwise: minus its area.
  host::SegmentMeasureSums circle;
  for (int k = 0; k < 4; ++k) {
    const double c = std::cos(k * host::kQuarterTurn);
    const double s = std::sin(k * host::kQuarterTurn);
    const Cubic q = Quarter({0, 0}, 1);
    auto turn = [&](Point2D p) { return Point2D{p.x * c - p.y * s, p.x * s + p.y * c}; };
    host::CurveSegmentMeasure({turn(q.p0), turn(q.p1), turn(q.p2), turn(q.p3)}, circle);
  }
  EXPECT_NEAR(circle.Integral(), -3.142472, 1e-6);
}

class AppendPathNodesTest : public DocumentTest {};

TEST_F(AppendPathNodesTest, CopiesAPathBackwards) {
  const host::Handle source = DrawPath("M 0 0 L 2 0 C 3 0 3 2 2 2 L 0 2 Z");
  const std::optional<host::PathBuild> copy =
      host::BeginPathEntity(CurrentList(), host::SubKind::kPath, 0);
  ASSERT_TRUE(copy);
  ASSERT_TRUE(host::AppendPathNodes(source, copy->object));
  ASSERT_TRUE(host::FinishEntity(copy->object));
  EXPECT_NEAR(SignedArea(copy->object), -SignedArea(source), 1e-12);
  EXPECT_TRUE(IsClosed(copy->object));
  EXPECT_EQ(NodeCount(copy->object), NodeCount(source));
  EXPECT_NEAR(OutlineLength(copy->object), OutlineLength(source), 1e-9);
}

}  // namespace
}  // namespace sarvello::test
