// The outline and inline commands: the selected shapes offset outward or inward, each pass
// written as a new compound path into the chosen colour's layer, as one step of the document's
// undo. Both run one procedure; the side in each command's own record tells them apart.

#include <cmath>
#include <cstdint>

#include "host/dialogs.h"
#include "host/export.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/params/outline.h"
#include "kelvra/kernel/command_frame.h"
#include "kelvra/kernel/module.h"
#include "kelvra/kernel/report_status.h"
#include "kelvra/regions/commands/outline_regions.h"

namespace kelvra {

namespace {

using host::Handle;
using host::OutlineParams;

/// Distances of at most this refuse the command.
constexpr double kNoOutlineDistance = 1e-8;
/// The new paths are part of the command's change.
constexpr bool kUndoable = true;

bool CornerModeKnown(std::int16_t corner) {
  return corner == static_cast<std::int16_t>(CornerMode::kBevel) ||
         corner == static_cast<std::int16_t>(CornerMode::kRound) ||
         corner == static_cast<std::int16_t>(CornerMode::kMitre);
}

int DrawOutline(host::FuncStatus& status, OutlineParams& params) {
  if (Bound().state->selection_count == 0) {
    host::ShowErrorNumber(host::ErrorMessage::kNothingSelected);
    return Refuse(status);
  }
  if (!host::RunOutlineDialog(params)) return Refuse(status);
  if (std::abs(params.distance) <= kNoOutlineDistance) {
    host::ShowMessageNumber(host::Message::kOutlineDistanceZero);
    return Refuse(status);
  }
  if (!CornerModeKnown(params.corner)) {
    ReportStatus(Code::kBadArgument);
    return Refuse(status);
  }
  // No pass would write anything: the shapes stay as they are.
  if (params.repeat_count == 0) {
    host::TraceText("%s", "outline: no pass asked for");
    return Refuse(status);
  }
  const Handle colour = host::GetColorValue(static_cast<std::size_t>(params.colour));
  const Handle layer =
      colour ? host::GetLayerForColor(host::lists::kDrawingLayers, colour) : host::kNoHandle;
  if (!layer) {
    ReportStatus(Code::kBadArgument);  // no colour with that palette entry
    return Refuse(status);
  }

  CommandFrame frame(status, OnFailure::kAbortChange);
  host::Box2D written;
  const Code code = DrawOutlineRegions(layer, params, kUndoable, written);
  ExtendBBox(written, frame.redraw_box());
  // A failure says why: shapes too large to offset, or geometry that could not be worked out,
  // must not look like a command that simply found nothing to do.
  return frame.Finish(code);
}

}  // namespace

}  // namespace kelvra

SARVELLO_EXPORT int HF_DrawOutline(host::FuncStatus* status, host::OutlineParams* params) {
  return kelvra::RunCommand(status, [&] { return kelvra::DrawOutline(*status, *params); });
}

SARVELLO_EXPORT int HF_DrawInline(host::FuncStatus* status, host::OutlineParams* params) {
  return kelvra::RunCommand(status, [&] { return kelvra::DrawOutline(*status, *params); });
}
