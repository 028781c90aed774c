// The offset of single regions and of region lists and trees: what each walk gives and in which
// order, when a region vanishes or is only copied, bands round open paths, and the offsets
// inside a frame.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/regions/offset/band_sides.h"
#include "kelvra/regions/offset/region_offset.h"
#include "kelvra/regions/offset/region_tree_offset.h"
#include "tests/kelvra/regions/offset/offset_test_shapes.h"
#include "tests/kelvra/regions/region_fixtures.h"

namespace kelvra::testing {
namespace {

constexpr double kExact = 1e-9;
constexpr double kMaxTolerance = 0.001;

OffsetArguments Args(double distance, OffsetSide side, CornerMode corner = CornerMode::kMitre) {
  return {distance, kMaxTolerance, side, corner, false, true};
}

/// A counter-clockwise outline of side 4 with a clockwise hole of side 2 in its middle.
RegionList SquareWithHole() {
  std::unique_ptr<RegionRecord> outline = SquareRegion(0, 0, 4);
  outline->children.push_back(SquareRegion(1, 1, 2, /*clockwise=*/true));
  RegionList list;
  list.push_back(std::move(outline));
  return list;
}

std::unique_ptr<RegionRecord> OpenLine(Point2D from, Point2D to) {
  return PathToRegion(TestPath(from).Line(to)).value();
}

void ExpectSides(const RegionList& list, std::vector<double> expected) {
  const std::vector<double> sides = Sides(list);
  ASSERT_EQ(sides.size(), expected.size());
  for (std::size_t i = 0; i < sides.size(); ++i) EXPECT_NEAR(sides[i], expected[i], kExact);
}

TEST(RegionOffset, ADistanceBelowTheToleranceCopiesTheRegionWithoutItsChildren) {
  RegionList tree = SquareWithHole();
  tree.push_back(OpenLine({0, 0}, {3, 0}));
  for (const RegionRecord* region : tree) {
    Result<RegionList> result_found = OffsetRegion(*region, Args(5e-5, OffsetSide::kRight));
    ASSERT_EQ(result_found.code(), Code::kDone);
    RegionList& result = *result_found;
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result.front()->box, region->box);
    EXPECT_EQ(result.front()->area, region->area);
    EXPECT_EQ(result.front()->open, region->open);
    EXPECT_TRUE(result.front()->children.empty());
  }
}

TEST(RegionOffset, ShrinkingASquareByDistance) {
  struct Case {
    double distance;
    std::vector<double> sides;  // empty: the square vanishes, and that is no failure
  };
  const Case cases[] = {{0.25, {0.5}}, {0.45, {0.1}}, {0.5, {}}, {0.8, {}}};
  const std::unique_ptr<RegionRecord> square = SquareRegion(0, 0, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    // Left of a counter-clockwise outline is inside it.
    Result<RegionList> result_found = OffsetRegion(*square, Args(c.distance, OffsetSide::kLeft));
    ASSERT_EQ(result_found.code(), Code::kDone);
    RegionList& result = *result_found;
    ExpectSides(result, c.sides);
  }
}

TEST(RegionOffset, AMitreAtANearlySmoothKinkLeavesNoSpeckInTheRefit) {
  // Inward by 0.1 the kinks open gaps of a few 1e-7 that a mitre closes. The refitted outline
  // keeps the circle's area and has no element too short to have a length: a cutter would
  // take such a speck for a corner.
  const std::unique_ptr<RegionRecord> circle = PathToRegion(KinkedCircle(4.5e-6)).value();
  Result<RegionList> result_found = OffsetRegion(
      *circle, {0.1, kMaxTolerance, OffsetSide::kLeft, CornerMode::kMitre, false, false});
  ASSERT_EQ(result_found.code(), Code::kDone);
  RegionList& result = *result_found;
  ASSERT_EQ(result.size(), 1u);
  EXPECT_NEAR(std::abs(result.front()->area), std::numbers::pi * 0.81, 1e-3);
  const Result<std::vector<ElementRef>> elements =
      ListElements(*result.front()->contours.front()->path);
  ASSERT_TRUE(elements.ok());
  for (const ElementRef& element : *elements) {
    EXPECT_GT(DistSquared(element.start(), element.end()), kPointsMeetSq) << element.slot;
  }
}

TEST(RegionOffset, AnOpenPathStaysOpenOrBecomesABand) {
  const std::unique_ptr<RegionRecord> line = OpenLine({0, 0}, {4, 0});
  Result<RegionList> one_side_found = OffsetRegion(*line, Args(0.5, OffsetSide::kRight));
  ASSERT_EQ(one_side_found.code(), Code::kDone);
  RegionList& one_side = *one_side_found;
  ASSERT_EQ(one_side.size(), 1u);
  EXPECT_TRUE(one_side.front()->open);
  EXPECT_NEAR(one_side.front()->box.min.y, -0.5, kExact);  // right of travel along +x
  EXPECT_NEAR(one_side.front()->box.max.y, -0.5, kExact);

  struct Case {
    CornerMode corner;
    double area;
  };
  const Case cases[] = {{CornerMode::kRound, 4.0 + std::numbers::pi * 0.25},
                        {CornerMode::kMitre, 5.0},
                        {CornerMode::kBevel, 4.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.corner));
    Result<RegionList> band_found =
        OffsetRegionBanded(*line, Args(0.5, OffsetSide::kRight, c.corner));
    ASSERT_EQ(band_found.code(), Code::kDone);
    RegionList& band = *band_found;
    ASSERT_EQ(band.size(), 1u);
    EXPECT_FALSE(band.front()->open);
    EXPECT_NEAR(std::abs(band.front()->area), c.area, 1e-6);
  }
}

TEST(RegionTreeOffset, WalksVisitHolesInTheirOwnOrder) {
  // Outward on the outline (side 4 becomes 5) and into the hole (side 2 becomes 1).
  const RegionList tree = SquareWithHole();
  const OffsetArguments args = Args(0.5, OffsetSide::kRight);
  using Walk = Result<RegionList> (*)(BandedOffset, const RegionList&, const OffsetArguments&);
  struct Case {
    const char* name;
    Walk walk;
    std::vector<double> sides;
  };
  const Case cases[] = {
      {"top regions", OffsetTopRegions, {5}},
      {"regions and holes", OffsetRegionsAndHoles, {5, 1}},
      {"tree, children first", OffsetRegionTree, {1, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<RegionList> result = c.walk(BandedOffset::kNo, tree, args);
    ASSERT_EQ(result.code(), Code::kDone);
    ExpectSides(*result, c.sides);
    for (const RegionRecord* region : *result) EXPECT_TRUE(region->children.empty());
  }
  ExpectSides(tree, {4});  // the input is left as it was
  ExpectSides(tree.front()->children, {2});

  RegionList empty;
  Result<RegionList> result_found = OffsetRegionTree(BandedOffset::kYes, empty, args);
  ASSERT_EQ(result_found.code(), Code::kDone);
  RegionList& result = *result_found;
  EXPECT_TRUE(result.empty());
}

TEST(RegionTreeOffset, TreeCopyKeepsTheShapeAndTheChildrenOfAVanishedRegion) {
  // Inward: the outline shrinks and its hole grows.
  const RegionList tree = SquareWithHole();
  Result<RegionList> kept_found =
      OffsetRegionTreeCopy(BandedOffset::kNo, tree, Args(0.25, OffsetSide::kLeft));
  ASSERT_EQ(kept_found.code(), Code::kDone);
  RegionList& kept = *kept_found;
  ExpectSides(kept, {3.5});
  ExpectSides(kept.front()->children, {2.5});

  // A narrow outline round a small hole: the outline vanishes, the grown hole takes its place.
  std::unique_ptr<RegionRecord> outline = SquareRegion(0, 0, 1);
  outline->children.push_back(SquareRegion(0.3, 0.3, 0.4, /*clockwise=*/true));
  RegionList narrow;
  narrow.push_back(std::move(outline));
  Result<RegionList> result_found =
      OffsetRegionTreeCopy(BandedOffset::kNo, narrow, Args(0.6, OffsetSide::kLeft));
  ASSERT_EQ(result_found.code(), Code::kDone);
  RegionList& result = *result_found;
  ExpectSides(result, {1.6});
  EXPECT_TRUE(result.front()->children.empty());
}

TEST(RegionTreeOffset, BandedWalksSkipOpenPathsOnTheLeft) {
  RegionList list;
  list.push_back(OpenLine({0, 0}, {4, 0}));
  Result<RegionList> left_found =
      OffsetTopRegions(BandedOffset::kYes, list, Args(0.5, OffsetSide::kLeft));
  ASSERT_EQ(left_found.code(), Code::kDone);
  RegionList& left = *left_found;
  EXPECT_TRUE(left.empty());
  Result<RegionList> right_found =
      OffsetTopRegions(BandedOffset::kYes, list, Args(0.5, OffsetSide::kRight));
  ASSERT_EQ(right_found.code(), Code::kDone);
  RegionList& right = *right_found;
  ASSERT_EQ(right.size(), 1u);
  EXPECT_NEAR(std::abs(right.front()->area), 5.0, kExact);
}

TEST(RegionTreeOffset, AListTakenOverGivesTheOffsetsOfTheListRead) {
  auto shapes = [] {
    RegionList list;
    list.push_back(SquareRegion(0, 0, 1));
    list.push_back(OpenLine({0, 3}, {4, 3}));
    list.push_back(SquareRegion(2, 0, 2));
    return list;
  };
  const RegionList read = shapes();
  const Result<RegionList> from_read =
      OffsetTopRegions(BandedOffset::kYes, read, Args(0.25, OffsetSide::kRight));
  RegionList taken = shapes();
  const Result<RegionList> from_taken =
      OffsetTopRegions(BandedOffset::kYes, std::move(taken), Args(0.25, OffsetSide::kRight));
  ASSERT_EQ(from_read.code(), Code::kDone);
  ASSERT_EQ(from_taken.code(), Code::kDone);
  EXPECT_EQ(read.size(), 3u);
  EXPECT_TRUE(taken.empty());  // NOLINT(bugprone-use-after-move): the overload empties it
  ASSERT_EQ(from_taken->size(), from_read->size());
  auto theirs = from_read->begin();
  for (const RegionRecord* region : *from_taken) {
    EXPECT_EQ(region->area, (*theirs)->area);
    EXPECT_EQ(region->box, (*theirs)->box);
    ++theirs;
  }
}

TEST(RegionTreeOffset, FrameOffsetsMergeOrGrowAsHoles) {
  // Two unit squares half a unit apart, one a little higher.
  auto two_squares = [] {
    RegionList list;
    list.push_back(SquareRegion(0, 0, 1));
    list.push_back(SquareRegion(1.5, 0.2, 1));
    return list;
  };
  // Merged, the squares shrink (side left is their inside).
  RegionList list = two_squares();
  Result<RegionList> merged_found = OffsetRegionsInFrame(
      BandedOffset::kNo, list, Args(0.3, OffsetSide::kRight), FrameMode::kMerge);
  ASSERT_EQ(merged_found.code(), Code::kDone);
  RegionList& merged = *merged_found;
  ExpectSides(merged, {0.4, 0.4});

  // As holes of a frame they grow, and meet.
  Result<RegionList> holes_found = OffsetRegionsInFrame(
      BandedOffset::kNo, list, Args(0.3, OffsetSide::kRight), FrameMode::kFrameHoles);
  ASSERT_EQ(holes_found.code(), Code::kDone);
  RegionList& holes = *holes_found;
  ASSERT_EQ(holes.size(), 1u);
  EXPECT_NEAR(holes.front()->area, -(2 * 1.6 * 1.6 - 0.1 * 1.4), 1e-9);
  ExpectSides(list, {1, 1});
  for (const RegionRecord* region : list) EXPECT_LT(region->area, 0.0);

  // Below the maximum tolerance both give a copy of the whole tree; an empty list nothing.
  for (const FrameMode mode : {FrameMode::kMerge, FrameMode::kFrameHoles}) {
    RegionList tree = SquareWithHole();
    Result<RegionList> copy =
        OffsetRegionsInFrame(BandedOffset::kNo, tree, Args(5e-4, OffsetSide::kRight), mode);
    ASSERT_EQ(copy.code(), Code::kDone);
    ExpectSides(*copy, {4});
    ExpectSides(copy->front()->children, {2});
    RegionList empty;
    Result<RegionList> none =
        OffsetRegionsInFrame(BandedOffset::kNo, empty, Args(0.3, OffsetSide::kRight), mode);
    ASSERT_EQ(none.code(), Code::kDone);
    EXPECT_TRUE(none->empty());
  }
}

TEST(BandSides, AnUnknownCapKindIsRefused) {
  const PathRecord line = TestPath({0, 0}).Line({1, 0});
  EXPECT_EQ(MakeEndCap(static_cast<CapKind>(3), PathEnd::kLast, line, 0.5).code(),
            Code::kBadArgument);
}

}  // namespace
}  // namespace kelvra::testing
