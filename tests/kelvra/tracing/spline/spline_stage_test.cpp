// The spline through a span's vertices: it interpolates, joins its pieces with continuous first
// and second derivatives, and takes its knots from the chords and the turning.
#include "kelvra/tracing/spline/spline_stage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace kelvra {
namespace {

// Turns short polylines into the angle and length pairs the solver takes, runs the solver and
// checks the chain that comes back. PairsOf feeds the Spline helper as well as the tests that call
// SplineKnots or SplineThroughVertices directly to see a refusal or the changed pairs. A chain
// over n intervals has 3n + 1 points, with vertex i at index 3i and its two handles on either
// side, and n + 1 knots. The index arithmetic in the tests rests on that layout, so they assert
// the sizes before they index.
constexpr double kPi = std::numbers::pi;

/// Pairs for a polyline: the vertex angle between the incoming and the outgoing edge (pi for a
/// straight continuation) and the length of the outgoing edge.
std::vector<VertexPair> PairsOf(const std::vector<Point2D>& v) {
  std::vector<VertexPair> pairs(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    // No edge leaves the last vertex, so its length keeps the value the pair was created with.
    if (i + 1 < v.size()) pairs[i].length = host::PointDistance(v[i], v[i + 1]);
    pairs[i].angle = kPi;
    const bool inner = i > 0 && i + 1 < v.size();
    // A repeated vertex has an edge of zero length, and the division below would be 0 / 0. Such a
    // vertex keeps the angle pi, as if the line ran straight on.
    if (inner && !(v[i - 1] == v[i]) && !(v[i + 1] == v[i])) {
      const Point2D in = v[i - 1] - v[i];
      const Point2D out = v[i + 1] - v[i];
      // Both vectors point away from the vertex, so a straight run gives opposite vectors and
      // acos(-1) = pi. For (0,0), (1,0), (1,1) they are (-1,0) and (0,1), whose dot product 0
      // gives pi / 2.
      pairs[i].angle = std::acos(Dot2D(in, out) / (host::Length(in) * host::Length(out)));
    }
  }
  return pairs;
}

// Both ends of the sweep are included, hence the division by count - 1, which needs a count of at
// least 2. Four points over pi / 2 lie 30 degrees apart.
std::vector<Point2D> CirclePoints(std::size_t count, double sweep) {
  std::vector<Point2D> points;
  for (std::size_t i = 0; i < count; ++i) {
    const double a = sweep * static_cast<double>(i) / static_cast<double>(count - 1);
    points.push_back({std::cos(a), std::sin(a)});
  }
  return points;
}

BezierChain Spline(const std::vector<Point2D>& vertices, double weight, SplineEnds ends = {}) {
  std::vector<VertexPair> pairs = PairsOf(vertices);
  Result<BezierChain> chain = SplineThroughVertices(vertices, pairs, weight, ends);
  EXPECT_TRUE(chain.ok());
  // The expectation above does not stop the test, so a refused span yields an empty chain here and
  // the callers' size checks fail before any point is read.
  return chain.ok() ? *chain : BezierChain{};
}

TEST(SplineStage, OneIntervalTakesTheGivenHandlesOrTheThirds) {
  const std::vector<Point2D> two{{0, 0}, {3, 0}};
  SplineEnds given{SplineEndKind::kGiven, SplineEndKind::kGiven, {1, 2}, {2, -1}};
  EXPECT_EQ(Spline(two, 0.5, given).points,
            (std::vector<Point2D>{{0, 0}, {1, 2}, {2, -1}, {3, 0}}));
  // Each round gives a handle at one end only. That is not enough for a single interval: the given
  // handle is ignored and the inner points land on the thirds of the chord, x = 1 and x = 2 with y
  // = 0.
  for (SplineEndKind start : {SplineEndKind::kGiven, SplineEndKind::kAtVertex}) {
    SplineEnds ends{start, SplineEndKind::kAtVertex, {1, 2}, {2, -1}};
    if (start == SplineEndKind::kAtVertex) ends.end = SplineEndKind::kGiven;
    const std::vector<Point2D> points = Spline(two, 0.5, ends).points;
    ASSERT_EQ(points.size(), 4U);
    EXPECT_NEAR(points[1].x, 1.0, 1e-12);
    EXPECT_NEAR(points[2].x, 2.0, 1e-12);
    EXPECT_EQ(points[1].y, 0.0);
    EXPECT_EQ(points[2].y, 0.0);
  }
}

TEST(SplineStage, CollinearEvenVerticesStayOnTheLine) {
  const BezierChain chain = Spline({{0, 0}, {1, 1}, {2, 2}}, 0.7);
  // Two intervals make 2 * 3 + 1 = 7 points, and point 3 is the joint at the middle vertex.
  ASSERT_EQ(chain.points.size(), 7U);
  for (const Point2D& p : chain.points) EXPECT_NEAR(p.x, p.y, 1e-12);
  EXPECT_NEAR(chain.points[3].x, 1.0, 1e-12);
  // Zero-length end handles: the first and last inner points sit on the end vertices.
  EXPECT_EQ(chain.points[1], chain.points[0]);
  EXPECT_EQ(chain.points[5], chain.points[6]);
}

TEST(SplineStage, InterpolatesWithContinuousDerivatives) {
  struct Case {
    const char* name;
    std::vector<Point2D> vertices;
    double weight;
  };
  const Case cases[] = {
      {"quarter circle, 4 vertices", CirclePoints(4, kPi / 2), 0.5},
      {"three quarters of a circle, 9 vertices", CirclePoints(9, 1.5 * kPi), 1.0},
      {"uneven zigzag", {{0, 0}, {1, 0.5}, {1.5, -0.2}, {3, 0.4}, {3.2, 2}, {5, 2.1}}, 0.3},
      {"two intervals", {{0, 0}, {1, 1}, {3, 0}}, 0.0},
  };
  for (const Case& c : cases) {
    // The two ends differ on purpose in kind: the start handle must come back exactly as point 1,
    // while the end needs no handle, so that field stays empty.
    SplineEnds ends{
        SplineEndKind::kGiven, SplineEndKind::kAtVertex, c.vertices[0] + Point2D{0.1, 0.2}, {}};
    const BezierChain chain = Spline(c.vertices, c.weight, ends);
    const std::size_t pieces = c.vertices.size() - 1;
    ASSERT_EQ(chain.points.size(), 3 * pieces + 1) << c.name;
    ASSERT_EQ(chain.knots.size(), pieces + 1) << c.name;
    EXPECT_EQ(chain.points[1], ends.start_handle) << c.name;
    for (std::size_t i = 0; i <= pieces; ++i) {
      EXPECT_NEAR(host::PointDistance(chain.points[3 * i], c.vertices[i]), 0.0, 1e-12) << c.name;
    }
    const auto& b = chain.points;
    // Only inner joints have a piece on both sides. Each piece runs over its own knot interval, so
    // differences are divided by that interval, and second differences by its square; without
    // this, uneven chords would seem to break the continuity. The factors 3 and 6 of the cubic's
    // derivatives are the same on both sides and are left out.
    for (std::size_t i = 1; i < pieces; ++i) {
      const double before = chain.knots[i] - chain.knots[i - 1];
      const double after = chain.knots[i + 1] - chain.knots[i];
      const Point2D d1_in = (b[3 * i] - b[3 * i - 1]) / before;
      const Point2D d1_out = (b[3 * i + 1] - b[3 * i]) / after;
      EXPECT_NEAR(host::PointDistance(d1_in, d1_out), 0.0, 1e-9) << c.name << " joint " << i;
      const Point2D d2_in = (b[3 * i] - 2.0 * b[3 * i - 1] + b[3 * i - 2]) / (before * before);
      const Point2D d2_out = (b[3 * i + 2] - 2.0 * b[3 * i + 1] + b[3 * i]) / (after * after);
      EXPECT_NEAR(host::PointDistance(d2_in, d2_out), 0.0, 1e-8) << c.name << " joint " << i;
    }
  }
}

TEST(SplineStage, KnotsGrowWithTheTurning) {
  // A right angle at the middle vertex turns by pi / 2, which lengthens both intervals.
  std::vector<Point2D> corner{{0, 0}, {1, 0}, {1, 1}};
  std::vector<VertexPair> pairs = PairsOf(corner);
  Result<std::vector<double>> knots = SplineKnots(corner, pairs, 0.5);
  ASSERT_TRUE(knots.ok());
  // Each chord is 1 long and grows by half of weight times turn, 0.5 * (pi / 2) / 2 = pi / 8.
  // Knots add up from 0, so the last one holds both extensions.
  EXPECT_NEAR((*knots)[1], 1 + kPi / 8, 1e-12);
  EXPECT_NEAR((*knots)[2], 2 + kPi / 4, 1e-12);

  // A straight run gives chord lengths whatever the weight; the end lengths are measured.
  std::vector<Point2D> straight{{0, 0}, {1, 0}, {3, 0}, {6, 0}};
  for (double weight : {0.0, 0.5, 3.0}) {
    std::vector<VertexPair> straight_pairs = PairsOf(straight);
    // The wrong lengths of the first and last edges must not reach the knots. SplineKnots writes
    // the measured values, 1 and 3, back into the caller's pairs.
    straight_pairs.front().length = 99;
    straight_pairs[2].length = 99;
    Result<std::vector<double>> chord = SplineKnots(straight, straight_pairs, weight);
    ASSERT_TRUE(chord.ok());
    EXPECT_EQ(*chord, (std::vector<double>{0, 1, 3, 6})) << weight;
    EXPECT_EQ(straight_pairs.front().length, 1.0);
    EXPECT_EQ(straight_pairs[2].length, 3.0);
  }
}

TEST(SplineStage, RefusesSpansItCannotSolve) {
  struct Case {
    const char* name;
    std::vector<Point2D> vertices;
  };
  const Case cases[] = {
      {"three equal vertices inside", {{0, 0}, {1, 0}, {1, 0}, {1, 0}, {2, 0}}},
      {"three equal vertices at the start", {{0, 0}, {0, 0}, {0, 0}, {2, 0}}},
      {"three equal vertices at the end", {{0, 0}, {1, 1}, {1, 1}, {1, 1}}},
      {"one vertex", {{0, 0}}},
  };
  for (const Case& c : cases) {
    std::vector<VertexPair> pairs = PairsOf(c.vertices);
    Result<BezierChain> chain = SplineThroughVertices(c.vertices, pairs, 0.5, {});
    EXPECT_EQ(chain.code(), Code::kBadArgument) << c.name;
  }
  // A single repeated vertex leaves an interval of no length, which the system cannot solve.
  const std::vector<Point2D> repeated{{0, 0}, {1, 0}, {1, 0}, {2, 0}};
  std::vector<VertexPair> pairs = PairsOf(repeated);
  Result<BezierChain> chain = SplineThroughVertices(repeated, pairs, 0.5, {});
  // Either outcome passes. What fails is a chain with an infinite or NaN point, or a refusal with
  // another code.
  if (chain.ok()) {
    for (const Point2D& p : chain->points) EXPECT_TRUE(host::IsFinite(p));
  } else {
    EXPECT_EQ(chain.code(), Code::kBadArgument);
  }
}

}  // namespace
}  // namespace kelvra
