// The span stages between classification and path construction: step smoothing, the span
// refit, and the rebuilding and joining of spans.
#include <gtest/gtest.h>

#include <vector>

#include "kelvra/tracing/fitting/span_rebuild.h"
#include "kelvra/tracing/fitting/span_refit.h"
#include "kelvra/tracing/fitting/step_smoothing.h"
#include "tests/kelvra/tracing/fitting/fit_shapes.h"

namespace kelvra {
namespace {

using testing::AttributesOf;

SpanRecord Span(SpanKind kind, std::int32_t first, std::int32_t last) {
  SpanRecord span;
  span.kind = kind;
  span.first = first;
  span.last = last;
  return span;
}

/// A staircase of one-pixel steps along a diagonal, open, as a traced edge gives it.
std::vector<Point2D> Staircase(int steps) {
  std::vector<Point2D> points{{0, 0}};
  for (int i = 0; i < steps; ++i) {
    points.push_back({i + 1.0, double(i)});
    points.push_back({i + 1.0, i + 1.0});
  }
  return points;
}

TEST(StepSmoothing, MovesStepsTowardsTheirChordsAndKeepsTheRunEnds) {
  const std::vector<Point2D> stairs = Staircase(8);
  const std::int32_t n = static_cast<std::int32_t>(stairs.size());
  const VertexList list = AttributesOf(stairs, false);
  std::vector<Point2D> points = stairs;
  const SpanRecord spans[] = {Span(SpanKind::kCurved, 0, n - 1)};
  ASSERT_TRUE(SmoothSpanSteps(false, 1.0, list, points, spans));
  EXPECT_EQ(points.front(), stairs.front());
  EXPECT_EQ(points.back(), stairs.back());
  int moved = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const double d = host::PointDistance(points[i], stairs[i]);
    EXPECT_LE(d, 0.4 + 1e-12) << i;  // at most 0.4 tolerances
    if (d > 0) ++moved;
    // Every move goes towards the diagonal y = x - 0.5 that the staircase follows.
    EXPECT_LE(std::fabs(points[i].x - points[i].y - 0.5),
              std::fabs(stairs[i].x - stairs[i].y - 0.5) + 1e-12);
  }
  EXPECT_GT(moved, n / 2);
}

TEST(StepSmoothing, OnlyCurvedSpansAreSmoothed) {
  const std::vector<Point2D> stairs = Staircase(6);
  std::vector<Point2D> points = stairs;
  const SpanRecord spans[] = {Span(SpanKind::kLine, 0, 12)};
  EXPECT_FALSE(SmoothSpanSteps(false, 1.0, AttributesOf(stairs, false), points, spans));
  EXPECT_EQ(points, stairs);
}

TEST(StepSmoothing, ShiftTowardChord) {
  // A vertex one unit off the chord of its neighbours moves a third of the way, at most 0.4
  // tolerances; a step between long parallel edges moves by its own rule.
  EXPECT_EQ(ShiftVertexTowardChord(10, StepMove::kZigZag, {-1, 0}, {0, 1}, {1, 0}, 1.4, 1.4),
            (Point2D{0, 1 - 0.3333333}));
  EXPECT_EQ(ShiftVertexTowardChord(1, StepMove::kRunEnd, {-1, 0}, {0, 1}, {1, 0}, 1.4, 1.4),
            (Point2D{0, 0.6}));
  // A vertex on the chord has no bisector and stays.
  EXPECT_EQ(ShiftVertexTowardChord(1, StepMove::kStep, {-1, 0}, {0, 0}, {1, 0}, 1, 1),
            (Point2D{0, 0}));
  const Point2D shifted =
      ShiftVertexTowardChord(1, StepMove::kShortStep, {-10, 1}, {0, 1}, {0, 0}, 10, 1);
  EXPECT_NEAR(host::PointDistance(shifted, {0, 1}), 1.2, 1e-12);  // 1.2 times the step
}

TEST(SpanRefit, Limits) {
  using enum TurnSense;
  const std::vector<TurnSense> steady(60, kLeft);
  std::vector<TurnSense> zigzag;
  for (int i = 0; i < 60; ++i) zigzag.push_back(i % 2 == 0 ? kLeft : kRight);
  struct Case {
    std::int32_t s, e;
    double steady, zigzag;
  };
  const Case cases[] = {
      {0, 2, 2.2, 2.2},  {0, 4, 1.8, 3.5},  {0, 8, 1.5, 3.5}, {0, 20, 1.3, 3.7},
      {0, 30, 1.2, 3.8}, {0, 55, 1.1, 3.9}, {55, 3, 1.5, 3.5}};  // wrapping round the end
  for (const Case& c : cases) {
    EXPECT_NEAR(SpanFitLimit(steady, c.s, c.e), c.steady, 1e-12) << c.s << " " << c.e;
    EXPECT_NEAR(SpanFitLimit(zigzag, c.s, c.e), c.zigzag, 1e-12) << c.s << " " << c.e;
  }
}

TEST(SpanRefit, KeepsSpanBoundariesAndThinsTheRest) {
  // A closed list: a dense arc (curved span) and three straight sides with extra vertices.
  std::vector<Point2D> points;
  for (int i = 0; i <= 20; ++i) {
    const double a = std::numbers::pi * i / 20;
    points.push_back({50 + 50 * std::cos(a), 50 * std::sin(a)});
  }
  const std::int32_t arc_end = 20;
  for (int i = 1; i < 10; ++i) points.push_back({0, -10.0 * i});
  points.push_back({0, -100});
  const std::int32_t corner = static_cast<std::int32_t>(points.size()) - 1;
  for (int i = 1; i < 10; ++i) points.push_back({10.0 * i, -100});
  points.push_back({100, -100});
  const std::int32_t corner2 = static_cast<std::int32_t>(points.size()) - 1;
  for (int i = 1; i < 10; ++i) points.push_back({100, -100 + 10.0 * i});
  const VertexList list = AttributesOf(points, true);
  std::vector<SpanRecord> spans{
      Span(SpanKind::kCurved, 0, arc_end), Span(SpanKind::kLine, arc_end, corner),
      Span(SpanKind::kLine, corner, corner2), Span(SpanKind::kLine, corner2, 0)};
  const std::vector<Point2D> before = points;
  RefitSpans(0.8, 3, list.senses, spans, true, points);
  ASSERT_EQ(spans.size(), 4u);
  EXPECT_EQ(points[spans[0].first], before[0]);
  EXPECT_EQ(points[spans[1].first], before[arc_end]);
  EXPECT_EQ(points[spans[2].first], before[corner]);
  EXPECT_EQ(points[spans[3].first], before[corner2]);
  EXPECT_EQ(spans[3].last, 0);
  for (std::size_t i = 1; i < 3; ++i) EXPECT_EQ(spans[i].last - spans[i].first, 1);
  EXPECT_GT(spans[0].last - spans[0].first, 2);  // the arc keeps some inner vertices
  EXPECT_EQ(spans[0].kind, SpanKind::kCurved);
  EXPECT_EQ(points.size(), static_cast<std::size_t>(spans[3].first + 1));  // one edge back
}

TEST(SpanRefit, ACurveReducedToOneEdgeBecomesALine) {
  std::vector<Point2D> points{{0, 0}, {10, 0.01}, {20, 0}, {20, 20}};
  std::vector<SpanRecord> spans{Span(SpanKind::kCurved, 0, 2), Span(SpanKind::kLine, 2, 3)};
  RefitSpans(1.0, 3, AttributesOf(points, false).senses, spans, false, points);
  EXPECT_EQ(points, (std::vector<Point2D>{{0, 0}, {20, 0}, {20, 20}}));
  EXPECT_EQ(spans[0].kind, SpanKind::kLine);
  EXPECT_EQ(spans[1].first, 1);
  EXPECT_EQ(spans[1].last, 2);
}

TEST(SpanJoining, ShareOfCurvedSpans) {
  std::vector<SpanRecord> spans(10, Span(SpanKind::kLine, 0, 1));
  for (int i = 0; i < 6; ++i) spans[i].kind = SpanKind::kCurved;
  EXPECT_FALSE(CurvedShareEnough(spans, 20));  // 6 < 0.65 x 10
  spans[6].kind = SpanKind::kCurved;
  EXPECT_TRUE(CurvedShareEnough(spans, 20));
  EXPECT_FALSE(CurvedShareEnough(spans, 9));  // never below 10 vertices
}

TEST(SpanJoining, NeighbouringCurvesOfACircleBecomeOne) {
  const std::vector<Point2D> circle = testing::CirclePolygon({0, 0}, 100, 24);
  const VertexList list = AttributesOf(circle, true);
  std::vector<SpanRecord> spans;
  for (int i = 0; i < 24; i += 6) spans.push_back(Span(SpanKind::kCurved, i, (i + 6) % 24));
  MergeCurvedSpans({false, 2, 0, 1.0, 3, true}, list, spans);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans.front().kind, SpanKind::kCurved);
  EXPECT_EQ(spans.front().first, spans.front().last);
}

TEST(SpanJoining, RebuildSplitsCurvesAtSharpVertices) {
  // A curve with a 30-degree spike in its middle.
  std::vector<Point2D> points;
  for (int i = 0; i < 5; ++i) points.push_back({10.0 * i, 0.5 * i});
  points.push_back({45, 30});
  for (int i = 5; i < 10; ++i) points.push_back({10.0 * i, 0.5 * (10 - i)});
  const VertexList list = AttributesOf(points, false);
  std::vector<SpanRecord> spans{Span(SpanKind::kCurved, 0, 10)};
  spans[0].mean_edge = 10;
  ASSERT_EQ(RebuildSpans(1.0, list, false, 3, spans), Code::kDone);
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[0].last, 5);
  EXPECT_EQ(spans[1].first, 5);
  EXPECT_GT(spans[0].weight, 0.0);
  // With the corner cap every span of more than one edge is a curve.
  std::vector<SpanRecord> lines{Span(SpanKind::kLine, 0, 3), Span(SpanKind::kLine, 3, 4)};
  ASSERT_EQ(RebuildSpans(1.0, list, true, 3, lines), Code::kDone);
  EXPECT_EQ(lines[0].kind, SpanKind::kCurved);
  EXPECT_EQ(lines[1].kind, SpanKind::kLine);
  EXPECT_EQ(RebuildSpans(1.0, VertexList(11), false, 3, spans), Code::kUndecided);
}

}  // namespace
}  // namespace kelvra
