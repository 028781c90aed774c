// Shaping region trees: nesting, flattening, open paths, small regions, orientation, groups and
// rotation.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/regions/attribute_groups.h"
#include "kelvra/regions/nesting.h"
#include "kelvra/regions/region_flatten.h"
#include "kelvra/regions/region_measure.h"
#include "kelvra/regions/region_orient.h"
#include "kelvra/regions/region_rotation.h"
#include "tests/kelvra/regions/region_fixtures.h"

namespace kelvra {
namespace {

using testing::BoxRelationForTests;
using testing::CentredSquare;
using testing::ListOf;
using testing::Sides;
using testing::SquareRegion;

/// A square open at one corner: its last point stops short of its first.
std::unique_ptr<RegionRecord> OpenSquare(double x, double y, double s) {
  auto region = SquareRegion(x, y, s);
  // A gap of 0.01 is far above the limit at which a region closes. The flag and the area are then
  // set by hand, since moving a point does not update them, and they match what an open path
  // measures as.
  region->contours.front()->path->points.back().x += 0.01;
  region->open = true;
  region->area = 0.0;
  return region;
}

/// Outline 8, hole 6, island 4, the island's hole 2, all nested.
RegionList FourLevels() {
  // Built from the inside out, because a region takes ownership of its child when the child is
  // added. The squares of side 2, 4, 6 and 8 run the same way, so their areas are negative at
  // every level, with no alternation between outlines and holes.
  std::unique_ptr<RegionRecord> inner;
  for (double side : {2.0, 4.0, 6.0, 8.0}) {
    auto region = CentredSquare(side);
    if (inner) region->children.push_back(std::move(inner));
    inner = std::move(region);
  }
  return RegionList(std::move(inner));
}

TEST(NestRegions, ConcentricSquaresNestWhateverTheirOrder) {
  for (auto order : {std::vector<double>{2, 4, 6}, {6, 4, 2}, {4, 2, 6}}) {
    std::vector<std::unique_ptr<RegionRecord>> regions;
    for (double side : order) regions.push_back(CentredSquare(side));
    RegionList list = ListOf(std::move(regions));
    // How two regions lie to each other is decided by the function passed in. Here it is a simple
    // one made for the tests, so the result depends on the nesting alone. Whichever square comes
    // first, the tree must be 6, then 4, then 2, which includes moving a region already placed
    // under a larger one that arrives later.
    ASSERT_EQ(NestRegions({BoxRelationForTests}, list), Code::kDone);
    ASSERT_EQ(Sides(list), std::vector<double>{6});
    ASSERT_EQ(Sides(list.front()->children), std::vector<double>{4});
    EXPECT_EQ(Sides(list.front()->children.front()->children), std::vector<double>{2});
  }
}

TEST(NestRegions, SiblingsKeepTheirOrderAndCoincidentOutlinesNestOnlyAgainstADirection) {
  std::vector<std::unique_ptr<RegionRecord>> regions;
  regions.push_back(SquareRegion(1, 1, 1));
  regions.push_back(SquareRegion(3, 1, 2));
  // The container comes last in the list, after both squares it holds. They must move below it and
  // still stand in their old order, 1 before 2.
  regions.push_back(SquareRegion(0, 0, 6));
  RegionList list = ListOf(std::move(regions));
  ASSERT_EQ(NestRegions({BoxRelationForTests}, list), Code::kDone);
  ASSERT_EQ(Sides(list), std::vector<double>{6});
  EXPECT_EQ(Sides(list.front()->children), (std::vector<double>{1, 2}));

  // The clockwise copy goes below the counter-clockwise one, in either order.
  for (bool clockwise_first : {false, true}) {
    RegionList pair;
    pair.push_back(CentredSquare(2, clockwise_first));
    pair.push_back(CentredSquare(2, !clockwise_first));
    ASSERT_EQ(NestRegions({BoxRelationForTests}, pair), Code::kDone);
    ASSERT_EQ(pair.size(), 1u);
    // Equal outlines say nothing about which contains the other, so the direction decides: the
    // region with negative area, the counter-clockwise one, is the parent. Two copies running the
    // same way give no such hint and stay side by side.
    EXPECT_LT(pair.front()->area, 0);
    ASSERT_EQ(pair.front()->children.size(), 1u);
    EXPECT_GT(pair.front()->children.front()->area, 0);
  }
  RegionList same;
  same.push_back(CentredSquare(2));
  same.push_back(CentredSquare(2));
  ASSERT_EQ(NestRegions({BoxRelationForTests}, same), Code::kDone);
  EXPECT_EQ(same.size(), 2u);
}

TEST(NestRegions, AFailingTestFreesTheList) {
  RegionList list = ListOf([] {
    std::vector<std::unique_ptr<RegionRecord>> v;
    v.push_back(CentredSquare(2));
    v.push_back(CentredSquare(4));
    v.push_back(CentredSquare(6));
    return v;
  }());
  auto failing = [](const RegionRecord&, const RegionRecord&, const Progress&) -> Result<Relation> {
    return Code::kGeometryError;
  };
  EXPECT_EQ(NestRegions({failing}, list), Code::kGeometryError);
  // On an error the list is emptied and its regions are gone, so a caller that wants to try again
  // needs a copy made beforehand.
  EXPECT_TRUE(list.empty());
}

TEST(NestRegionsBySize, BuildsTwoLevelsAndTheFirstPlacedNodeHolds) {
  RegionList list = ListOf([] {
    std::vector<std::unique_ptr<RegionRecord>> v;
    v.push_back(CentredSquare(2));
    v.push_back(CentredSquare(6));
    v.push_back(CentredSquare(4, true));
    return v;
  }());
  ASSERT_EQ(NestRegionsBySize({BoxRelationForTests}, list), Code::kDone);
  ASSERT_EQ(Sides(list), std::vector<double>{6});
  // Nesting by size stops at two levels: the square of side 2 lies within that of side 4 but
  // becomes its sibling under 6. The children stand by falling size, although 2 came first in the
  // list.
  EXPECT_EQ(Sides(list.front()->children), (std::vector<double>{4, 2}));

  // Equal diagonals: the earlier one is placed first; when the later one holds it, the nodes
  // exchange outlines, so the first node ends up the container.
  RegionList equal;
  RegionRecord* first = equal.push_back(CentredSquare(1));
  equal.push_back(CentredSquare(1));
  // Just the box is shifted. It is still 1 by 1, so both diagonals stay equal and the size cannot
  // decide, while the smaller min.x makes the later region the holder in the test function below.
  equal.back()->box = {{-0.6, -0.6}, {0.4, 0.4}};
  auto holds_later = [](const RegionRecord& a, const RegionRecord& b,
                        const Progress&) -> Result<Relation> {
    return a.box.min.x < b.box.min.x ? Relation::kHolds : Relation::kInside;
  };
  ASSERT_EQ(NestRegionsBySize({holds_later}, equal), Code::kDone);
  // The pointer still names the front node, but the node now carries the box of the other region.
  // A pointer kept across this call therefore may describe a different outline than before.
  ASSERT_EQ(equal.front(), first);
  EXPECT_EQ(first->box.min.x, -0.6);
  EXPECT_EQ(first->children.front()->box.min.x, -0.5);
}

TEST(InsertChildGroupsIntoTree, EachChildLandsInTheRegionThatHoldsIt) {
  // A bare region serves as the root: it has no outline of its own, and its children are the tree
  // to insert into. The wrappers are built the same way, as mere holders of the regions to be
  // placed.
  RegionRecord tree;
  tree.children.push_back(CentredSquare(10));
  RegionList wrappers;
  auto wrapper = std::make_unique<RegionRecord>();
  wrapper->children.push_back(SquareRegion(-1, -1, 1, true));
  wrapper->children.push_back(SquareRegion(1, 1, 2, true));
  wrappers.push_back(std::move(wrapper));
  ASSERT_EQ(InsertChildGroupsIntoTree({BoxRelationForTests}, wrappers, tree), Code::kDone);
  // The children are moved out, not copied. The empty wrapper stays in its list and remains the
  // caller's to deal with.
  EXPECT_TRUE(wrappers.front()->children.empty());
  ASSERT_EQ(Sides(tree.children), std::vector<double>{10});
  EXPECT_EQ(Sides(tree.children.front()->children), (std::vector<double>{1, 2}));

  // The holes of one region that a cut has parted: each goes to the part that holds it.
  RegionRecord parts;
  parts.children.push_back(SquareRegion(0, 0, 4));
  parts.children.push_back(SquareRegion(10, 0, 5));
  RegionList holes;
  auto wrapped = std::make_unique<RegionRecord>();
  wrapped->children.push_back(SquareRegion(1, 1, 1, true));
  wrapped->children.push_back(SquareRegion(11, 1, 2, true));
  holes.push_back(std::move(wrapped));
  ASSERT_EQ(InsertChildGroupsIntoTree({BoxRelationForTests}, holes, parts), Code::kDone);
  ASSERT_EQ(Sides(parts.children), (std::vector<double>{4, 5}));
  // The hole from 1 to 2 fits the part from 0 to 4, and the hole from 11 to 13 fits the part from
  // 10 to 15. Both came from one wrapper, so the wrapper does not bind its children to a common
  // parent.
  EXPECT_EQ(Sides(parts.children.front()->children), std::vector<double>{1});
  EXPECT_EQ(Sides(parts.children.back()->children), std::vector<double>{2});
}

TEST(FlattenRegions, ThreeWaysOfLiftingAFourLevelTree) {
  RegionList children = FourLevels();
  // The outline stays on top and its descendants at any depth become its direct children,
  // outermost first.
  FlattenRegionChildren(children);
  ASSERT_EQ(Sides(children), std::vector<double>{8});
  EXPECT_EQ(Sides(children.front()->children), (std::vector<double>{6, 4, 2}));

  RegionList flat = FourLevels();
  flat.push_back(CentredSquare(20));
  // Here nothing stays nested. The descendants are lifted in right behind their ancestor, so 20,
  // which followed the tree, is still last.
  FlattenRegionList(flat);
  EXPECT_EQ(Sides(flat), (std::vector<double>{8, 6, 4, 2, 20}));
  for (const RegionRecord* region : flat) EXPECT_TRUE(region->children.empty());

  RegionList lifted = FourLevels();
  // Levels are taken in pairs: 8 keeps 6, and 4 rises to the top with its own child 2. An outline
  // thus keeps its holes, and an island becomes an outline of its own.
  FlattenRegionTree(lifted);
  ASSERT_EQ(Sides(lifted), (std::vector<double>{8, 4}));
  for (const RegionRecord* region : lifted) {
    EXPECT_EQ(region->children.size(), 1u);
    EXPECT_TRUE(region->children.front()->children.empty());
  }
}

TEST(FlattenRegions, ByDirectionAShapeWithinAShapeKeepsItsOwnHoles) {
  // Outline 8 with another outline 6 drawn within it, whose hole 4 holds an island 2; then 20.
  std::unique_ptr<RegionRecord> inner;
  for (const auto& [side, clockwise] :
       {std::pair{2.0, false}, {4.0, true}, {6.0, false}, {8.0, false}}) {
    auto region = CentredSquare(side, clockwise);
    if (inner) region->children.push_back(std::move(inner));
    inner = std::move(region);
  }
  RegionList list(std::move(inner));
  list.push_back(CentredSquare(20));
  // Counting levels would make 6 a hole of 8, though both run counter-clockwise. Going by
  // direction, 6 becomes a shape of its own and keeps the clockwise 4, while 2 rises to the top as
  // the next counter-clockwise one.
  FlattenRegionTreeByDirection(list);
  ASSERT_EQ(Sides(list), (std::vector<double>{8, 6, 2, 20}));
  EXPECT_TRUE(list.front()->children.empty());
  const RegionRecord* shape = list.next_of(list.front());
  ASSERT_EQ(Sides(shape->children), std::vector<double>{4});
  EXPECT_TRUE(shape->children.front()->children.empty());
}

TEST(SeparateOpenPaths, OpenRegionsLeaveFromAnyDepthWithTheirChildren) {
  RegionList list = FourLevels();
  RegionRecord* hole = list.front()->children.front();
  hole->children.push_back(OpenSquare(-0.5, -0.5, 1));
  hole->children.back()->children.push_back(CentredSquare(0.5));
  list.push_back(OpenSquare(20, 20, 1));
  RegionList open;
  open.push_back(OpenSquare(30, 30, 1));
  // The open region hidden three levels down comes out before the one at the end of the top level,
  // as the child count below shows. The closed square under it leaves with it. Splicing appends,
  // so the region already in the list stays in front.
  open.splice(SeparateOpenPaths(list));
  EXPECT_FALSE(HasOpenRegions(list));
  EXPECT_EQ(Sides(list), std::vector<double>{8});
  ASSERT_EQ(open.size(), 3u);
  EXPECT_EQ(open.front()->box.min.x, 30);
  EXPECT_EQ(open.next_of(open.front())->children.size(), 1u);
}

TEST(RemoveSmallRegions, DropsSmallHolesAndKeepsTheirOutline) {
  RegionList list;
  list.push_back(SquareRegion(0, 0, 10));
  // The side is the root of 0.005, so the hole's area is half the limit of 0.01; the separate
  // square of side 0.05 has 0.0025. Outlines have negative areas, such as -100 here, so the size
  // has to be compared without its sign.
  list.front()->children.push_back(SquareRegion(1, 1, std::sqrt(0.005), true));
  list.front()->children.push_back(SquareRegion(3, 3, 1, true));
  list.push_back(SquareRegion(20, 0, 0.05));
  RemoveSmallRegions(0.01, list);
  ASSERT_EQ(Sides(list), std::vector<double>{10});
  EXPECT_EQ(Sides(list.front()->children), std::vector<double>{1});
}

TEST(OrientRegionTree, AlternatesByDepthAndKeepsAreasTrue) {
  RegionList list;
  list.push_back(SquareRegion(0, 0, std::sqrt(5.0), true));     // +5, runs the wrong way
  list.front()->children.push_back(SquareRegion(0.5, 0.5, 1));  // -1
  ASSERT_EQ(OrientRegionTree(list, Winding::kOutlinesCounterClockwise), Code::kDone);
  EXPECT_NEAR(list.front()->area, -5, 1e-12);
  EXPECT_NEAR(list.front()->children.front()->area, 1, 1e-12);
  // Turning an outline has to change both its path and its stored area. Measuring the path again
  // shows that neither was altered without the other.
  for (const RegionRecord* region : {list.front(), list.front()->children.front()}) {
    EXPECT_NEAR(ContourArea(region->contours)->area, region->area, 1e-12);
  }

  RegionList flat = FourLevels();
  ASSERT_EQ(FlattenAndOrientRegions(flat, Winding::kOutlinesClockwise), Code::kDone);
  ASSERT_EQ(flat.size(), 4u);
  for (const RegionRecord* region : flat) {
    // Once flattened, the four regions all stand at the top level and count as outlines. With
    // clockwise outlines asked for, each must turn from its negative area to a positive one.
    EXPECT_GT(region->area, 0);
    EXPECT_NEAR(ContourArea(region->contours)->area, region->area, 1e-12);
  }
}

TEST(AttributeGroups, OneGroupPerKeyAndOpenPathsKeepTheirKey) {
  RegionList groups;
  RegionList red;
  red.push_back(SquareRegion(0, 0, 1));
  red.push_back(OpenSquare(2, 0, 1));
  AddToAttributeGroup(red, 5, groups);
  RegionList blue(OpenSquare(0, 2, 1));
  AddToAttributeGroup(blue, 9, groups);
  RegionList more_red(SquareRegion(4, 0, 1));
  AddToAttributeGroup(more_red, 5, groups);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups.front()->children.size(), 3u);
  // A group is a mere holder: its box stays at zero and does not grow with its members, so it
  // cannot be used to find where they lie.
  EXPECT_EQ(groups.front()->box, (Box2D{{0, 0}, {0, 0}}));

  RegionList open_groups = SeparateOpenPathsByGroup(groups);
  // A group that loses its last member is removed from the list, so a group's position may change.
  // The key is what links the two lists afterwards.
  ASSERT_EQ(groups.size(), 1u);  // blue had only an open path
  EXPECT_EQ(groups.front()->children.size(), 2u);
  ASSERT_EQ(open_groups.size(), 2u);
  EXPECT_EQ(open_groups.front()->key, 5);
  EXPECT_EQ(open_groups.back()->key, 9);

  // The open path of key 5 rejoins the existing group and brings it back to three members. Key 9
  // has no group left to join, so its own is added at the end.
  MergeGroupLists(open_groups, groups);
  EXPECT_TRUE(open_groups.empty());
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups.front()->children.size(), 3u);
  EXPECT_EQ(groups.back()->key, 9);
}

TEST(RotateRegionTree, ScalesAreasAndBoxesAndComesBack) {
  RegionList list = FourLevels();
  const Matrix2 m = RotationMatrix(0.3);
  ASSERT_EQ(RotateRegionTree(RotateDirection::kForward, false, {1, 1}, m, 2.0, list), Code::kDone);
  // Lengths double, so the area grows fourfold from -64 to -256, with its sign kept because a
  // rotation does not mirror. The inverse call takes the same matrix, centre and scale and undoes
  // them, so the caller does not invert anything itself.
  EXPECT_NEAR(list.front()->area, -64 * 4, 1e-9);
  EXPECT_NEAR(ContourArea(list.front()->contours)->area, list.front()->area, 1e-9);
  // The outline of side 16 is turned by 0.3, which widens its box to 16 * (cos 0.3 + sin 0.3),
  // about 20. A box that was merely scaled would stop at 16.
  EXPECT_GT(list.front()->box.Width(), 16.0);
  ASSERT_EQ(RotateRegionTree(RotateDirection::kInverse, false, {1, 1}, m, 2.0, list), Code::kDone);
  EXPECT_NEAR(list.front()->area, -64, 1e-9);
  EXPECT_NEAR(list.front()->box.min.x, -4, 1e-12);
  EXPECT_NEAR(list.front()->children.front()->box.max.y, 3, 1e-12);

  ASSERT_EQ(RotateRegionTree(RotateDirection::kForward, true, {0, 0}, m, 1.0, list), Code::kDone);
  // With the flag set, the boxes come back empty while the points are still rotated. Code that
  // needs the boxes after such a call has to compute them again.
  EXPECT_TRUE(list.front()->box.IsEmpty());
  const Point2D corner = list.front()->contours.front()->path->point(0);
  RegionList unchanged = FourLevels();
  ASSERT_EQ(RotateRegionTree(RotateDirection::kForward, false, {0, 0}, m, 0.00005, unchanged),
            Code::kDone);
  // A scale as small as 0.00005 leaves the corner exactly where it was, neither scaled nor
  // rotated, and the call still reports success. The corner saved above shows the contrast, as the
  // same matrix with scale 1 did move it.
  EXPECT_EQ(unchanged.front()->contours.front()->path->point(0), (Point2D{-4, -4}));
  EXPECT_NE(corner, (Point2D{-4, -4}));
}

}  // namespace
}  // namespace kelvra
