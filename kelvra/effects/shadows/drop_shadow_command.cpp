// The drop shadow command: the selection's shapes by colour group, their shadow written as one
// compound into the shadow's colour layer as one document change, and for the style that
// replaces the shapes, their outline bands written into their own layers.
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/entity.h"
#include "host/export.h"
#include "host/geometry.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/params/drop_shadow.h"
#include "host/selection.h"
#include "host/state.h"
#include "kelvra/effects/shadows/drop_shadow.h"
#include "kelvra/effects/shadows/shadow_colour_layer.h"
#include "kelvra/kernel/command_frame.h"
#include "kelvra/kernel/module.h"
#include "kelvra/kernel/report_status.h"
#include "kelvra/regions/attribute_groups.h"
#include "kelvra/regions/conversion.h"
#include "kelvra/regions/region_writers.h"

namespace kelvra {
namespace {

constexpr int kShadowFillWord = 0;

/// The selected objects by colour group; `replaced` gets the objects that gave a closed shape,
/// the only ones an outline style may delete.
Code GroupSelection(RegionList& groups, std::vector<host::Handle>& replaced) {
  for (host::Handle object : host::SelectedObjects()) {
    Result<EntityRegions> found = SplitEntityRegions(object, ConversionMode::kContainment);
    if (!found) return found.code();
    RegionList& regions = found->closed;
    if (!regions.empty()) replaced.push_back(object);
    regions.splice(std::move(found->open));
    AddToAttributeGroup(regions, KeyOf(host::GetEntityLayer(object)), groups);
  }
  return Code::kDone;
}

Code DeleteReplacedSources(const std::vector<host::Handle>& replaced) {
  for (host::Handle object : replaced) {
    if (!DeleteReplacedObject(object)) return Code::kHostCallFailed;
  }
  return Code::kDone;
}

/// Writes a group's outline band into the group's own layer.
Code WriteOutline(void* data, std::int32_t key, const RegionList& outline) {
  const bool undoable = *static_cast<const bool*>(data);
  const WriteTarget target{static_cast<host::Handle>(key), undoable, kShadowFillWord};
  const Result<host::Handle> written = WriteRegionsAsPath(outline, target);
  return written.ok() ? Code::kDone : written.code();
}

Code BuildDropShadow(host::DropShadowParams& params, host::Handle shadow_layer, bool undoable) {
  RegionList groups;
  std::vector<host::Handle> replaced;
  if (const Code code = GroupSelection(groups, replaced); Failed(code)) return code;
  params.spreadWidth = std::abs(params.spreadWidth);
  params.outlineWidth = std::abs(params.outlineWidth);
  const DropShadowOptions options{{params.dropX, params.dropY},
                                  params.dropStyle,
                                  params.spreadWidth,
                                  params.outlineWidth,
                                  HostProgress()};
  Result<RegionList> shadows = DropShadows(options, groups, {&WriteOutline, &undoable});
  if (!shadows.ok()) return shadows.code();
  if (params.dropStyle == static_cast<std::int16_t>(DropStyle::kOutlineSources)) {
    if (const Code code = DeleteReplacedSources(replaced); Failed(code)) return code;
  }
  const Result<host::Handle> written =
      WriteRegionsAsPath(*shadows, {shadow_layer, undoable, kShadowFillWord});
  return written.ok() ? Code::kDone : written.code();
}

/// The shadow of the selection, written into the layer; the spread and outline widths are
/// stored back as their sizes. Reports its result.
Code DropShadowBody(host::DropShadowParams& params, host::Handle shadow_layer, bool undoable) {
  const Code code = BuildDropShadow(params, shadow_layer, undoable);
  ReportStatus(code);
  return code;
}

}  // namespace
}  // namespace kelvra

SARVELLO_EXPORT int HF_DropShadow(host::FuncStatus* status, host::DropShadowParams* params) {
  using kelvra::Code;
  return kelvra::RunCommand(status, [&]() -> int {
    host::TraceText("HF_DropShadow");
    // This command answers with its code rather than 1 or 0.
    if (kelvra::Bound().state->selection_count == 0) {
      kelvra::Refuse(*status);
      return static_cast<int>(Code::kDone);
    }
    if (host::IsNearlyEqual(params->dropX, 0.0, kelvra::kNoDrop) &&
        host::IsNearlyEqual(params->dropY, 0.0, kelvra::kNoDrop)) {
      // Nothing is done, and the status word says so rather than keeping an older outcome.
      kelvra::Refuse(*status);
      return static_cast<int>(Code::kBadArgument);
    }
    kelvra::CommandFrame frame(*status, kelvra::OnFailure::kAbortChange);
    const std::optional<host::Handle> layer = kelvra::ShadowColourLayer(params->colorId);
    const Code code = layer ? kelvra::DropShadowBody(*params, *layer, true) : Code::kBadArgument;
    if (!layer) kelvra::ReportStatus(code);
    // The shadow reaches beyond the selection by the drop and the spread.
    const double spread = std::abs(params->spreadWidth);
    host::Box2D& box = frame.redraw_box();
    if (!box.IsEmpty()) {
      box.min -= {std::abs(params->dropX) + spread, std::abs(params->dropY) + spread};
      box.max += {std::abs(params->dropX) + spread, std::abs(params->dropY) + spread};
    }
    frame.Finish(code, kelvra::Report::kNo);
    return static_cast<int>(code);
  });
}
