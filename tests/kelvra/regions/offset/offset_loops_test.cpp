// Self-crossing contours resolved into loops, and the loops of raw offset contours removed:
// figure-eights, loops inside loops, pinched necks, corner loops of offsets, and real letters
// measured by sampling.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "host/geometry.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_form.h"
#include "kelvra/kernel/path/path_measure.h"
#include "kelvra/regions/boolean/branch_directions.h"
#include "kelvra/regions/boolean/contour_crossings.h"
#include "kelvra/regions/offset/join_offset_segments.h"
#include "kelvra/regions/offset/loops/offset_loops.h"
#include "kelvra/regions/offset/loops/self_crossings.h"
#include "kelvra/regions/offset/loops/untangle_path.h"
#include "kelvra/regions/offset/offset_filters.h"
#include "kelvra/regions/offset/offset_path_nodes.h"
#include "kelvra/regions/region_nodes.h"
#include "tests/kelvra/kernel/test_paths.h"
#include "tests/kelvra/regions/offset/offset_test_shapes.h"
#include "tests/support/document_test.h"

namespace kelvra::testing {
namespace {

constexpr double kExact = 1e-9;

ContourList ContoursOf(PathRecord path) {
  ContourList contours;
  EXPECT_EQ(AppendPathAsContour(std::move(path), contours), Code::kDone);
  return contours;
}

std::unique_ptr<RegionRecord> RegionOfPath(PathRecord path) {
  return PathToRegion(std::move(path)).value();
}

/// The bow tie (0,0) (2,2) (2,0) (0,2): two triangles of area 1 that meet at (1,1).
PathRecord BowTie() { return TestPath({0, 0}).Lines({{2, 2}, {2, 0}, {0, 2}, {0, 0}}); }

/// A square that winds on into a smaller square inside it, crossing itself once at (1,3).
PathRecord SquareInSquare() {
  return TestPath({0, 0}).Lines({{4, 0}, {4, 4}, {1, 4}, {1, 1}, {3, 1}, {3, 3}, {0, 3}, {0, 0}});
}

/// Every contour of the region ends where it starts.
void ExpectClosed(const RegionRecord& region) {
  const PathRecord& path = *region.contours.front()->path;
  EXPECT_EQ(path.points.front(), path.points.back());
  EXPECT_FALSE(region.open);
}

std::vector<double> AreasOf(const RegionList& regions) {
  std::vector<double> areas;
  for (const RegionRecord* region : regions) areas.push_back(region->area);
  std::sort(areas.begin(), areas.end());
  return areas;
}

// ---- Resolution of a self-crossing contour ---------------------------------------------------

TEST(UntanglePath, ContoursThatDoNotTrulyCrossThemselvesAreLeftAlone) {
  // Two corners of a path touching at (2,2) without crossing, and a plain square.
  const PathRecord touching =
      TestPath({0, 0}).Lines({{4, 0}, {2, 2}, {4, 4}, {0, 4}, {2, 2}, {0, 0}});
  for (const PathRecord& path : {SquareA(), touching}) {
    std::unique_ptr<RegionRecord> region = RegionOfPath(path);
    const Result<std::optional<RegionList>> loops =
        UntanglePathToRegions(UntangleNesting::kBySize, region.get());
    ASSERT_TRUE(loops.ok());
    EXPECT_FALSE(loops->has_value());
  }
  EXPECT_EQ(UntanglePathToRegions(UntangleNesting::kFlat, nullptr).code(), Code::kEmpty);
}

TEST(UntanglePath, FigureEightGivesOneRegionPerLobeOfOppositeSense) {
  for (const UntangleNesting nesting : {UntangleNesting::kBySize, UntangleNesting::kFlat}) {
    std::unique_ptr<RegionRecord> region = RegionOfPath(BowTie());
    Result<std::optional<RegionList>> untangled = UntanglePathToRegions(nesting, region.get());
    ASSERT_TRUE(untangled.ok() && untangled->has_value()) << static_cast<int>(untangled.code());
    RegionList* loops = &**untangled;
    ASSERT_EQ(loops->size(), 2u);
    EXPECT_EQ(AreasOf(*loops), (std::vector<double>{-1.0, 1.0}));
    for (const RegionRecord* loop : *loops) {
      ExpectClosed(*loop);
      EXPECT_TRUE(loop->children.empty());  // neither lobe holds the other
      EXPECT_EQ(loop->contours.size(), 1u);
      EXPECT_DOUBLE_EQ(loop->box.Height(), 2.0);
      EXPECT_DOUBLE_EQ(loop->box.Width(), 1.0);
    }
  }
}

TEST(UntanglePath, LoopInsideLoopNestsBySizeOnly) {
  std::unique_ptr<RegionRecord> region = RegionOfPath(SquareInSquare());
  Result<std::optional<RegionList>> untangled =
      UntanglePathToRegions(UntangleNesting::kFlat, region.get());
  ASSERT_TRUE(untangled.ok() && untangled->has_value()) << static_cast<int>(untangled.code());
  RegionList* flat = &**untangled;
  EXPECT_EQ(AreasOf(*flat), (std::vector<double>{-15.0, -4.0}));

  Result<std::optional<RegionList>> nested_found =
      UntanglePathToRegions(UntangleNesting::kBySize, region.get());
  ASSERT_TRUE(nested_found.ok() && nested_found->has_value());
  RegionList* nested = &**nested_found;
  ASSERT_EQ(nested->size(), 1u);
  const RegionRecord& outer = *nested->front();
  EXPECT_DOUBLE_EQ(outer.area, -15.0);
  EXPECT_EQ(outer.box, MinMaxOfPoints({0, 0}, {4, 4}));
  ASSERT_EQ(outer.children.size(), 1u);
  EXPECT_DOUBLE_EQ(outer.children.front()->area, -4.0);
  EXPECT_EQ(outer.children.front()->box, MinMaxOfPoints({1, 1}, {3, 3}));
}

TEST(UntanglePath, CurvedFigureEightKeepsItsCurves) {
  // Two cubic lobes on either side of two lines that cross at the origin.
  std::unique_ptr<RegionRecord> region = RegionOfPath(TestPath({-0.5, 0.5})
                                                          .Line({0.5, -0.5})
                                                          .Cubic({2, -2}, {2, 2}, {0.5, 0.5})
                                                          .Line({-0.5, -0.5})
                                                          .Cubic({-2, -2}, {-2, 2}, {-0.5, 0.5}));
  Result<std::optional<RegionList>> loops_found =
      UntanglePathToRegions(UntangleNesting::kFlat, region.get());
  ASSERT_TRUE(loops_found.ok() && loops_found->has_value()) << static_cast<int>(loops_found.code());
  RegionList* loops = &**loops_found;
  ASSERT_EQ(loops->size(), 2u);
  const std::vector<double> areas = AreasOf(*loops);
  EXPECT_LT(areas[0], 0.0);
  EXPECT_GT(areas[1], 0.0);
  EXPECT_NEAR(areas[0], -areas[1], 1e-9);  // the shape is symmetric
  double cubics = 0;
  for (const RegionRecord* loop : *loops) {
    ExpectClosed(*loop);
    for (ElementCode code : loop->contours.front()->path->codes) {
      cubics += code == ElementCode::kCubicEnd ? 1 : 0;
    }
  }
  EXPECT_EQ(cubics, 2);
}

TEST(UntanglePath, LoopOfOneShortArcIsTooSmallToKeep) {
  // A spike pokes through an arc of radius 0.1 and crosses it twice, 2e-5 apart: so close that
  // the stretch of arc between the crossings closes on itself as a loop. Closed exactly, that
  // loop measures as the arc's whole sector, though it bounds next to nothing.
  const Point2D start{0.1 * std::cos(-0.5), 0.1 * std::sin(-0.5)};
  std::unique_ptr<RegionRecord> region = RegionOfPath(
      TestPath(start).Arc({0, 0}, 1.0).Lines({{0.2, 3e-5}, {0.05, 0}, {0.2, -3e-5}, start}));
  Result<std::optional<RegionList>> loops_found =
      UntanglePathToRegions(UntangleNesting::kFlat, region.get());
  ASSERT_TRUE(loops_found.ok() && loops_found->has_value()) << static_cast<int>(loops_found.code());
  RegionList* loops = &**loops_found;
  constexpr double kTolerance = 1e-4;
  auto specks = [&] {
    int count = 0;
    for (const RegionRecord* loop : *loops) {
      count += std::max(loop->box.Width(), loop->box.Height()) < kTolerance ? 1 : 0;
    }
    return count;
  };
  ASSERT_EQ(specks(), 1);
  DropTinyRegions(-0.01, kTolerance, *loops);
  EXPECT_EQ(specks(), 0);
  // The two lobes between the arc and the spike's sides stay.
  ASSERT_EQ(loops->size(), 2u);
  for (const RegionRecord* loop : *loops) EXPECT_GT(std::fabs(loop->area), 1e-3);
}

// ---- Cubics that change side -----------------------------------------------------------------

TEST(SplitInflectedCubics, SplitsAtTheHandleRatioAndKeepsTheCurve) {
  const Cubic s_curve{{0, 0}, {1, 0}, {2, 1}, {3, -1}};
  ASSERT_TRUE(CubicChangesSide(s_curve));
  EXPECT_FALSE(CubicChangesSide(Arch()));
  for (const bool long_form : {false, true}) {
    SCOPED_TRACE(long_form ? "long form" : "short form");
    PathRecord path = TestPath({-1, 0}).Line({0, 0}).Cubic(s_curve.p1, s_curve.p2, s_curve.p3);
    if (long_form) {
      ASSERT_EQ(short2long(path), Code::kDone);
    }
    ASSERT_EQ(SplitInflectedCubics(path), Code::kDone);
    EXPECT_EQ(path.element_count, 3);
    const Result<std::vector<ElementRef>> elements = ListElements(path);
    ASSERT_TRUE(elements.ok());
    ASSERT_EQ(elements->size(), 3u);
    const double d1 = 1.0, d2 = std::sqrt(5.0);
    const Point2D split = s_curve.At(d1 / (d1 + d2));
    EXPECT_LT(host::PointDistance((*elements)[1].end(), split), kExact);
    // Both halves trace the original curve.
    const Cubic first = (*elements)[1].cubic(), second = (*elements)[2].cubic();
    const double ts = d1 / (d1 + d2);
    for (double u : {0.25, 0.5, 0.75}) {
      EXPECT_LT(host::PointDistance(first.At(u), s_curve.At(u * ts)), kExact);
      EXPECT_LT(host::PointDistance(second.At(u), s_curve.At(ts + u * (1 - ts))), kExact);
    }
    EXPECT_EQ(path.element_boxes.size(), 3u);
    EXPECT_EQ(path.element_boxes[2], host::GetCurveBox(second));
  }
}

TEST(SplitInflectedCubics, SplitsAnyNumberOfCubicsAndRefusesCubicsWithoutHandles) {
  // A wavy line of 150 cubics, each changing side.
  TestPath wave({0, 0});
  for (int i = 0; i < 150; ++i) wave.Cubic({i + 0.3, 0.0}, {i + 0.6, 0.4}, {i + 1.0, -0.2});
  PathRecord path = wave;
  ASSERT_EQ(SplitInflectedCubics(path), Code::kDone);
  EXPECT_EQ(path.element_count, 300);

  const Cubic no_handles{{0, 0}, {1e-9, 0}, {1, 1e-9}, {1, 0}};
  EXPECT_EQ(SplitCubicByHandles(no_handles).code(), Code::kBadArgument);
}

// ---- Self-crossing search ---------------------------------------------------------------------

TEST(FindSelfCrossings, NeighboursSharingANodeDoNotCross) {
  ContourList contours = ContoursOf(SquareA());
  const Result<CrossingList> none = FindSelfCrossings(contours.front());
  ASSERT_TRUE(none.ok());
  EXPECT_TRUE(none->empty());

  ContourList bow = ContoursOf(BowTie());
  Result<CrossingList> found = FindSelfCrossings(bow.front());
  ASSERT_TRUE(found.ok());
  ASSERT_EQ(found->size(), 1u);
  const CrossingRecord& crossing = *found->front();
  EXPECT_LT(host::PointDistance(crossing.point, {1, 1}), kExact);
  EXPECT_EQ(crossing.slot_a, 0);
  EXPECT_EQ(crossing.slot_b, 2);
  ASSERT_EQ(AddTwinCrossings(*found), Code::kDone);
  ASSERT_EQ(found->size(), 2u);
  CrossingRecord* first = found->front();
  CrossingRecord* second = found->back();
  EXPECT_EQ(first->twin, second);
  EXPECT_EQ(second->twin, first);
  EXPECT_EQ(second->position_a(), first->position_b());

  EXPECT_EQ(FindSelfCrossings(nullptr).code(), Code::kEmpty);
}

/// A passage of a record and of its twin, and whether the record is one of those given.
struct Passages {
  std::int32_t slot_a, slot_b, twin_slot_a;
  double t_a, t_b, twin_t_a;
  std::int16_t given;
  bool operator==(const Passages&) const = default;
};

TEST(AddTwinCrossingsInOrder, OrdersAsAddingTwinsAndSortingDoes) {
  struct Meeting {
    std::int32_t slot_a;
    double t_a;
    std::int32_t slot_b;
    double t_b;
  };
  auto list_of = [](const std::vector<Meeting>& meetings) {
    CrossingList list;
    std::int16_t number = 0;
    for (const Meeting& meeting : meetings) {
      auto record = std::make_unique<CrossingRecord>();
      record->slot_a = meeting.slot_a;
      record->t_a = meeting.t_a;
      record->slot_b = meeting.slot_b;
      record->t_b = meeting.t_b;
      record->loop_word = ++number;  // twins start at 0
      list.push_back(std::move(record));
    }
    return list;
  };
  auto passages = [](const CrossingList& list) {
    std::vector<Passages> seen;
    for (const CrossingRecord* record : list) {
      const CrossingRecord& twin = *record->twin;
      EXPECT_EQ(twin.twin, record);
      seen.push_back({record->slot_a, record->slot_b, twin.slot_a, record->t_a, record->t_b,
                      twin.t_a, record->loop_word});
    }
    return seen;
  };
  // More records than are sorted by inserting each in turn.
  std::vector<Meeting> long_star(12);
  for (std::int32_t k = 0; k < 12; ++k) long_star[k] = {2 * k, 0.5, (2 * k + 7) % 24, 0.25};
  const std::vector<std::vector<Meeting>> cases = {
      {{0, 0.5, 4, 0.5}},
      {{0, 0.1, 8, 0.2}, {1, 0.1, 3, 0.4}, {2, 0.5, 5, 0.5}},
      // A twin at a record's own position, and two records at one position.
      {{0, 0.5, 2, 0.5}, {2, 0.5, 4, 0.25}},
      {{1, 0.5, 3, 0.2}, {1, 0.5, 2, 0.7}, {2, 0.7, 1, 0.5}},
      // Out of order, as a record moved onto a node leaves the list.
      {{3, 0.2, 5, 0.1}, {1, 0.4, 6, 0.3}},
      {{2, 1.0, 4, 0.0}, {2, 0.9, 0, 0.3}, {5, 0.0, 1, 1.0}},
      long_star,
  };
  for (const std::vector<Meeting>& meetings : cases) {
    SCOPED_TRACE(meetings.size());
    CrossingList sorted = list_of(meetings);
    ASSERT_EQ(AddTwinCrossings(sorted), Code::kDone);
    SortCrossingList(CrossingSide::kA, sorted);
    CrossingList in_order = list_of(meetings);
    ASSERT_EQ(AddTwinCrossingsInOrder(in_order), Code::kDone);
    EXPECT_EQ(passages(in_order), passages(sorted));
  }
}

TEST(FindSelfCrossings, ArcsOfOneCircleCoveringEachOtherDoNotMeet) {
  // Out along an arc and back along the same circle.
  PathRecord path = TestPath({1, 0}).Arc({0, 0}, 1.0).Arc({0, 0}, -1.0);
  ContourList contours = ContoursOf(std::move(path));
  const Result<CrossingList> found = FindSelfCrossings(contours.front());
  ASSERT_TRUE(found.ok());
  EXPECT_TRUE(found->empty());
}

TEST(FindSelfCrossings, ALongStarGivesEveryCrossingInPathOrder) {
  // The star {101/3}: each of its 101 edges crosses four others, 202 crossings in all, on a
  // contour long enough to be swept by its boxes rather than tried pair by pair.
  constexpr int kPoints = 101;
  constexpr int kStep = 3;
  auto corner = [](int k) {
    const double angle = 2.0 * std::numbers::pi * (k % kPoints) / kPoints;
    return Point2D{std::cos(angle), std::sin(angle)};
  };
  TestPath star(corner(0));
  for (int k = 1; k <= kPoints; ++k) star.Line(corner(k * kStep));
  ContourList contours = ContoursOf(star);
  const Result<CrossingList> found = FindSelfCrossings(contours.front());
  ASSERT_TRUE(found.ok());
  ASSERT_EQ(found->size(), static_cast<std::size_t>(kPoints * (kStep - 1)));
  // As a plain loop over the first element and then the second finds them.
  const CrossingRecord* before = nullptr;
  for (const CrossingRecord* after : *found) {
    if (before) {
      EXPECT_TRUE(before->slot_a < after->slot_a ||
                  (before->slot_a == after->slot_a && before->slot_b < after->slot_b))
          << before->slot_a << " " << before->slot_b << " then " << after->slot_a << " "
          << after->slot_b;
    }
    before = after;
  }
}

/// The star {points/step} on the unit circle, its first corner at angle `turn`.
PathRecord Star(int points, int step, double turn) {
  auto corner = [&](int k) {
    const double angle = turn + 2.0 * std::numbers::pi * (k % points) / points;
    return Point2D{std::cos(angle), std::sin(angle)};
  };
  TestPath star(corner(0));
  for (int k = 1; k <= points; ++k) star.Line(corner(k * step));
  return star;
}

/// Each record names the listed elements its passages lie on, and their twins the same swapped;
/// the tangent read by an element's number, right or wrong, is the one read by its slot.
TEST(FindSelfCrossings, RecordsNameTheirElementsInTheListing) {
  TestPath eight({0, 0});
  eight.Line({4, 4}).Arc({4, 0}, -std::numbers::pi / 2).Line({0, 4}).Line({0, 0});
  for (const PathRecord& shape : {Star(7, 3, 0.1), static_cast<PathRecord>(eight)}) {
    ContourList contours = ContoursOf(shape);
    const PathRecord& path = *contours.front()->path;
    const std::vector<ElementRef> elements = *ListElements(path);
    Result<CrossingList> found = FindSelfCrossings(contours.front(), elements);
    ASSERT_TRUE(found.ok());
    ASSERT_FALSE(found->empty());
    ASSERT_EQ(AddTwinCrossings(*found), Code::kDone);
    const auto count = static_cast<std::int32_t>(elements.size());
    for (const CrossingRecord* record : *found) {
      ASSERT_GE(record->element_a, 0);
      ASSERT_GE(record->element_b, 0);
      EXPECT_EQ(elements[static_cast<std::size_t>(record->element_a)].slot, record->slot_a);
      EXPECT_EQ(elements[static_cast<std::size_t>(record->element_b)].slot, record->slot_b);
      const PathPosition at = record->position_a();
      const Point2D by_slot = *TangentAt(path, elements, at);
      for (const std::int32_t number :
           {record->element_a, (record->element_a + 1) % count, count, kUnlistedElement}) {
        const Point2D by_number = *TangentAt(path, elements, at, number);
        EXPECT_EQ(by_number.x, by_slot.x) << number;
        EXPECT_EQ(by_number.y, by_slot.y) << number;
      }
    }
  }
}

/// The meetings of every pair of elements, tried with no box test: the slots and points that
/// FindSelfCrossings must give, in its order.
std::vector<std::pair<std::int32_t, std::int32_t>> EveryPairsMeetings(const PathRecord& path) {
  const Result<std::vector<ElementRef>> elements = ListElements(path);
  std::vector<std::int32_t> slots;
  for (const ElementRef& element : elements.value()) slots.push_back(element.slot);
  std::vector<std::pair<std::int32_t, std::int32_t>> meetings;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    for (std::size_t j = i + 1; j < slots.size(); ++j) {
      const Hits hits = IntersectPathElements(path, slots[i], slots[j]).value();
      for (const Hit& hit : hits.hits) {
        const PathPosition a{slots[i], std::clamp(hit.t_a, 0.0, 1.0)};
        const PathPosition b{slots[j], std::clamp(hit.t_b, 0.0, 1.0)};
        if (!PositionsCoincide(path, a, b, kSamePointParameter))
          meetings.emplace_back(a.slot, b.slot);
      }
    }
  }
  return meetings;
}

/// The slots of the crossings that the search finds on the contour, in its order.
std::vector<std::pair<std::int32_t, std::int32_t>> FoundMeetings(const ContourList& contours) {
  const Result<CrossingList> found = FindSelfCrossings(contours.front());
  EXPECT_TRUE(found.ok());
  std::vector<std::pair<std::int32_t, std::int32_t>> slots;
  if (!found.ok()) return slots;
  for (const CrossingRecord* crossing : *found) {
    slots.emplace_back(crossing->slot_a, crossing->slot_b);
  }
  return slots;
}

TEST(FindSelfCrossings, AnyLengthOfContourFindsWhatEveryPairTriedFinds) {
  // Around the lengths at which the boxes' pairs are scanned rather than every pair tried, at
  // which the scan asks about more blocks of boxes, and swept rather than scanned: stars with
  // and without crossings, turned so that some boxes' edges meet exactly, and one that runs
  // back over its own edges.
  struct Case {
    int points;
    int step;
    double turn;
  };
  for (const Case c :
       {Case{5, 1, 0.0}, Case{5, 2, 0.0}, Case{7, 3, 0.3}, Case{8, 3, 0.0}, Case{9, 2, 0.0},
        Case{9, 4, 0.1}, Case{10, 3, 0.0}, Case{12, 5, 0.0}, Case{13, 6, 0.2}, Case{16, 1, 0.0},
        Case{32, 13, 0.1}, Case{33, 16, 0.0}, Case{47, 20, 0.3}, Case{64, 1, 0.0},
        Case{64, 27, 0.0}, Case{65, 2, 0.1}, Case{72, 1, 0.0}, Case{101, 37, 0.0}}) {
    SCOPED_TRACE(std::to_string(c.points) + "/" + std::to_string(c.step));
    const ContourList contours = ContoursOf(Star(c.points, c.step, c.turn));
    EXPECT_EQ(FoundMeetings(contours), EveryPairsMeetings(*contours.front()->path));
  }
  // Neighbours that meet beyond their node: half turns that a line from each end cuts back
  // through, on a contour of more than a few elements.
  TestPath back({1, 0});
  for (int k = 0; k < 5; ++k) {
    const double x = 3.0 * k;
    back.Arc({x, 0}, std::numbers::pi).Line({x + 0.5, 1.2}).Line({x + 4.0, 0.0});
  }
  back.Line({1, -2}).Line({1, 0});
  const ContourList folded = ContoursOf(back);
  EXPECT_EQ(FoundMeetings(folded), EveryPairsMeetings(*folded.front()->path));
  // A line that ends on another: their boxes only touch, at x = 2.
  const ContourList touching = ContoursOf(TestPath({0, 1}).Lines(
      {{2, 1}, {2.5, 3}, {4, 3}, {4, -1}, {2, -1}, {2, 2}, {1, 2.5}, {-1, 2}, {-1, 1}, {0, 1}}));
  EXPECT_EQ(FoundMeetings(touching), EveryPairsMeetings(*touching.front()->path));
  EXPECT_FALSE(FoundMeetings(touching).empty());
}

/// Each record's passages and point, in the list's order.
std::vector<std::array<double, 6>> RecordsOf(const CrossingList& list) {
  std::vector<std::array<double, 6>> records;
  for (const CrossingRecord* record : list) {
    records.push_back({static_cast<double>(record->slot_a), record->t_a,
                       static_cast<double>(record->slot_b), record->t_b, record->point.x,
                       record->point.y});
  }
  return records;
}

/// The points of the records, in the list's order.
std::vector<double> PointsOf(const CrossingList& list) {
  std::vector<double> points;
  for (const CrossingRecord* record : list) points.push_back(record->point.x);
  return points;
}

TEST(ThinCrossingList, ThinsAsSortingAndFilteringAlongEachPassageDoes) {
  auto full_road = [](CrossingList& list) {
    SortCrossingList(CrossingSide::kB, list);
    FilterCoincidentCrossings(kTwoSidedCoincidentDistance, kCoincidentParameter, list);
    SortCrossingList(CrossingSide::kA, list);
    FilterCoincidentCrossings(kTwoSidedCoincidentDistance, kCoincidentParameter, list);
  };
  // Records far apart, so that none coincide: in order on both passages, tied on them, in
  // order on one alone, in no order, and with a parameter that is not a number, where a list
  // that looks in order around it is not.
  using Record = std::array<double, 4>;
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const std::vector<std::vector<Record>> cases = {
      {{0, 0.2, 3, 0.5}, {1, 0.4, 4, 0.1}, {2, 0.9, 5, 0.3}},
      {{0, 0.2, 3, 0.5}, {0, 0.2, 3, 0.5}, {1, 0.4, 3, 0.5}, {1, 0.4, 3, 0.5}},
      {{0, 0.2, 4, 0.5}, {1, 0.4, 3, 0.1}},
      {{0, 0.6, 2, 0.5}, {0, 0.2, 3, 0.5}},
      {{2, 0.9, 5, 0.3}, {0, 0.2, 3, 0.5}, {1, 0.4, 4, 0.1}},
      {{0, 0.5, 3, 0.5}, {0, 0.5, 3, kNaN}, {0, 0.5, 3, 0.2}},
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE(c);
    auto list_of = [&] {
      CrossingList list;
      double x = 0.0;
      for (const Record& p : cases[c]) {
        auto record = std::make_unique<CrossingRecord>();
        record->slot_a = static_cast<std::int32_t>(p[0]);
        record->t_a = p[1];
        record->slot_b = static_cast<std::int32_t>(p[2]);
        record->t_b = p[3];
        record->point = {x, 0.0};
        x += 1.0;
        list.push_back(std::move(record));
      }
      return list;
    };
    CrossingList thinned = list_of();
    ThinCrossingList(thinned, kTwoSidedCoincidentDistance);
    CrossingList expected = list_of();
    full_road(expected);
    EXPECT_EQ(PointsOf(thinned), PointsOf(expected));
  }
  // The crossings of stars, short and long, and of a figure of eight.
  for (const PathRecord& shape :
       {Star(7, 3, 0.1), Star(12, 5, 0.0), Star(65, 2, 0.1), Star(101, 37, 0.0), BowTie()}) {
    const ContourList contours = ContoursOf(shape);
    Result<CrossingList> thinned = FindSelfCrossings(contours.front());
    Result<CrossingList> expected = FindSelfCrossings(contours.front());
    ASSERT_TRUE(thinned.ok() && expected.ok());
    ThinCrossingList(*thinned, kTwoSidedCoincidentDistance);
    full_road(*expected);
    EXPECT_EQ(RecordsOf(*thinned), RecordsOf(*expected));
  }
}

TEST(FindSelfCrossings, NeighboursAreLeftOutOnlyWhereTheyMeetAtTheirNodeAlone) {
  // Two elements that follow each other: smooth joins of lines and arcs, arcs that turn either
  // way, a tiny arc, and joins where the second element comes back across the first.
  constexpr double kQuarter = 0.5 * std::numbers::pi;
  struct Case {
    const char* name = "";
    PathRecord path;
    bool left_out = false;
  };
  const Case cases[] = {
      {"line into arc", TestPath({0, 0}).Line({1, 0}).Arc({1, 1}, kQuarter), true},
      {"arc into line", TestPath({1, 0}).Arc({1, 1}, kQuarter).Line({2, 3}), true},
      {"arc into a tighter arc", TestPath({0, 0}).Arc({0, 1}, kQuarter).Arc({0.5, 1}, 2.5), true},
      {"arc into an arc turning back", TestPath({0, 0}).Arc({0, 1}, kQuarter).Arc({2, 1}, -2.5),
       true},
      {"line into a tiny arc", TestPath({0, 0}).Line({1, 0}).Arc({1, 1e-3}, 0.01), true},
      {"arc crossing back over an arc",
       TestPath({1, 0}).Arc({0, 0}, kQuarter).Arc({0.3, 0.7}, -2.6), false},
      {"line crossing back over an arc",
       TestPath({1, 0}).Arc({0, 0}, std::numbers::pi).Line({0.5, 1.2}), false},
      {"arc winding round from its line",
       TestPath({0, 0}).Line({2, 0}).Arc({2, 1}, 1.4 * std::numbers::pi), true},
      {"arc coming back across its line", TestPath({0, 0}).Line({2, 0}).Arc({1.5, 0.5}, -2.0),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ElementRef> elements = ListElements(c.path).value();
    ASSERT_EQ(elements.size(), 2u);
    const bool left_out = NeighboursMeetOnlyAtTheirNode(elements[0], elements[1], true);
    EXPECT_EQ(left_out, c.left_out);
    // Left out or not, what the search reports is what trying the pair reports.
    const Hits hits = IntersectPathElements(c.path, elements[0].slot, elements[1].slot).value();
    std::size_t beyond_the_node = 0;
    for (const Hit& hit : hits.hits) {
      const PathPosition a{elements[0].slot, std::clamp(hit.t_a, 0.0, 1.0)};
      const PathPosition b{elements[1].slot, std::clamp(hit.t_b, 0.0, 1.0)};
      if (!PositionsCoincide(c.path, a, b, kSamePointParameter)) ++beyond_the_node;
    }
    if (left_out) {
      EXPECT_EQ(beyond_the_node, 0u);
    }
    const ContourList contours = ContoursOf(c.path);
    EXPECT_EQ(FoundMeetings(contours), EveryPairsMeetings(c.path));
  }
  // The last element and the first of a closed path: joining smoothly, and coming back across.
  const ContourList rounded = ContoursOf(TestPath({1, 0})
                                             .Line({3, 0})
                                             .Arc({3, 1}, kQuarter)
                                             .Line({4, 3})
                                             .Arc({3, 3}, kQuarter)
                                             .Line({1, 4})
                                             .Arc({1, 3}, kQuarter)
                                             .Line({0, 1})
                                             .Arc({1, 1}, kQuarter));
  const std::vector<ElementRef> round = ListElements(*rounded.front()->path).value();
  EXPECT_TRUE(NeighboursMeetOnlyAtTheirNode(round.front(), round.back(), false));
  EXPECT_TRUE(FoundMeetings(rounded).empty());
  const ContourList crossed =
      ContoursOf(TestPath({0, 0}).Lines({{1, -0.5}, {1.5, -1}, {1, -1}}).Arc({0, -1}, kQuarter));
  const std::vector<ElementRef> cross = ListElements(*crossed.front()->path).value();
  EXPECT_FALSE(NeighboursMeetOnlyAtTheirNode(cross.front(), cross.back(), false));
  EXPECT_EQ(FoundMeetings(crossed), EveryPairsMeetings(*crossed.front()->path));
  EXPECT_FALSE(FoundMeetings(crossed).empty());
}

// ---- Two-sided offset loop resolution -------------------------------------------------------

/// The raw offset of a path, joined by the corner mode.
PathRecord RawOffset(const PathRecord& source, OffsetSide side, double distance, CornerMode mode,
                     double tolerance, bool open = false) {
  Result<std::optional<PathRecord>> moved_found = OffsetPathNodes(side, distance, source);
  EXPECT_TRUE(moved_found.ok() && moved_found->has_value());
  if (!moved_found.ok() || !moved_found->has_value()) return {};
  PathRecord* moved = &**moved_found;
  Result<PathRecord> joined = JoinOffsetSegments({tolerance, open, mode}, std::move(*moved));
  EXPECT_TRUE(joined.ok());
  return std::move(joined).value();
}

/// The L (0,0) (2,0) (2,1) (1,1) (1,2) (0,2), counter-clockwise, area 3.
PathRecord LShape() {
  return LongForm(TestPath({0, 0}).Lines({{2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}}));
}

/// Two squares of side 2 joined by a neck 0.2 wide.
PathRecord Dumbbell() {
  return LongForm(TestPath({0, 0}).Lines({{2, 0},
                                          {2, 0.9},
                                          {3, 0.9},
                                          {3, 0},
                                          {5, 0},
                                          {5, 2},
                                          {3, 2},
                                          {3, 1.1},
                                          {2, 1.1},
                                          {2, 2},
                                          {0, 2},
                                          {0, 0}}));
}

TEST(UntangleOffsetLoops, ContourWithoutCrossingsIsOneRegion) {
  ContourList square = ContoursOf(LongForm(SquareA()));
  Result<RegionList> closed =
      UntangleOffsetLoopsTwoSided(-4.0, 0.01, square, OffsetSide::kRight, false);
  ASSERT_TRUE(closed.ok());
  ASSERT_EQ(closed->size(), 1u);
  EXPECT_DOUBLE_EQ(closed->front()->area, -4.0);
  EXPECT_EQ(closed->front()->box, MinMaxOfPoints({0, 0}, {2, 2}));
  EXPECT_FALSE(closed->front()->open);

  ContourList line = ContoursOf(LongForm(TestPath({0, 0}).Line({4, 0})));
  Result<RegionList> open = UntangleOffsetLoopsTwoSided(0.0, 0.01, line, OffsetSide::kLeft, true);
  ASSERT_TRUE(open.ok());
  ASSERT_EQ(open->size(), 1u);
  EXPECT_TRUE(open->front()->open);
  EXPECT_EQ(open->front()->box, MinMaxOfPoints({0, 0}, {4, 0}));

  ContourList none;
  EXPECT_EQ(UntangleOffsetLoopsTwoSided(1.0, 0.01, none, OffsetSide::kLeft, false).code(),
            Code::kEmpty);
}

TEST(UntangleOffsetLoops, FigureEightKeepsTheLobeOnTheOffsetSide) {
  std::vector<Box2D> boxes;
  for (const OffsetSide side : {OffsetSide::kLeft, OffsetSide::kRight}) {
    ContourList contours = ContoursOf(LongForm(BowTie()));
    Result<RegionList> loops = UntangleOffsetLoopsTwoSided(-2.0, 0.01, contours, side, false);
    ASSERT_TRUE(loops.ok()) << static_cast<int>(loops.code());
    ASSERT_EQ(loops->size(), 1u);
    EXPECT_DOUBLE_EQ(std::fabs(loops->front()->area), 1.0);
    ExpectClosed(*loops->front());
    boxes.push_back(loops->front()->box);
  }
  // Each side keeps the other lobe.
  EXPECT_NE(boxes[0], boxes[1]);
}

TEST(UntangleOffsetLoops, OffsetsOfAnLAndADumbbellBoundTheTrueOffset) {
  struct Case {
    const char* name;
    PathRecord source;
    OffsetSide side;
    double distance;
    std::vector<double> areas;  // of the regions, ascending
  };
  const Case cases[] = {
      // Grown by 0.25 with mitres: the L of the grown outline, the inner corner's loop gone.
      {"L grown", LShape(), OffsetSide::kRight, 0.25, {-(2.5 * 2.5 - 1.0)}},
      {"L shrunk", LShape(), OffsetSide::kLeft, 0.25, {-(1.5 * 1.5 - 1.0)}},
      // Shrunk by 0.3 the neck closes up: two squares of side 1.4 remain.
      {"dumbbell shrunk", Dumbbell(), OffsetSide::kLeft, 0.3, {-1.96, -1.96}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    constexpr double kTolerance = 0.01;
    ContourList contours =
        ContoursOf(RawOffset(c.source, c.side, c.distance, CornerMode::kMitre, kTolerance));
    Result<RegionList> loops = UntangleOffsetLoopsTwoSided(LongFormArea(c.source) * -1.0,
                                                           kTolerance, contours, c.side, false);
    ASSERT_TRUE(loops.ok()) << static_cast<int>(loops.code());
    const std::vector<double> areas = AreasOf(*loops);
    ASSERT_EQ(areas.size(), c.areas.size());
    for (std::size_t i = 0; i < areas.size(); ++i) EXPECT_NEAR(areas[i], c.areas[i], 1e-9);
    for (const RegionRecord* loop : *loops) ExpectClosed(*loop);
  }
}

TEST(UntangleOffsetLoops, TinyLoopsAreDropped) {
  // The bow tie's lobes are 1 in area: below the share of a large source, and below 0.1 of a
  // large tolerance squared.
  for (const auto& [source_area, tolerance] : {std::pair{-2.5e5, 0.01}, std::pair{-2.0, 4.0}}) {
    ContourList contours = ContoursOf(LongForm(BowTie()));
    Result<RegionList> loops =
        UntangleOffsetLoopsTwoSided(source_area, tolerance, contours, OffsetSide::kLeft, false);
    ASSERT_TRUE(loops.ok());
    EXPECT_TRUE(loops->empty());
  }
}

TEST(UntangleOffsetLoops, OpenOffsetSkipsItsLoop) {
  // A sharp V offset on its inner side crosses itself; the open stretch runs from the offset's
  // start to its end without the loop.
  const PathRecord source = LongForm(TestPath({0, 0}).Lines({{2, 0}, {0, 0.6}}));
  const PathRecord raw = RawOffset(source, OffsetSide::kLeft, 0.2, CornerMode::kMitre, 0.01, true);
  ContourList contours = ContoursOf(raw);
  Result<RegionList> result =
      UntangleOffsetLoopsTwoSided(0.0, 0.01, contours, OffsetSide::kLeft, true);
  ASSERT_TRUE(result.ok()) << static_cast<int>(result.code());
  const RegionRecord* stretch = nullptr;
  for (const RegionRecord* region : *result) {
    if (region->open) stretch = region;
  }
  ASSERT_NE(stretch, nullptr);
  const PathRecord& path = *stretch->contours.front()->path;
  EXPECT_EQ(path.points.front(), raw.points.front());
  EXPECT_EQ(path.points.back(), raw.points.back());
  ContourList again = ContoursOf(path);
  Result<CrossingList> crossings = FindSelfCrossings(again.front());
  ASSERT_TRUE(crossings.ok());
  EXPECT_TRUE(crossings->empty());
}

// ---- In-place repair -------------------------------------------------------------------------

/// An arc that the next line, running back into its circle, crosses near the corner between
/// them: a loop of two neighbouring elements.
PathRecord CornerLoop() {
  return LongForm(
      TestPath({0, 0}).Arc({0, 1}, std::numbers::pi / 2).Lines({{0.2, -0.5}, {-1, -0.5}, {0, 0}}));
}

TEST(UntangleOffsetLoops, RepairTrimsALoopOfNeighboursInPlace) {
  ContourList kept = ContoursOf(CornerLoop());
  // On the left the loop turns the right way and stays.
  EXPECT_TRUE(UntangleOffsetLoops(kept, OffsetSide::kLeft, false).value_or(false));
  EXPECT_EQ(kept.front()->path->points, CornerLoop().points);

  ContourList contours = ContoursOf(CornerLoop());
  ASSERT_TRUE(UntangleOffsetLoops(contours, OffsetSide::kRight, false).value_or(false));
  const PathRecord& path = *contours.front()->path;
  EXPECT_EQ(path.element_count, 4);
  const Result<std::vector<ElementRef>> elements = ListElements(path);
  ASSERT_TRUE(elements.ok());
  // Both elements end at the crossing, which lies on the arc's circle.
  const Point2D crossing = (*elements)[0].end();
  EXPECT_EQ((*elements)[1].start(), crossing);
  EXPECT_NEAR(host::PointDistance(crossing, {0, 1}), 1.0, kExact);
  EXPECT_LT(crossing.x, 1.0);
  EXPECT_TRUE(path.box.max.y < 1.0);
  ContourList again = ContoursOf(path);
  Result<CrossingList> left = FindSelfCrossings(again.front());
  ASSERT_TRUE(left.ok());
  EXPECT_TRUE(left->empty());

  ContourList square = ContoursOf(LongForm(SquareA()));
  const Result<bool> untangled = UntangleOffsetLoops(square, OffsetSide::kRight, false);
  ASSERT_TRUE(untangled.ok());
  EXPECT_FALSE(*untangled);
}

TEST(KeepRealCrossings, TangentsThatCrossClearlyCrossByTheTurnOrder) {
  // Tangents at angles about the tolerance from each other and from a half turn, turned round
  // the point: wherever the quick test finds a crossing, the turn order must find one too, and
  // the quick test must find one wherever the angle lies well beyond the tolerance.
  const double tol = kRealCrossingTolerance;
  const double pi = std::numbers::pi;
  const double angles[] = {0.0,         0.5 * tol,      tol - 1e-12,   tol,
                           tol + 1e-12, tol + 1e-8,     2.0 * tol,     0.3,
                           pi / 2.0,    pi - 2.0 * tol, pi - tol,      pi - 1e-6,
                           pi,          pi + 2.0 * tol, 2.0 * pi - tol};
  int clear = 0;
  for (const double turn : {0.0, 0.7, 2.0, -2.9}) {
    for (const double angle : angles) {
      SCOPED_TRACE("angle " + std::to_string(angle) + " turned by " + std::to_string(turn));
      const Point2D a = host::AngleToUnitVector(turn);
      // A tangent need not be of unit length for the quick test.
      const Point2D b = host::AngleToUnitVector(turn + angle) * 3.0;
      const bool quick = TangentsCrossClearly(a, b);
      if (quick) {
        ++clear;
        EXPECT_EQ(TurnOrderTest(a, a, b, b, tol), MeetingKind::kCross);
      }
      const double apart = std::fabs(std::remainder(angle, pi));
      if (apart > 1.01 * tol) {
        EXPECT_TRUE(quick);
      }
      if (apart < tol) {
        EXPECT_FALSE(quick);
      }
    }
  }
  EXPECT_GT(clear, 10);
}

// ---- Real letters ----------------------------------------------------------------------------

class LetterLoopsTest : public sarvello::test::DocumentTest {};

TEST_F(LetterLoopsTest, ResolvedOffsetsOfLettersLieAtTheirDistance) {
  constexpr double kArcTolerance = 1e-4;
  // The finest working tolerance: corners whose gap is below five of it are bevelled, which
  // dips below the distance by well under this bound.
  constexpr double kTolerance = 1e-4;
  constexpr double kOnOffset = 1e-5;
  constexpr int kSamples = 8;
  const std::vector<LetterContour> contours = LetterContours("Sg&8", "DejaVu Sans", kArcTolerance);
  ASSERT_GT(contours.size(), 4u);
  for (const double distance : {0.03, 0.08}) {
    for (std::size_t i = 0; i < contours.size(); ++i) {
      for (const bool grow : {true, false}) {
        SCOPED_TRACE("contour " + std::to_string(i) + (grow ? " grown by " : " shrunk by ") +
                     std::to_string(distance));
        const PathRecord source = LongFormOf(contours[i]);
        const bool right = contours[i].counter_clockwise == grow;
        const OffsetSide side = right ? OffsetSide::kRight : OffsetSide::kLeft;
        ContourList raw =
            ContoursOf(RawOffset(source, side, distance, CornerMode::kRound, kTolerance));
        const double source_area = -LongFormArea(source);
        Result<RegionList> loops =
            UntangleOffsetLoopsTwoSided(source_area, kTolerance, raw, side, false);
        ASSERT_TRUE(loops.ok()) << static_cast<int>(loops.code());
        int kept = 0;
        double worst = 0.0;
        for (const RegionRecord* loop : *loops) {
          ExpectClosed(*loop);
          // A loop of the other sense is what is left of a stroke that the shrinking erased;
          // the single region offset drops it.
          if (loop->area * source_area <= 0.0) continue;
          ++kept;
          EXPECT_EQ(std::fabs(loop->area) > std::fabs(source_area), grow);
          for (const Point2D& p : SampleLongForm(*loop->contours.front()->path, kSamples)) {
            worst =
                std::max(worst, std::fabs(DistanceToElements(p, contours[i].elements) - distance));
          }
        }
        if (grow) {
          EXPECT_EQ(kept, 1);
        }
        // Every kept point lies on the true offset: nothing of a loop that overshoots is left.
        EXPECT_LT(worst, kOnOffset);
      }
    }
  }
}

TEST_F(LetterLoopsTest, TurnsReadFromTheListedElementsAreThoseReadFromThePath) {
  // The turn at every crossing of the letters' raw offsets, on both sides and at distances
  // that give many loops: reading the tangents from the listed elements must mark each
  // passage as reading them from the path does.
  const std::vector<LetterContour> contours = LetterContours("Sg&8", "DejaVu Sans", 1e-4);
  ASSERT_GT(contours.size(), 4u);
  std::size_t marked = 0;
  std::size_t reused = 0;
  for (const double distance : {0.03, 0.08, 0.2}) {
    for (const LetterContour& contour : contours) {
      for (const OffsetSide side : {OffsetSide::kLeft, OffsetSide::kRight}) {
        ContourList raw =
            ContoursOf(RawOffset(LongFormOf(contour), side, distance, CornerMode::kRound, 1e-4));
        PathRecord& path = *raw.front()->path;
        Result<std::vector<ElementRef>> elements = SplitInflectedCubicsAndList(path);
        ASSERT_TRUE(elements.ok());
        Result<KeptSelfCrossings> found =
            FindRealSelfCrossingsAndTangents(raw.front(), 1e-8, *elements);
        ASSERT_TRUE(found.ok());
        CrossingList* crossings = &found->crossings;
        if (crossings->empty()) continue;
        // Inside an arc the tangent is read across the crossing point's direction from the
        // centre: the same as from the point's parameter within a rounding far below the
        // margin of a clear crossing.
        for (const PassageTangents& read : found->tangents) {
          const CrossingRecord& crossing = *read.crossing;
          const Result<Point2D> on_a =
              TangentAt(path, *elements, crossing.position_a(), crossing.element_a);
          const Result<Point2D> on_b =
              TangentAt(path, *elements, crossing.position_b(), crossing.element_b);
          ASSERT_TRUE(on_a.ok() && on_b.ok());
          EXPECT_LT(host::Length(read.on_a - *on_a), 1e-10);
          EXPECT_LT(host::Length(read.on_b - *on_b), 1e-10);
        }
        ASSERT_EQ(AddTwinCrossings(*crossings), Code::kDone);
        SortCrossingList(CrossingSide::kA, *crossings);
        ASSERT_EQ(MarkCrossingTurns(path, side, *crossings), Code::kDone);
        std::vector<std::int16_t> from_path;
        for (const CrossingRecord* record : *crossings) from_path.push_back(record->loop_word);
        ASSERT_EQ(MarkCrossingTurns(path, *elements, side, *crossings), Code::kDone);
        std::vector<std::int16_t> from_list;
        for (const CrossingRecord* record : *crossings) from_list.push_back(record->loop_word);
        EXPECT_EQ(from_list, from_path);
        // The tangents read while keeping the crossings are those the marks read.
        ASSERT_EQ(MarkCrossingTurns(path, *elements, found->tangents, side, *crossings),
                  Code::kDone);
        std::vector<std::int16_t> from_kept;
        for (const CrossingRecord* record : *crossings) from_kept.push_back(record->loop_word);
        EXPECT_EQ(from_kept, from_path);
        reused += found->tangents.size();
        marked += from_path.size();
      }
    }
  }
  EXPECT_GT(marked, 50u);
  EXPECT_GT(reused, marked / 4);
}

TEST_F(LetterLoopsTest, CrossingsKeptByTheirTangentsAreThoseTheClassificationKeeps) {
  // Raw offsets of letters cross themselves inside lines, arcs and cubics and at their nodes:
  // the crossings kept with the elements listed must be those kept from the path alone, and
  // so must those of a line crossing another at angles about the tolerance.
  std::vector<PathRecord> paths;
  const double tol = kRealCrossingTolerance;
  for (const double angle : {0.5 * tol, tol, 1.5 * tol, 0.01, 1.0}) {
    const Point2D along = host::AngleToUnitVector(angle);
    paths.push_back(TestPath({-1, 0}).Lines({{1, 0}, along, -1.0 * along, {-1, -0.5}, {-1, 0}}));
  }
  for (const LetterContour& contour : LetterContours("Sg&8", "DejaVu Sans", 1e-4)) {
    for (const double distance : {0.03, 0.08, 0.2}) {
      for (const OffsetSide side : {OffsetSide::kLeft, OffsetSide::kRight}) {
        paths.push_back(RawOffset(LongFormOf(contour), side, distance, CornerMode::kRound, 1e-4));
      }
    }
  }
  auto kept = [](const CrossingList& list) {
    std::vector<std::array<double, 4>> places;
    for (const CrossingRecord* record : list) {
      places.push_back({static_cast<double>(record->slot_a), record->t_a,
                        static_cast<double>(record->slot_b), record->t_b});
    }
    return places;
  };
  std::size_t compared = 0;
  for (PathRecord& source : paths) {
    ContourList contours = ContoursOf(std::move(source));
    Result<std::vector<ElementRef>> elements = SplitInflectedCubicsAndList(*contours.front()->path);
    ASSERT_TRUE(elements.ok());
    const Result<CrossingList> listed = FindRealSelfCrossings(contours.front(), 1e-8, *elements);
    const Result<CrossingList> plain = FindRealSelfCrossings(contours.front(), 1e-8);
    ASSERT_TRUE(listed.ok());
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(kept(*listed), kept(*plain));
    compared += plain->size();
  }
  EXPECT_GT(compared, 50u);
}

}  // namespace
}  // namespace kelvra::testing
