// The effects' geometry runs without a document: its progress goes to the caller's Progress,
// and nowhere else.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "host/messages.h"
#include "kelvra/effects/knife/cut_regions.h"
#include "kelvra/effects/pen_fill/fill_params.h"
#include "kelvra/effects/pen_fill/hatch_region.h"
#include "kelvra/effects/shadows/block_shadow.h"
#include "kelvra/effects/shadows/cast_shadow.h"
#include "kelvra/effects/shadows/drop_shadow.h"
#include "kelvra/effects/shadows/shadow_extrusion.h"
#include "kelvra/effects/stripes/parallel_stripes.h"
#include "kelvra/kernel/progress.h"
#include "kelvra/regions/attribute_groups.h"
#include "kelvra/regions/region_measure.h"
#include "kelvra/regions/region_nodes.h"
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

/// The size of the signed area of a list's top-level regions and their holes: holes, under
/// their outlines or beside them, count against them.
double NetArea(const RegionList& list) {
  double area = 0.0;
  for (const RegionRecord* region : list) {
    area += region->area;
    for (const RegionRecord* hole : region->children) area += hole->area;
  }
  return std::abs(area);
}

/// The keys and areas of what a caller's writer was handed, one for each object.
struct Written {
  std::vector<std::int32_t> keys;
  std::vector<double> areas;

  EffectWriter AsWriter() {
    return {[](void* data, std::int32_t key, const RegionList& shadow) {
              static_cast<Written*>(data)->keys.push_back(key);
              static_cast<Written*>(data)->areas.push_back(NetArea(shadow));
              return Code::kDone;
            },
            this};
  }
};

TEST(EffectProgress, ACastShadowHandsItsShadowsToTheCallersWriterAlone) {
  // The unit square cast at 45 degrees to its full height: the parallelogram of area 1 over its
  // base, trimmed by the square to the triangle beyond it, or welded with it.
  struct Case {
    CastType type;
    double area;
  };
  for (const Case c : {Case{CastType::kBehind, 0.5}, Case{CastType::kWelded, 1.5}}) {
    Record record;
    Written written;
    CastShadowOptions options{1.0, std::numbers::pi / 4, static_cast<std::int16_t>(c.type), 0.1,
                              record.AsProgress()};
    std::vector<RegionList> shapes(1);
    shapes[0].push_back(SquareRegion(0, 0, 1));
    Box2D box;
    int host_changes = 0;
    Code cast = Code::kUndecided;
    {
      const HostBusyCount host;
      cast = CastShadows(std::move(shapes), options, written.AsWriter(), box);
      host_changes = host.changes();
    }

    ASSERT_EQ(cast, Code::kDone) << static_cast<int>(c.type);
    EXPECT_EQ(host_changes, 0);
    ASSERT_EQ(written.areas.size(), 1u);
    EXPECT_NEAR(written.areas[0], c.area, 1e-3) << static_cast<int>(c.type);
    // The cast shape's step, and more from the set operation.
    EXPECT_GT(record.steps.size(), 1u);
    EXPECT_NEAR(box.max.x, 2.0, 1e-3) << "the box holds the whole cast shadow";
  }
}

/// Two unit squares three apart, each the one region of its own colour group.
RegionList TwoGroups() {
  RegionList groups;
  for (const auto& [x, key] : {std::pair{0.0, 7}, std::pair{3.0, 9}}) {
    RegionList square;
    square.push_back(SquareRegion(x, 0, 1));
    AddToAttributeGroup(square, key, groups);
  }
  return groups;
}

TEST(EffectProgress, ADropShadowReturnsItsShadowAndHandsTheOutlinesToTheCallersWriter) {
  // Dropped half a unit down and to the right, each square's shadow is the moved square less the
  // square, an L of area 0.75. The style that replaces the shapes draws that as a band of width
  // 0.1 (the L shrunk by 0.1 is a bar of 0.8 by 0.3 and a column of 0.3 by 0.5), and hands
  // each square's own band, with its group's key.
  struct Case {
    DropStyle style;
    double shadow_area;
    std::vector<std::int32_t> outline_keys;
  };
  const Case cases[] = {{DropStyle::kBehind, 2 * 0.75, {}},
                        {DropStyle::kOutlineSources, 2 * (0.75 - 0.8 * 0.3 - 0.3 * 0.5), {7, 9}}};
  for (const Case& c : cases) {
    Record record;
    Written outlines;
    const DropShadowOptions options{
        {0.5, -0.5}, static_cast<std::int16_t>(c.style), 0.0, 0.1, record.AsProgress()};
    RegionList groups = TwoGroups();
    int host_changes = 0;
    Result<RegionList> shadow = Code::kUndecided;
    {
      const HostBusyCount host;
      shadow = DropShadows(options, groups, outlines.AsWriter());
      host_changes = host.changes();
    }

    const int style = static_cast<int>(c.style);
    ASSERT_TRUE(shadow.ok()) << style;
    EXPECT_EQ(host_changes, 0);
    EXPECT_NEAR(NetArea(*shadow), c.shadow_area, 1e-3) << style;
    EXPECT_EQ(outlines.keys, c.outline_keys) << style;
    for (const double area : outlines.areas) EXPECT_NEAR(area, 1.0 - 0.8 * 0.8, 1e-3) << style;
    // A step before and after each group's shadow, and the set operations' own.
    EXPECT_GT(record.steps.size(), 4u);
  }
}

TEST(EffectProgress, ABlockShadowHandsTheBandThatReplacesTheShapesToTheCallersWriter) {
  // The square of side 4 replaced by its inline band of width 0.5 (area 16 - 9), whose
  // extrusion is the shadow; an outward width is refused before anything is handed over.
  struct Case {
    double width;
    Code code;
    std::vector<double> band_areas;
  };
  const Case cases[] = {{0.5, Code::kDone, {7.0}}, {-0.5, Code::kOffsetTooLarge, {}}};
  for (const Case& c : cases) {
    Record record;
    Written band;
    const BlockShadowOptions options{{1.0, {0.5, 0.5}, 0.0, 1}, true, c.width, record.AsProgress()};
    RegionList square;
    square.push_back(SquareRegion(0, 0, 4));
    int host_changes = 0;
    Result<RegionList> shadow = Code::kUndecided;
    {
      const HostBusyCount host;
      shadow = BlockShadowOf(std::move(square), options, band.AsWriter());
      host_changes = host.changes();
    }

    EXPECT_EQ(host_changes, 0);
    ASSERT_EQ(band.areas.size(), c.band_areas.size()) << c.width;
    for (std::size_t i = 0; i < band.areas.size(); ++i) {
      EXPECT_NEAR(band.areas[i], c.band_areas[i], 1e-3);
    }
    if (c.code != Code::kDone) {
      EXPECT_EQ(shadow.code(), c.code);
      continue;
    }
    ASSERT_TRUE(shadow.ok()) << static_cast<int>(shadow.code());
    EXPECT_FALSE(shadow->empty());
    EXPECT_GT(record.steps.size(), 2u);
  }
}

TEST(EffectProgress, ParallelStripesHandEachGroupsStripesToTheCallersWriter) {
  // A bar 3 by 1 in the group of key 5 cut into three stripes with gaps of half a stripe's
  // width: three quarters of it are kept, as one compound.
  Record record;
  Written written;
  ParallelStripeOptions options;
  options.by_percent = true;
  options.progress = record.AsProgress();
  RegionList bar;
  bar.push_back(std::move(MakeRectangleRegion({0, 0}, {3, 1}).value()));
  RegionList groups;
  AddToAttributeGroup(bar, 5, groups);
  int host_changes = 0;
  Code striped = Code::kUndecided;
  {
    const HostBusyCount host;
    striped = StripeGroups(options, groups, written.AsWriter());
    host_changes = host.changes();
  }

  ASSERT_EQ(striped, Code::kDone);
  EXPECT_EQ(host_changes, 0);
  EXPECT_EQ(written.keys, std::vector<std::int32_t>{5});
  ASSERT_EQ(written.areas.size(), 1u);
  EXPECT_NEAR(written.areas[0], 2.25, 1e-2);
  // After the turn, after the layout, and the group; more from the set operations.
  EXPECT_GE(record.steps.size(), 3u);
}

}  // namespace
}  // namespace kelvra::testing
