/*
 * Finds the program's folder, loads and starts two shared libraries, and looks up exports by name.
 * A library's handle is kept only after its start routine accepts, and the lookup asks the kept
 * handles in load order, so the first library that has a name wins.
 */
#include "runner/modules.h"

#include <dlfcn.h>

#include <array>
#include <system_error>

#include "host/module_start.h"
#include "runner/phrase.h"

namespace runner {

namespace {

// Tormid uses Kelvra's exports, so Kelvra starts first.
constexpr std::array<std::string_view, 2> kModuleFiles = {"libkelvra.so", "libtormid.so"};
constexpr const char* kStartRoutine = "LibMain";
constexpr const char* kProgramLink = "/proc/self/exe";

/// Both modules start alike.
using StartRoutine = decltype(&LibMain);

}  // namespace

std::filesystem::path ProgramFolder() {
  // When the link cannot be read, the current folder stands in.
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink(kProgramLink, error);
  return error ? std::filesystem::current_path() : program.parent_path();
}

std::optional<Modules> Modules::Load(const std::filesystem::path& folder, std::string& fault) {
  Modules modules;
  for (std::string_view file : kModuleFiles) {
    const std::filesystem::path path = folder / file;
    // RTLD_GLOBAL lets the second library bind to the first one's exports; RTLD_NOW binds
    // functions at once, so a missing one fails here with a reason.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
      const char* why = ::dlerror();
      fault = Join({"cannot load the module ", path.string(), ": ", why ? why : "unknown error"});
      return std::nullopt;
    }
    auto start = reinterpret_cast<StartRoutine>(::dlsym(handle, kStartRoutine));
    if (!start) {
      fault = Join({"the module ", path.string(), " has no ", kStartRoutine});
      return std::nullopt;
    }
    if (start(handle, 0, 0, "") == 0) {
      fault = Join({"the module ", path.string(), " refused to start"});
      return std::nullopt;
    }
    modules.handles_.push_back(handle);
  }
  return modules;
}

void* Modules::Find(std::string_view export_name) const {
  // dlsym needs a terminated string, which a view does not promise.
  const std::string name(export_name);
  for (void* handle : handles_) {
    if (void* address = ::dlsym(handle, name.c_str())) return address;
  }
  return nullptr;
}

}  // namespace runner
