// Trap wedges: slivers beside shallow crossings are cut off with a chord, crossings at a right
// angle with nothing in reach keep their contour, and contours that do not cross twice are left.

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/regions/trapping/trap_wedges.h"
#include "tests/kelvra/regions/region_fixtures.h"

namespace kelvra::testing {
namespace {

/// The first colour's shape after trapping the square (0,0)-(2,2) under (1,1)-(3,3) by 0.1: its
/// part outside the later square and a band of 0.1 inside it, counter-clockwise.
std::unique_ptr<RegionRecord> TrappedFirstSquare() {
  PathRecord path =
      TestPath({0, 0}).Lines({{2, 0}, {2, 1.1}, {1.1, 1.1}, {1.1, 2}, {0, 2}, {0, 0}});
  return PathToRegion(std::move(path)).value();
}

TEST(TrapWedges, TheBandIsChamferedWhereTheLaterEdgeCrossesIt) {
  RegionList later = ListOf({});
  later.push_back(SquareRegion(1, 1, 2));
  RegionList cut;
  cut.push_back(TrappedFirstSquare());
  ASSERT_EQ(CutTrapWedges(WedgeMode::kTrap, 0.1, later, cut), Code::kDone);
  const RegionRecord& region = *cut.front();
  // Two wedges of 0.1 by 0.1 at the band's ends, at (2,1) and (1,2).
  EXPECT_NEAR(-region.area, 3.19 - 2 * 0.005, 1e-9);
  const PathRecord& path = *region.contours.front()->path;
  EXPECT_TRUE(PathEndsMeet(path));
  EXPECT_EQ(region.box, MinMaxOfPoints({0, 0}, {2, 2}));
}

TEST(TrapWedges, ContoursThatDoNotCrossTwiceOrCrossSquarelyStayWhole) {
  struct Case {
    const char* what;
    double x, y, side, width;
  };
  const Case cases[] = {
      {"apart", 5, 5, 1, 0.1},
      {"touching at a corner", 2, 2, 1, 0.1},
      {"inside", 0.5, 0.5, 1, 0.1},
      // The crossings at (2,1) and (1,2) are square, and no edge of the first square lies
      // within three widths of them.
      {"crossing squarely", 1, 1, 2, 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RegionList other;
    other.push_back(SquareRegion(c.x, c.y, c.side));
    RegionList cut;
    cut.push_back(SquareRegion(0, 0, 2));
    ASSERT_EQ(CutTrapWedges(WedgeMode::kTrap, c.width, other, cut), Code::kDone);
    EXPECT_NEAR(cut.front()->area, -4.0, 1e-12);
    // A contour may come back re-started at a crossing, but of the same shape.
    EXPECT_EQ(cut.front()->box, MinMaxOfPoints({0, 0}, {2, 2}));
    EXPECT_TRUE(PathEndsMeet(*cut.front()->contours.front()->path));
  }
}

TEST(TrapWedges, BlendedRaysAreUnitAndRefuseAnotherMode) {
  const CrossingDirections d{{1, 0}, {0, 1}, {0, 1}, {-1, 0}};
  const Result<BlendedDirection> blend =
      WedgeDirection(WedgeMode::kTrap, CrossingKind::kThrough, 0.75, 0.25, d);
  ASSERT_TRUE(blend.ok());
  EXPECT_NEAR(host::Length(blend->direction), 1.0, 1e-12);
  EXPECT_EQ(WedgeDirection(static_cast<WedgeMode>(2), CrossingKind::kThrough, 0.5, 0.5, d).code(),
            Code::kBadArgument);
}

}  // namespace
}  // namespace kelvra::testing
