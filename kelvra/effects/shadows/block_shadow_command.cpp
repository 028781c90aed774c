// The block shadow command: the selected closed shapes extruded towards the shadow offset, the
// visible part written as one new compound path in the shadow's colour layer. In the offset mode
// the shapes are first replaced by their inline band, written into the first shape's layer, and
// the shapes deleted.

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
#include "kelvra/effects/shadows/block_shadow.h"
#include "kelvra/kernel/command_frame.h"
#include "kelvra/kernel/module.h"
#include "kelvra/kernel/report_status.h"
#include "kelvra/regions/conversion.h"
#include "kelvra/regions/region_writers.h"

namespace kelvra {

namespace {

using host::BlockShadowParams;
using host::Handle;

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

/// Writes the band that replaces the shapes into the first selected object's layer.
Code WriteBand(void* data, std::int32_t /*key*/, const RegionList& band) {
  const Result<Handle> written = WriteRegionsAsPath(band, {*static_cast<Handle*>(data), true, 1});
  return written ? Code::kDone : written.code();
}

Code BuildShadow(const BlockShadowParams& params, Handle shadow_layer) {
  BusyStep();
  Result<SelectionShapes> shapes = ConvertSelection();
  if (!shapes) return shapes.code();
  if (shapes->regions.empty()) return Code::kDone;
  const bool replace = params.offset_mode == kReplaceByBand;
  const BlockShadowOptions options{GeometryOf(params), replace, params.offset_distance,
                                   HostProgress()};
  Result<RegionList> shadow =
      BlockShadowOf(std::move(shapes->regions), options, {&WriteBand, &shapes->first_layer});
  if (!shadow) return shadow.code();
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
