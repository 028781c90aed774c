// Corner restoration: a chamfer that the pixel grid cut into a corner goes, and the corner
// vertex moves to where the long edges meet.
#include "kelvra/tracing/fitting/corner_restoration.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/kelvra/tracing/fitting/fit_shapes.h"

namespace kelvra {
namespace {

using testing::AttributesOf;

/// A square of 20-pixel sides with a one-pixel chamfer at each corner.
const std::vector<Point2D> kChamfered{{1, 0},   {19, 0}, {20, 1}, {20, 19},
                                      {19, 20}, {1, 20}, {0, 19}, {0, 1}};

TEST(CornerRestoration, ChamferedSquareGetsItsCornersBack) {
  std::vector<Point2D> points = kChamfered;
  const CornerOptions options{2, false, 1.0, 3, true};  // reach 2.5
  EXPECT_DOUBLE_EQ(CornerReach(options), 2.5);
  ASSERT_TRUE(RestoreCorners(options, AttributesOf(points, true), points));
  EXPECT_EQ(points, (std::vector<Point2D>{{20, 0}, {20, 20}, {0, 20}, {0, 0}}));
}

TEST(CornerRestoration, ShortReachKeepsTheChamfers) {
  std::vector<Point2D> points = kChamfered;
  const CornerOptions options{1, false, 1.0, 1, true};  // reach 0.7
  EXPECT_DOUBLE_EQ(CornerReach(options), 0.7);
  EXPECT_FALSE(RestoreCorners(options, AttributesOf(points, true), points));
  EXPECT_EQ(points, kChamfered);
}

TEST(CornerRestoration, Reach) {
  struct Case {
    CornerOptions options;
    double reach;
  };
  const Case cases[] = {
      {{3, false, 2.0, 3, true}, 7.0},
      {{3, true, 2.0, 3, true}, 2.4},  // the cap: 1.2 tolerances
      {{2, false, 2.0, 2, true}, 4.2},
      {{1, false, 2.0, 3, true}, 3.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(CornerReach(c.options), c.reach);
}

TEST(CornerRestoration, TwoShortEdgesAroundASharpVertex) {
  // A hook of two short edges between two long perpendicular edges: the tip moves to where
  // the long edges meet and both its neighbours go.
  std::vector<Point2D> points{{0, 0}, {20, 0}, {20, 19.5}, {20.5, 19.75}, {19.75, 20.5}, {0, 20.5}};
  const CornerOptions options{2, false, 1.0, 3, true};
  ASSERT_TRUE(RestoreCorners(options, AttributesOf(points, true), points));
  EXPECT_EQ(points, (std::vector<Point2D>{{0, 0}, {20, 0}, {20, 20.5}, {0, 20.5}}));
}

TEST(CornerRestoration, ShortOpenListsAndMissingAttributesAreLeftAlone) {
  std::vector<Point2D> open{{1, 0}, {19, 0}, {20, 1}, {20, 19}};
  EXPECT_FALSE(RestoreCorners({2, false, 1.0, 3, false}, AttributesOf(open, false), open));
  std::vector<Point2D> points = kChamfered;
  VertexList bare(8);
  EXPECT_FALSE(RestoreCorners({2, false, 1.0, 3, true}, bare, points));
  EXPECT_EQ(points, kChamfered);
}

TEST(CornerRestoration, OuterLinesMeetOnlyBeyondBothSegments) {
  EXPECT_TRUE(OuterLinesMeet({0, 0}, {1, 0}, {2, 1}, {2, 2}).has_value());
  EXPECT_FALSE(OuterLinesMeet({0, 0}, {3, 0}, {2, 1}, {2, 2}).has_value());  // within the first
  EXPECT_FALSE(OuterLinesMeet({0, 0}, {1, 0}, {0, 1}, {1, 1}).has_value());  // parallel
}

}  // namespace
}  // namespace kelvra
