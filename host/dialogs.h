#pragma once
// The host's own option dialogs. Each fills in its values and accepts, or is cancelled and
// writes nothing.

#include <filesystem>
#include <optional>
#include <string>

#include "host/params/panel_setup.h"

namespace host {

/// The automatic panel layout: what to cover (0 the drawing, 1 each colour layer, 2 the
/// drawing as well) and the margin round it. False when cancelled.
bool RunAutoPanelDialog(int& choice, double& margin);
/// The registration mark's style, as the index of its radio button, and its size. 0 when
/// cancelled.
int RunRegMarkDialog(int& radio_index, double& size);
bool RunPlotterSetupDialog(PanelSetupParams& setup);
bool RunDeviceSetupDialog(PanelSetupParams& setup);
/// The file to save or open; none when cancelled. `filter` is "Name (*.ext)|*.ext|".
std::optional<std::filesystem::path> RunSaveFileDialog(const std::string& title,
                                                       const std::string& filter,
                                                       const std::string& initial_name);
std::optional<std::filesystem::path> RunOpenFileDialog(const std::string& title,
                                                       const std::string& filter);

}  // namespace host
