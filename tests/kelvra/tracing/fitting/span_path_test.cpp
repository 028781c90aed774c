// Path construction from spans: corners kept sharp or joined by a corner cubic, curves through
// the spline stage, closed lists ending on their start, and the bulge limit of control points.
#include "kelvra/tracing/fitting/span_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/tracing/fitting/vertex_list.h"
#include "tests/kelvra/kernel/test_paths.h"
#include "tests/kelvra/tracing/fitting/fit_shapes.h"

namespace kelvra {
namespace {

constexpr double kDegree = std::numbers::pi / 180;

struct Polyline {
  std::vector<Point2D> points;
  std::vector<VertexPair> pairs;
  std::vector<SpanRecord> spans;
};

/// Pairs of a polyline as the pipeline makes them: the vertex angle and the outgoing edge.
Polyline WithPairs(std::vector<Point2D> points, bool closed) {
  Polyline p{std::move(points), {}, {}};
  VertexList list(static_cast<std::int32_t>(p.points.size()));
  ComputeVertexAttributes(list, p.points, kEdgeLengths | kVertexAngles, closed);
  for (std::size_t i = 0; i < p.points.size(); ++i)
    p.pairs.push_back({list.angles[i], list.lengths[i]});
  return p;
}

void AddSpan(Polyline& p, SpanKind kind, std::int32_t first, std::int32_t last) {
  SpanRecord span;
  span.kind = kind;
  span.first = first;
  span.last = last;
  span.end_angle = p.pairs[static_cast<std::size_t>(last)].angle;
  span.weight = 1.0;
  p.spans.push_back(span);
}

Result<PathRecord> Build(const Polyline& p, bool closed, int curve_join, double n = 1.0) {
  return BuildSpanPath({n, p.spans, p.pairs, p.points, closed, curve_join}, 0.5 / n);
}

/// Two line spans of 20-pixel edges meeting at vertex (20, 0) with the given vertex angle.
Polyline Corner(double angle_degrees, double second_edge = 20) {
  const double a = std::numbers::pi - angle_degrees * kDegree;
  Polyline p = WithPairs(
      {{0, 0}, {20, 0}, Point2D{20, 0} + Point2D{std::cos(a), std::sin(a)} * second_edge}, false);
  AddSpan(p, SpanKind::kLine, 0, 1);
  AddSpan(p, SpanKind::kLine, 1, 2);
  return p;
}

TEST(SpanPath, SharpCornerKeepsItsVertex) {
  const Polyline p = Corner(95);
  const Result<PathRecord> path = Build(p, false, 0);
  ASSERT_TRUE(path);
  EXPECT_EQ(path->points, p.points);
  EXPECT_EQ(testing::CodesOf(*path), (std::vector<int>{0, 1, 1}));
}

TEST(SpanPath, WideCornerIsJoinedByACornerCubic) {
  for (const auto& [angle, edge, cut] : {std::tuple{115.0, 20.0, 3.0}, {105.0, 5.0, 5 * 0.333}}) {
    const Polyline p = Corner(angle, edge);
    const Result<PathRecord> path = Build(p, false, 0);
    ASSERT_TRUE(path);
    ASSERT_EQ(testing::CodesOf(*path), (std::vector<int>{0, 1, 3, 3, 2, 1}));
    const Point2D vertex = p.points[1];
    const Point2D leave{20 - 3, 0};  // three pixels before the vertex on the 20-pixel edge
    const Point2D enter = Interpolate(vertex, p.points[2], cut / edge);
    EXPECT_EQ(path->points[1], leave);
    EXPECT_NEAR(host::PointDistance(path->points[4], enter), 0, 1e-12);
    EXPECT_NEAR(host::PointDistance(path->points[2], Interpolate(vertex, leave, 0.1)), 0, 1e-12);
    EXPECT_NEAR(host::PointDistance(path->points[3], Interpolate(vertex, enter, 0.1)), 0, 1e-12);
  }
}

TEST(SpanPath, OpenCurvedSpanRunsVertexToVertex) {
  std::vector<Point2D> arc;
  for (int i = 0; i <= 10; ++i) {
    const double a = std::numbers::pi * i / 10;
    arc.push_back({40 * std::cos(a), 40 * std::sin(a)});
  }
  Polyline p = WithPairs(arc, false);
  AddSpan(p, SpanKind::kCurved, 0, 10);
  const Result<PathRecord> path = Build(p, false, 0);
  ASSERT_TRUE(path);
  EXPECT_EQ(path->points.front(), arc.front());
  EXPECT_EQ(path->points.back(), arc.back());
  for (const Segment& s : path->segments()) EXPECT_TRUE(s.is_cubic());
  EXPECT_LT(testing::TwoWayDistance(*path, arc, false), 1.0);
}

TEST(SpanPath, ClosedListsEndOnTheirStart) {
  // A rounded square: four curved corners between straight sides, every junction kind.
  std::vector<Point2D> points;
  for (int corner = 0; corner < 4; ++corner) {
    const Point2D centre =
        Point2D{corner == 0 || corner == 3 ? 40.0 : 0.0, corner < 2 ? 40.0 : 0.0};
    for (int i = 0; i <= 4; ++i) {
      const double a = (corner * 90 + i * 22.5) * kDegree;
      points.push_back(centre + Point2D{std::cos(a), std::sin(a)} * 10);
    }
  }
  for (const int curve_join : {0, 1}) {
    for (const bool curves : {true, false}) {
      Polyline p = WithPairs(points, true);
      for (int corner = 0; corner < 4; ++corner) {
        AddSpan(p, curves ? SpanKind::kCurved : SpanKind::kLine, corner * 5, corner * 5 + 4);
        AddSpan(p, SpanKind::kLine, corner * 5 + 4, (corner * 5 + 5) % 20);
      }
      const Result<PathRecord> path = Build(p, true, curve_join);
      ASSERT_TRUE(path) << curve_join << curves;
      EXPECT_EQ(path->points.front(), path->points.back()) << curve_join << curves;
      EXPECT_LT(testing::TwoWayDistance(*path, points, true), 3.0) << curve_join << curves;
    }
  }
}

TEST(SpanPath, SingleClosedCurveStartsAtItsSeam) {
  const std::vector<Point2D> circle = testing::CirclePolygon({0, 0}, 30, 16);
  Polyline p = WithPairs(circle, true);
  AddSpan(p, SpanKind::kCurved, 3, 3);
  const Result<PathRecord> path = Build(p, true, 0);
  ASSERT_TRUE(path);
  EXPECT_EQ(path->points.front(), circle[3]);
  EXPECT_EQ(path->points.back(), circle[3]);
  // The seam's handles lie along the direction from vertex 4 to vertex 2, a quarter of the
  // neighbouring edges long.
  const Point2D seam = UnitOrZero(circle[2] - circle[4]);
  const double edge = host::PointDistance(circle[3], circle[4]);
  const Point2D first_handle = path->points[1] - circle[3];
  EXPECT_NEAR(host::Cross2D(first_handle, seam), 0, 1e-9);
  EXPECT_LT(host::Dot2D(first_handle, seam), 0);
  EXPECT_LE(host::Length(first_handle), edge);
  EXPECT_LT(testing::TwoWayDistance(*path, circle, true), 1.0);
}

TEST(SpanPath, SingleClosedLineSpanWithCurveJoin) {
  const std::vector<Point2D> square{{0, 0}, {40, 0}, {40, 40}, {0, 40}};
  for (const int curve_join : {0, 1}) {
    Polyline p = WithPairs(square, true);
    AddSpan(p, SpanKind::kLine, 0, 0);
    const Result<PathRecord> path = Build(p, true, curve_join);
    ASSERT_TRUE(path);
    EXPECT_EQ(path->points.front(), path->points.back());
    EXPECT_EQ(path->element_count, curve_join == 0 ? 4 : 8);
    // Each corner is cut three pixels from the vertex on both sides.
    EXPECT_LT(testing::TwoWayDistance(*path, square, true), curve_join == 0 ? 1e-12 : 3.0);
  }
}

TEST(SpanPath, Failures) {
  Polyline p = Corner(95);
  p.spans.front().kind = SpanKind::kStraight;
  EXPECT_EQ(Build(p, false, 0).code(), Code::kBadArgument);  // an open list cannot start so
  p.spans.clear();
  EXPECT_EQ(Build(p, false, 0).code(), Code::kBadArgument);
  // Three equal vertices in a curved span: the spline's knots are undefined.
  Polyline same = WithPairs({{0, 0}, {10, 0}, {10, 0}, {10, 0}, {20, 5}}, false);
  AddSpan(same, SpanKind::kCurved, 0, 4);
  EXPECT_EQ(Build(same, false, 0).code(), Code::kBadArgument);
}

TEST(SpanPath, ControlBulgeIsLimited) {
  // Tolerance 0.75: T = 1. A chord of 10 allows 0.6 + 8 x 0.4 / 48 of T; one of 60 the whole T.
  std::vector<Point2D> chain{{0, 0}, {3, 5}, {7, 0.1}, {10, 0}};
  LimitControlBulge(chain, 0.75);
  EXPECT_NEAR(chain[1].y, 0.6 + 8 * 0.4 / 48, 1e-9);
  EXPECT_NEAR(chain[1].x, 3 * chain[1].y / 5, 1e-9);  // pulled straight back towards P0
  EXPECT_EQ(chain[2], (Point2D{7, 0.1}));
  std::vector<Point2D> long_chain{{0, 0}, {20, 0.99}, {40, -2}, {60, 0}};
  LimitControlBulge(long_chain, 0.75);
  EXPECT_EQ(long_chain[1], (Point2D{20, 0.99}));
  EXPECT_NEAR(long_chain[2].y, -1, 1e-9);
}

}  // namespace
}  // namespace kelvra
