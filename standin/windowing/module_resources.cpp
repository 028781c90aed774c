// A module's icons and bitmaps. There are no pixels, so a resource is its name: loading one
// answers whether the module has it, and drawing one records the name in the paint log.

#include <algorithm>
#include <vector>

#include "host/messages.h"
#include "host/windowing.h"

namespace {

/// Icon handles index this table from 1; names are loaded once and kept.
std::vector<std::string>& LoadedIcons() {
  static std::vector<std::string> icons;
  return icons;
}

}  // namespace

namespace host {

void TModule::NameResources(std::vector<std::string> names) { resource_names_ = std::move(names); }

bool TModule::HasResource(std::string_view name) const {
  return std::find(resource_names_.begin(), resource_names_.end(), name) != resource_names_.end();
}

IconHandle LoadIcon(const TModule& module, std::string_view name) {
  if (!module.HasResource(name)) return 0;
  auto& icons = LoadedIcons();
  const auto known = std::find(icons.begin(), icons.end(), name);
  if (known != icons.end()) return static_cast<IconHandle>(known - icons.begin()) + 1;
  icons.emplace_back(name);
  return static_cast<IconHandle>(icons.size());
}

std::string IconName(IconHandle icon) {
  const auto& icons = LoadedIcons();
  return icon >= 1 && icon <= icons.size() ? icons[icon - 1] : std::string();
}

int GetSystemMetrics(int /*index*/) { return 0; }

void MoveWindow(int window, int x, int y, int width, int height, bool /*repaint*/) {
  TraceText("window %d moved to (%d, %d), %d x %d", window, x, y, width, height);
}

}  // namespace host
