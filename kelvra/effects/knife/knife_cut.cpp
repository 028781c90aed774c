#include "kelvra/effects/knife/knife_cut.h"

#include "host/export.h"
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
constexpr int kRedrawMode = 5;

Result<RegionList> CutOneRegion(host::Point2D p, host::Point2D q, RegionList region, CutKind kind) {
  return kind == CutKind::kOpenPaths ? CutOpenPath(p, q, std::move(region))
                                     : CutClosedRegion(p, q, std::move(region));
}

/// Ends a failed cut: the selection goes, the change is rolled back unless a document call
/// failed, and nothing is said.
int FailCut(host::FuncStatus& status, Code code) {
  host::ClearSelection();
  if (code != Code::kHostCallFailed) host::AbortDocumentChange();
  status.status = host::StatusWord::kNothingDone;
  return 0;
}

/// An object that gives no region has nothing to cut and nothing to replace it: it stays, and
/// out of the selection, so that the pieces' write cannot cost it.
void DeselectObjectsWithoutRegions() {
  std::vector<host::Handle> empty;
  for (host::Handle object : host::SelectedObjects()) {
    RegionList regions;
    const Code code = AddEntityRegions(object, regions, ConversionMode::kFlat);
    if (Succeeded(code) && regions.empty()) empty.push_back(object);
  }
  for (host::Handle object : empty) host::RemoveFromSelection(object);
}

int CutInChange(host::FuncStatus& status, host::Point2D p, host::Point2D q, bool select_pieces) {
  const host::Box2D redraw_box = host::GetSelectionBox();
  host::MarkDocumentChange(host::ChangeMark::kOpen);
  Result<std::vector<std::vector<host::Handle>>> pieces = KnifeCutSelection(p, q);
  if (!pieces.ok()) return FailCut(status, pieces.code());
  if (const Code code = DeleteSelectedObjects(); Failed(code)) return FailCut(status, code);
  host::ClearSelection();
  if (select_pieces) {
    for (const std::vector<host::Handle>& group : *pieces) {
      for (host::Handle piece : group) host::AddToSelection(piece);
    }
  }
  host::MarkDocumentChange(host::ChangeMark::kClose);
  host::RedrawWorldBox(redraw_box, kRedrawMode);
  status.status = host::StatusWord::kDone;
  return 1;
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
  RegionList closed;
  if (const Code code = GroupSelectionByAttribute(ConversionMode::kContainment, closed);
      Failed(code)) {
    return code;
  }
  RegionList open;
  SeparateOpenPathsByGroup(closed, open);
  Result<RegionList> open_pieces = CutAttributeGroups(p, q, std::move(open), CutKind::kOpenPaths);
  if (!open_pieces.ok()) return open_pieces.code();
  Result<RegionList> pieces = CutAttributeGroups(p, q, std::move(closed), CutKind::kClosedShapes);
  if (!pieces.ok()) return pieces.code();
  open_pieces->splice(std::move(*pieces));
  return WriteGroupsAsPathArray(*open_pieces, kUndoable, kPieceFillWord);
}

int GinsuCutSelection(host::FuncStatus& status, host::Point2D p, host::Point2D q) {
  host::HideSelectionMarks();
  host::SetBusyState(host::BusyState::kStart);
  const bool had_selection = Bound().state->selection_count != 0;
  if (!had_selection) SelectAllForKnife();
  DeselectUntouchedObjects(KnifeLinePieces(p, q, GetViewScale(*Bound().view)));
  DeselectObjectsWithoutRegions();
  int result = 1;
  if (Bound().state->selection_count == 0) {
    status.status = host::StatusWord::kDone;
  } else {
    result = CutInChange(status, p, q, had_selection);
  }
  host::SetBusyState(host::BusyState::kEnd);
  return result;
}

}  // namespace kelvra

SARVELLO_EXPORT int HF_GinsuCut(host::FuncStatus* status) {
  return kelvra::RunCommand(status, [&] {
    host::TraceText("HF_GinsuCut");
    host::ToolContext& tool = *kelvra::Bound().tool;
    tool.Init();
    host::Point2D first = host::GetUserPoint(*status);
    if (status->status != host::StatusWord::kPoint) return 0;
    tool.Init();
    tool.SetRubberBand(&host::RubLine, &first);
    tool.SetReadout(&host::ReadoutLine, &first);
    tool.SetFlag2();
    const host::Point2D second = host::GetUserPoint(*status);
    if (status->status != host::StatusWord::kPoint) return 0;
    return kelvra::GinsuCutSelection(*status, first, second);
  });
}
