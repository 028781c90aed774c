// The whole curve fit of a point list: closed outlines stay closed and near their points,
// corners of a square stay sharp, and the edge cases of the entry.
#include "kelvra/tracing/fitting/fit_pipeline.h"

#include <gtest/gtest.h>

#include <vector>

#include "kelvra/kernel/path/path_segments.h"
#include "tests/kelvra/kernel/test_paths.h"
#include "tests/kelvra/tracing/fitting/fit_shapes.h"

namespace kelvra {
namespace {

std::vector<Point2D> Mapped(const PixelMapping& mapping, std::span<const Point2D> pixels) {
  std::vector<Point2D> points;
  for (const Point2D& p : pixels) points.push_back(PixelToDrawing(mapping, p));
  return points;
}

TEST(FitPipeline, PixelToDrawing) {
  const PixelMapping mapping{{1, 5}, 100, 1};
  EXPECT_EQ(PixelToDrawing(mapping, {50, 200}), (Point2D{1.5, 3.0}));
  const PixelMapping scaled{{0, 1}, 100, 2};
  EXPECT_EQ(PixelToDrawing(scaled, {50, 20}), (Point2D{1.0, 0.6}));
}

TEST(FitPipeline, NoiseRating) {
  VertexList list(30);
  list.mean_edge = 6;
  EXPECT_EQ(RateVertexNoise(1.0, list), 2);
  list.count = 60;
  EXPECT_EQ(RateVertexNoise(1.0, list), 1);
  list.count = 10;
  EXPECT_EQ(RateVertexNoise(0.5, list), 3);
}

TEST(FitPolyline, CirclesStayClosedAndNear) {
  // Drawing units (smooth path): a flattened circle at several sizes and tolerances.
  for (const double radius : {0.2, 1.0, 3.0}) {
    for (const double tolerance : {0.002, 0.006, 0.021}) {
      const std::vector<Point2D> circle = testing::CirclePolygon({1, 1}, radius, 360);
      PolylineFit fit;
      fit.tolerance = tolerance;
      fit.closed = true;
      const Result<PathRecord> path = FitPolylineCurves(fit, circle);
      ASSERT_TRUE(path) << radius << " " << tolerance;
      EXPECT_EQ(path->points.front(), path->points.back());
      EXPECT_LE(testing::TwoWayDistance(*path, circle, true), 2 * tolerance)
          << radius << " " << tolerance;
      EXPECT_LE(path->element_count, 180) << radius << " " << tolerance;  // half the nodes
      EXPECT_NEAR(testing::PolygonArea(testing::SamplePath(*path, 20)),
                  testing::PolygonArea(circle), 0.01 * testing::PolygonArea(circle));
    }
  }
}

TEST(FitPolyline, PixelSquareKeepsSharpCorners) {
  // The pixel polygon of a 40-pixel square mapped at 100 pixels to the inch: four straight
  // sides that meet exactly at the corners; with curve join each corner is rounded off within
  // three pixels of it.
  const Point2D corners[] = {{20, 20}, {60, 20}, {60, 60}, {20, 60}};
  const std::vector<Point2D> square = testing::DensePolygon(corners, 40);
  const PixelMapping mapping{{0, 1}, 100, 1};
  for (const int noise : {0, 1, 2, 3}) {
    for (const int join : {0, 1}) {
      PolylineFit fit;
      fit.tolerance = 1;
      fit.noise_level = noise;
      fit.curve_join = join;
      fit.limit_corners = false;
      fit.closed = true;
      fit.mapping = mapping;
      const Result<PathRecord> path = FitPolylineCurves(fit, square);
      ASSERT_TRUE(path) << noise << join;
      EXPECT_EQ(path->points.front(), path->points.back());
      const std::vector<Point2D> drawn = Mapped(mapping, square);
      EXPECT_LE(testing::TwoWayDistance(*path, drawn, true), join == 0 ? 1e-12 : 0.03);
      if (join != 0) continue;
      std::vector<Point2D> nodes;
      for (const Segment& s : path->segments()) {
        EXPECT_TRUE(s.is_line()) << noise;
        nodes.push_back(s.end());
      }
      for (const Point2D& corner : Mapped(mapping, corners)) {
        EXPECT_NE(std::find(nodes.begin(), nodes.end(), corner), nodes.end())
            << corner.x << ", " << corner.y << " " << noise;
      }
    }
  }
}

TEST(FitPolyline, TracedDiscComesBackRound) {
  const std::vector<Point2D> disc = testing::PixelDiscOutline(50, 50, 30.3);
  const PixelMapping mapping{{0, 0}, 1, 1};
  PolylineFit fit;
  fit.tolerance = 1;
  fit.closed = true;
  fit.mapping = mapping;
  const Result<PathRecord> path = FitPolylineCurves(fit, disc);
  ASSERT_TRUE(path);
  EXPECT_EQ(path->points.front(), path->points.back());
  EXPECT_LE(testing::TwoWayDistance(*path, Mapped(mapping, disc), true), 1.5);
}

TEST(FitPolyline, CollinearPointsGiveOneLine) {
  std::vector<Point2D> line;
  for (int i = 0; i <= 5; ++i) line.push_back({double(i), 0});
  for (const bool closed : {false, true}) {
    PolylineFit fit;
    fit.closed = closed;
    const Result<PathRecord> path = FitPolylineCurves(fit, line);
    ASSERT_TRUE(path);
    EXPECT_EQ(testing::CodesOf(*path), (std::vector<int>{0, 1}));  // open even when closed
    if (!closed) {
      EXPECT_EQ(path->points, (std::vector<Point2D>{{0, 0}, {5, 0}}));
    }
  }
}

TEST(FitPolyline, RefusedInput) {
  const std::vector<Point2D> points{{0, 0}, {1, 1}, {2, 0}};
  PolylineFit fit;
  fit.tolerance = 1e-8;
  EXPECT_EQ(FitPolylineCurves(fit, points).code(), Code::kBadArgument);
  fit.tolerance = 0.006;
  EXPECT_EQ(FitPolylineCurves(fit, std::span(points).first(1)).code(), Code::kBadArgument);
  const std::vector<Point2D> same(5, Point2D{1, 1});
  fit.closed = true;
  EXPECT_FALSE(FitPolylineCurves(fit, same).ok());
}

TEST(FitPolyline, LongListsBeyondSixteenBits) {
  // 50000 points of a wavy closed outline in drawing units.
  std::vector<Point2D> wave;
  for (int i = 0; i < 50000; ++i) {
    const double a = 2 * std::numbers::pi * i / 50000;
    const double r = 5 + 0.3 * std::sin(40 * a);
    wave.push_back({r * std::cos(a), r * std::sin(a)});
  }
  PolylineFit fit;
  fit.closed = true;
  const Result<PathRecord> path = FitPolylineCurves(fit, wave);
  ASSERT_TRUE(path);
  EXPECT_EQ(path->points.front(), path->points.back());
  EXPECT_LT(path->element_count, 2000);
  EXPECT_LE(testing::LargestDeviation(testing::SamplePath(*path, 8), wave), 0.02);
}

TEST(FitPolyline, EveryStageCountsBeyondSixteenBits) {
  // A ring of 40000 deep teeth in pixels: no stage may drop a tooth, so every stage works on
  // more than 32767 vertices and spans.
  std::vector<Point2D> saw;
  const int teeth = 20000;
  for (int i = 0; i < 2 * teeth; ++i) {
    const double a = 2 * std::numbers::pi * i / (2 * teeth);
    const double r = i % 2 == 0 ? 20000 : 19980;
    saw.push_back({r * std::cos(a), r * std::sin(a)});
  }
  PolylineFit fit;
  fit.tolerance = 1;
  fit.closed = true;
  fit.curve_join = 0;
  fit.limit_corners = false;
  fit.mapping = PixelMapping{{0, 0}, 100, 1};
  const Result<PathRecord> path = FitPolylineCurves(fit, saw);
  ASSERT_TRUE(path);
  EXPECT_EQ(path->points.front(), path->points.back());
  EXPECT_EQ(path->element_count, 2 * teeth);
}

}  // namespace
}  // namespace kelvra
