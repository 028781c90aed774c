// The merge command on shapes whose loops cross, touch or run back over themselves, as drawings
// from elsewhere hold them: each operand counts as its picture fills it, by the even-odd rule,
// no loop of the result meets itself, and a result that cannot be right replaces nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "host/entities.h"
#include "host/params/merge.h"
#include "host/selection.h"
#include "kelvra/exports.h"
#include "kelvra/regions/commands/empty_results.h"
#include "kelvra/regions/conversion.h"
#include "kelvra/regions/offset/loops/untangle_path.h"
#include "tests/kelvra/regions/region_fixtures.h"
#include "tests/support/kelvra_command_test.h"
#include "tests/support/measure.h"
#include "tests/support/shapes.h"

namespace kelvra {
namespace {

using host::Handle;
using host::MergeKind;
using sarvello::test::AbsoluteArea;
using sarvello::test::DrawPath;
using sarvello::test::DrawRectangle;
using sarvello::test::MembersOf;

/// A bow tie of two triangles of area 1 that cross at (1,1).
constexpr const char* kBowTie = "M 0 0 L 2 2 L 2 0 L 0 2 Z";
/// The triangle (7,2) (1,3) (7,1), area 3, whose closing edge runs on up to (7,5) and back.
constexpr const char* kSpikedTriangle = "M 7 2 L 1 3 L 7 1 L 7 5 Z";
/// Two triangles of area 1 that touch at (1,1), drawn as one loop.
constexpr const char* kPinchedLobes = "M 0 0 L 1 1 L 2 0 L 2 2 L 1 1 L 0 2 Z";

/// Whether a path of the document crosses, touches or runs back over itself.
bool MeetsItself(Handle path) {
  Result<RegionList> region = LinkPathRegion(path);
  if (!region) return true;
  const Result<std::optional<RegionList>> loops =
      UntanglePathToRegions(UntangleNesting::kFlat, region->front(), UntangleAt::kEveryMeeting);
  return !loops.ok() || loops->has_value();
}

class TangledMergeTest : public sarvello::test::KelvraCommandTest {
 protected:
  int Merge(MergeKind kind) {
    params_.fKind = kind;
    int result = -1;
    RunCommand([&] {
      result = HF_MergeObjects(&status_, &params_);
      return result == 1;
    });
    return result;
  }

  host::MergeObjectsParams params_;
  host::FuncStatus status_;
};

TEST_F(TangledMergeTest, EachOperandCountsAsItsPictureAndNoResultLoopMeetsItself) {
  struct Case {
    const char* name;
    MergeKind kind;
    const char* a;
    host::Box2D b;  // a rectangle
    double area;    // covered by the one compound written
    std::size_t loops;
  };
  const Case cases[] = {
      // The square reaches half of the right lobe: 1 + 1 + 1.5 - 0.5.
      {"a bow tie welded with a square keeps both lobes",
       MergeKind::kWeld,
       kBowTie,
       {{1.5, 0.5}, {3, 1.5}},
       3.0,
       2},
      {"a spiked triangle in common with a square over it",
       MergeKind::kCommon,
       kSpikedTriangle,
       {{0, 0}, {8, 6}},
       3.0,
       1},
      // The band takes 0.8 x 0.4 and the tip 0.04 of each lobe, which falls into two.
      {"touching lobes cut out by a band across them",
       MergeKind::kCutout,
       kPinchedLobes,
       {{-1, 0.8}, {3, 1.2}},
       2 * (1 - 0.36),
       4},
      // The lobes less the square's part of the right one, which falls into its tip and two
      // corners that touch it, then the square less that part.
      {"a bow tie in exclusive or with a square",
       MergeKind::kXor,
       kBowTie,
       {{1.5, 0.5}, {3, 1.5}},
       2 - 0.5 + 1.5 - 0.5,
       5},
      {"touching lobes come apart in loop separation",
       MergeKind::kLoopSeparation,
       kPinchedLobes,
       {{5, 5}, {6, 6}},
       3.0,
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Handle a = DrawPath(c.a);
    const Handle b = DrawRectangle(c.b.min, c.b.max);
    Select({a, b});
    ASSERT_EQ(Merge(c.kind), 1);
    EXPECT_TRUE(host::GetEntityRecord(a).dead);
    EXPECT_TRUE(host::GetEntityRecord(b).dead);
    const std::vector<Handle> written = MembersOf(CurrentLayer());
    ASSERT_EQ(written.size(), 1u);
    EXPECT_NEAR(AbsoluteArea(written.front()), c.area, 1e-9);
    const std::vector<Handle> paths = MembersOf(written.front());
    EXPECT_EQ(paths.size(), c.loops);
    for (const Handle path : paths) EXPECT_FALSE(MeetsItself(path));
    ASSERT_TRUE(host::Undo());
    EXPECT_FALSE(host::GetEntityRecord(a).dead);
    EXPECT_FALSE(host::GetEntityRecord(b).dead);
    EXPECT_EQ(MembersOf(CurrentLayer()).size(), 2u);
    host::DeleteEntity(a);
    host::DeleteEntity(b);
  }
}

TEST_F(TangledMergeTest, ShapesThatDoNotMeetStillGiveAnEmptyCommon) {
  const Handle a = DrawPath(kBowTie);
  const Handle b = DrawRectangle({5, 5}, {6, 6});
  Select({a, b});
  ASSERT_EQ(Merge(MergeKind::kCommon), 1);
  EXPECT_TRUE(host::GetEntityRecord(a).dead);
  EXPECT_TRUE(host::GetEntityRecord(b).dead);
  EXPECT_TRUE(MembersOf(CurrentLayer()).empty());
}

// Each letter of a text is a picture of its own, so that letters laid over each other weld
// into one; the loops of one compound are one picture, read together where they cross.
TEST_F(TangledMergeTest, EachLetterOfATextAndEachCompoundIsOnePicture) {
  auto pictures = [](Handle object) {
    std::vector<std::uint32_t> found;
    Result<RegionList> regions = ReadEntityRegions(object, ConversionMode::kCompoundsBySize);
    EXPECT_TRUE(regions.ok());
    if (!regions) return found;
    for (const RegionRecord* region : *regions) {
      found.push_back(region->picture);
      for (const RegionRecord* child : region->children) EXPECT_EQ(child->picture, region->picture);
    }
    return found;
  };
  const std::vector<std::uint32_t> letters = pictures(sarvello::test::DrawWord("ob"));
  ASSERT_EQ(letters.size(), 2u);  // each letter an outline with its counter
  EXPECT_NE(letters[0], letters[1]);
  const std::vector<std::uint32_t> compound =
      pictures(DrawPath("M 0 0 L 2 0 L 2 2 L 0 2 Z M 1 1 L 3 1 L 3 3 L 1 3 Z"));
  ASSERT_EQ(compound.size(), 2u);
  EXPECT_NE(compound[0], 0u);
  EXPECT_EQ(compound[0], compound[1]);
}

TEST(EmptyResultPossible, OnlyWhereNoPointOfAnOutlineProvesAnArea) {
  using testing::ListOf;
  using testing::SquareRegion;
  struct Case {
    const char* name;
    MergeKind kind;
    double bx, by, bs;  // the square b; a is the square (0,0) of side 2
    bool possible;
  };
  const Case cases[] = {
      {"common of overlapping squares", MergeKind::kCommon, 1, 1, 2, false},
      {"common of a square inside the other", MergeKind::kCommon, 0.5, 0.5, 1, false},
      {"common of squares apart", MergeKind::kCommon, 5, 5, 1, true},
      {"common of squares that share an edge", MergeKind::kCommon, 2, 0, 2, true},
      {"cutout of a square from one that covers it", MergeKind::kCutout, -1, -1, 4, true},
      {"cutout of a square from a smaller one inside it", MergeKind::kCutout, 0.5, 0.5, 1, false},
      {"exclusive or of a square and its twin", MergeKind::kXor, 0, 0, 2, true},
      {"exclusive or of a square and a larger one", MergeKind::kXor, -1, -1, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::unique_ptr<RegionRecord>> a_regions;
    a_regions.push_back(SquareRegion(0, 0, 2));
    std::vector<std::unique_ptr<RegionRecord>> b_regions;
    b_regions.push_back(SquareRegion(c.bx, c.by, c.bs));
    const RegionList a = ListOf(std::move(a_regions));
    const RegionList b = ListOf(std::move(b_regions));
    const Result<bool> possible = EmptyResultPossible(c.kind, a, b);
    ASSERT_TRUE(possible.ok());
    EXPECT_EQ(*possible, c.possible);
  }
}

}  // namespace
}  // namespace kelvra
