#pragma once
// The host's own option dialogs. Each fills in its values and accepts, or is cancelled and
// writes nothing.

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "host/params/outline.h"
#include "host/params/panel_setup.h"

namespace host {

inline constexpr std::size_t kTabStopCount = 10;

/// The tab stops of a text import: each width is the distance from the stop before (the first
/// from the line's start), in inches; and the text-import option word.
struct TabStopsSettings {
  int import_option = 0;
  std::array<double, kTabStopCount> widths{};
};

/// False when the user cancelled; the settings are then unchanged.
bool RunTabStopsDialog(TabStopsSettings& settings);

/// The automatic panel layout: what to cover (0 the drawing, 1 each colour layer, 2 the
/// drawing as well) and the margin round it. False when cancelled.
bool RunAutoPanelDialog(int& choice, double& margin);
/// The registration mark's style, as the index of its radio button, and its size. 0 when
/// cancelled.
int RunRegMarkDialog(int& radio_index, double& size);
bool RunPlotterSetupDialog(PanelSetupParams& setup);
/// The outline options of the outline and inline commands, in the command's own record.
/// False when cancelled.
bool RunOutlineDialog(OutlineParams& params);
bool RunDeviceSetupDialog(PanelSetupParams& setup);
/// The file to save or open; none when cancelled. `filter` is "Name (*.ext)|*.ext|".
std::optional<std::filesystem::path> RunSaveFileDialog(const std::string& title,
                                                       const std::string& filter,
                                                       const std::string& initial_name);
std::optional<std::filesystem::path> RunOpenFileDialog(const std::string& title,
                                                       const std::string& filter);

}  // namespace host
