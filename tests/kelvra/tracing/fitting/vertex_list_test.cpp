// Vertex attributes: edge lengths, angles, eight-way codes and turn senses of a polygon.
#include "kelvra/tracing/fitting/vertex_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <vector>

#include "kelvra/tracing/chains/turn_patterns.h"

namespace kelvra {
namespace {

constexpr double kPi = std::numbers::pi;

TEST(VertexList, DirectionCodes) {
  struct Case {
    Point2D d;
    DirectionCode code;
  };
  const Case cases[] = {
      {{1, 0}, 0},    {{1, 1}, 1},     {{0, 1}, 2},  {{-1, 1}, 3},     {{-1, 0}, 4},
      {{-1, -1}, 5},  {{0, -1}, 6},    {{1, -1}, 7}, {{1, 0.08}, 0},  // within 5 degrees
      {{1, 0.09}, 1}, {{-0.08, 1}, 2}, {{0, 0}, 6},  {{-1e-9, -1}, 6},
  };
  for (const Case& c : cases) EXPECT_EQ(DirectionCodeOf(c.d), c.code) << c.d.x << ", " << c.d.y;
}

TEST(VertexList, IndicesWrapRoundTheListAnyNumberOfTurns) {
  // Near the list's ends, one turn past them and several turns away, both ways.
  for (const std::int32_t n : {1, 2, 5, 7}) {
    for (std::int64_t i = -4 * n; i < 4 * n; ++i) {
      const std::int64_t expected = ((i % n) + n) % n;
      EXPECT_EQ(WrapVertex(i, n), expected) << i << " of " << n;
      EXPECT_EQ(WrapIndex(i, n), expected) << i << " of " << n;
    }
  }
  constexpr std::int64_t kFar = std::int64_t{1} << 40;  // 2^40 = 1 modulo 3
  EXPECT_EQ(WrapVertex(kFar, 3), 1);
  EXPECT_EQ(WrapIndex(-kFar - 1, 3), 1);
}

TEST(VertexList, TurnSenses) {
  EXPECT_EQ(TurnSenseOf({1, 0}, {0, 1}), TurnSense::kLeft);
  EXPECT_EQ(TurnSenseOf({1, 0}, {0, -1}), TurnSense::kRight);
  EXPECT_EQ(TurnSenseOf({1, 0}, {1, 1e-9}), TurnSense::kStraight);
}

TEST(VertexList, AttributesOfARectangle) {
  const std::vector<Point2D> rect{{0, 0}, {4, 0}, {4, 2}, {0, 2}};
  for (const bool closed : {true, false}) {
    VertexList list(4);
    ComputeVertexAttributes(
        list, rect, kEdgeLengths | kVertexAngles | kDirectionCodes | kTurnSenses | kUnitDirections,
        closed);
    EXPECT_EQ(list.lengths, (std::vector<double>{4, 2, 4, 2}));
    EXPECT_EQ(list.codes, (std::vector<DirectionCode>{0, 2, 4, 6}));
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(list.A(i), kPi / 2, 1e-12);
      EXPECT_EQ(list.S(i), TurnSense::kLeft);
    }
    EXPECT_EQ(list.directions[1], (Point2D{0, 1}));
    // An open list leaves out the edge that closes it.
    EXPECT_DOUBLE_EQ(list.mean_edge, closed ? 3.0 : 10.0 / 3);
  }
}

TEST(VertexList, StoredLengthsAreReadUnlessAsked) {
  const std::vector<Point2D> line{{0, 0}, {1, 0}, {2, 0}};
  VertexList list(3);
  list.lengths = {5, 5, 5};
  ComputeVertexAttributes(list, line, kVertexAngles, true);
  EXPECT_EQ(list.lengths, (std::vector<double>{5, 5, 5}));
  EXPECT_DOUBLE_EQ(list.mean_edge, 5);
  ComputeVertexAttributes(list, line, kEdgeLengths | kVertexAngles, true);
  EXPECT_EQ(list.lengths, (std::vector<double>{1, 1, 2}));
  EXPECT_NEAR(list.A(1), kPi, 1e-12);
  EXPECT_NEAR(list.A(0), 0, 1e-12);  // the closing edge runs back over the line
  // A smaller count keeps the arrays, a larger one drops them.
  ResetVertexList(list, 2);
  EXPECT_FALSE(list.angles.empty());
  ResetVertexList(list, 5);
  EXPECT_TRUE(list.angles.empty());
}

TEST(VertexList, TurnSensesAloneAreThoseOfTheFullComputation) {
  // Left and right turns, a straight run, a repeated vertex (an edge of no length) and a
  // near-straight joint, with stale lengths that the senses must not read.
  const std::vector<Point2D> outline{{0, 0}, {3, 0},   {3, 0},     {6, 0}, {6, 2},
                                     {4, 3}, {4.5, 4}, {4.5, 4.5}, {1, 5}, {0.5, 5 + 1e-9}};
  const auto n = static_cast<std::int32_t>(outline.size());
  VertexList full(n);
  ComputeVertexAttributes(full, outline, kEdgeLengths | kTurnSenses, true);
  VertexList alone(n);
  alone.lengths.assign(outline.size(), 7.0);
  alone.angles.assign(outline.size(), 1.0);
  ComputeTurnSenses(alone, outline);
  EXPECT_EQ(alone.senses, full.senses);
  EXPECT_EQ(alone.lengths, std::vector<double>(outline.size(), 7.0));
  EXPECT_EQ(alone.angles, std::vector<double>(outline.size(), 1.0));
}

}  // namespace
}  // namespace kelvra
