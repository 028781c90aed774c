// Sector and ring stripes about a centre: the whole-or-nothing cases, the cuts and their areas,
// the values written back into the records, and the two exported helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <numbers>
#include <vector>

#include "host/params/stripes.h"
#include "kelvra/effects/stripes/cutter_shapes.h"
#include "kelvra/effects/stripes/radial_stripes.h"
#include "kelvra/exports.h"
#include "kelvra/regions/boolean/containment.h"
#include "kelvra/regions/conversion.h"
#include "kelvra/regions/offset/loops/self_crossings.h"
#include "kelvra/regions/region_flatten.h"
#include "tests/kelvra/effects/stripes/hair_apart_counters.h"
#include "tests/kelvra/effects/stripes/stripe_fixture.h"
#include "tests/kelvra/regions/boolean/stacked_slabs.h"
#include "tests/support/measure.h"
#include "tests/support/shapes.h"

namespace kelvra {
namespace {

using host::Handle;
using host::StatusWord;
using sarvello::test::AbsoluteArea;
using sarvello::test::DrawCircle;
using sarvello::test::DrawRectangle;

// Checks stripes cut about a centre, as sectors or as rings. The command tests share a fixture
// that draws and selects sources, runs one of the two commands on its own parameter record and
// measures the single object left in the layer. Table rounds delete that object before the next
// one starts. Two tests on difficult overlapping input accept either a sound result or a refusal
// that leaves the drawing untouched. The last tests call the ring builder and the exported helpers
// directly, without a drawing.
constexpr double kPi = std::numbers::pi;

/// The area that a command left in the current layer, and the one object it wrote (0 for none).
struct Left {
  Handle object = 0;
  double area = 0.0;
};

class AboutACentreTest : public StripeTest {
 protected:
  // An empty layer is a valid outcome, since some settings keep nothing of the shape; it comes
  // back as handle 0 and area 0. More than one object fails the test but does not end it.
  Left Written() {
    const std::vector<Handle> objects = ObjectsIn(CurrentLayer());
    EXPECT_LE(objects.size(), 1u);
    if (objects.empty()) return {};
    return {objects[0], AbsoluteArea(objects[0])};
  }
  void Clear(const Left& left) {
    // Handle 0 stands for nothing written, and there is then nothing to delete.
    if (left.object) RunCommand([&] { return host::DeleteEntity(left.object); });
  }
  int Radial() { return Run(STP_RadientStripe, radial_); }
  /// Draws the paths, selects them and cuts them into n half sectors about the centre.
  std::vector<Handle> DrawAndCutSectors(const std::vector<const char*>& paths, std::int16_t n,
                                        Point2D centre, int& done) {
    // Returns the sources' handles so that a caller can check that they survived a refusal. The
    // command's own result goes out through the last parameter and is not asserted here, because
    // both outcomes are allowed.
    std::vector<Handle> sources;
    for (const char* path : paths) sources.push_back(sarvello::test::DrawPath(path));
    Select(sources);
    radial_.nStripes = n;
    radial_.stripePercent = 50;
    radial_.centreX = centre.x;
    radial_.centreY = centre.y;
    done = Radial();
    return sources;
  }
  /// Refused as geometry that could not be worked out: the drawing stays as it was.
  void ExpectRefusedKeeping(const std::vector<Handle>& sources) {
    EXPECT_EQ(status_.status, StatusWord::kNothingDone);
    // Message 7 belongs to geometry that could not be worked out, where a parameter that cannot be
    // used shows 6.
    EXPECT_EQ(MessagesShown(), std::vector<int>{7});
    for (const Handle source : sources) EXPECT_FALSE(host::GetEntityRecord(source).dead);
    // As many objects as sources, all of them alive, means that nothing was written beside them.
    EXPECT_EQ(ObjectsIn(CurrentLayer()).size(), sources.size());
  }
  int Circular() { return Run(STP_CircularStripe, circular_); }
  host::RadialStripeParams radial_;
  host::CircularStripeParams circular_;
};

TEST_F(AboutACentreTest, SectorsKeepTheirShareOfTheShape) {
  struct Case {
    const char* name;
    bool circle;  // the unit circle, else the square (-1,-1)-(1,1)
    std::int16_t n;
    std::int16_t percent;
    std::int16_t invert;
    double area;
    double tolerance;
  };
  // The square's area is 4. Four stripes of 45 degrees keep 0.5 each, so 2. In the thin case a
  // stripe is 10 percent of 180 degrees, a triangle of base 1 and height tan 18°, and two of them
  // add up to tan 18°, about 0.325. A single sector is never cut: 50 percent and 100 percent keep
  // the whole shape, while 60 percent keeps nothing. Inverting swaps whole and nothing.
  const Case cases[] = {
      {"four sectors", false, 4, 50, 0, 2.0, 0.005},
      {"four sectors inverted", false, 4, 50, 1, 2.0, 0.005},
      {"three sectors of a circle", true, 3, 50, 0, kPi / 2, 0.01},
      // Two stripes of 18 degrees from the axis, each a triangle out to the side.
      {"two thin sectors", false, 2, 10, 0, std::tan(kPi / 10), 0.005},
      {"a full stripe", false, 3, 100, 0, 4.0, 1e-9},
      {"a full stripe inverted", false, 3, 100, 1, 0.0, 0},
      {"no stripe", false, 3, 0, 0, 0.0, 0},
      {"no stripe inverted", false, 3, 0, 1, 4.0, 1e-9},
      {"one sector, a full stripe", false, 1, 100, 0, 4.0, 1e-9},
      {"one sector above half", false, 1, 60, 0, 0.0, 0},
      {"one sector up to half", false, 1, 50, 0, 4.0, 1e-9},
      {"one sector up to half inverted", false, 1, 50, 1, 0.0, 0},
      {"held to a full stripe", false, 3, 150, 0, 4.0, 1e-9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Handle source = c.circle ? DrawCircle({0, 0}, 1) : DrawRectangle({-1, -1}, {1, 1});
    Select({source});
    radial_.nStripes = c.n;
    // Set in each round because the command writes the held value back, so 150 reads 100
    // afterwards.
    radial_.stripePercent = c.percent;
    radial_.invertFlag = c.invert;
    ASSERT_EQ(Radial(), 1);
    EXPECT_EQ(status_.status, StatusWord::kDone);
    // Holds even where nothing remains: keeping an area of 0 is a successful cut that removes the
    // source, not a refusal.
    EXPECT_TRUE(host::GetEntityRecord(source).dead);
    EXPECT_LE(radial_.stripePercent, 100);
    const Left left = Written();
    EXPECT_NEAR(left.area, c.area, c.tolerance);
    Clear(left);
  }
}

TEST_F(AboutACentreTest, TheFirstStripeStartsAtAngleZero) {
  const Handle source = DrawRectangle({-1, -1}, {1, 1});
  Select({source});
  radial_.nStripes = 4;
  radial_.stripePercent = 50;
  ASSERT_EQ(Radial(), 1);
  Result<RegionList> read = ReadEntityRegions(Written().object, ConversionMode::kContainment);
  ASSERT_EQ(read.code(), Code::kDone);
  RegionList regions = std::move(*read);
  // With four sectors the first stripe covers 0 to 45 degrees. This point lies at about 21
  // degrees, inside it; its mirror image in the next line lies at about 69 degrees, in the gap
  // that follows.
  EXPECT_EQ(*PointInRegionList({0.8, 0.3}, regions), Containment::kInside);
  EXPECT_EQ(*PointInRegionList({0.3, 0.8}, regions), Containment::kOutside);
}

TEST_F(AboutACentreTest, NoSectorsKeepsTheSource) {
  const Handle source = DrawRectangle({-1, -1}, {1, 1});
  Select({source});
  // Zero sectors is refused as an unusable value, whereas one sector is accepted as whole or
  // nothing.
  radial_.nStripes = 0;
  EXPECT_EQ(Radial(), 0);
  EXPECT_EQ(status_.status, StatusWord::kNothingDone);
  EXPECT_FALSE(host::GetEntityRecord(source).dead);
  EXPECT_EQ(MessagesShown(), std::vector<int>{6});
}

TEST_F(AboutACentreTest, StackedCopiesKeepNoMoreThanOneCopyCovers) {
  // Welded, the copies cover one slab. A weld that went round them several times kept eight
  // times that from these six, and every copy added more.
  constexpr double kSlabArea = 0.1746;
  std::vector<const char*> slabs;
  for (int pasted = 0; pasted < 2; ++pasted) {
    for (const char* slab : testing::kStackedSlabs) slabs.push_back(slab);
  }
  int done = 0;
  const std::vector<Handle> sources = DrawAndCutSectors(slabs, 5, {2.0, 1.0}, done);
  if (done == 1) {
    // Only an upper bound: the sectors keep part of the slab, so the result has to stay below
    // about 0.183, the area of one whole copy plus 5 percent. An area counted several times over
    // would exceed it.
    EXPECT_LT(Written().area, 1.05 * kSlabArea);
    return;
  }
  ExpectRefusedKeeping(sources);
}

TEST_F(AboutACentreTest, LoopsThatWouldCrossAreRefusedNotWritten) {
  // Welded, the two copies of the counter came out as loops that cross each other, and the
  // sectors cut them into pieces that crossed too: slivers that the fill shows wrongly and the
  // blade cuts. Written, the stripes' loops cross nothing; else the drawing stays as it was.
  const std::vector<const char*> counters(std::begin(testing::kHairApartCounters),
                                          std::end(testing::kHairApartCounters));
  int done = 0;
  // Eight sectors about a centre given to four decimals; whether pieces cross depends on where the
  // cuts fall, so these values belong to the case.
  const std::vector<Handle> sources = DrawAndCutSectors(counters, 8, {4.5734, 2.1176}, done);
  if (done == 1) {
    Result<RegionList> read = ReadEntityRegions(Written().object, ConversionMode::kContainment);
    ASSERT_TRUE(read.ok());
    // Holes hang as children below their region. Flattening comes first so that the walk over the
    // list reaches them too, and the pointers are collected after it.
    FlattenRegionList(*read);
    std::vector<const RegionRecord*> loops;
    for (const RegionRecord* loop : *read) loops.push_back(loop);
    for (std::size_t i = 0; i < loops.size(); ++i) {
      const Result<CrossingList> own = FindRealSelfCrossings(loops[i]->contours.front(), 1e-8);
      ASSERT_TRUE(own.ok());
      EXPECT_TRUE(own->empty()) << "loop " << i;
      // Starts past i, so each pair is compared once and no loop is compared with itself.
      for (std::size_t j = i + 1; j < loops.size(); ++j) {
        const Result<bool> cross = ContoursCross(loops[i]->contours, loops[j]->contours);
        ASSERT_TRUE(cross.ok());
        EXPECT_FALSE(*cross) << "loops " << i << " and " << j;
      }
    }
    return;
  }
  ExpectRefusedKeeping(sources);
}

TEST_F(AboutACentreTest, RingsCutTheBand) {
  struct Case {
    const char* name;
    std::int16_t n;
    double inner;
    double band;
    std::int16_t gap_percent;
    std::int16_t invert;
    std::int16_t outward;
    double area;
  };
  const double square = 36.0;
  // An inner radius of 1 and a band of 2 reach from 1 to 3. The single gap from 1.75 to 2.25 has
  // an area of 2π, so 36 becomes about 29.72. It lies midway in the band, which is why counting
  // from either edge gives the same result. With no gap, inverting keeps what lies outside the
  // band, 36 - 8π. An inner radius of 3 above a band of 2 cuts nothing, and inverted it keeps
  // nothing.
  const Case cases[] = {
      // One gap from radius 1.75 to 2.25.
      {"one gap", 2, 1, 2, 50, 0, 1, square - kPi * (2.25 * 2.25 - 1.75 * 1.75)},
      {"one gap inverted", 2, 1, 2, 50, 1, 1, kPi * (2.25 * 2.25 - 1.75 * 1.75)},
      {"one gap from the outer edge", 2, 1, 2, 50, 0, 0,
       square - kPi * (2.25 * 2.25 - 1.75 * 1.75)},
      {"all gap", 3, 1, 2, 100, 0, 1, square - kPi * (9 - 1)},
      {"all gap inverted", 3, 1, 2, 100, 1, 1, kPi * (9 - 1)},
      {"all gap from the centre", 3, 0, 2, 100, 0, 1, square - kPi * 4},
      {"no gap", 3, 1, 2, 0, 0, 1, square},
      {"no gap inverted", 3, 1, 2, 0, 1, 1, square - kPi * (9 - 1)},
      {"band past the inner radius", 3, 3, 2, 50, 0, 1, square},
      {"band past the inner radius inverted", 3, 3, 2, 50, 1, 1, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Handle source = DrawRectangle({-3, -3}, {3, 3});
    Select({source});
    circular_.nStripes = c.n;
    circular_.innerRadius = c.inner;
    circular_.bandWidth = c.band;
    circular_.ratioPercent = 100;
    circular_.gapPercent = c.gap_percent;
    circular_.invertFlag = c.invert;
    circular_.outwardFlag = c.outward;
    ASSERT_EQ(Circular(), 1);
    EXPECT_TRUE(host::GetEntityRecord(source).dead);
    const Left left = Written();
    // Also covers the round that expects 0, where no object is written.
    EXPECT_NEAR(left.area, c.area, 0.01);
    Clear(left);
  }
}

TEST_F(AboutACentreTest, ABandPastTheFarthestCornerIsLowered) {
  const Handle source = DrawRectangle({-1, -1}, {3, 2});
  Select({source});
  circular_.nStripes = 3;
  circular_.innerRadius = 0.5;
  circular_.bandWidth = 10;
  circular_.ratioPercent = 250;
  circular_.gapPercent = 40;
  circular_.invertFlag = 1;
  ASSERT_EQ(Circular(), 1);
  // The farthest corner from the origin is (3, 2), about 3.606 away, and the 10 is lowered to that
  // distance in the caller's record. The ratio of 250 is held to 100, while the gap percent of 40
  // is in range and comes back unchanged.
  EXPECT_NEAR(circular_.bandWidth, std::hypot(3.0, 2.0), 1e-12);
  EXPECT_EQ(circular_.ratioPercent, 100);
  EXPECT_EQ(circular_.gapPercent, 40);
}

// Every call succeeds, but only two add a region: equal radii, or a hole larger than the disk,
// leave the list alone. The outer loop carries a negative area, -4π for radius 2, and its hole a
// positive one, 0.25π for radius 0.5. An inner radius of 0 gives a disk without children.
TEST(RingRegion, DisksAndRingsCarryTheirAreas) {
  RegionList rings;
  ASSERT_EQ(RingRegion({1, 2}, 0.5, 2.0, true, rings, Progress{}), Code::kDone);
  ASSERT_EQ(RingRegion({1, 2}, 0.0, 1.0, true, rings, Progress{}), Code::kDone);
  ASSERT_EQ(RingRegion({1, 2}, 2.0, 2.0, true, rings, Progress{}), Code::kDone);  // no room
  ASSERT_EQ(RingRegion({1, 2}, 3.0, 2.0, true, rings, Progress{}),
            Code::kDone);  // hole past the disk
  ASSERT_EQ(rings.size(), 2u);
  const RegionRecord& ring = *rings.front();
  EXPECT_NEAR(ring.area, -kPi * 4, 1e-12);
  ASSERT_EQ(ring.children.size(), 1u);
  EXPECT_NEAR(ring.children.front()->area, kPi * 0.25, 1e-12);
  // The centre (1, 2) less the radius 2 gives -1 in x, and plus the radius gives 4 in y.
  EXPECT_NEAR(ring.box.min.x, -1.0, 1e-9);
  EXPECT_NEAR(ring.box.max.y, 4.0, 1e-9);
  EXPECT_TRUE(rings.back()->children.empty());
}

TEST(CircularHelpers, FarthestCornerAndGapSize) {
  double farthest = 0.0;
  // Takes the centre, then the box's two corners, and hands the distance back through the pointer.
  CcStripeGetMaxR(0, 0, -1, -1, 3, 2, &farthest);
  EXPECT_NEAR(farthest, std::hypot(3.0, 2.0), 1e-12);
  EXPECT_DOUBLE_EQ(CcStripeGetGapSize(2, 7, 4, 0.5), 0.25);
}

}  // namespace
}  // namespace kelvra
