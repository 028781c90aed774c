#include "kelvra/effects/knife/knife_cut.h"

#include <algorithm>
#include <vector>

#include "host/entities.h"
#include "host/export.h"
#include "host/guards.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/tool_context.h"
#include "host/view.h"
#include "kelvra/effects/knife/cut_regions.h"
#include "kelvra/effects/knife/knife_line.h"
#include "kelvra/kernel/command_frame.h"
#include "kelvra/kernel/module.h"
#include "kelvra/regions/attribute_groups.h"
#include "kelvra/regions/conversion.h"
#include "kelvra/regions/region_writers.h"

namespace kelvra {

namespace {

constexpr bool kUndoable = true;
constexpr int kPieceFillWord = 0;
/// The cut's frame: the marks are hidden and the busy state started before the selection is
/// sorted out, so the frame keeps only the box, the change and the selection.
constexpr host::FrameSteps kCutSteps{.hide_marks = false, .busy = false};

Result<RegionList> CutOneRegion(host::Point2D p, host::Point2D q, RegionList region, CutKind kind) {
  return kind == CutKind::kOpenPaths ? CutOpenPath(p, q, std::move(region), HostProgress())
                                     : CutClosedRegion(p, q, std::move(region), HostProgress());
}

bool LayerIsHidden(host::Handle layer) {
  const host::ColourDetail* colour = host::GetColorEntry(host::GetOwnerList(layer));
  return colour && colour->state == host::ColorState::kHidden;
}

/// When nothing is selected: every object that is not a group member on every layer that is
/// not hidden, and in the drawing the groups too.
void SelectAllForKnife() {
  for (host::Handle layer : host::Members(host::lists::kDrawingLayers)) {
    if (LayerIsHidden(layer)) continue;
    for (host::Handle object : host::Members(layer)) {
      if (host::GetEntityRecord(object).group == 0) host::AddToSelection(object);
    }
  }
  if (Bound().state->display_mode != host::DisplayMode::kDrawing) return;
  for (host::Handle group : host::Members(host::lists::kGroups)) host::AddToSelection(group);
}

/// Takes out of the selection every object whose box no piece box reaches.
void DeselectUntouchedObjects(const std::vector<host::Box2D>& pieces) {
  std::vector<host::Handle> untouched;
  for (host::Handle object : host::SelectedObjects()) {
    const host::Box2D box = host::GetEntityBox(object);
    const bool reached = std::any_of(pieces.begin(), pieces.end(), [&](const host::Box2D& piece) {
      return !box.IsEmpty() && host::BoxesOverlap(piece, box);
    });
    if (!reached) untouched.push_back(object);
  }
  for (host::Handle object : untouched) host::RemoveFromSelection(object);
}

/// An object that gives no region has nothing to cut and nothing to replace it: it stays, and
/// out of the selection, so that the pieces' write cannot cost it.
void DeselectObjectsWithoutRegions() {
  std::vector<host::Handle> empty;
  for (host::Handle object : host::SelectedObjects()) {
    const Result<RegionList> regions = ReadEntityRegions(object, ConversionMode::kFlat);
    if (regions && regions->empty()) empty.push_back(object);
  }
  for (host::Handle object : empty) host::RemoveFromSelection(object);
}

/// A failed cut says nothing: the selection goes, and the change is rolled back unless a
/// document call failed.
int CutInChange(host::FuncStatus& status, host::Point2D p, host::Point2D q, bool select_pieces) {
  CommandFrame frame(status, OnFailure::kAbortChange, kCutSteps);
  Result<std::vector<std::vector<host::Handle>>> pieces = KnifeCutSelection(p, q);
  if (!pieces.ok()) return frame.Finish(pieces.code(), Report::kNo);
  if (const Code code = DeleteSelectedObjects(); Failed(code)) {
    return frame.Finish(code, Report::kNo);
  }
  std::vector<host::Handle> selected;
  if (select_pieces) {
    for (const std::vector<host::Handle>& group : *pieces) {
      selected.insert(selected.end(), group.begin(), group.end());
    }
  }
  return frame.Done(selected);
}

}  // namespace

Result<RegionList> CutAttributeGroups(host::Point2D p, host::Point2D q, RegionList groups,
                                      CutKind kind) {
  RegionList result;
  for (RegionRecord* group : groups) {
    RegionList pieces;
    while (std::unique_ptr<RegionRecord> region = group->children.pop_front()) {
      Result<RegionList> cut = CutOneRegion(p, q, RegionList(std::move(region)), kind);
      if (!cut.ok()) return cut.code();
      pieces.splice(std::move(*cut));
    }
    AddToAttributeGroup(pieces, group->key, result);
  }
  return result;
}

Result<std::vector<std::vector<host::Handle>>> KnifeCutSelection(host::Point2D p, host::Point2D q) {
  Result<RegionList> groups = GroupSelectionByAttribute(ConversionMode::kContainment);
  if (!groups) return groups.code();
  RegionList closed = std::move(*groups);
  RegionList open = SeparateOpenPathsByGroup(closed);
  Result<RegionList> open_pieces = CutAttributeGroups(p, q, std::move(open), CutKind::kOpenPaths);
  if (!open_pieces.ok()) return open_pieces.code();
  Result<RegionList> pieces = CutAttributeGroups(p, q, std::move(closed), CutKind::kClosedShapes);
  if (!pieces.ok()) return pieces.code();
  open_pieces->splice(std::move(*pieces));
  return WriteGroupsAsPathArray(*open_pieces, kUndoable, kPieceFillWord);
}

int GinsuCutSelection(host::FuncStatus& status, host::Point2D p, host::Point2D q) {
  host::HideSelectionMarks();
  const host::BusyScope busy;
  const bool had_selection = Bound().state->selection_count != 0;
  if (!had_selection) SelectAllForKnife();
  DeselectUntouchedObjects(KnifeLinePieces(p, q, GetViewScale(*Bound().view)));
  DeselectObjectsWithoutRegions();
  if (Bound().state->selection_count == 0) return host::Done(status);
  return CutInChange(status, p, q, had_selection);
}

}  // namespace kelvra

SARVELLO_EXPORT int HF_GinsuCut(host::FuncStatus* status) {
  return kelvra::RunCommand(status, [&] {
    host::TraceText("HF_GinsuCut");
    host::ToolContext& tool = *kelvra::Bound().tool;
    tool.Init();
    host::Point2D first = host::GetUserPoint(*status);
    if (status->status != host::StatusWord::kPoint) return host::kNotDoneResult;
    tool.Init();
    tool.SetRubberBand(&host::RubLine, &first);
    tool.SetReadout(&host::ReadoutLine, &first);
    tool.SetFlag2();
    const host::Point2D second = host::GetUserPoint(*status);
    if (status->status != host::StatusWord::kPoint) return host::kNotDoneResult;
    return kelvra::GinsuCutSelection(*status, first, second);
  });
}
