/*
 * Carries an import through its shared steps: the user places the incoming box, colour layers are
 * found or made, and what could not be read is tallied until the end. Placement repeats a point
 * request until it ends with something other than a key, then turns the click into the offset for
 * the file's coordinates. The Note functions add to one tally that outlives a single import, so it
 * must be emptied before the next one starts. RefuseImport and EndImport both report that tally,
 * but only EndImport touches the selection and the host's import list.
 */
#include "tormid/exchange/import_frame.h"

#include <string>
#include <utility>
#include <vector>

#include "host/export.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "tormid/exchange/module.h"

namespace tormid {

namespace {

/// The value that the host's import refresh is handed with the import-result list.
constexpr int kImportRefreshValue = 0;

/// One point request with the box hanging at the anchor.
host::Point2D RequestPlacementPoint(host::PlacementRecord& record, host::FuncStatus& status) {
  host::ToolContext& tool = *Bound().tool;
  tool.Init();
  tool.AcceptTab();
  // The rubber band is given the record's address, so the record must outlive the request; it
  // lives in PlaceBoxWithTab.
  tool.SetRubberBand(host::RubBox, &record);
  return host::GetUserPoint(status);
}

}  // namespace

int NextAnchor(int anchor) { return anchor >= kLastAnchor ? kFirstAnchor : anchor + 1; }

BoxPlacement PlaceBoxWithTab(const host::Box2D& box) {
  BoxPlacement placement;
  // The record points at placement.anchor, so the loop's change of anchor reaches the next request
  // without rebuilding the record.
  host::PlacementRecord record{&placement.anchor, box};
  host::FuncStatus& status = placement.status;
  host::Point2D click = RequestPlacementPoint(record, status);
  while (status.status == host::StatusWord::kKey) {
    placement.anchor = NextAnchor(placement.anchor);
    click = RequestPlacementPoint(record, status);
  }
  placement.placed = status.status == host::StatusWord::kPoint;
  // With the anchor point at (2, 1) and a click at (10, 5) the offset is (8, 4), which carries
  // that anchor exactly onto the click.
  placement.offset = placement.placed ? click - AnchorPoint(box, placement.anchor) : click;
  return placement;
}

std::optional<host::Point2D> PutBoxWithTab(const host::Box2D& box) {
  BoxPlacement placement = PlaceBoxWithTab(box);
  if (!placement.placed) return std::nullopt;
  return placement.offset;
}

host::Handle EnsureColorLayer(const std::string& name, host::Rgb rgb) {
  // An existing layer keeps its own colour; rgb counts only when the layer is created.
  if (host::Handle layer = host::GetColorLayerByName(name)) return layer;
  if (!host::CreateColorLayer(name, rgb)) return host::kNoHandle;
  return host::GetColorLayerByName(name);
}

host::Handle TargetList() { return Bound().state->current_list; }

namespace {

struct PassedOverTally {
  int far_shapes = 0;
  std::string dialect;                             // none when empty
  std::vector<std::pair<std::string, int>> kinds;  // in the order first met
};

PassedOverTally& Tally() {
  static PassedOverTally tally;
  return tally;
}

}  // namespace

void NoteFarShape() { ++Tally().far_shapes; }

void NotePassedOverKind(std::string_view kind) {
  for (auto& [name, count] : Tally().kinds) {
    if (name == kind) {
      ++count;
      return;
    }
  }
  Tally().kinds.emplace_back(std::string(kind), 1);
}

void NoteUnreadDialect(std::string_view dialect) { Tally().dialect = dialect; }

void ForgetPassedOver() { Tally() = {}; }

void TellPassedOver() {
  // Taking the tally out before reporting leaves it empty, so a second call cannot report the same
  // kinds again.
  PassedOverTally tally = std::exchange(Tally(), {});
  for (const auto& [name, count] : tally.kinds) {
    host::ReportPassedOver(host::PassedOverReason::kEntityKind, name, count);
  }
  host::ReportPassedOver(host::PassedOverReason::kFarCoordinate, {}, tally.far_shapes);
  if (!tally.dialect.empty()) {
    host::ReportPassedOver(host::PassedOverReason::kDialect, tally.dialect, 1);
  }
}

int RefuseImport(int result) {
  TellPassedOver();
  return result;
}

int EndImport(int result) {
  TellPassedOver();
  host::ClearSelection();
  host::UpdateAfterImport(host::lists::kImportResult, kImportRefreshValue);
  return result;
}

}  // namespace tormid

/// Lets the user place a box by one of its nine anchors; 1 when the user clicked. The anchor
/// word and the offsets receive what the placement ended with.
SARVELLO_EXPORT int PutBoxWithTab(int* anchor, double x0, double y0, double x1, double y1,
                                  double* offset_x, double* offset_y, host::FuncStatus* status) {
  return host::RunRoutine([&] {
    // Null outputs are skipped. The others are written even without a click, so the caller must
    // see a result of 1 before using the offsets.
    const tormid::BoxPlacement placement = tormid::PlaceBoxWithTab({{x0, y0}, {x1, y1}});
    if (anchor) *anchor = placement.anchor;
    if (offset_x) *offset_x = placement.offset.x;
    if (offset_y) *offset_y = placement.offset.y;
    if (status) *status = placement.status;
    return placement.placed ? 1 : 0;
  });
}
