// The smooth path command: every selected object is replaced by smoothed plain paths, one per
// sub-path, in the object's own layer, as one step of the document's undo. Compounds, groups and
// texts come back as separate paths. No failure shows a message.

#include <cstdint>
#include <memory>
#include <vector>

#include "host/entities.h"
#include "host/export.h"
#include "host/guards.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/params/smoothing.h"
#include "host/selection.h"
#include "kelvra/kernel/command_frame.h"
#include "kelvra/kernel/module.h"
#include "kelvra/regions/conversion.h"
#include "kelvra/regions/region_writers.h"
#include "kelvra/tracing/smoothing/arc_refit.h"
#include "kelvra/tracing/smoothing/redundant_points.h"
#include "kelvra/tracing/smoothing/segment_fitting.h"
#include "kelvra/tracing/smoothing/smoothing_tolerance.h"

namespace kelvra {

namespace {

using host::Handle;

void BusyStep() { host::BusyScope::Step(); }

/// The three passes on one sub-path, a busy step after each.
Code SmoothPathRecord(double tolerance, PathRecord& path) {
  for (Code (*pass)(double, PathRecord&) :
       {&RemoveRedundantPoints, &FitPathElements, &RefitCubicsAsArcs}) {
    if (const Code code = pass(tolerance, path); Failed(code)) return code;
    BusyStep();
  }
  return Code::kDone;
}

/// Every selected object's sub-paths, grouped by layer in the order the layers are met; each
/// region holds one contour. On failure the groups are already freed.
Result<RegionList> GroupSelectedPaths() {
  RegionList groups;
  for (Handle object : host::SelectedObjects()) {
    const Code code = AddEntityToAttributeGroup(object, KeyOf(host::GetEntityLayer(object)), groups,
                                                ConversionMode::kFlat);
    if (Failed(code)) return code;
  }
  return groups;
}

/// Smooths every sub-path of the selection into a new path of its layer, inside the open
/// change. The new objects in order, a null handle where a sub-path smoothed down to a point;
/// kEmpty when the selection holds no path at all.
Result<std::vector<Handle>> SmoothSelection(std::int16_t smoothness) {
  const double tolerance = SmoothingTolerance(smoothness);
  BusyStep();
  Result<RegionList> groups = GroupSelectedPaths();
  if (!groups) return groups.code();
  BusyStep();
  std::size_t contours = 0;
  for (const RegionRecord* group : *groups) contours += group->children.size();
  // Nothing to smooth: the selection stays, and the command has done nothing.
  if (contours == 0) return Code::kEmpty;
  std::vector<Handle> made;
  made.reserve(contours);
  for (RegionRecord* group : *groups) {
    const WriteTarget layer{static_cast<Handle>(group->key), true, 0};
    for (RegionRecord* region : group->children) {
      BusyStep();
      if (region->contours.empty() || !region->contours.front()->path) continue;
      std::unique_ptr<PathRecord> path = std::move(region->contours.front()->path);
      if (const Code code = SmoothPathRecord(tolerance, *path); Failed(code)) return code;
      const Result<Handle> written = CreatePathEntity(*path, layer, false);
      if (!written) return written.code();
      made.push_back(*written);
      BusyStep();
    }
  }
  return made;
}

/// Deletes the selected objects, a group with its members; false at the first refusal.
bool DeleteOriginals() {
  BusyStep();
  for (std::uint32_t slot = 0; slot < Bound().state->selection_count; ++slot) {
    const Handle object = host::GetSelectionSlot(slot);
    const bool group = host::GetEntityRecord(object).kind == host::EntityKind::kGroup;
    host::TraceText("%s", group ? "GROUP" : "notGROUP");
    if (!(group ? host::DeleteGroupEntity(object) : host::DeleteEntity(object))) return false;
  }
  return true;
}

int SmoothPath(host::FuncStatus& status, const host::SmoothPathParams& params) {
  if (Bound().state->selection_count == 0) return Refuse(status);
  CommandFrame frame(status, OnFailure::kAbortChange);
  Result<std::vector<Handle>> made = SmoothSelection(params.smoothness);
  if (!made) return frame.Finish(made.code(), Report::kNo);
  // A refused delete counts as a failed document call: the change is left to the host.
  if (!DeleteOriginals()) return frame.Finish(Code::kHostCallFailed, Report::kNo);
  host::TraceText("%s", "after delete the original");
  host::TraceText("%s", "before insert to selct stack");
  std::vector<Handle> selected;
  for (Handle object : *made) {
    if (object) selected.push_back(object);
  }
  return frame.Done(selected);
}

}  // namespace

}  // namespace kelvra

SARVELLO_EXPORT int HF_SmoothPath(host::FuncStatus* status, host::SmoothPathParams* params) {
  return kelvra::RunCommand(status, [&] { return kelvra::SmoothPath(*status, *params); });
}
