// The marquee tests of lines, cubics and arcs against a selection rectangle.
#include "kelvra/kernel/intersect/box_tests.h"
#include "kelvra/exports.h"

#include <gtest/gtest.h>

#include <numbers>

namespace kelvra {
namespace {

constexpr double kPi = std::numbers::pi;

TEST(BoxTests, SegmentsAgainstARectangle) {
  struct Case {
    Point2D p, q;
    int result;
  };
  const Case cases[] = {
      {{-1, 1}, {3, 1}, 4},       // straight through
      {{1, 1}, {3, 1}, 5},        // first end inside
      {{3, 1}, {2, 1}, 6},        // second end on the boundary
      {{0.5, 0.5}, {1, 1}, 7},    // both inside
      {{-2, 0}, {-1, 3}, 0},      // left of it
      {{-1, 1}, {1, 3}, 0},       // through the corner (0, 2) only
      {{-1, 2}, {3, 2}, 0},       // along the top edge's line
      {{-1, 2.5}, {3, -0.5}, 4},  // diagonally across
      {{2.5, -1}, {1.5, 3}, 4},   // in through the bottom, out through the top
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BZ_LNboxintersected(0, 0, 2, 2, c.p.x, c.p.y, c.q.x, c.q.y), c.result)
        << c.p.x << "," << c.p.y << " " << c.q.x << "," << c.q.y;
  }
}

TEST(BoxTests, CubicsAgainstARectangle) {
  const Point2D arch[] = {{0, 0}, {1, 1}, {2, 1}, {3, 0}};  // peaks at y = 0.75
  EXPECT_EQ(BZ_CVboxintersected(1, 0.5, 2, 1, arch), 4);
  EXPECT_EQ(BZ_CVboxintersected(1, 0.8, 2, 1, arch), 0);
  EXPECT_EQ(BZ_CVboxintersected(-1, -1, 0.5, 0.5, arch), 5);
  EXPECT_EQ(BZ_CVboxintersected(-1, -1, 4, 2, arch), 7);
  // A loop that starts above the rectangle and dips into it only through its lower edge.
  const Point2D dip[] = {{-4, 3}, {-3, -3}, {6, 2}, {-3, -1}};
  EXPECT_EQ(BZ_CVboxintersected(0, 0, 2, 2, dip), 4);
  // A thin marquee under the arch: its short lower edge lies apart from the curve, which
  // makes that edge's test degenerate, and that is no hit.
  EXPECT_EQ(BZ_CVboxintersected(1.5, -1, 1.505, 0.5, arch), 0);
  EXPECT_EQ(BZ_CVboxintersected(1.5, -1, 1.505, 1, arch), 4);
}

TEST(BoxTests, ArcsAgainstARectangle) {
  // The arc about the origin from 0 through 270 degrees crosses the rectangle at 45 degrees.
  EXPECT_EQ(BZ_ARCboxintersected(0.6, 0.6, 0.8, 0.8, 0, 0, 1, 0, 1.5 * kPi), 1);
  EXPECT_EQ(BZ_ARCboxintersected(0.6, -0.8, 0.8, -0.6, 0, 0, 1, 0, 1.5 * kPi), 0);
  // A quarter whose middle lies inside while both ends lie outside.
  EXPECT_EQ(BZ_ARCboxintersected(0.6, 0.6, 0.8, 0.8, 0, 0, 1, 0.1, kPi / 2 - 0.2), 1);
  EXPECT_EQ(BZ_ARCboxintersected(3, 3, 4, 4, 0, 0, 1, 0, kPi), 0);
  EXPECT_EQ(BZ_ARCboxintersected(-0.2, 0.9, 0.2, 0.98, 0, 2, 1.05, -0.9, -1.2), 1);
}

TEST(BoxTests, AssigAM2DBoxKeepsTheOrderGiven) {
  double first[2] = {};
  double second[2] = {};
  AssigAM2DBox(3, 4, 1, 2, first, second);
  EXPECT_EQ(first[0], 3);
  EXPECT_EQ(first[1], 4);
  EXPECT_EQ(second[0], 1);
  EXPECT_EQ(second[1], 2);
}

}  // namespace
}  // namespace kelvra
