// Small commands round the output: the drawing and panel views, the plotter and device setup,
// and entries that only report success.

#include "host/dialogs.h"
#include "host/export.h"
#include "host/guards.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/params/panel_setup.h"
#include "host/plot_driver.h"
#include "host/view.h"
#include "tormid/exchange/module.h"

namespace tormid {

namespace {

int ShowMode(host::FuncStatus& status, host::DisplayMode mode) {
  host::HostState& state = *Bound().state;
  state.display_mode = mode;
  state.current_list = host::GetDrawingEntityList();
  host::RedrawAll();
  status.status = host::StatusWord::kDone;
  return 1;
}

int Done(host::FuncStatus& status) {
  status.status = host::StatusWord::kDone;
  return 1;
}

}  // namespace

}  // namespace tormid

SARVELLO_EXPORT int HF_DrawMode(host::FuncStatus* status) {
  return host::GuardExport(0, 0, [&] {
    if (tormid::Bound().state->display_mode == host::DisplayMode::kOther) {
      host::LeaveDisplayMode2();
    }
    return tormid::ShowMode(*status, host::DisplayMode::kDrawing);
  });
}

SARVELLO_EXPORT int HF_PanelMode(host::FuncStatus* status) {
  return host::GuardExport(
      0, 0, [&] { return tormid::ShowMode(*status, host::DisplayMode::kPanelView); });
}

/// Plotter setup (status flag 0x4) sets the page to the chosen media; device setup edits the
/// block itself. A cancelled dialog leaves the block as it was.
SARVELLO_EXPORT int HF_PanelSetup(host::FuncStatus* status, host::PanelSetupParams* block) {
  return host::GuardExport(0, 0, [&] {
    status->status = host::StatusWord::kNothingDone;
    const host::PanelSetupParams kept = *block;
    if ((status->flags & host::status_flag::kFromCentre) != 0) {
      host::PanelSetupParams setup = kept;
      if (host::RunPlotterSetupDialog(setup)) {
        if (const auto size = host::GetMediaSize(setup.media)) {
          host::Box2D& page = tormid::Bound().view->page_box;
          page.max.x = page.min.x + size->width;
          page.max.y = page.min.y + size->length;
        }
        return tormid::Done(*status);
      }
    } else {
      host::SetBusyState(host::BusyState::kStart);
      host::SetBusyState(host::BusyState::kEnd);
      if (host::RunDeviceSetupDialog(*block)) return tormid::Done(*status);
    }
    *block = kept;
    status->status = host::StatusWord::kNothingDone;
    return 0;
  });
}

SARVELLO_EXPORT int HF_PlotMacro(host::FuncStatus* status) {
  return host::GuardExport(0, 0, [&] { return tormid::Done(*status); });
}

SARVELLO_EXPORT int HF_RasterPlot(host::FuncStatus* status) {
  return host::GuardExport(0, 0, [&] { return tormid::Done(*status); });
}

SARVELLO_EXPORT int HDH_RasterPlot() { return 1; }
