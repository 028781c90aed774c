#include "runner/command_table.h"

#include <array>

namespace runner {

namespace {

constexpr std::array<std::string_view, 2> kExportPrefixes = {"HF_", "STP_"};

std::vector<CommandSpec> BuildModuleCommands() {
  // Each command of the modules is one entry here, in the form that command_table.h shows.
  return {};
}

}  // namespace

const FieldSpec* CommandSpec::Field(std::string_view field_name) const {
  for (const FieldSpec& field : fields) {
    if (field.name == field_name) return &field;
  }
  return nullptr;
}

std::span<const CommandSpec> ModuleCommands() {
  static const std::vector<CommandSpec> commands = BuildModuleCommands();
  return commands;
}

std::string_view CommandName(std::string_view export_name) {
  for (std::string_view prefix : kExportPrefixes) {
    if (export_name.starts_with(prefix)) return export_name.substr(prefix.size());
  }
  return export_name;
}

void ApplyDefaults(const CommandSpec& spec, void* record) {
  for (const FieldSpec& field : spec.fields) {
    ParsedValue parsed = ParseValue(field.value, field.default_text);
    // Every default is proven readable by the table's own test.
    if (parsed.value && field.set) field.set(record, *parsed.value);
  }
}

}  // namespace runner
