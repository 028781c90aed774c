// The window system's module object and temporary files.

#include "host/windowing.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "host/messages.h"
#include "standin/session.h"

namespace {

constexpr int kFailedStatus = 1;
bool fail_next_module_object = false;
int live_module_objects = 0;

}  // namespace

namespace standin {
void FailNextModuleObject() { fail_next_module_object = true; }
int LiveModuleObjects() { return live_module_objects; }
}  // namespace standin

namespace host {

TModule::TModule(std::string name, Instance instance, std::string command_line)
    : name_(std::move(name)), instance_(instance), command_line_(std::move(command_line)) {
  if (fail_next_module_object) {
    fail_next_module_object = false;
    status_ = kFailedStatus;
  }
  ++live_module_objects;
  TraceText("module object \"%s\" made, status %d", name_.c_str(), status_);
}

TModule::~TModule() {
  --live_module_objects;
  TraceText("module object \"%s\" released", name_.c_str());
}

std::filesystem::path GetTempFileName(const std::string& prefix) {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) folder = "/tmp";
  // Only the prefix's own letters: a prefix never chooses the folder.
  std::string safe;
  for (char c : prefix) safe += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  std::string pattern = (folder / (safe + "XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkstemp makes the file with mode 0600 and a name nobody else holds.
  const int descriptor = mkstemp(name.data());
  if (descriptor < 0) return {};
  close(descriptor);
  return std::filesystem::path(name.data());
}

}  // namespace host
