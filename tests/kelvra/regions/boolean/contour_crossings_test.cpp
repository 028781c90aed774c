// Crossings of two contours as records, their order along either contour, the thinning of
// crossings that are one point, and the cutting and linking of contours into pieces.
#include "kelvra/regions/boolean/contour_crossings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_lifetime.h"
#include "kelvra/kernel/primitives/distances.h"
#include "tests/kelvra/regions/boolean/boolean_fixtures.h"

namespace kelvra::testing {
namespace {

// The two squares overlap in the unit square from (1, 1) to (2, 2), so their outlines cross at (2,
// 1) and (1, 2). Both points lie halfway along an edge on either contour, which gives parameters
// of exactly 0.5 that can be compared without a tolerance.
const char* const kSquareA = "M 0 0 L 2 0 L 2 2 L 0 2 Z";
const char* const kSquareB = "M 1 1 L 3 1 L 3 3 L 1 3 Z";

// Takes the first contour of the first region, so a shape with a hole yields just one of its
// contours here. The pointer is borrowed: the tests keep the shape in a local for as long as they
// use it.
const ContourRecord* ContourOf(const RegionList& shape) { return shape.front()->contours.front(); }

// Builds a record by hand without checking that the point lies at either position, which lets the
// sorting tests use the point as a label. Pieces and marks keep their defaults. The result is a
// unique_ptr because push_back and insert_sorted take the record over.
std::unique_ptr<CrossingRecord> Crossing(const ContourRecord* a, PathPosition on_a,
                                         const ContourRecord* b, PathPosition on_b, Point2D at) {
  auto crossing = std::make_unique<CrossingRecord>();
  crossing->contour_a = a;
  crossing->contour_b = b;
  crossing->slot_a = on_a.slot;
  crossing->t_a = on_a.t;
  crossing->slot_b = on_b.slot;
  crossing->t_b = on_b.t;
  crossing->point = at;
  return crossing;
}

TEST(IntersectContours, RecordsBothPositionsAndThePoint) {
  const RegionList a = ShapeOf(kSquareA), b = ShapeOf(kSquareB);
  Result<CrossingList> found = IntersectContours(ContourOf(a), ContourOf(b));
  ASSERT_TRUE(found.ok());
  ASSERT_EQ(found->size(), 2u);
  const CrossingRecord& first = *found->front();
  // Slots count edges from 0, so slot 1 of the first square runs from (2, 0) to (2, 2) and its
  // middle is (2, 1). On the second square the same point is the middle of slot 0, from (1, 1) to
  // (3, 1).
  EXPECT_EQ(first.position_a(), (PathPosition{1, 0.5}));
  EXPECT_EQ(first.position_b(), (PathPosition{0, 0.5}));
  EXPECT_EQ(first.point, (Point2D{2, 1}));
  EXPECT_EQ(first.contour_a, ContourOf(a));
  // Intersection leaves the pieces unset; they are filled in by SplitContourAtCrossings.
  EXPECT_EQ(first.piece_a, nullptr);

  const RegionList far = ShapeOf("M 5 5 L 6 5 L 6 6 L 5 6 Z");
  Result<CrossingList> apart = IntersectContours(ContourOf(a), ContourOf(far));
  // Finding no crossing is a success with an empty list, distinct from the kEmpty code that a null
  // contour gives below.
  EXPECT_EQ(apart.code(), Code::kDone);
  EXPECT_TRUE(apart.ok() && apart->empty());
  // A contour held against itself shares every point with itself, yet yields no crossings.
  EXPECT_TRUE(IntersectContours(ContourOf(a), ContourOf(a))->empty());
  EXPECT_EQ(IntersectContours(nullptr, ContourOf(a)).code(), Code::kEmpty);
}

TEST(IntersectContours, ElementsListedByTheCallerGiveTheSameCrossings) {
  const RegionList a = ShapeOf(kSquareA);
  // This outline meets the square at (1, 0), through its closing edge, and at (1.5, 2), through
  // the edge from (2.5, 3) to (1, 1.5). The second crossing has parameter 2/3 on that edge, so the
  // comparison also covers a value that is not a round fraction.
  const RegionList b = ShapeOf("M 1 -1 L 3 -1 L 3 0.5 L 2.5 3 L 1 1.5 Z");
  const ContourRecord* on_a = ContourOf(a);
  const ContourRecord* on_b = ContourOf(b);
  const Result<CrossingList> plain = IntersectContours(on_a, on_b);
  ASSERT_TRUE(plain.ok());
  ASSERT_EQ(plain->size(), 2u);
  const Result<std::vector<ElementRef>> listed_a = ListElements(*on_a->path);
  const Result<std::vector<ElementRef>> listed_b = ListElements(*on_b->path);
  ASSERT_TRUE(listed_a.ok() && listed_b.ok());
  using Given = std::pair<const std::vector<ElementRef>*, const std::vector<ElementRef>*>;
  // Either list may be null on its own, and the result must still match the call without lists,
  // including the order of the records.
  for (const auto& [given_a, given_b] :
       {Given{&*listed_a, &*listed_b}, Given{&*listed_a, nullptr}, Given{nullptr, &*listed_b}}) {
    const Result<CrossingList> found = IntersectContours(on_a, given_a, on_b, given_b);
    ASSERT_TRUE(found.ok());
    ASSERT_EQ(found->size(), plain->size());
    const CrossingRecord* expected = plain->front();
    for (const CrossingRecord* crossing : *found) {
      EXPECT_EQ(crossing->position_a(), expected->position_a());
      EXPECT_EQ(crossing->position_b(), expected->position_b());
      EXPECT_EQ(crossing->point, expected->point);
      // Stepping past the last record wraps to the first, so the final pass leaves a usable
      // pointer; the equal sizes asserted above keep the two walks in step.
      expected = CrossingList::wrap_next(expected);
    }
  }
}

TEST(SortCrossingList, OrdersBySlotThenParameterKeepingTies) {
  const RegionList a = ShapeOf(kSquareA);
  const ContourRecord* c = ContourOf(a);
  CrossingList list;
  // The x of each point labels its record. On side A the labels 2 and 3 tie at slot 1, parameter
  // 0.3; on side B the labels 1 and 2 tie at slot 3, parameter 0.2.
  list.push_back(Crossing(c, {2, 0.1}, c, {0, 0.9}, {0, 0}));
  list.push_back(Crossing(c, {1, 0.7}, c, {3, 0.2}, {1, 0}));
  list.push_back(Crossing(c, {1, 0.3}, c, {3, 0.2}, {2, 0}));
  list.push_back(Crossing(c, {1, 0.3}, c, {1, 0.5}, {3, 0}));
  SortCrossingList(CrossingSide::kA, list);
  std::vector<double> xs;
  for (const CrossingRecord* x : list) xs.push_back(x->point.x);
  EXPECT_EQ(xs, (std::vector<double>{2, 3, 1, 0}));
  SortCrossingList(CrossingSide::kB, list);
  xs.clear();
  for (const CrossingRecord* x : list) xs.push_back(x->point.x);
  // Ties follow the order the list had just before this sort, not the order of insertion: 2
  // precedes 1 because the sort on side A put it first, although 1 was pushed earlier.
  EXPECT_EQ(xs, (std::vector<double>{0, 3, 2, 1}));
}

// A list, short or long, sorts as inserting each crossing in turn into a sorted list would leave
// it: ties in their order, and a parameter that is not a number placed as that insertion places it.
TEST(SortCrossingList, SortsAsOrderedInsertionWould) {
  const RegionList a = ShapeOf(kSquareA);
  const ContourRecord* c = ContourOf(a);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> slot(0, 5);
  std::uniform_int_distribution<int> step(0, 3);
  for (const int count : {7, 16, 17, 3000}) {
    for (const bool with_nan : {false, true}) {
      SCOPED_TRACE(with_nan ? "with a parameter that is not a number" : "all numbers");
      SCOPED_TRACE(count);
      CrossingList list;
      CrossingList reference;
      for (int i = 0; i < count; ++i) {
        // Six slots and four parameter values give only 24 distinct positions, so longer lists are
        // full of ties. One record halfway through gets the value that is not a number.
        const double t = with_nan && i == count / 2 ? std::nan("") : 0.25 * step(random);
        const host::Point2D tag{static_cast<double>(i), 0};
        list.push_back(Crossing(c, {slot(random), t}, c, {0, 0.5}, tag));
        // The position is read back from the record just pushed, since drawing again would give
        // the reference different data. The shared tag, the insertion index, shows any tie that
        // changed places.
        reference.insert_sorted(Crossing(c, list.back()->position_a(), c, {0, 0.5}, tag),
                                [](const CrossingRecord& fresh, const CrossingRecord& existing) {
                                  const PathPosition f = fresh.position_a();
                                  const PathPosition e = existing.position_a();
                                  // Within a slot, a comparison with a parameter that is not a
                                  // number is false in both directions, so there is no consistent
                                  // order to state. The expected result therefore comes from
                                  // performing the insertions.
                                  return f.slot != e.slot ? f.slot < e.slot : f.t < e.t;
                                });
      }
      SortCrossingList(CrossingSide::kA, list);
      std::vector<double> sorted, expected;
      for (const CrossingRecord* x : list) sorted.push_back(x->point.x);
      for (const CrossingRecord* x : reference) expected.push_back(x->point.x);
      EXPECT_EQ(sorted, expected);
    }
  }
}

// Two records of one point near a node: the one farther from the node goes when the second
// contour has no preference, and the one kept, on either side of the node from the other,
// moves onto it; the list's last record is held against its first.
TEST(FilterCoincidentCrossings, KeepsTheRecordNearestTheNode) {
  const RegionList a = ShapeOf("M 0 0 L 1 0 L 2 0 L 3 0 L 3 1 L 0 1 Z");
  const RegionList b = ShapeOf("M 0.5 -1 L 1.5 -1 L 1.5 2 L 0.5 2 Z");
  const ContourRecord *ca = ContourOf(a), *cb = ContourOf(b);
  // Slot 1 starts the element after slot 0 on the first contour.
  CrossingList list;
  // The node at (1, 0) is the end of slot 0 and the start of slot 1. The first record is 0.00005
  // from it and the second 0.00002, so the second stays and its parameter becomes 0.
  list.push_back(Crossing(ca, {0, 0.99995}, cb, {1, 0.5}, {1, 0}));
  list.push_back(Crossing(ca, {1, 0.00002}, cb, {1, 0.5}, {1, 0}));
  FilterCoincidentCrossings(kCoincidentCrossingDistance, kCoincidentCrossingParameter, list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.front()->position_a(), (PathPosition{1, 0.0}));
  EXPECT_EQ(list.front()->point, (Point2D{1, 0}));
  EXPECT_FALSE(list.front()->marked());

  CrossingList ring;
  ring.push_back(Crossing(ca, {0, 0.0}, cb, {1, 0.5}, {0, 0}));
  ring.push_back(Crossing(ca, {2, 0.5}, cb, {1, 0.6}, {2.5, 0}));
  // The closing edge is slot 5, and its end is the start of slot 0, so this record and the first
  // are one point although they sit at opposite ends of the list.
  ring.push_back(Crossing(ca, {5, 1.0}, cb, {1, 0.5}, {0, 0}));
  FilterCoincidentCrossings(kCoincidentCrossingDistance, kCoincidentCrossingParameter, ring);
  EXPECT_EQ(ring.size(), 2u);

  CrossingList apart;
  apart.push_back(Crossing(ca, {0, 0.5}, cb, {1, 0.5}, {0.5, 0}));
  // Equal positions on both contours are not enough to merge records: these points are 1e-5 apart,
  // and both must stay.
  apart.push_back(Crossing(ca, {0, 0.5}, cb, {1, 0.5}, {0.5, 1e-5}));
  FilterCoincidentCrossings(kCoincidentCrossingDistance, kCoincidentCrossingParameter, apart);
  EXPECT_EQ(apart.size(), 2u);
}

TEST(CoincidentPositionToDrop, PrefersThePositionOnTheNode) {
  constexpr double tol = 1e-4;
  EXPECT_EQ(CoincidentPositionToDrop({3, 0.00005}, {3, 0.00001}, tol), DropChoice::kFirst);
  EXPECT_EQ(CoincidentPositionToDrop({3, 0.99999}, {3, 0.99995}, tol), DropChoice::kSecond);
  EXPECT_EQ(CoincidentPositionToDrop({3, 0.5}, {3, 0.50001}, tol), DropChoice::kNoPreference);
  // The slots need not be neighbours. The distance to the nearer end of each element is what
  // counts, here 0.00005 against 0.00002, so the first is dropped.
  EXPECT_EQ(CoincidentPositionToDrop({4, 0.99995}, {8, 0.00002}, tol), DropChoice::kFirst);
  EXPECT_EQ(CoincidentPositionToDrop({8, 0.00009}, {4, 0.99999}, tol), DropChoice::kFirst);
  EXPECT_EQ(CoincidentPositionToDrop({4, 0.5}, {8, 0.5}, tol), DropChoice::kNoPreference);
}

TEST(SplitContourAtCrossings, OneCrossingReopensTheWholeContour) {
  // The triangle touches the square only with its corner at (2, 1). That corner belongs to two of
  // its edges, so the list is sorted and filtered before a single crossing is expected.
  const RegionList a = ShapeOf(kSquareA), b = ShapeOf("M 2 1 L 3 0 L 3 2 Z");
  Result<CrossingList> found = IntersectContours(ContourOf(a), ContourOf(b));
  ASSERT_TRUE(found.ok());
  SortCrossingList(CrossingSide::kA, *found);
  FilterCoincidentCrossings(kCoincidentCrossingDistance, kCoincidentCrossingParameter, *found);
  ASSERT_EQ(found->size(), 1u);
  Result<PieceList> pieces = SplitContourAtCrossings(CrossingSide::kA, *ContourOf(a), *found);
  ASSERT_TRUE(pieces.ok());
  ASSERT_EQ(pieces->size(), 1u);
  const PieceRecord& piece = *pieces->front();
  EXPECT_EQ(piece.path->points.front(), (Point2D{2, 1}));
  EXPECT_EQ(piece.path->points.back(), (Point2D{2, 1}));
  // The right edge is cut in two at (2, 1), so the four edges become five elements. The piece
  // leaves and returns along that edge, which is why both tangents point up.
  EXPECT_EQ(piece.path->element_count, 5);
  EXPECT_NEAR(piece.start_tangent.y, 1, 1e-12);
  EXPECT_NEAR(piece.end_tangent.y, 1, 1e-12);
  EXPECT_EQ(found->front()->piece_a, &piece);
  // With no crossing there is nowhere to cut, and the split reports an error instead of returning
  // the contour whole.
  CrossingList none;
  EXPECT_EQ(SplitContourAtCrossings(CrossingSide::kA, *ContourOf(a), none).code(),
            Code::kBadArgument);
}

// Cut both squares at their two crossings and link: every crossing leads from the piece that
// ends there to the other contour's next piece and back.
TEST(LinkPiecesAtCrossings, LeadsAcrossEveryCrossing) {
  const RegionList a = ShapeOf(kSquareA), b = ShapeOf(kSquareB);
  CrossingList crossings = IntersectContours(ContourOf(a), ContourOf(b)).value();
  SortCrossingList(CrossingSide::kA, crossings);
  PieceList on_a = SplitContourAtCrossings(CrossingSide::kA, *ContourOf(a), crossings).value();
  // Each split needs the crossings in order along its own contour, so the list is sorted again
  // before the second one. The records keep the piece_a set by the first split.
  SortCrossingList(CrossingSide::kB, crossings);
  PieceList on_b = SplitContourAtCrossings(CrossingSide::kB, *ContourOf(b), crossings).value();
  ASSERT_EQ(LinkPiecesAtCrossings(crossings), Code::kDone);
  double length = 0;
  for (const PieceList* pieces : {&on_a, &on_b}) {
    for (const PieceRecord* piece : *pieces) {
      // The edges are straight, so distances between successive points add up to the true length:
      // 8 for each square.
      for (std::size_t i = 0; i + 1 < piece->path->points.size(); ++i) {
        length += host::PointDistance(piece->path->points[i], piece->path->points[i + 1]);
      }
    }
  }
  EXPECT_NEAR(length, 16, 1e-12);  // the pieces cover both contours once
  for (const CrossingRecord* x : crossings) {
    // The links must agree in both directions, and piece_a is the piece that ends at the crossing,
    // so the piece it leads to has to start at that same point.
    EXPECT_EQ(x->piece_a->cross_to->cross_from, x->piece_a);
    EXPECT_EQ(x->piece_b->cross_to->cross_from, x->piece_b);
    EXPECT_EQ(x->piece_a->path->points.back(), x->point);
    EXPECT_EQ(x->piece_a->cross_to->path->points.front(), x->point);
  }
  CrossingList loose;
  // This record was never given pieces by a split, so linking has nothing to lead to.
  loose.push_back(std::make_unique<CrossingRecord>());
  EXPECT_EQ(LinkPiecesAtCrossings(loose), Code::kNoWayOn);
}

// All crossings at one node of a contour: pieces of no length between them, and the whole
// contour from the last round to the first.
TEST(SplitContourAtCrossings, CrossingsAtOnePointLeaveTheWholeLoop) {
  const RegionList a = ShapeOf(kSquareA);
  const ContourRecord* c = ContourOf(a);
  CrossingList list;
  // The end of slot 1 and the start of slot 2 are both the corner (2, 2). The positions on the
  // second contour are fillers, as only side A is cut.
  list.push_back(Crossing(c, {1, 1.0}, c, {0, 0}, {2, 2}));
  list.push_back(Crossing(c, {2, 0.0}, c, {0, 0}, {2, 2}));
  Result<PieceList> pieces = SplitContourAtCrossings(CrossingSide::kA, *c, list);
  ASSERT_TRUE(pieces.ok());
  ASSERT_EQ(pieces->size(), 2u);
  EXPECT_TRUE(*PathIsTiny(*pieces->front()->path));
  // The last piece runs from the second record round to the first. It starts at a corner, so no
  // edge is cut and the count stays at four, against five in the test with a crossing in mid-edge.
  EXPECT_EQ(pieces->back()->path->element_count, 4);
  EXPECT_EQ(pieces->back()->path->points.front(), (Point2D{2, 2}));
}

TEST(CrossTreeWithTree, FindsEveryPairOfContoursOnce) {
  const RegionList ring = ShapeOf("M 0 0 L 4 0 L 4 4 L 0 4 Z M 1 1 L 3 1 L 3 3 L 1 3 Z");
  const RegionList bar = ShapeOf("M 2 -1 L 2.5 -1 L 2.5 5 L 2 5 Z");
  Result<CrossingList> found = CrossTreeWithTree(ring.front(), bar.front());
  ASSERT_TRUE(found.ok());
  // The vertical edges at x = 2 and x = 2.5 each meet the horizontal edges at y = 0, 1, 3 and 4,
  // which makes eight.
  EXPECT_EQ(found->size(), 8u);  // both edges of the bar cross the outline and the hole twice
  Result<CrossingList> contour = CrossContourWithTree(ContourOf(bar), ring.front());
  ASSERT_TRUE(contour.ok());
  EXPECT_EQ(contour->size(), 8u);
  // A null tree is a bad argument here, whereas a null contour passed to IntersectContours gives
  // kEmpty.
  EXPECT_EQ(CrossTreeWithTree(nullptr, bar.front()).code(), Code::kBadArgument);
}

}  // namespace
}  // namespace kelvra::testing
