// Small commands round the output: the drawing and panel views, the plotter and device setup,
// and entries that only report success.

#include "host/command_frame.h"
#include "host/dialogs.h"
#include "host/export.h"
#include "host/guards.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/params/panel_setup.h"
#include "host/plot_driver.h"
#include "host/view.h"
#include "tormid/exchange/command_frame.h"
#include "tormid/exchange/module.h"

namespace tormid {

namespace {

int ShowMode(host::FuncStatus& status, host::DisplayMode mode) {
  host::HostState& state = *Bound().state;
  state.display_mode = mode;
  state.current_list = host::GetDrawingEntityList();
  host::RedrawAll();
  return host::Done(status);
}

}  // namespace

}  // namespace tormid

SARVELLO_EXPORT int HF_DrawMode(host::FuncStatus* status) {
  return tormid::RunCommand(status, [&] {
    if (tormid::Bound().state->display_mode == host::DisplayMode::kOther) {
      host::LeaveDisplayMode2();
    }
    return tormid::ShowMode(*status, host::DisplayMode::kDrawing);
  });
}

SARVELLO_EXPORT int HF_PanelMode(host::FuncStatus* status) {
  return tormid::RunCommand(
      status, [&] { return tormid::ShowMode(*status, host::DisplayMode::kPanelView); });
}

/// Plotter setup (status flag 0x4) sets the page to the chosen media; device setup edits the
/// block itself. A cancelled dialog leaves the block as it was.
SARVELLO_EXPORT int HF_PanelSetup(host::FuncStatus* status, host::PanelSetupParams* block) {
  return tormid::RunCommand(status, [&] {
    const host::PanelSetupParams kept = *block;
    if ((status->flags & host::status_flag::kFromCentre) != 0) {
      host::PanelSetupParams setup = kept;
      if (host::RunPlotterSetupDialog(setup)) {
        if (const auto size = host::GetMediaSize(setup.media)) {
          host::Box2D& page = tormid::Bound().view->page_box;
          page.max.x = page.min.x + size->width;
          page.max.y = page.min.y + size->length;
        }
        return host::Done(*status);
      }
    } else {
      // The device setup's busy state only flashes.
      { const host::BusyScope busy; }
      if (host::RunDeviceSetupDialog(*block)) return host::Done(*status);
    }
    *block = kept;
    return host::NothingDone(*status);
  });
}

SARVELLO_EXPORT int HF_PlotMacro(host::FuncStatus* status) {
  return tormid::RunCommand(status, [&] { return host::Done(*status); });
}

SARVELLO_EXPORT int HF_RasterPlot(host::FuncStatus* status) {
  return tormid::RunCommand(status, [&] { return host::Done(*status); });
}

SARVELLO_EXPORT int HDH_RasterPlot() { return host::kDoneResult; }
