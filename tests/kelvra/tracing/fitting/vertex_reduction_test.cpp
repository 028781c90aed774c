// Vertex reduction: the chord fit test and the greedy selection of kept vertices.
#include "kelvra/tracing/fitting/vertex_reduction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "tests/kelvra/tracing/fitting/fit_shapes.h"

namespace kelvra {
namespace {

TEST(ChordFit, AllowanceAndSpikes) {
  // Points 0.3 off a chord of length 10 at tolerance 1: the allowance there is about 0.44,
  // and a bend to one side only may use a 2.5th of it.
  std::vector<Point2D> bend{{0, 0}, {3, 0.3}, {5, 0.3}, {7, 0.3}, {10, 0}};
  EXPECT_FALSE(ChordFitTest(bend, 0, 4, 1.0, 2.5).fits);
  EXPECT_TRUE(ChordFitTest(bend, 0, 4, 1.0, 1.0).fits);
  // The same deviations in a zig-zag fit.
  std::vector<Point2D> zigzag{{0, 0}, {3, 0.3}, {5, -0.3}, {7, 0.3}, {10, 0}};
  EXPECT_TRUE(ChordFitTest(zigzag, 0, 4, 1.0, 2.5).fits);
  // A lone spike within the threshold still fails, and the cut falls on it.
  std::vector<Point2D> spike{{0, 0}, {2, 0}, {4, 0.4}, {6, 0}, {10, 0}};
  const ChordFit fit = ChordFitTest(spike, 0, 4, 1.0, 1.0);
  EXPECT_FALSE(fit.fits);
  EXPECT_EQ(fit.worst, 2);
  // No point between: fits.
  EXPECT_TRUE(ChordFitTest(spike, 1, 2, 1e-6, 2.5).fits);
}

TEST(ChordFit, DegenerateChord) {
  std::vector<Point2D> same{{1, 1}, {1, 1}, {1, 1}, {1, 1}};
  EXPECT_TRUE(ChordFitTest(same, 0, 3, 1.0, 2.5).fits);
  std::vector<Point2D> loop{{1, 1}, {2, 1}, {1, 2}, {1, 1}, {1, 1}, {1, 1}, {1, 1}};
  const ChordFit fit = ChordFitTest(loop, 0, 6, 1.0, 2.5);
  EXPECT_FALSE(fit.fits);
  EXPECT_EQ(fit.worst, 3);
  // Ends within the host's 1e-8 of each other coincide, and a run off them is cut in its
  // middle; ends farther apart make a chord, and the run is cut at its farthest point.
  for (const auto& [gap, worst] : {std::pair{5e-9, 2}, std::pair{1.5e-8, 1}}) {
    const std::vector<Point2D> run{{1, 1}, {1, 1.5}, {1, 1}, {1, 1}, {1 + gap, 1}};
    const ChordFit near = ChordFitTest(run, 0, 4, 1.0, 2.5);
    EXPECT_FALSE(near.fits) << gap;
    EXPECT_EQ(near.worst, worst) << gap;
  }
}

TEST(ChordFit, WrapsRoundAClosedList) {
  std::vector<Point2D> ring{{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {-5, 0}};
  EXPECT_TRUE(ChordFitTest(ring, 5, 8, 0.1, 2.5, 6).fits);   // -5,0 .. 0,0 .. 5,0 .. 10,0
  EXPECT_FALSE(ChordFitTest(ring, 5, 9, 0.1, 2.5, 6).fits);  // on to 10,10
}

TEST(VertexReduction, OpenCollinearKeepsItsEnds) {
  std::vector<Point2D> line;
  for (int i = 0; i <= 40; ++i) line.push_back({i * 0.5, 0.0});
  const ReducedVertices reduced = ReduceVertices(0.1, 3, false, line);
  ASSERT_EQ(reduced.points.size(), 2u);
  EXPECT_EQ(reduced.points.front(), line.front());
  EXPECT_EQ(reduced.points.back(), line.back());
  EXPECT_DOUBLE_EQ(reduced.lengths.back(), 20.0);
}

TEST(VertexReduction, ClosedSquareKeepsItsCorners) {
  // The list starts in the middle of an edge: that start goes, and the first kept vertex is
  // the last corner before it.
  const Point2D corners[] = {{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  const std::vector<Point2D> square = testing::DensePolygon(corners, 10);
  const ReducedVertices reduced = ReduceVertices(0.5, 3, true, square);
  EXPECT_EQ(reduced.points, (std::vector<Point2D>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  EXPECT_EQ(reduced.lengths, (std::vector<double>{10, 10, 10, 10}));
}

TEST(VertexReduction, StaysWithinTheTolerance) {
  // A circle of radius 100 in 2000 points, at tolerances of a pixel and more; every kept edge
  // stays within the tolerance of the arc it replaces.
  const std::vector<Point2D> circle = testing::CirclePolygon({0, 0}, 100, 2000);
  for (const double t : {0.5, 1.0, 3.0}) {
    for (const int noise_class : {1, 2, 3}) {
      const ReducedVertices reduced = ReduceVertices(t, noise_class, true, circle);
      EXPECT_LT(reduced.points.size(), 200u);
      EXPECT_GT(reduced.points.size(), 8u);
      double worst = 0;
      for (const Point2D& p : circle) {
        std::vector<Point2D> ring = reduced.points;
        ring.push_back(ring.front());
        worst = std::max(worst, testing::DistanceToPolyline(p, ring));
      }
      EXPECT_LE(worst, NoiseScaledTolerance(t, noise_class)) << t << " " << noise_class;
    }
  }
}

TEST(VertexReduction, DenseGentleBendsKeepTheirShape) {
  // Points far denser than the tolerance along long, gentle bends: dropping a kept vertex must
  // keep every point it stood for near the chord that replaces it, not only the vertex itself.
  struct Case {
    const char* what;
    std::vector<Point2D> points;
    bool closed;
    double tolerance;
  };
  std::vector<Point2D> wave;
  for (double x = 0; x <= 3.0; x += 0.0025) wave.push_back({x, 0.3 * std::sin(2 * x)});
  const std::vector<Case> cases{
      {"open wave", wave, false, 0.021},
      {"open wave, finer", wave, false, 0.006},
      {"large circle", testing::CirclePolygon({0, 0}, 5000, 40000), true, 1.0},
  };
  for (const Case& c : cases) {
    const ReducedVertices reduced = ReduceVertices(c.tolerance, 3, c.closed, c.points);
    std::vector<Point2D> kept = reduced.points;
    if (c.closed) kept.push_back(kept.front());
    double worst = 0;
    for (const Point2D& p : c.points) worst = std::max(worst, testing::DistanceToPolyline(p, kept));
    EXPECT_LE(worst, c.tolerance) << c.what << ", " << reduced.points.size() << " kept";
  }
}

TEST(VertexReduction, AnOpenListNeverEndsOnAnEdgeOfNoLength) {
  // Arcs of points snapped to a grid as fine as the tolerance, as a centre line of pixels
  // gives them: whatever run the selection ends on, the last point is kept once.
  constexpr double kGrid = 0.002;
  int lists = 0;
  for (double radius = 0.05; radius < 0.4; radius += 0.0123) {
    for (double sweep = 0.6; sweep < 4.0; sweep += 0.37) {
      std::vector<Point2D> arc;
      const int n = static_cast<int>(radius * sweep / kGrid);
      for (int i = 0; i < n; ++i) {
        const double a = sweep * i / (n - 1);
        const Point2D p{std::round(radius * std::cos(a) / kGrid) * kGrid,
                        std::round(radius * std::sin(a) / kGrid) * kGrid};
        if (arc.empty() || !(p == arc.back())) arc.push_back(p);
      }
      const ReducedVertices reduced = ReduceVertices(kGrid, 1, false, arc);
      ++lists;
      ASSERT_GE(reduced.points.size(), 2u);
      EXPECT_EQ(reduced.points.back(), arc.back());
      for (std::size_t i = 1; i < reduced.points.size(); ++i) {
        EXPECT_FALSE(reduced.points[i] == reduced.points[i - 1])
            << "radius " << radius << ", sweep " << sweep << ": vertex " << i << " repeats";
      }
    }
  }
  EXPECT_GT(lists, 200);
}

TEST(VertexReduction, ListsBeyondSixteenBits) {
  // 100000 points: indices and counts are 32-bit.
  const std::vector<Point2D> circle = testing::CirclePolygon({0, 0}, 20000, 100000);
  const ReducedVertices reduced = ReduceVertices(1.0, 3, true, circle);
  EXPECT_GT(reduced.points.size(), 40u);
  EXPECT_LT(reduced.points.size(), 2000u);
  EXPECT_NEAR(testing::PolygonArea(reduced.points), testing::PolygonArea(circle),
              0.001 * testing::PolygonArea(circle));
}

TEST(VertexReduction, FewerThanTwoPointsComeBack) {
  const std::vector<Point2D> one{{3, 4}};
  EXPECT_EQ(ReduceVertices(1.0, 3, true, one).points, one);
  EXPECT_TRUE(ReduceVertices(1.0, 3, false, {}).points.empty());
}

TEST(VertexReduction, NoiseClassScalesTheTolerance) {
  EXPECT_DOUBLE_EQ(NoiseScaledTolerance(1.0, 1), 0.85);
  EXPECT_DOUBLE_EQ(NoiseScaledTolerance(1.0, 2), 0.93);
  EXPECT_DOUBLE_EQ(NoiseScaledTolerance(1.0, 3), 1.0);
}

}  // namespace
}  // namespace kelvra
