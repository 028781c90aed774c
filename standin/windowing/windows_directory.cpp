#include <cstdlib>
#include <filesystem>

#include "host/windowing.h"

namespace host {

namespace {
/// The environment variable that names the settings folder of this machine.
constexpr const char* kWindowsDirectoryVariable = "SARVELLO_WINDOWS_DIR";
}  // namespace

std::filesystem::path GetWindowsDirectory() {
  const char* folder = std::getenv(kWindowsDirectoryVariable);
  if (folder == nullptr) return {};
  return folder;
}

}  // namespace host
