// Which pairs of crossings bound a sliver: a loop straying out of an outline's side by a hair
// and coming back does, however long the sliver; copies running together on past the crossings
// and outlines sharing a stretch do not.
#include "kelvra/regions/boolean/crossing_sliver.h"

#include <gtest/gtest.h>

#include <string>

#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/regions/boolean/contour_crossings.h"
#include "kelvra/regions/boolean/crossing_classification.h"
#include "tests/kelvra/regions/boolean/boolean_fixtures.h"

namespace kelvra::testing {
namespace {

// The pairs of crossings that are neighbours along the outline and lie farther apart than the
// sliver reach: of the two where a kite's corner stands half the tolerance out of an L's edge,
// its sides coming back at three ten-thousandths of a radian, the one along the edge bounds a
// sliver; a square and a copy of it moved by a hair cross near two corners and run
// together on past them; a loop of a cut piece of a curve and a line inside the curved shape
// lies on its outline between the two ends of the piece. Each holds however the pair is turned.
TEST(SliverBetween, OnlyALoopLeavingAndComingBackBoundsALongSliver) {
  struct Case {
    const char* name;
    const char* outline;
    const char* loop;
    int slivers;  // long pairs that bound a sliver
  };
  const Case cases[] = {
      {"kite out of an edge", "M 0 0 L 3 0 L 3 1 L 1 1 L 1 3 L 0 3 Z",
       "M 2 1.00005 L 1.2 0.99981 L 2 0.5 L 2.8 0.99981 Z", 1},
      {"copy moved by a hair", "M 0 0 L 2 0 L 2 2 L 0 2 Z",
       "M 2e-05 -1e-05 L 2.00002 -1e-05 L 2.00002 1.99999 L 2e-05 1.99999 Z", 0},
      {"piece of the outline's curve", "M 0 0 L 3 0 C 3 2 2 3 0 3 Z",
       "M 2.73 1.5299999999999998 C 2.5499999999999998 1.9499999999999997 2.2799999999999998 "
       "2.2799999999999998 1.9199999999999999 2.52 L 1 1 Z",
       0},
  };
  for (const Case& c : cases) {
    for (const double angle : {0.0, 0.3, 2.5}) {
      SCOPED_TRACE(std::string(c.name) + " turned by " + std::to_string(angle));
      const RegionList outline = ShapeOf(Placed(c.outline, 0, 0, angle));
      const RegionList loop = ShapeOf(Placed(c.loop, 0, 0, angle));
      Result<CrossingList> crossings =
          IntersectContours(outline.front()->contours.front(), loop.front()->contours.front());
      ASSERT_TRUE(crossings.ok());
      SortCrossingList(CrossingSide::kA, *crossings);
      FilterCoincidentCrossings(kCoincidentCrossingDistance, kCoincidentCrossingParameter,
                                *crossings);
      int long_pairs = 0, slivers = 0;
      for (const CrossingRecord* first : *crossings) {
        const CrossingRecord* second = CrossingList::wrap_next(first);
        if (DistSquared(first->point, second->point) <= kSliverReach * kSliverReach) continue;
        ++long_pairs;
        const Result<SliverRun> run = SliverBetween(*first, *second, kClassifyTolerance);
        ASSERT_TRUE(run.ok());
        if (*run != SliverRun::kNone) ++slivers;
      }
      EXPECT_GT(long_pairs, 0);
      EXPECT_EQ(slivers, c.slivers);
    }
  }
}

}  // namespace
}  // namespace kelvra::testing
