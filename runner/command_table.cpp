#include "runner/command_table.h"

#include <array>

#include "host/params/merge.h"

namespace runner {

namespace {

constexpr std::array<std::string_view, 2> kExportPrefixes = {"HF_", "STP_"};

constexpr std::string_view kNeedsRegionOffset =
    "it removes overlaps between colours, which needs the offset of region trees";

CommandSpec MergeObjectsCommand() {
  using host::MergeObjectsParams;
  return Command<MergeObjectsParams>(
      "HF_MergeObjects", "weld, cut out, intersect or separate the loops of the selection",
      {Choose<&MergeObjectsParams::fKind>(
           "kind", "weld",
           {{"weld", 0},
            {"cutout", 1},
            {"common", 2},
            {"xor", 3},
            {"masking", 4, kNeedsRegionOffset},
            {"loop-separation", 5}},
           "weld all; the first minus the second; what both cover; what one covers; every "
           "closed loop apart"),
       Flag<&MergeObjectsParams::keep_cutter>("keep-cutter", "off",
                                              "cutout: keep the second, cutting object"),
       Flag<&MergeObjectsParams::result_colour>("result-colour", "off",
                                                "put the result into the colour named by colour="),
       Integer<&MergeObjectsParams::colour>(
           "colour", "0", {0, 32767},
           "the result's colour: its place in the palette, from 0 in the order made"),
       Length<&MergeObjectsParams::tolerance>("tolerance", "0", {0, 100},
                                              "the width of the overlap removal"),
       Flag<&MergeObjectsParams::nesting>(
           "nesting", "on", "holes inside their shapes; off keeps each path's own direction"),
       Choose<&MergeObjectsParams::overlap>("overlap", "off",
                                            {{"off", 0}, {"on", 1, kNeedsRegionOffset}},
                                            "weld: remove the overlaps between colours")});
}

std::vector<CommandSpec> BuildModuleCommands() {
  // Each command of the modules is one entry here, in the form that command_table.h shows.
  return {
      MergeObjectsCommand(),
      CommandWithoutRecord("HF_AutomaticPaths",
                           "rebuild the selected paths as compounds: holes inside their shapes"),
  };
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
