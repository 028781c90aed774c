#include "runner/command_table.h"

#include <array>
#include <cmath>

#include "host/params/merge.h"
#include "host/params/panel_commands.h"
#include "host/params/panel_setup.h"
#include "standin/dialogs/file_dialog_answer.h"

namespace runner {

namespace {

constexpr std::array<std::string_view, 2> kExportPrefixes = {"HF_", "STP_"};

/// The plot file that OpenandPlotfile's open dialog answers with.
struct OpenPlotFileRecord {
  std::string file;
};

int CallOpenandPlotfile(void* export_address, host::FuncStatus&, void* record) {
  standin::SetFileDialogAnswer(static_cast<OpenPlotFileRecord*>(record)->file);
  const int sent = reinterpret_cast<int (*)()>(export_address)();
  standin::SetFileDialogAnswer({});
  return sent;
}

template <class Record>
void SetMedia(void* record, const Value& value) {
  const Size size = std::get<Size>(value);
  static_cast<Record*>(record)->media = {size.width, size.length};
}

template <int host::PlotDeviceInfo::*Member>
void SetDeviceWord(void* record, const Value& value) {
  static_cast<host::PanelSetupParams*>(record)->device.*Member =
      static_cast<int>(std::llround(std::get<double>(value)));
}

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
  const Range positive{0.0, Range{}.max, true};
  return {
      MergeObjectsCommand(),
      CommandWithoutRecord("HF_AutomaticPaths",
                           "rebuild the selected paths as compounds: holes inside their shapes"),
      Command<host::HorzPanelParams>(
          "HF_HorzPanel",
          "lays a panel layout over a box of two clicks, or over the drawing when they meet "
          "(option:0 the drawing, option:1 each colour layer)",
          {Choose<&host::HorzPanelParams::mode>("cover", "layer", {{"layer", 0}, {"all", 2}},
                                                "what a layout over the drawing covers"),
           StatusFlag("automatic", host::status_flag::kFromCentre,
                      "lay the layout over the drawing without clicks")}),
      Command<host::RegMarkParams>(
          "HF_RegMark", "places a registration mark at a click, or a rectangle over two clicks",
          {Choose<&host::RegMarkParams::mode>("style", "cross",
                                              {{"cross", 0}, {"circled", 1}, {"rectangle", 2}},
                                              "the mark's shape"),
           Length<&host::RegMarkParams::size>("size", "0.5", positive,
                                              "the cross's and the circle's size")}),
      CommandWithoutRecord("HF_DrawMode", "shows the drawing"),
      CommandWithoutRecord("HF_PasteFromClipboard",
                           "pastes the clipboard's script or metafile picture; a click places it"),
      CommandWithoutRecord("HF_PanelMode", "shows the panel view with its layouts"),
      Command<host::PanelSetupParams>(
          "HF_PanelSetup", "sets up the device, or with plotter=on the plotter and its media",
          {{"media",
            {ValueKind::kSize, positive, {}},
            "24x100",
            "the media's width and length, which the plotter setup makes the page",
            &SetMedia<host::PanelSetupParams>},
           {"device-type",
            {ValueKind::kInteger, {0.0, 255.0}, {}},
            "0",
            "the device type that the device setup keeps",
            &SetDeviceWord<&host::PlotDeviceInfo::type>},
           StatusFlag("plotter", host::status_flag::kFromCentre,
                      "the plotter setup in place of the device setup")}),
      CommandWithoutRecord("HF_PlotMacro", "reports success"),
      CommandWithoutRecord("HF_RasterPlot", "reports success"),
      CustomCommand<OpenPlotFileRecord>(
          "OpenandPlotfile", "sends a plot file to the cutter's port as it stands",
          {Text<&OpenPlotFileRecord::file>("file", "", "the plot file to send")},
          &CallOpenandPlotfile),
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
