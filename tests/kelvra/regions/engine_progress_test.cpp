// The region engine runs without a document: its progress goes to the caller's Progress, and
// nowhere else.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/messages.h"
#include "kelvra/kernel/progress.h"
#include "kelvra/regions/exact_offset/region_list_offset.h"
#include "kelvra/regions/offset/region_offset.h"
#include "kelvra/regions/offset/region_tree_offset.h"
#include "kelvra/regions/set_operations.h"
#include "standin/session.h"
#include "tests/kelvra/regions/region_fixtures.h"

namespace kelvra::testing {
namespace {

/// A caller's record of the steps it was told of.
Progress Recording(std::vector<ProgressKind>& reports) {
  return {[](void* data, ProgressKind kind) {
            static_cast<std::vector<ProgressKind>*>(data)->push_back(kind);
          },
          nullptr, &reports};
}

RegionList TwoOverlappingSquares() {
  std::vector<std::unique_ptr<RegionRecord>> squares;
  squares.push_back(SquareRegion(0, 0, 2));
  squares.push_back(SquareRegion(1, 1, 2));
  RegionList list = ListOf(std::move(squares));
  int key = 0;
  for (RegionRecord* region : list) region->key = key++;
  return list;
}

TEST(EngineProgress, AWeldReportsItsStepsToTheCallersProgressAlone) {
  int host_busy_changes = 0;
  standin::SetBusySink([&](host::BusyState) { ++host_busy_changes; });
  std::vector<ProgressKind> reports;
  RegionList reported = TwoOverlappingSquares();
  const Code with_progress = UnionRegionList(reported, {Recording(reports)});
  RegionList silent = TwoOverlappingSquares();
  const Code without_progress = UnionRegionList(silent, {Progress{}});
  standin::SetBusySink(nullptr);

  ASSERT_EQ(with_progress, Code::kDone);
  ASSERT_EQ(without_progress, Code::kDone);
  // Each region taken, the crossing of the two outlines, the pieces cut and walked, the
  // stages of the run and the joining of the walked contours.
  EXPECT_GT(reports.size(), 4u);
  for (ProgressKind kind : reports) EXPECT_EQ(kind, ProgressKind::kStep);
  EXPECT_EQ(host_busy_changes, 0) << "the engine never reaches the host by itself";
  ASSERT_EQ(reported.size(), 1u);
  ASSERT_EQ(silent.size(), 1u);
  // Two squares of side 2 that share a unit square cover 7.
  EXPECT_NEAR(-reported.front()->area, 7.0, 1e-9);
  EXPECT_NEAR(-silent.front()->area, 7.0, 1e-9);
}

TEST(EngineProgress, AnOffsetReportsItsStepsToTheCallersProgressAlone) {
  int host_busy_changes = 0;
  standin::SetBusySink([&](host::BusyState) { ++host_busy_changes; });
  RegionList squares;
  squares.push_back(SquareRegion(0, 0, 4));
  squares.push_back(SquareRegion(6, 0, 2));
  std::vector<ProgressKind> reports;
  // Right of a counter-clockwise outline is outside it: each square grows by a quarter.
  OffsetArguments args{0.25,  0.001, OffsetSide::kRight, CornerMode::kMitre,
                       false, true,  Recording(reports)};
  const Result<RegionList> reported = OffsetTopRegions(BandedOffset::kNo, squares, args);
  args.progress = Progress{};
  const Result<RegionList> silent = OffsetTopRegions(BandedOffset::kNo, squares, args);
  standin::SetBusySink(nullptr);

  ASSERT_TRUE(reported.ok());
  ASSERT_TRUE(silent.ok());
  // Per square: the copy, the moved nodes, the loops resolved, the result finished, and the
  // walk's own step.
  EXPECT_GE(reports.size(), 10u);
  EXPECT_EQ(host_busy_changes, 0) << "the engine never reaches the host by itself";
  ASSERT_EQ(reported->size(), 2u);
  ASSERT_EQ(silent->size(), 2u);
  EXPECT_NEAR(-reported->front()->area, 4.5 * 4.5, 1e-9);
  EXPECT_NEAR(-silent->front()->area, 4.5 * 4.5, 1e-9);
  EXPECT_NEAR(-reported->back()->area, 2.5 * 2.5, 1e-9);
}

TEST(EngineProgress, AnExactOffsetStartsAnewForEachRegionOnTheCallersProgressAlone) {
  int host_busy_changes = 0;
  standin::SetBusySink([&](host::BusyState) { ++host_busy_changes; });
  RegionList squares;
  squares.push_back(SquareRegion(0, 0, 4));
  squares.push_back(SquareRegion(6, 0, 2));
  squares.push_back(SquareRegion(10, 0, 1));
  std::vector<ProgressKind> reports;
  RegionList reported;
  const Code with_progress =
      OffsetRegionList(squares, 0.25, 0.1, OffsetSign::kAsGiven, 1, JoinStyle::kMiter,
                       CapStyle::kButt, reported, Recording(reports));
  RegionList silent;
  const Code without_progress =
      OffsetRegionList(squares, 0.25, 0.1, OffsetSign::kAsGiven, 1, JoinStyle::kMiter,
                       CapStyle::kButt, silent, Progress{});
  standin::SetBusySink(nullptr);

  ASSERT_EQ(with_progress, Code::kDone);
  ASSERT_EQ(without_progress, Code::kDone);
  EXPECT_EQ(reports, std::vector<ProgressKind>(3, ProgressKind::kRestart));
  EXPECT_EQ(host_busy_changes, 0) << "the engine never reaches the host by itself";
  EXPECT_EQ(reported.size(), 3u);
  EXPECT_EQ(silent.size(), 3u);
}

TEST(EngineProgress, TheListOperationsStepAlikeForEveryKind) {
  // The same two squares taken apart, cut, intersected and combined exclusively: each
  // operation tells its caller of its steps.
  using Operation =
      Result<RegionList> (*)(RegionList&, const RegionList&, const SetOperationOptions&);
  const Operation operations[] = {
      [](RegionList& a, const RegionList& b, const SetOperationOptions& options) {
        return UnionOfTwoRegionLists(a, b, options);
      },
      [](RegionList& a, const RegionList& b, const SetOperationOptions& options) {
        return SubtractRegionLists(a, b, options);
      },
      &IntersectRegionLists,
      [](RegionList& a, const RegionList& b, const SetOperationOptions& options) {
        return XorRegionLists(a, b, options);
      },
  };
  for (const Operation operation : operations) {
    RegionList a = ListOf([] {
      std::vector<std::unique_ptr<RegionRecord>> one;
      one.push_back(SquareRegion(0, 0, 2));
      return one;
    }());
    RegionList b = ListOf([] {
      std::vector<std::unique_ptr<RegionRecord>> one;
      one.push_back(SquareRegion(1, 1, 2));
      return one;
    }());
    std::vector<ProgressKind> reports;
    const Result<RegionList> result = operation(a, b, {Recording(reports)});
    ASSERT_TRUE(result.ok());
    EXPECT_FALSE(reports.empty());
  }
}

}  // namespace
}  // namespace kelvra::testing
