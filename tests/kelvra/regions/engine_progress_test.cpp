// The region engine runs without a document: its progress and its trace go to the sinks that
// the caller installs, and nowhere else.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/messages.h"
#include "kelvra/kernel/progress.h"
#include "kelvra/regions/set_operations.h"
#include "standin/session.h"
#include "tests/kelvra/regions/region_fixtures.h"

namespace kelvra::testing {
namespace {

std::vector<Progress>& Reports() {
  static std::vector<Progress> reports;
  return reports;
}
void KeepReport(Progress progress) { Reports().push_back(progress); }

RegionList TwoOverlappingSquares() {
  std::vector<std::unique_ptr<RegionRecord>> squares;
  squares.push_back(SquareRegion(0, 0, 2));
  squares.push_back(SquareRegion(1, 1, 2));
  RegionList list = ListOf(std::move(squares));
  int key = 0;
  for (RegionRecord* region : list) region->key = key++;
  return list;
}

TEST(EngineProgress, AWeldReportsItsStepsToTheCallersSinkAlone) {
  int host_busy_changes = 0;
  standin::SetBusySink([&](host::BusyState) { ++host_busy_changes; });
  Reports().clear();
  SetProgressSink(&KeepReport);
  RegionList reported = TwoOverlappingSquares();
  const Code with_sink = UnionRegionList(reported);
  SetProgressSink(nullptr);
  RegionList silent = TwoOverlappingSquares();
  const Code without_sink = UnionRegionList(silent);
  standin::SetBusySink(nullptr);

  ASSERT_EQ(with_sink, Code::kDone);
  ASSERT_EQ(without_sink, Code::kDone);
  EXPECT_FALSE(Reports().empty());
  for (Progress progress : Reports()) EXPECT_EQ(progress, Progress::kStep);
  EXPECT_EQ(host_busy_changes, 0) << "the engine never reaches the host by itself";
  ASSERT_EQ(reported.size(), 1u);
  ASSERT_EQ(silent.size(), 1u);
  // Two squares of side 2 that share a unit square cover 7.
  EXPECT_NEAR(-reported.front()->area, 7.0, 1e-9);
  EXPECT_NEAR(-silent.front()->area, 7.0, 1e-9);
}

}  // namespace
}  // namespace kelvra::testing
