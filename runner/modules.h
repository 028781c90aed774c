#pragma once
// The two command modules, loaded at run time from the program's own folder: libkelvra.so and
// libtormid.so. Each is started through its LibMain; commands are found by their export names.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runner {

class Modules {
 public:
  /// Loads and starts both modules from `folder`; none, and the fault in words, when one cannot
  /// be loaded or refuses to start.
  static std::optional<Modules> Load(const std::filesystem::path& folder, std::string& fault);

  /// The address of an export of either module; null when neither has it.
  void* Find(std::string_view export_name) const;

 private:
  std::vector<void*> handles_;  // kept loaded until the program ends
};

/// The folder that holds the running program.
std::filesystem::path ProgramFolder();

}  // namespace runner
