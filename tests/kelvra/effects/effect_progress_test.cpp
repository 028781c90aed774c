// The effects' geometry runs without a document: its progress goes to the caller's Progress,
// and nowhere else.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/messages.h"
#include "kelvra/effects/knife/cut_regions.h"
#include "kelvra/effects/pen_fill/fill_params.h"
#include "kelvra/effects/pen_fill/hatch_region.h"
#include "kelvra/effects/shadows/shadow_extrusion.h"
#include "kelvra/kernel/progress.h"
#include "standin/session.h"
#include "tests/kelvra/regions/region_fixtures.h"

namespace kelvra::testing {
namespace {

/// A caller's record of the steps it was told of.
struct Record {
  std::vector<ProgressKind> steps;

  Progress AsProgress() {
    return {
        [](void* data, ProgressKind kind) { static_cast<Record*>(data)->steps.push_back(kind); },
        nullptr, this};
  }
};

/// Counts what reaches the host's busy state while it lives.
class HostBusyCount {
 public:
  HostBusyCount() {
    standin::SetBusySink([this](host::BusyState) { ++changes_; });
  }
  ~HostBusyCount() { standin::SetBusySink(nullptr); }
  HostBusyCount(const HostBusyCount&) = delete;
  HostBusyCount& operator=(const HostBusyCount&) = delete;
  int changes() const { return changes_; }

 private:
  int changes_ = 0;
};

/// An outline of side 4 with a hole of side 2 in its middle, counter-clockwise outline.
RegionList FramedSquare() {
  auto outline = SquareRegion(0, 0, 4);
  outline->children.push_back(SquareRegion(1, 1, 2, true));
  RegionList list;
  list.push_back(std::move(outline));
  return list;
}

TEST(EffectProgress, AnExtrusionReportsEveryStageToTheCallersProgressAlone) {
  // A parallel extrusion up and to the right, its walls united and the grown shape cut away
  // (kind 1): the stages, the region, the hole, and the set operations' own steps.
  const ShadowGeometry geometry{1.0, {0.5, 0.5}, 0.0, 1};
  Record record;
  RegionList reported = FramedSquare();
  RegionList silent = FramedSquare();
  Result<RegionList> with_progress = Code::kUndecided;
  Result<RegionList> without_progress = Code::kUndecided;
  int host_changes = 0;
  {
    const HostBusyCount host;
    with_progress = ExtrudeShadow(geometry, false, reported, record.AsProgress());
    without_progress = ExtrudeShadow(geometry, false, silent, Progress{});
    host_changes = host.changes();
  }

  ASSERT_TRUE(with_progress.ok()) << static_cast<int>(with_progress.code());
  ASSERT_TRUE(without_progress.ok());
  EXPECT_EQ(host_changes, 0) << "the engine never reaches the host by itself";
  // The start, the region's silhouette and walls, its hole, the region done: four steps of the
  // extrusion itself, and more from the union of the walls and the cut.
  EXPECT_GT(record.steps.size(), 4u);
  for (ProgressKind kind : record.steps) EXPECT_EQ(kind, ProgressKind::kStep);
  ASSERT_EQ(with_progress->size(), without_progress->size());
  ASSERT_FALSE(with_progress->empty());
  for (auto a = with_progress->begin(), b = without_progress->begin(); a != with_progress->end();
       ++a, ++b) {
    EXPECT_EQ((*a)->area, (*b)->area) << "the progress changes nothing of the result";
  }
}

TEST(EffectProgress, AKnifeCutStepsTheCallersProgressForEachPiece) {
  Record record;
  RegionList square;
  square.push_back(SquareRegion(0, 0, 4));
  int host_changes = 0;
  Result<RegionList> pieces = Code::kUndecided;
  {
    const HostBusyCount host;
    pieces = CutClosedRegion({2, -1}, {2, 5}, std::move(square), record.AsProgress());
    host_changes = host.changes();
  }

  ASSERT_TRUE(pieces.ok());
  ASSERT_EQ(pieces->size(), 2u);
  EXPECT_EQ(host_changes, 0);
  // Each of the two pieces is joined into one path: a step each.
  EXPECT_EQ(record.steps.size(), 2u);
  for (const RegionRecord* piece : *pieces) EXPECT_NEAR(-piece->area, 8.0, 1e-9);
}

/// What a caller's plotter was handed: pen-up moves and pen-down lines and curves.
struct Plotted {
  std::vector<Point2D> moves;
  std::vector<Point2D> cuts;

  PenPlotter AsPlotter() {
    return {[](void* data, Point2D to) {
              static_cast<Plotted*>(data)->moves.push_back(to);
              return true;
            },
            [](void* data, Point2D to) {
              static_cast<Plotted*>(data)->cuts.push_back(to);
              return true;
            },
            [](void* data, const host::Cubic& curve) {
              static_cast<Plotted*>(data)->cuts.push_back(curve.p3);
              return true;
            },
            this};
  }
};

TEST(EffectProgress, AHatchPlotsAndStepsThroughTheCallersPlotterAndProgressAlone) {
  Record record;
  Plotted plotted;
  FillPathParams params = InitFillPathParams(0.0, 0.1, 0.001);
  params.progress = record.AsProgress();
  params.plotter = plotted.AsPlotter();
  int host_changes = 0;
  Code hatched = Code::kUndecided;
  {
    const HostBusyCount host;
    hatched = HatchRegion(params, SquareRegion(0, 0, 1));
    host_changes = host.changes();
  }

  ASSERT_EQ(hatched, Code::kDone);
  EXPECT_EQ(host_changes, 0);
  // One zig-zag stroke over the square: moved to its start, cut along it, and the two pen-up
  // moves off its end and back; a step for the crossings and one for the stroke.
  ASSERT_EQ(plotted.moves.size(), 3u);
  EXPECT_GT(plotted.cuts.size(), 10u);
  EXPECT_EQ(plotted.moves[2], plotted.cuts.back());
  EXPECT_EQ(record.steps.size(), 2u);
  for (const Point2D p : plotted.cuts) {
    EXPECT_TRUE(p.x > -0.01 && p.x < 1.01 && p.y > -0.01 && p.y < 1.01) << p.x << "," << p.y;
  }
}

}  // namespace
}  // namespace kelvra::testing
