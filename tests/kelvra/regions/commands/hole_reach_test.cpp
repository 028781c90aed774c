// Whether another shape's offset may reach a hole: told from the nested shapes, and told
// without nesting where that is clear, which must never clear a sheet whose holes are reached.
#include "kelvra/regions/commands/hole_reach.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kelvra/regions/boolean/containment.h"
#include "kelvra/regions/commands/outline_regions.h"
#include "kelvra/regions/nesting.h"
#include "kelvra/regions/region_copy.h"
#include "kelvra/regions/region_flatten.h"
#include "kelvra/regions/region_reverse.h"
#include "tests/kelvra/regions/region_fixtures.h"

namespace kelvra::testing {
namespace {

constexpr double kReach = 0.25;

/// A square of side s from (x, y), drawn with either sense.
std::unique_ptr<RegionRecord> Square(double x, double y, double s, bool clockwise) {
  return SquareRegion(x, y, s, clockwise);
}

/// A square whose bottom edge bulges out between x + 3s/4 and x + 7s/8, away from its middle:
/// the midpoints of the plain square's sides all lie on its outline.
std::unique_ptr<RegionRecord> BulgedSquare(double x, double y, double s) {
  PathRecord path = TestPath({x, y}).Lines({{x + 0.75 * s, y},
                                            {x + 0.8125 * s, y - 0.1 * s},
                                            {x + 0.875 * s, y},
                                            {x + s, y},
                                            {x + s, y + s},
                                            {x, y + s},
                                            {x, y}});
  return PathToRegion(std::move(path)).value();
}

/// The region with the sign of its area as asked, turned round when it has the other.
std::unique_ptr<RegionRecord> WithAreaSign(std::unique_ptr<RegionRecord> region, bool positive) {
  if ((region->area > 0.0) != positive) {
    RegionList one(std::move(region));
    EXPECT_EQ(ReverseRegionList(one), Code::kDone);
    region = one.pop_front();
  }
  return region;
}

/// AnyHoleWithinReach as the outline asks it: the closed regions nested by RegionRelation and
/// flattened by direction to their shapes.
bool HoleWithinReachByNesting(const RegionList& flat, double distance) {
  RegionList shapes = CopyRegionList(CopyDepth::kRegionsOnly, flat);
  RegionList open = SeparateOpenRegions(shapes);
  EXPECT_EQ(NestRegions({RegionRelation, {}}, shapes), Code::kDone);
  FlattenRegionTreeByDirection(shapes);
  return AnyHoleWithinReach(shapes, open, distance);
}

struct Case {
  std::string name;
  std::vector<std::unique_ptr<RegionRecord>> regions;
  bool reached = false;  // a hole lies within reach of another shape
  bool clear = false;    // and the quick answer tells that none does
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  auto add = [&](std::string name, bool reached, bool clear, auto... regions) {
    Case c{std::move(name), {}, reached, clear};
    (c.regions.push_back(std::move(regions)), ...);
    cases.push_back(std::move(c));
  };
  // Counters far from every other shape.
  add("ring alone", false, true, Square(0, 0, 4, false), Square(1, 1, 2, true));
  add("rings apart", false, true, Square(0, 0, 4, false), Square(1, 1, 2, true),
      Square(5, 0, 4, false), Square(6, 1, 2, true));
  // A neighbour close to the ring, but not to its counter: its grown box stops short.
  add("neighbour by the ring", false, true, Square(0, 0, 4, false), Square(1, 1, 2, true),
      Square(4.2, 0, 4, false));
  // A neighbour whose grown box reaches into the counter's.
  add("neighbour at the counter", true, false, Square(0, 0, 4, false), Square(1, 1, 2, true),
      Square(3.2, 1.5, 1, false));
  // An island in the counter.
  add("island", true, false, Square(0, 0, 6, false), Square(1, 1, 4, true), Square(2, 2, 2, false));
  // A shape drawn within another of its direction is a shape of its own, with no hole.
  add("shape within a shape", false, true, Square(0, 0, 4, false), Square(1, 1, 2, false));
  // Two counters of one shape near each other: no other shape reaches either.
  add("two counters", false, false, Square(0, 0, 4, false), Square(1, 1, 0.8, true),
      Square(1.95, 1, 0.8, true));
  // An outline drawn twice, once as a hole: one copy nests below the other, and a neighbour
  // reaches it.
  add("copies", true, false, Square(0, 0, 4, false), Square(0, 0, 4, true),
      Square(4.1, 0, 4, false));
  // The same with the outline larger by a bulge that no midpoint of the hole meets: the two
  // run together, the outline goes below the hole, and a neighbour reaches its bulge alone.
  add("bulged copy", true, false, WithAreaSign(BulgedSquare(0, 0, 4), true),
      WithAreaSign(Square(0, 0, 4, false), false), Square(3, -1.2, 0.7, false));
  // An open path across the counter, and one beside the ring.
  auto open = [](std::unique_ptr<RegionRecord> region) {
    region->open = true;
    return region;
  };
  add("open path in the counter", true, false, Square(0, 0, 4, false), Square(1, 1, 2, true),
      open(Square(1.5, 1.5, 0.5, false)));
  add("open path beside", false, true, Square(0, 0, 4, false), Square(1, 1, 2, true),
      open(Square(10, 0, 1, false)));
  return cases;
}

TEST(HoleReach, ClearOnlyWhereNoHoleIsReached) {
  for (Case& c : Cases()) {
    RegionList flat = ListOf(std::move(c.regions));
    EXPECT_EQ(HoleWithinReachByNesting(flat, kReach), c.reached) << c.name;
    const bool clear = ClearlyNoHoleWithinReach(flat, kReach);
    EXPECT_EQ(clear, c.clear) << c.name;
    EXPECT_FALSE(clear && c.reached) << c.name;
  }
}

TEST(HoleReach, NotClearWhereABoxCannotBeIndexed) {
  RegionList flat = ListOf({});
  flat.push_back(Square(0, 0, 4, false));
  flat.push_back(Square(1, 1, 2, true));
  flat.push_back(Square(2e6, 0, 1, false));
  EXPECT_FALSE(ClearlyNoHoleWithinReach(flat, kReach));
}

}  // namespace
}  // namespace kelvra::testing
