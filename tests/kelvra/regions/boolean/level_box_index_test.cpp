// The index of a level's regions by their boxes gives, for each region, the same siblings that
// walking the whole level with the box test gives, in the level's order, as regions leave it.
#include "kelvra/regions/boolean/level_box_index.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "kelvra/regions/boolean/containment.h"

namespace kelvra {
namespace {

constexpr double kReach = 1e-4;

/// A level of `count` regions whose boxes are jittered copies of a few boxes, by up to 1.2 times
/// the reach and at times by the reach exactly, so that many agree, many just miss, and some agree
/// only to the last bit; one box is not a number.
RegionList JitteredLevel(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> which(0, 2);
  std::uniform_real_distribution<double> jitter(-1.2 * kReach, 1.2 * kReach);
  std::bernoulli_distribution exact(0.2);
  RegionList level;
  for (int i = 0; i < count; ++i) {
    const double base = 0.37 * which(random);
    auto shift = [&] {
      return exact(random) ? (exact(random) ? kReach : -kReach) : jitter(random);
    };
    auto region = std::make_unique<RegionRecord>();
    region->box = {{base + shift(), 1.0 + shift()}, {base + 0.25 + shift(), 1.25 + shift()}};
    if (i == count / 2) region->box.min.y = std::numeric_limits<double>::quiet_NaN();
    level.push_back(std::move(region));
  }
  return level;
}

std::vector<RegionRecord*> Walked(RegionList& level, const RegionRecord& region) {
  std::vector<RegionRecord*> found;
  for (RegionRecord* other : level) {
    if (other != &region && BoxesAgree(other->box, region.box, kReach)) {
      found.push_back(other);
    }
  }
  return found;
}

TEST(LevelBoxIndex, GivesTheSiblingsWhoseBoxesAgreeInTheLevelsOrderAsRegionsLeave) {
  // A small level is walked; a large one is indexed.
  for (const int count : {9, 40, 300}) {
    for (const unsigned seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(testing::Message() << count << " regions, seed " << seed);
      RegionList level = JitteredLevel(count, seed);
      LevelBoxIndex index(level, kReach);
      RegionList taken;
      int agreeing = 0;
      while (std::unique_ptr<RegionRecord> region = level.pop_front()) {
        index.Leave(*region);
        const std::vector<RegionRecord*> expected = Walked(level, *region);
        EXPECT_EQ(index.Near(*region), expected);
        agreeing += static_cast<int>(expected.size());
        // As a sibling settles into a region, the first that agrees leaves the level too.
        if (!expected.empty()) {
          index.Leave(*expected.front());
          taken.push_back(level.remove(expected.front()));
        }
        taken.push_back(std::move(region));
      }
      EXPECT_GT(agreeing, 0);
    }
  }
}

}  // namespace
}  // namespace kelvra
