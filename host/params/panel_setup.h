#pragma once
// The host's plotter and device setup, which HF_PanelSetup hands to the setup dialogs.

#include "host/plot_driver.h"

namespace host {

struct PanelSetupParams {
  int setup_word = 0;  // the host's own
  MediaSetting media;  // what the plotter setup chose; GetMediaSize reads it
  PlotDeviceInfo device;
  friend bool operator==(const PanelSetupParams&, const PanelSetupParams&) = default;
};

}  // namespace host
