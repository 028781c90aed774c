// The trapping command: its dialog, shown with every palette entry's name, and the command that
// replaces the trapped objects by one compound path per colour, as one step of the document's
// undo. A failure keeps what was written so far in that step, and the source objects.

#include <string>

#include "host/dialogs.h"
#include "host/export.h"
#include "host/layers.h"
#include "host/params/trapping.h"
#include "host/selection.h"
#include "kelvra/kernel/command_frame.h"
#include "kelvra/kernel/module.h"
#include "kelvra/kernel/report_status.h"
#include "kelvra/regions/region_writers.h"
#include "kelvra/regions/trapping/trap_selection.h"

namespace kelvra {

namespace {

using host::Handle;
using host::TrappingParams;

/// What the trapping dialog is handed besides its record.
constexpr int kDialogSetting = 0;
constexpr char kNameSeparator = '|';

std::string JoinedColourNames() {
  std::string names;
  for (std::size_t i = 0; i < host::GetColorCount(); ++i) {
    names += host::GetColorName(host::GetColorValue(i));
    names += kNameSeparator;
  }
  return names;
}

/// The source objects: every selected one, or with two chosen colours only those of their
/// layers. False as soon as the host refuses one.
bool DeleteSources(const TrappingParams& params) {
  const bool every = params.all_colours || params.all_objects;
  std::vector<Handle> sources;
  for (Handle object : host::SelectedObjects()) {
    const Handle layer = host::GetEntityLayer(object);
    const bool chosen = ColorListIndex(layer) == static_cast<std::uint16_t>(params.first_colour) ||
                        ColorListIndex(layer) == static_cast<std::uint16_t>(params.second_colour);
    if (every || chosen) sources.push_back(object);
  }
  for (Handle object : sources) {
    if (!DeleteReplacedObject(object)) return false;
  }
  return true;
}

int Trap(host::FuncStatus& status, TrappingParams& params) {
  CommandFrame frame(status, OnFailure::kCloseChange);
  const Code code = TrapSelection(params);
  // With the all-objects flag the selection is what was trapped only now.
  ExtendBBox(host::GetSelectionBox(), frame.redraw_box());
  return frame.FinishReplacing(code, Report::kYes, [&] { return DeleteSources(params); });
}

}  // namespace

}  // namespace kelvra

SARVELLO_EXPORT int HDH_Trapping(host::TrappingParams* params) {
  host::FuncStatus unused;
  return kelvra::RunCommand(&unused, [&] {
    const int frame_window = kelvra::Bound().state->frame_window;
    return host::RunTrappingDialog(frame_window, *params, kelvra::JoinedColourNames(),
                                   kelvra::kDialogSetting)
               ? 1
               : 0;
  });
}

SARVELLO_EXPORT int HF_Trapping(host::FuncStatus* status, host::TrappingParams* params) {
  return kelvra::RunCommand(status, [&] { return kelvra::Trap(*status, *params); });
}
