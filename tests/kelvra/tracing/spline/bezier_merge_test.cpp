// Merging spline pieces: what merges back into one cubic, how long a run may grow, and that
// the merged chain stays near the chain it replaces.
#include "kelvra/tracing/spline/bezier_merge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "host/geometry.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/tracing/spline/spline_stage.h"

namespace kelvra {
namespace {

constexpr double kPi = std::numbers::pi;

/// The spline chain through points of the unit circle, `pieces` pieces over `sweep`.
BezierChain CircleChain(std::int32_t pieces, double sweep) {
  std::vector<Point2D> vertices;
  std::vector<VertexPair> pairs;
  for (std::int32_t i = 0; i <= pieces; ++i) {
    const double a = sweep * i / pieces;
    vertices.push_back({std::cos(a), std::sin(a)});
    pairs.push_back({kPi - sweep / pieces, 2 * std::sin(sweep / pieces / 2)});
  }
  // Handles along the circle's end tangents, a third of a piece long.
  const double reach = sweep / pieces / 3;
  const SplineEnds ends{SplineEndKind::kGiven,
                        SplineEndKind::kGiven,
                        {1, reach},
                        vertices.back() + reach * Point2D{std::sin(sweep), -std::cos(sweep)}};
  Result<BezierChain> chain = SplineThroughVertices(vertices, pairs, 0.5, ends);
  EXPECT_TRUE(chain.ok());
  return *chain;
}

Cubic PieceAt(const std::vector<Point2D>& points, std::size_t piece) {
  return {points[3 * piece], points[3 * piece + 1], points[3 * piece + 2], points[3 * piece + 3]};
}

/// The largest distance from samples of the first chain to the nearest sample of the second.
double ChainDeparture(const std::vector<Point2D>& from, const std::vector<Point2D>& to) {
  std::vector<Point2D> target;
  for (std::size_t k = 0; 3 * k + 3 < to.size(); ++k) {
    for (int i = 0; i <= 400; ++i)
      target.push_back(host::EvalCurvePoint(PieceAt(to, k), i / 400.0));
  }
  double worst = 0.0;
  for (std::size_t k = 0; 3 * k + 3 < from.size(); ++k) {
    for (int i = 0; i <= 20; ++i) {
      const Point2D p = host::EvalCurvePoint(PieceAt(from, k), i / 20.0);
      double nearest = 1e9;
      for (const Point2D& q : target) nearest = std::min(nearest, host::PointDistance(p, q));
      worst = std::max(worst, nearest);
    }
  }
  return worst;
}

TEST(MergeBezierPieces, ZeroLengthEndHandlesKeepTheEndPiecesApart) {
  // Without a tangent at the start or the end, no run can hold the first or the last piece.
  std::vector<Point2D> vertices{{0, 0}, {1, 0.1}, {2, 0.15}, {3, 0.15}, {4, 0.1}, {5, 0}};
  std::vector<VertexPair> pairs(vertices.size(), {kPi - 0.05, 1.0});
  BezierChain chain = *SplineThroughVertices(vertices, pairs, 0.5, {});
  MergeBezierPieces(chain.points, chain.knots, 0.05);
  ASSERT_EQ(chain.points.size(), 10U);  // the first piece, one merged cubic, the last piece
  EXPECT_NEAR(host::PointDistance(chain.points[3], vertices[1]), 0.0, 1e-12);
  EXPECT_NEAR(host::PointDistance(chain.points[6], vertices[4]), 0.0, 1e-12);
}

TEST(MergeBezierPieces, OnePieceIsLeftAlone) {
  std::vector<Point2D> points{{0, 0}, {1, 1}, {2, 1}, {3, 0}};
  const std::vector<Point2D> before = points;
  MergeBezierPieces(points, std::vector<double>{0, 1}, 0.1);
  EXPECT_EQ(points, before);
}

TEST(MergeBezierPieces, HalvesOfOneCubicMergeBack) {
  const Cubic whole{{0, 0}, {1, 1}, {3, 1}, {4, 0}};
  const auto [left, right] = host::SplitCubic(whole, 0.5);
  std::vector<Point2D> points{left.p0, left.p1, left.p2, left.p3, right.p1, right.p2, right.p3};
  MergeBezierPieces(points, std::vector<double>{0, 1, 2}, 0.01);
  ASSERT_EQ(points.size(), 4U);
  const Point2D expected[] = {whole.p0, whole.p1, whole.p2, whole.p3};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(host::PointDistance(points[i], expected[i]), 0.0, 1e-9) << i;
  }
}

TEST(MergeBezierPieces, RunsStayShortAndNearTheChain) {
  struct Case {
    const char* name;
    std::int32_t pieces;
    double sweep;
    double tolerance;
    std::size_t most_cubics;
  };
  const Case cases[] = {
      // A gentle arc: only the limit of eight pieces a run stops the merging.
      {"20 pieces over 60 degrees", 20, kPi / 3, 0.01, 3},
      // A full turn of 12 pieces: a run may turn by at most 125 degrees, so four pieces.
      {"12 pieces round the circle", 12, 1.999 * kPi, 0.05, 12},
      {"tight tolerance", 10, kPi / 2, 1e-7, 10},
  };
  for (const Case& c : cases) {
    const BezierChain chain = CircleChain(c.pieces, c.sweep);
    std::vector<Point2D> points = chain.points;
    MergeBezierPieces(points, chain.knots, c.tolerance);
    ASSERT_EQ((points.size() - 1) % 3, 0U) << c.name;
    const std::size_t cubics = (points.size() - 1) / 3;
    EXPECT_GE(cubics, (static_cast<std::size_t>(c.pieces) + 7) / 8) << c.name;
    EXPECT_LE(cubics, c.most_cubics) << c.name;
    EXPECT_EQ(points.front(), chain.points.front()) << c.name;
    EXPECT_EQ(points.back(), chain.points.back()) << c.name;
    EXPECT_LE(ChainDeparture(chain.points, points), c.tolerance + 1e-9) << c.name;
    for (std::size_t k = 0; k < cubics; ++k) {
      const Cubic piece = PieceAt(points, k);
      const double turn = *AngleBetweenVectors(piece.p1 - piece.p0, piece.p3 - piece.p2);
      EXPECT_LE(turn * 180 / kPi, 125.0) << c.name << " cubic " << k;
    }
  }
}

TEST(MergeBezierPieces, FullCircleNeedsAtLeastThreeCubics) {
  const BezierChain chain = CircleChain(12, 1.999 * kPi);
  std::vector<Point2D> points = chain.points;
  MergeBezierPieces(points, chain.knots, 0.05);
  EXPECT_GE((points.size() - 1) / 3, 3U);
  EXPECT_LT((points.size() - 1) / 3, 12U);  // it does merge
}

TEST(MergeFitTest, KnotOutsideTheRunEndsIt) {
  const BezierChain chain = CircleChain(4, kPi / 2);
  MergeSamples samples;
  const std::vector<double> backwards{0, 5, 1, 2, 3};
  const MergeFit fit =
      MergeFitTest(chain.points, backwards, 2, UnitDirection(chain.points[0], chain.points[1]),
                   UnitDirection(chain.points[6], chain.points[5]), 0.1, samples);
  EXPECT_EQ(fit.verdict, MergeVerdict::kKnotOutside);
}

TEST(SampleTolerance, GrowsWithThePieceLength) {
  struct Case {
    double chord;
    double expected;
  };
  const double t = 0.01;
  const Case cases[] = {
      {0.01, 0.002},   // a fifth of the chord
      {0.03, 0.0035},  // 3 t: 0.35 t
      {0.1, ((0.1 - 0.02) * 0.65 / 0.38 + 0.35) * t},
      {0.4, t},
      {5.0, t},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(SampleTolerance({0, 0}, {c.chord, 0}, t), c.expected, 1e-15) << c.chord;
  }
}

TEST(ImplicitDistanceTest, MeasuresFromTheCurveAtEveryScale) {
  for (double scale : {1000.0, 1.0, 0.01, 0.0001}) {
    const Cubic arch{{0, 0}, Point2D{0, 2} * scale, Point2D{3, 2} * scale, Point2D{3, 0} * scale};
    for (double t : {0.1, 0.5, 0.8}) {
      const Point2D on_curve = host::EvalCurvePoint(arch, t);
      const ImplicitDistance on = ImplicitDistanceTest(arch, on_curve, 1e-9 * scale);
      EXPECT_TRUE(on.within) << scale << " at " << t;
    }
    // The top of the arch is at y = 1.5; a point 0.01 above it is about 0.01 away.
    const Point2D above = Point2D{1.5, 1.51} * scale;
    const ImplicitDistance near = ImplicitDistanceTest(arch, above, 0.005 * scale);
    EXPECT_FALSE(near.within) << scale;
    EXPECT_NEAR(near.distance, 0.01 * scale, 0.001 * scale) << scale;
    EXPECT_TRUE(ImplicitDistanceTest(arch, above, 0.02 * scale).within) << scale;
  }
}

TEST(HandleAngleOk, TakesHandlesWithin70DegreesOfTheChord) {
  auto piece = [](double start_degrees, double end_degrees) {
    const double a = start_degrees * kPi / 180;
    const double b = end_degrees * kPi / 180;
    return Cubic{{0, 0},
                 {std::cos(a), std::sin(a)},
                 Point2D{4, 0} - Point2D{std::cos(b), -std::sin(b)},
                 {4, 0}};
  };
  EXPECT_TRUE(HandleAngleOk(piece(0, 0), HandleEnd::kStart));
  EXPECT_TRUE(HandleAngleOk(piece(0, 0), HandleEnd::kEnd));
  EXPECT_TRUE(HandleAngleOk(piece(69, 0), HandleEnd::kStart));
  EXPECT_FALSE(HandleAngleOk(piece(71, 0), HandleEnd::kStart));
  EXPECT_FALSE(HandleAngleOk(piece(0, 75), HandleEnd::kEnd));
  EXPECT_FALSE(HandleAngleOk(Cubic{{0, 0}, {0, 0}, {3, 0}, {4, 0}}, HandleEnd::kStart));
}

TEST(HandleAngleOk, DecidesAsTheMeasuredAngleDoesRightAtTheLimit) {
  // Handles within a hair of 70 degrees, on either side, and far from it: the verdict is that
  // of the angle measured by its arc cosine, rounded as it is.
  const Point2D chord_end{4, 0};
  for (int k = -2000; k <= 2000; ++k) {
    const double degrees = 70.0 + k * (k % 7 == 0 ? 1e-3 : 1e-9);
    const double a = degrees * kPi / 180;
    const Cubic piece{{0, 0}, {std::cos(a), std::sin(a)}, {3, 0}, chord_end};
    const Point2D handle = piece.p1 / host::PointDistance(piece.p0, piece.p1);
    const Point2D chord = piece.p3 / host::PointDistance(piece.p0, piece.p3);
    const bool measured =
        AcosClamped(handle.x * chord.x + handle.y * chord.y) * (180.0 / kPi) < 70.0;
    ASSERT_EQ(HandleAngleOk(piece, HandleEnd::kStart), measured) << degrees;
  }
}

}  // namespace
}  // namespace kelvra
