// The block shadow command: the selected closed shapes extruded towards the shadow offset, the
// visible part written as one new compound path in the shadow's colour layer. In the offset mode
// the shapes are first replaced by their inline band, whose shadow is built instead.

#include <cmath>
#include <cstdint>
#include <set>
#include <utility>

#include "host/entities.h"
#include "host/export.h"
#include "host/guards.h"
#include "host/layers.h"
#include "host/params/shadows.h"
#include "host/selection.h"
#include "kelvra/effects/shadows/shadow_extrusion.h"
#include "kelvra/kernel/command_frame.h"
#include "kelvra/kernel/module.h"
#include "kelvra/kernel/report_status.h"
#include "kelvra/regions/conversion.h"
#include "kelvra/regions/offset/region_offset.h"
#include "kelvra/regions/offset/region_tree_offset.h"
#include "kelvra/regions/region_copy.h"
#include "kelvra/regions/region_flatten.h"
#include "kelvra/regions/region_orient.h"
#include "kelvra/regions/region_reverse.h"
#include "kelvra/regions/region_writers.h"

namespace kelvra {

namespace {

using host::BlockShadowParams;
using host::Handle;

constexpr double kBandTolerance = 0.001;
constexpr std::int16_t kReplaceByBand = 1;

void BusyStep() { host::BusyScope::Step(); }

/// The closed regions of the selection, and which objects gave any.
struct SelectionShapes {
  RegionList regions;
  Handle first_layer = host::kNoHandle;
  std::set<Handle> with_closed_regions;
};

Result<SelectionShapes> ConvertSelection() {
  SelectionShapes shapes;
  bool first = true;
  for (Handle object : host::SelectedObjects()) {
    if (first) shapes.first_layer = host::GetEntityLayer(object);
    first = false;
    Result<EntityRegions> found = SplitEntityRegions(object, ConversionMode::kContainment);
    if (!found) return found.code();
    if (!found->closed.empty()) shapes.with_closed_regions.insert(object);
    shapes.regions.splice(std::move(found->closed));
  }
  return shapes;
}

bool HoleHoldsIsland(const RegionList& list) {
  for (const RegionRecord* region : list) {
    for (const RegionRecord* hole : region->children) {
      if (!hole->children.empty()) return true;
    }
  }
  return false;
}

/// |sum of the signed areas of the top-level regions and their holes|.
double NetArea(const RegionList& list) {
  double sum = 0.0;
  for (const RegionRecord* region : list) {
    sum += region->area;
    for (const RegionRecord* hole : region->children) sum += hole->area;
  }
  return std::fabs(sum);
}

Result<RegionList> OffsetAlone(const RegionList& one, double distance, OffsetSide side) {
  const OffsetArguments args{distance, kBandTolerance, side,          CornerMode::kRound,
                             false,    false,          HostProgress()};
  return OffsetRegionsAndHoles(BandedOffset::kNo, one, args);
}

/// For every outline the ring between it and its inset, for every hole the ring between it and
/// its outset.
Result<RegionList> InlineBand(const RegionList& source, double distance) {
  RegionList copy = CopyRegionList(CopyDepth::kWithChildren, source);
  RegionList band;
  while (std::unique_ptr<RegionRecord> region = copy.pop_front()) {
    RegionList holes = std::move(region->children);
    RegionList alone(std::move(region));
    Result<RegionList> inset = OffsetAlone(alone, distance, OffsetSide::kLeft);
    if (!inset) return inset.code();
    if (const Code code = ReverseRegionList(*inset); Failed(code)) return code;
    std::unique_ptr<RegionRecord> outline = alone.pop_front();
    outline->children = std::move(*inset);
    band.push_back(std::move(outline));
    while (std::unique_ptr<RegionRecord> hole = holes.pop_front()) {
      if (const Code code = ReverseRegionTree(*hole); Failed(code)) return code;
      RegionList hole_alone(std::move(hole));
      Result<RegionList> outset = OffsetAlone(hole_alone, distance, OffsetSide::kRight);
      if (!outset) return outset.code();
      std::unique_ptr<RegionRecord> back = hole_alone.pop_front();
      if (const Code code = ReverseRegionTree(*back); Failed(code)) return code;
      // A hole whose outset vanished leaves nothing to ring it.
      if (RegionRecord* first = outset->front()) first->children.push_back(std::move(back));
      band.splice(std::move(*outset));
    }
  }
  return band;
}

/// Deletes the selected objects that gave closed shapes, in slot order.
Code DeleteSources(const std::set<Handle>& replaced) {
  const std::uint32_t count = Bound().state->selection_count;
  for (std::uint32_t slot = 0; slot < count; ++slot) {
    const Handle object = host::GetSelectionSlot(slot);
    if (!replaced.count(object)) continue;
    if (!DeleteReplacedObject(object)) return Code::kHostCallFailed;
  }
  return Code::kDone;
}

ShadowGeometry GeometryOf(const BlockShadowParams& params) {
  return {ClampedDepth(params.depth),
          {params.x_offset, params.y_offset},
          KindGap(params.shadow_kind, params.gap_distance),
          params.shadow_kind};
}

Code BuildShadow(const BlockShadowParams& params, Handle shadow_layer) {
  BusyStep();
  Result<SelectionShapes> shapes = ConvertSelection();
  if (!shapes) return shapes.code();
  RegionList& source = shapes->regions;
  if (source.empty()) return Code::kDone;
  if (const Code code = OrientRegionTree(source, Winding::kOutlinesCounterClockwise);
      Failed(code)) {
    return code;
  }
  const bool replace = params.offset_mode == kReplaceByBand;
  const bool has_islands = replace || HoleHoldsIsland(source);
  FlattenRegionTree(source);
  const ShadowGeometry geometry = GeometryOf(params);
  if (replace) {
    // An outward distance would make the band larger than the shapes.
    if (params.offset_distance < 0.0) return Code::kOffsetTooLarge;
    Result<RegionList> band = InlineBand(source, params.offset_distance);
    if (!band) return band.code();
    if (NetArea(*band) > NetArea(source)) return Code::kOffsetTooLarge;
    source = std::move(*band);
    Result<Handle> written = WriteRegionsAsPath(source, {shapes->first_layer, true, 1});
    if (!written) return written.code();
  }
  BusyStep();
  Result<RegionList> shadow = ExtrudeShadow(geometry, has_islands, source, HostProgress());
  if (!shadow) return shadow.code();
  BusyStep();
  if (!shadow->empty()) {
    Result<Handle> written = WriteRegionsAsPath(*shadow, {shadow_layer, true, 1});
    if (!written) return written.code();
  }
  if (replace) return DeleteSources(shapes->with_closed_regions);
  return Code::kDone;
}

Code BuildBlockShadow(const BlockShadowParams& params, Handle shadow_layer) {
  const Code code = BuildShadow(params, shadow_layer);
  ReportStatus(code);
  return code;
}

Handle ShadowLayer(const BlockShadowParams& params) {
  const Handle colour = host::GetColorValue(static_cast<std::size_t>(params.colour));
  return colour ? host::GetLayerForColor(host::lists::kDrawingLayers, colour) : host::kNoHandle;
}

int BlockShadow(host::FuncStatus& status, const BlockShadowParams& params) {
  if (Bound().state->selection_count == 0) return Refuse(status);
  CommandFrame frame(status, OnFailure::kCloseChange);
  const Handle layer = ShadowLayer(params);
  if (!layer) return frame.Finish(Code::kBadArgument);
  const double gap = std::fabs(params.gap_distance);
  host::Box2D& box = frame.redraw_box();
  box.min.x -= std::fabs(params.x_offset) + gap;
  box.max.x += std::fabs(params.x_offset) + gap;
  box.min.y -= std::fabs(params.y_offset) + gap;
  box.max.y += std::fabs(params.y_offset) + gap;
  const Code code = BuildBlockShadow(params, layer);
  // Whatever failed, the change is closed and keeps what was already written: after a refused
  // document call too, so that a written band is not lost.
  return frame.Finish(code == Code::kHostCallFailed ? Code::kUndecided : code, Report::kNo);
}

}  // namespace

}  // namespace kelvra

SARVELLO_EXPORT int HF_BlockShadow(host::FuncStatus* status, host::BlockShadowParams* params) {
  return kelvra::RunCommand(status, [&] { return kelvra::BlockShadow(*status, *params); });
}
