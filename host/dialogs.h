#pragma once
// The host's own option dialogs. Each fills in its values and accepts, or is cancelled and
// writes nothing.

#include <array>
#include <cstddef>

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

}  // namespace host
