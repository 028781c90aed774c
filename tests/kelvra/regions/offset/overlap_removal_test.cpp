// Overlap removal between colour groups, and the masking of one group by another: the trap
// band, the spread, the knock-out, groups that vanish on the way, and refusals.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "kelvra/regions/attribute_groups.h"
#include "kelvra/regions/overlap_removal.h"
#include "kelvra/regions/region_measure.h"
#include "tests/kelvra/regions/region_fixtures.h"

namespace kelvra::testing {
namespace {

constexpr double kPi = std::numbers::pi;
/// The round corner of a grown unit square's overlap, as the spread makes it.
const double kSpreadArea = 1.1 * 1.1 - (0.01 - kPi * 0.01 / 4.0);
/// The wedge cut off where a band of 0.1 meets the other colour's edge at a right angle.
constexpr double kCornerWedge = 0.1 * 0.1 / 2.0;

struct Square {
  double x, y, side;
};

/// One group per square, keyed 1, 2, ... in order.
RegionList Groups(std::vector<Square> squares) {
  RegionList groups;
  AttributeKey key = 1;
  for (const Square& s : squares) {
    RegionList regions;
    regions.push_back(SquareRegion(s.x, s.y, s.side));
    AddToAttributeGroup(regions, key++, groups);
  }
  return groups;
}

/// The covered area of a group's regions: outlines less their holes.
double Covered(const RegionRecord& group) {
  double area = 0.0;
  for (const RegionRecord* region : group.children) {
    area -= region->area;
    for (const RegionRecord* hole : region->children) area -= hole->area;
  }
  return area;
}

std::vector<double> CoveredAreas(const RegionList& groups) {
  std::vector<double> areas;
  for (const RegionRecord* group : groups) areas.push_back(Covered(*group));
  return areas;
}

Box2D BoxOfGroup(const RegionRecord& group) { return RegionListBBox(group.children).value(); }

/// P = (0,0)-(2,2) first, Q = (1,1)-(3,3) second.
RegionList PQ() { return Groups({{0, 0, 2}, {1, 1, 2}}); }

TEST(OverlapRemoval, TwoSquaresInEachMode) {
  struct Case {
    OverlapMode mode;
    double p;
    double q;
  };
  const Case cases[] = {
      {OverlapMode::kKnockOut, 3.0, 4.0},
      // P keeps its part outside Q and a band of 0.1 inside Q along that part's edge, less a
      // wedge at each end of the band, where Q's edge crosses P's.
      {OverlapMode::kTrap, 3.0 + 0.1 + 0.1 - 0.01 - 2.0 * kCornerWedge, 4.0},
      // P loses the overlap, and Q grows over P by 0.1, round at P's inner corner, less the
      // two wedges where the grown band meets P's edge.
      {OverlapMode::kSpread, 3.0, 4.0 + kSpreadArea - 1.0 - 2.0 * kCornerWedge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    RegionList groups = PQ();
    ASSERT_EQ(RemoveRegionOverlaps(c.mode, 0.1, groups), Code::kDone);
    const std::vector<double> areas = CoveredAreas(groups);
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_NEAR(areas[0], c.p, 1e-6);
    EXPECT_NEAR(areas[1], c.q, 1e-5);
    EXPECT_EQ(groups.front()->key, 1);
  }
}

TEST(OverlapRemoval, SpreadGrowsTheLaterColourIntoTheEarlierOne) {
  RegionList groups = PQ();
  ASSERT_EQ(RemoveRegionOverlaps(OverlapMode::kSpread, 0.1, groups), Code::kDone);
  const Box2D box = BoxOfGroup(*groups.back());
  EXPECT_NEAR(box.min.x, 0.9, 1e-9);
  EXPECT_NEAR(box.min.y, 0.9, 1e-9);
  EXPECT_NEAR(box.max.x, 3.0, 1e-9);
  const Box2D p = BoxOfGroup(*groups.front());
  EXPECT_NEAR(p.max.x, 2.0, 1e-9);
}

TEST(OverlapRemoval, ACoveredColourDropsOutAndTheRestGoOn) {
  // The first colour lies wholly inside the second, so it is gone before the third.
  RegionList groups = Groups({{1, 1, 1}, {0, 0, 4}, {5, 5, 1}});
  for (const OverlapMode mode :
       {OverlapMode::kTrap, OverlapMode::kSpread, OverlapMode::kKnockOut}) {
    SCOPED_TRACE(static_cast<int>(mode));
    RegionList copy = Groups({{1, 1, 1}, {0, 0, 4}, {5, 5, 1}});
    ASSERT_EQ(RemoveRegionOverlaps(mode, 0.1, copy), Code::kDone);
    const std::vector<double> areas = CoveredAreas(copy);
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_NEAR(areas[0], 16.0, 1e-9);
    EXPECT_NEAR(areas[1], 1.0, 1e-9);
    EXPECT_EQ(copy.front()->key, 2);
    EXPECT_EQ(copy.front()->group_position, 1);
  }
}

TEST(OverlapRemoval, AnOverlapThatGrowsToASliverLeavesNothing) {
  // P outside Q is a strip 5e-5 wide; grown by the trap width it is still below 1e-4 in area.
  RegionList groups = Groups({{0, 0, 1}, {0.00005, -1, 3}});
  ASSERT_EQ(RemoveRegionOverlaps(OverlapMode::kTrap, 1e-6, groups), Code::kDone);
  const std::vector<double> areas = CoveredAreas(groups);
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_NEAR(areas[0], 9.0, 1e-9);
}

TEST(OverlapRemoval, AnotherModeIsRefusedAndTheListStays) {
  RegionList groups = PQ();
  EXPECT_EQ(RemoveRegionOverlaps(static_cast<OverlapMode>(3), 0.1, groups), Code::kBadArgument);
  EXPECT_EQ(CoveredAreas(groups), (std::vector<double>{4.0, 4.0}));
}

TEST(Masking, TheFirstLosesTheOverlapAndTheSecondBecomesIt) {
  RegionList groups = PQ();
  ASSERT_EQ(MaskRegionGroups(false, 0.0, groups), Code::kDone);
  const std::vector<double> areas = CoveredAreas(groups);
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_NEAR(areas[0], 3.0, 1e-9);
  EXPECT_NEAR(areas[1], 1.0, 1e-9);
  const Box2D overlap = BoxOfGroup(*groups.back());
  EXPECT_EQ(overlap, MinMaxOfPoints({1, 1}, {2, 2}));
  EXPECT_EQ(groups.back()->key, 2);
}

TEST(Masking, SpreadWidensTheOverlapIntoTheFirstShape) {
  RegionList groups = PQ();
  ASSERT_EQ(MaskRegionGroups(true, 0.1, groups), Code::kDone);
  const std::vector<double> areas = CoveredAreas(groups);
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_NEAR(areas[0], 3.0, 1e-6);
  EXPECT_NEAR(areas[1], kSpreadArea - 2.0 * kCornerWedge, 1e-5);
}

TEST(Masking, SpreadOverACoveredFirstShapeKeepsTheSecondGroup) {
  RegionList groups = Groups({{1, 1, 1}, {0, 0, 4}});
  ASSERT_EQ(MaskRegionGroups(true, 0.1, groups), Code::kDone);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups.front()->key, 2);
  EXPECT_NEAR(Covered(*groups.front()), 1.0, 1e-9);
}

TEST(Masking, FewerThanTwoGroupsAreRefused) {
  RegionList groups = Groups({{0, 0, 1}});
  EXPECT_EQ(MaskRegionGroups(false, 0.0, groups), Code::kEmpty);
  EXPECT_EQ(groups.size(), 1u);
}

}  // namespace
}  // namespace kelvra::testing
