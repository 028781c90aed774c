// Turn patterns, the run smoothing and the polygon of a chain: the worked cases, and over
// shapes drawn in pixels the truths that no smoothing may break: a chain stays closed, and its
// polygon stays near the pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "kelvra/tracing/chains/chain_polygon.h"
#include "kelvra/tracing/chains/chain_smoothing.h"
#include "kelvra/tracing/chains/chain_walk.h"
#include "kelvra/tracing/chains/turn_patterns.h"
#include "tests/kelvra/tracing/bitmaps.h"

namespace kelvra {
namespace {

using host::Point2D;
using testing::TestBitmap;

// Each pair is a direction number and a run length. The cast is unchecked, so callers must pass
// real ChainDirection numbers; the tests here use the even ones, 0 right, 2 up, 4 left and 6 down,
// with y growing downwards.
std::vector<ChainMove> Moves(std::initializer_list<std::pair<int, int>> moves) {
  std::vector<ChainMove> result;
  for (auto [direction, run] : moves) {
    result.push_back({static_cast<ChainDirection>(direction), run});
  }
  return result;
}

TEST(TurnPatterns, WindowsClassifyLongestFirst) {
  struct Case {
    std::uint16_t window;
    int mode;
    TurnCase expected;
  };
  // The mode bounds which patterns may match: the one window 0x99 gives k1 at mode 8, k6 at mode 4
  // and k18 at mode 2. The window 0x1FF has a ninth bit set and still gets k20, the class that
  // 0xFF gets at modes 8 and 3.
  const std::vector<Case> cases = {
      {0x99, 8, TurnCase::k1},  {0x99, 4, TurnCase::k6},  {0x99, 2, TurnCase::k18},
      {0x66, 8, TurnCase::k2},  {0x00, 8, TurnCase::k21}, {0x00, 2, TurnCase::k21},
      {0xFF, 8, TurnCase::k20}, {0xFF, 3, TurnCase::k20}, {0xA8, 8, TurnCase::k3},
      {0xB0, 8, TurnCase::k8},  {0x20, 3, TurnCase::k16}, {0x1FF, 2, TurnCase::k20},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyTurnPattern(c.window, c.mode), c.expected)
        << std::hex << c.window << " mode " << c.mode;
  }
}

TEST(TurnPatterns, TurnFlagsAndTheWindowReadCyclically) {
  // Right, up, left, down: every turn is a quarter towards -y from the one before.
  const std::vector<ChainMove> square = Moves({{0, 2}, {2, 2}, {4, 2}, {6, 2}});
  EXPECT_EQ(TurnFlags(square), (std::vector<std::uint8_t>{1, 1, 1, 1}));
  // The same square walked the other way round turns the opposite way at each corner, so the flags
  // must flip from 1 to 0.
  const std::vector<ChainMove> reversed = Moves({{0, 2}, {6, 2}, {4, 2}, {2, 2}});
  EXPECT_EQ(TurnFlags(reversed), (std::vector<std::uint8_t>{0, 0, 0, 0}));
  const std::vector<std::uint8_t> turns = {1, 0, 0, 1, 1};
  // The window reads forward from the given index, highest bit first, and wraps at the end. From
  // index 3 the flags are 1, 1, then 1, 0, 0, 1, 1, 1, which is 11100111. The mask keeps the eight
  // bits compared here.
  const TurnWindow window = TurnWindow::At(turns, 3);
  EXPECT_EQ(window.bits & 0xFF, 0b11100111);
  // Back(2) moves the start two flags earlier, to index 1: 0, 0, 1, 1, 1, 0, 0, 1.
  EXPECT_EQ(window.Back(2).bits & 0xFF, 0b00111001);
  // A plain remainder of -1 by 5 is -1 in C++, which could not index a vector, so the wrap must
  // bring negative values up into 0 to 4.
  EXPECT_EQ(WrapIndex(-1, 5), 4);
  EXPECT_EQ(WrapIndex(12, 5), 2);
}

TEST(TurnPatterns, CaseThreeNeedsTheOuterRulesAndNoise) {
  // f = 6, g = h = l = m = 1, r4 = 11: 6 >= 6, 11 >= 6 and 17 >= 17 pass only the outer rules.
  const std::vector<ChainMove> moves =
      Moves({{0, 6}, {2, 1}, {0, 1}, {2, 1}, {0, 1}, {2, 11}, {4, 9}, {6, 9}, {0, 3}, {6, 5}});
  const MoveRing ring(moves);
  // This context passes; each later check alters it to show which part the match depends on.
  SegmentContext context{1, 1.0, 1, ChainKind::kOuter, 3};
  EXPECT_EQ(ClassifyRunSegment(context, TurnCase::k3, ring, 1).kind, MoveKind::kTwoStepCorner);
  EXPECT_EQ(ClassifyRunSegment(context, TurnCase::k3, ring, 1).moves, 5);
  // Only the chain kind differs from the passing context, so the same runs are refused because of
  // the hole rules. The check asks just that the result is not a two-step corner, whatever else it
  // may be.
  context.chain_kind = ChainKind::kHole;
  EXPECT_NE(ClassifyRunSegment(context, TurnCase::k3, ring, 1).kind, MoveKind::kTwoStepCorner);
  // The kind goes back to outer and the first value drops from 1 to 0, so this refusal comes from
  // the noise setting alone.
  context = {0, 1.0, 1, ChainKind::kOuter, 3};
  EXPECT_NE(ClassifyRunSegment(context, TurnCase::k3, ring, 1).kind, MoveKind::kTwoStepCorner);
  // The shortest cases are not allowed at the smoothing's level.
  EXPECT_EQ(ClassifyRunSegment(context, TurnCase::k20, ring, 1).kind, MoveKind::kPlain);
  // Nothing but the level changes between the two k20 checks, and the result goes from a plain
  // move to a long turn.
  context.level = 2;
  EXPECT_EQ(ClassifyRunSegment(context, TurnCase::k20, ring, 1).kind, MoveKind::kLongTurnUp);
}

TEST(ChainSmoothing, NoiseClassAndPasses) {
  std::vector<ChainMove> forty;
  // The directions cycle through 0, 2, 4, 6. Twenty runs of 1 and twenty runs of 2 give the sum of
  // 60 on which the expected classes rest, an average run of 1.5.
  for (int i = 0; i < 40; ++i)
    forty.push_back({static_cast<ChainDirection>(i % 4 * 2), i < 20 ? 1 : 2});
  struct Case {
    ChainSmoothingOptions options;
    int first_class;
  };
  // Forty moves whose runs sum to 60: 600 < 17 x 40, so the cleanest class at noise level 2.
  const std::vector<Case> cases = {{{2, 1.0, false}, 1},
                                   {{1, 3.5, false}, 3},
                                   {{3, 0.5, false}, 3},
                                   {{2, 0.5, false}, 1},
                                   {{1, 2.0, false}, 1}};
  // The chain stays the same for each case, so only the options move the class. It reaches 3
  // through a tolerance of 3.5 at noise level 1, and also through noise level 3 at a tolerance of
  // 0.5.
  for (const Case& c : cases) EXPECT_EQ(RateChainNoise(c.options, forty), c.first_class);
}

TEST(ChainSmoothing, StraightOnlyAtFineToleranceCopiesTheChain) {
  const std::vector<ChainMove> moves = Moves({{0, 3}, {2, 1}, {0, 1}, {2, 3}, {4, 4}, {6, 4}});
  // The third option asks for straight edges only. With tolerance 0.5 no pass runs, so the moves
  // and the start must come back exactly as given, and the outcome says so with kNoPass rather
  // than kUnchanged.
  const SmoothedChain smoothed = SmoothChainRuns({2, 0.5, true}, moves, ChainKind::kOuter, {4, 4});
  EXPECT_EQ(smoothed.outcome, SmoothingOutcome::kNoPass);
  EXPECT_EQ(smoothed.noise_class, 1);
  EXPECT_EQ(smoothed.moves, moves);
  EXPECT_EQ(smoothed.start, (Point2D{4, 4}));
}

TEST(ChainSmoothing, APassThatFindsNothingStartsAtMoveThree) {
  const std::vector<ChainMove> square = Moves({{4, 5}, {6, 5}, {0, 5}, {2, 5}});
  const SmoothedChain smoothed =
      SmoothChainRuns({1, 1.0, false}, square, ChainKind::kOuter, {5, 0});
  EXPECT_EQ(smoothed.outcome, SmoothingOutcome::kUnchanged);
  // A pass that changes no run still rotates the list so that move 3 comes first. The start has to
  // move along with it, to (5, 5), or the same moves would draw the square in another place.
  EXPECT_EQ(smoothed.moves, Moves({{2, 5}, {4, 5}, {6, 5}, {0, 5}}));
  EXPECT_EQ(smoothed.start, (Point2D{5, 5}));
}

TEST(ChainPolygon, ARectangleKeepsItsCorners) {
  const std::vector<ChainMove> rectangle = Moves({{4, 6}, {6, 3}, {0, 6}, {2, 3}});
  const std::vector<Point2D> polygon = TraceChainToPolygon({2, 1.0, 1}, rectangle, {6, 0});
  // The first corner is repeated at the end, so four corners make five points. Other checks in
  // this file rely on that closing point when they walk the edges in pairs.
  const std::vector<Point2D> expected = {{6, 0}, {0, 0}, {0, 3}, {6, 3}, {6, 0}};
  EXPECT_EQ(polygon, expected);
}

TEST(ChainPolygon, TheTraceStartsWhereTwoTurnsAgree) {
  // Indexes 3 and 4 are the first neighbours with equal flags. The last and first flags also agree
  // across the wrap, but the earlier pair wins.
  EXPECT_EQ(FindTraceStart({1, 0, 1, 0, 0, 1}), 3);
  EXPECT_EQ(FindTraceStart({1, 1, 0}), 0);
}

TEST(ChainPolygon, AStaircaseBecomesOneEdge) {
  // A right triangle whose slope is a staircase of one-pixel steps.
  TestBitmap bitmap = TestBitmap::Blank(24, 24);
  // The right side is exclusive, so row y gets y - 2 pixels: nothing in row 2, one in row 3 and
  // nineteen in row 21.
  for (int y = 2; y < 22; ++y) bitmap.Fill(2, y, y, y + 1);
  // The order is fixed: runs are collected, then linked between rows, and only then can the chains
  // be walked. The results are dereferenced directly because the bitmap is known to be valid.
  RunTable table = *CollectRuns(bitmap.Rows(), bitmap.Whole());
  LinkRunBoundaries(table, 0, bitmap.height);
  const TracedChains traced = *TraceChains(table);
  ASSERT_EQ(traced.chains.size(), 1u);
  const ChainRecord& chain = traced.chains[0];
  const SmoothedChain smoothed =
      SmoothChainRuns({2, 1.0, false}, traced.Moves(0), chain.kind,
                      {static_cast<double>(chain.start.x), static_cast<double>(chain.start.y)});
  // The polygon step takes the class that the smoothing settled on, together with the smoothed
  // moves and their start; the start may differ from the chain's own.
  const std::vector<Point2D> polygon =
      TraceChainToPolygon({2, 1.0, smoothed.noise_class}, smoothed.moves, smoothed.start);
  // Far fewer corners than the chain's forty moves: the stairs are one edge.
  EXPECT_LT(polygon.size(), 12u);
  EXPECT_EQ(polygon.front(), polygon.back());
}

/// The distance from a point to the closed polyline of the chain's corners.
double DistanceToCorners(Point2D point, const std::vector<PixelPoint>& corners) {
  double best = INFINITY;
  // The loop joins neighbours only and never the last corner to the first, so the list must repeat
  // its first corner at the end. With fewer than two corners the result stays infinite.
  for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
    const Point2D a{static_cast<double>(corners[i].x), static_cast<double>(corners[i].y)};
    const Point2D b{static_cast<double>(corners[i + 1].x), static_cast<double>(corners[i + 1].y)};
    const Point2D ab = b - a;
    const double length = host::Dot2D(ab, ab);
    // Here length is the squared length of the edge. The clamp holds the foot of the perpendicular
    // on the edge: for an edge from (0, 0) to (4, 0) and the point (6, 3), 24 / 16 = 1.5 becomes
    // 1, and the distance is taken to (4, 0). An edge of no length uses its first end, which
    // avoids dividing by zero.
    const double t = length > 0 ? std::clamp(host::Dot2D(point - a, ab) / length, 0.0, 1.0) : 0.0;
    best = std::min(best, host::PointDistance(point, a + ab * t));
  }
  return best;
}

// The shoelace sum with y negated, because pixel rows grow downwards: a boundary that looks
// counter-clockwise on screen gets a positive area. The rectangle (6, 0), (0, 0), (0, 3), (6, 3)
// sums to 36 and gives 18. The polygon must repeat its first point.
double SignedArea(const std::vector<Point2D>& polygon) {
  double sum = 0;
  for (std::size_t i = 0; i + 1 < polygon.size(); ++i) {
    sum += polygon[i].x * -polygon[i + 1].y - polygon[i + 1].x * -polygon[i].y;
  }
  return sum / 2;
}

/// A disc with a square hole, so that both kinds of chain are smoothed.
TestBitmap HoledDisc(int size) {
  TestBitmap bitmap = TestBitmap::Blank(2 * size + 8, 2 * size + 8);
  for (int y = 0; y < bitmap.height; ++y) {
    for (int x = 0; x < bitmap.width; ++x) {
      // Distances are taken from the pixel's centre, hence the 0.5. The disc's centre at size + 4
      // leaves a margin of four clear pixels on each side.
      const double dx = x + 0.5 - (size + 4);
      const double dy = y + 0.5 - (size + 4);
      if (dx * dx + dy * dy < size * size) bitmap.Set(x, y);
    }
  }
  // The integer division sets the half side of the hole: for size 13 it is 4, so the hole spans
  // columns and rows 13 to 20.
  bitmap.Clear(size + 4 - size / 3, size + 4 - size / 3, size + 4 + size / 3, size + 4 + size / 3);
  return bitmap;
}

/// Specks round a square whose pixels are thinned in a regular pattern: ragged edges, notches
/// and bumps for the smoothing passes to find.
TestBitmap RaggedBlock(unsigned seed) {
  // The seed sets the density as well as the pattern, from 0.12 for seed 1 to 0.76 for seed 33.
  TestBitmap bitmap = TestBitmap::Noise(60, 60, 0.1 + 0.02 * seed, seed);
  for (int y = 10; y < 50; ++y) {
    for (int x = 10; x < 50; ++x) {
      // One pixel in five of each row is left out, but not cleared, so a speck of the noise may
      // still be there.
      if ((x * 7 + y * 13 + static_cast<int>(seed)) % 5 != 0) bitmap.Set(x, y);
    }
  }
  return bitmap;
}

TEST(ChainPolygon, SmoothedPolygonsStayNearThePixels) {
  std::vector<TestBitmap> bitmaps;
  for (int size : {6, 13, 30, 61}) bitmaps.push_back(HoledDisc(size));
  for (unsigned seed : {1u, 4u, 15u, 33u}) bitmaps.push_back(RaggedBlock(seed));
  for (const TestBitmap& bitmap : bitmaps) {
    const int size = bitmap.width;
    for (int noise = 0; noise <= 3; ++noise) {
      for (double tolerance : {1.0, 2.5, 4.0}) {
        RunTable table = *CollectRuns(bitmap.Rows(), bitmap.Whole());
        LinkRunBoundaries(table, 0, bitmap.height);
        const TracedChains traced = *TraceChains(table);
        for (std::size_t i = 0; i < traced.chains.size(); ++i) {
          const ChainRecord& chain = traced.chains[i];
          const std::vector<ChainMove> moves = traced.Moves(i);
          // The corners come from the chain before smoothing and serve as the reference for both
          // the distance and the area.
          const std::vector<PixelPoint> corners = testing::ChainCorners(chain, moves);
          const SmoothedChain smoothed = SmoothChainRuns(
              {noise, tolerance, false}, moves, chain.kind,
              {static_cast<double>(chain.start.x), static_cast<double>(chain.start.y)});
          Point2D end = smoothed.start;
          // Walking the smoothed moves must end exactly where it began. The test stops here if it
          // does not, since the polygon of an open chain would make the later checks meaningless.
          for (const ChainMove& move : smoothed.moves) {
            AdvancePoint(move.direction, end, move.run);
          }
          ASSERT_EQ(end, smoothed.start) << size << " noise " << noise << " chain " << i;
          const std::vector<Point2D> polygon = TraceChainToPolygon(
              {noise, tolerance, smoothed.noise_class}, smoothed.moves, smoothed.start);
          // Four points are the least a closed polygon with an area can have: a triangle and its
          // repeated first point.
          ASSERT_GE(polygon.size(), 4u);
          EXPECT_EQ(polygon.front(), polygon.back());
          double farthest = 0;
          // Only the polygon's vertices are measured, so this limit says that none strays; the
          // area check below notices pieces that were cut away between them.
          for (const Point2D& vertex : polygon) {
            farthest = std::max(farthest, DistanceToCorners(vertex, corners));
          }
          EXPECT_LT(farthest, 2.0) << "size " << size << " noise " << noise << " tolerance "
                                   << tolerance << " chain " << i;
          const double pixels = static_cast<double>(testing::TwiceSignedArea(corners)) / 2;
          // The allowance grows with the number of corner points, as ragged outlines lose or gain
          // more in smoothing: 100 corners allow 50 pixels, and up to 8 corners the floor of 4
          // applies.
          const double perimeter = static_cast<double>(corners.size());
          EXPECT_NEAR(SignedArea(polygon), pixels, std::max(4.0, 0.5 * perimeter))
              << "size " << size << " noise " << noise << " chain " << i;
        }
      }
    }
  }
}

}  // namespace
}  // namespace kelvra
