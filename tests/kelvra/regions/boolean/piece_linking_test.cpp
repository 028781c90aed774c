// The walk that puts cut pieces together into closed contours, the depth marking and
// selection that rebuild result trees, and the removal of a tree's self-overlaps.
#include "kelvra/regions/boolean/piece_linking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kelvra/regions/boolean/contour_crossings.h"
#include "kelvra/regions/region_measure.h"
#include "kelvra/regions/region_nodes.h"
#include "kelvra/regions/region_reverse.h"
#include "tests/kelvra/regions/boolean/boolean_fixtures.h"

namespace kelvra::testing {
namespace {

constexpr double kAreaTolerance = 1e-9;

/// Cuts the first contours of two shapes at their crossings, links them and walks them.
Result<RegionList> Walk(RegionList& a, RegionList& b, PieceStore& store) {
  CrossingList crossings =
      IntersectContours(a.front()->contours.front(), b.front()->contours.front()).value();
  SortCrossingList(CrossingSide::kA, crossings);
  FilterCoincidentCrossings(kCoincidentCrossingDistance, kCoincidentCrossingParameter, crossings);
  store.Hang(
      *a.front(),
      SplitContourAtCrossings(CrossingSide::kA, *a.front()->contours.front(), crossings).value());
  SortCrossingList(CrossingSide::kB, crossings);
  store.Hang(
      *b.front(),
      SplitContourAtCrossings(CrossingSide::kB, *b.front()->contours.front(), crossings).value());
  EXPECT_EQ(LinkPiecesAtCrossings(crossings), Code::kDone);
  Result<RegionList> walked = LinkPieces(*b.front(), &a, store);
  if (walked.ok()) {
    for (RegionRecord* region : *walked) region->area = ContourArea(region->contours)->area;
  }
  return walked;
}

std::vector<double> Areas(const RegionList& list) {
  std::vector<double> areas;
  for (const RegionRecord* region : list) areas.push_back(region->area);
  return areas;
}

TEST(LinkPieces, WalksTheUnionOutlineAndTheLens) {
  RegionList a = ShapeOf("M 0 0 L 2 0 L 2 2 L 0 2 Z"), b = ShapeOf("M 1 1 L 3 1 L 3 3 L 1 3 Z");
  PieceStore store;
  Result<RegionList> walked = Walk(a, b, store);
  ASSERT_TRUE(walked.ok());
  ASSERT_EQ(walked->size(), 2u);
  EXPECT_EQ(Areas(*walked), (std::vector<double>{-7, -1}));
  for (const RegionRecord* region : *walked) {
    EXPECT_TRUE(ContourChainIsClosed(region->contours));
    EXPECT_EQ(region->contours.size(), 2u);  // one contour per piece walked
  }
  EXPECT_EQ(walked->front()->box, (Box2D{{0, 0}, {3, 3}}));

  // Nested and marked, the lens lies one level inside the outline.
  Result<RegionList> rebuilt = RebuildByDepth(BooleanKind::kIntersection, std::move(*walked));
  ASSERT_TRUE(rebuilt.ok());
  ASSERT_EQ(rebuilt->size(), 1u);
  EXPECT_EQ(rebuilt->front()->area, -1);
  EXPECT_EQ(rebuilt->front()->contours.size(), 1u);  // joined into one path
}

TEST(LinkPieces, GivesBackOutlinesThatTouchAtOnePoint) {
  RegionList a = ShapeOf("M 0 0 L 2 0 L 2 2 L 0 2 Z"), b = ShapeOf("M 2 2 L 4 2 L 4 4 L 2 4 Z");
  PieceStore store;
  Result<RegionList> walked = Walk(a, b, store);
  ASSERT_TRUE(walked.ok());
  EXPECT_EQ(Areas(*walked), (std::vector<double>{-4, -4}));
  for (const RegionRecord* region : *walked) EXPECT_EQ(region->contours.size(), 1u);
}

// A walk whose first junction lies where the two contours run together starts after the
// shared stretch, so that both outlines still come out whole.
TEST(LinkPieces, StartsAfterASharedStretch) {
  RegionList a = ShapeOf("M 0 0 L 2 0 L 2 2 L 0 2 Z"), b = ShapeOf("M 2 0 L 4 0 L 4 2 L 2 2 Z");
  PieceStore store;
  Result<RegionList> walked = Walk(a, b, store);
  ASSERT_TRUE(walked.ok());
  double covered = 0;
  for (const double area : Areas(*walked)) covered -= area;
  EXPECT_NEAR(covered, 8, kAreaTolerance);
  EXPECT_EQ(FindUnusedPieceInList(a, store), nullptr);
  EXPECT_EQ(FindUnusedPiece(*b.front(), store), nullptr);
}

TEST(SelectByDepth, JudgesTheChildrenOfADroppedRegionInItsPlace) {
  // Outline (depth 0) > outline (1) > hole (2): kind 1 keeps the first; the second goes, and
  // its hole, judged at the top level, goes too.
  RegionList tree =
      ShapeOf("M 0 0 L 10 0 L 10 10 L 0 10 Z M 1 1 L 9 1 L 9 9 L 1 9 Z M 2 2 L 8 2 L 8 8 L 2 8 Z");
  // Make the middle square an outline again, inside the first.
  ASSERT_EQ(ReverseRegionTree(*tree.front()->children.front()), Code::kDone);
  auto root = NewRegionNode({}, std::move(tree), false);
  MarkDepth(0, root->children);
  EXPECT_EQ(root->children.front()->children.front()->walk_mark, 1);
  EXPECT_EQ(root->children.front()->children.front()->children.front()->walk_mark, 2);
  SelectByDepth(0, 1, *root);
  ASSERT_EQ(root->children.size(), 1u);
  EXPECT_TRUE(root->children.front()->children.empty());
}

TEST(RebuildByDepth, DropsWalkedRegionsWithoutArea) {
  RegionList regions = ShapeOf("M 0 0 L 1 0 L 1 1 L 0 1 Z");
  regions.push_back(ShapeOf("M 5 5 L 5.0000001 5 L 5.0000001 5.0000001 Z").pop_front());
  regions.back()->area = -4e-13;
  Result<RegionList> rebuilt = RebuildByDepth(BooleanKind::kUnion, std::move(regions));
  ASSERT_TRUE(rebuilt.ok());
  EXPECT_EQ(rebuilt->size(), 1u);
  EXPECT_EQ(RebuildByDepth(BooleanKind::kLoopSeparation, RegionList{}).code(), Code::kBadArgument);
}

TEST(RemoveSelfOverlaps, LeavesCleanTreesAndMendsOverlappingOnes) {
  RegionList clean = ShapeOf("M 0 0 L 4 0 L 4 4 L 0 4 Z M 1 1 L 2 1 L 2 2 L 1 2 Z");
  const RegionRecord* before = clean.front();
  ASSERT_EQ(RemoveSelfOverlaps(clean), Code::kDone);
  EXPECT_EQ(clean.front(), before);
  EXPECT_EQ(CountRegions(clean), 2);

  // A hole that reaches out of its outline: only its part inside stays a hole.
  RegionList overlapping = ShapeOf("M 0 0 L 4 0 L 4 4 L 0 4 Z");
  RegionList hole = ShapeOf("M 3 1 L 5 1 L 5 3 L 3 3 Z");
  ASSERT_EQ(ReverseRegionTree(*hole.front()), Code::kDone);
  overlapping.front()->children.push_back(hole.pop_front());
  ASSERT_EQ(RemoveSelfOverlaps(overlapping), Code::kDone);
  EXPECT_NEAR(CoveredArea(overlapping), 14, kAreaTolerance);
  EXPECT_EQ(RemoveSelfOverlaps(hole), Code::kEmpty);
}

}  // namespace
}  // namespace kelvra::testing
