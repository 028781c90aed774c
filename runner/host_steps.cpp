#include "runner/host_steps.h"

#include "runner/step_runs.h"
#include "runner/text_kerning.h"

namespace runner {

namespace {

// Coordinates are not bounded here: the document refuses what it cannot hold.
constexpr double kByteMax = 255.0;    // a colour component, a device type
constexpr double kWordMax = 65535.0;  // the device flags
constexpr double kMostCopies = 1000.0;
constexpr double kMostPasses = 100.0;

const ValueSpec kCoordinate{ValueKind::kLength, {}, {}};
const ValueSpec kPositiveLength{ValueKind::kLength, {0.0, Range{}.max, true}, {}};
const ValueSpec kComponent{ValueKind::kInteger, {0.0, kByteMax}, {}};
const ValueSpec kWord{ValueKind::kWord, {}, {}};
constexpr double kFinestResolution = 100000.0;  // pixels to the inch
const ValueSpec kResolution{ValueKind::kNumber, {0.0, kFinestResolution, true}, {}};

constexpr std::string_view kDefaultFont = "DejaVu Sans";

const ValueSpec kFlag{ValueKind::kFlag, {}, {}};
const ValueSpec kCount{ValueKind::kInteger, {0.0, kMostCopies}, {}};
const ValueSpec kLength{ValueKind::kLength, {0.0, Range{}.max}, {}};

/// What `cut` and `send` set of the page, the default layout and the plot settings.
std::vector<FieldSpec> PlotFields() {
  return {
      {"media",
       {ValueKind::kSize, {0.0, Range{}.max, true}, {}},
       "24x100",
       "the width and length of the media",
       nullptr},
      {"overlap", kLength, "0.5", "how far a page reaches into its neighbour", nullptr},
      {"gap", kLength, "1", "media left between pages and between copies", nullptr},
      {"copies", kCount, "1", "copies of each page, one after another along the media", nullptr},
      {"passes",
       {ValueKind::kInteger, {1.0, kMostPasses}, {}},
       "1",
       "how many times each copy is cut",
       nullptr},
      {"colour", kWord, "all", "the colour layer to cut, or all of them", nullptr},
      {"rotate", kFlag, "off", "the cutter's axes exchanged", nullptr},
      {"orientation",
       {ValueKind::kChoice, {}, {{"left", 0}, {"right", 1}}},
       "left",
       "the edge that panels are cut from",
       nullptr},
      {"margin", kLength, "0", "how far the default layout reaches beyond the drawing", nullptr},
      {"weed-border", kFlag, "off", "cut a frame round each page", nullptr},
      {"ignore-neighbours", kFlag, "off", "every page reaches into its neighbours by the overlap",
       nullptr},
      {"pause", kFlag, "off", "ask before each colour (answer ok to go on)", nullptr},
      {"pen-fill", kFlag, "off", "hatch filled objects with the pen", nullptr},
      {"pen-width", kLength, "0.02", "the pen's width for hatching; lines lie half of it apart",
       nullptr},
      {"fill-angle", {ValueKind::kAngle, {}, {}}, "0", "the direction of the hatch lines", nullptr},
      {"feed", kFlag, "off", "feed the media past the job at its end", nullptr},
  };
}

std::vector<FieldSpec> SendFields() {
  std::vector<FieldSpec> fields = {
      {"to",
       {ValueKind::kChoice, {}, {{"port", 0}, {"device", 1}, {"monitor", 2}}},
       "port",
       "where the job goes",
       nullptr}};
  for (FieldSpec& field : PlotFields()) fields.push_back(std::move(field));
  return fields;
}

std::vector<FieldSpec> PlotterFields() {
  return {
      {"port", kWord, "", "the port's path; empty keeps the one set before", nullptr},
      {"type",
       {ValueKind::kInteger, {0.0, kByteMax}, {}},
       "0",
       "the device type: 20 encoded polylines, 27 needs a link, 32 takes no saved jobs",
       nullptr},
      {"flags",
       {ValueKind::kInteger, {0.0, kWordMax}, {}},
       "0",
       "device flags: 256 raw output, 16384 takes no saved jobs",
       nullptr},
      {"panel-margin", kFlag, "on", "the overlap is reserved on a page's width too", nullptr},
      {"monitor",
       {ValueKind::kChoice, {}, {{"stopped", 0}, {"refused", 1}, {"as-is", 2}}},
       "as-is",
       "the cut monitor: stopped (started when a job comes), refused (cannot be started)",
       nullptr},
  };
}

/// Steps that draw: a colour layer, paths, rectangles, ellipses and text.
std::vector<HostStepSpec> DrawingSteps() {
  return {
      {"layer",
       "layer NAME [R G B]",
       "makes a colour layer current, creating it when its colour (0 to 255 each) is given",
       {{"NAME", kWord}, {"R", kComponent, true}, {"G", kComponent, true}, {"B", kComponent, true}},
       {},
       false,
       &CheckLayer,
       nullptr,
       &RunLayer},
      {"path",
       "path \"M x y L x y C x y x y x y Z ...\"",
       "one object from absolute M, L, C and Z; several loops make one compound; Z adds a line "
       "only where the ends differ",
       {{"DATA", kWord}},
       {},
       false,
       &CheckPath,
       nullptr,
       &RunPath},
      {"rect",
       "rect X0 Y0 X1 Y1",
       "a rectangle between two corners",
       {{"X0", kCoordinate}, {"Y0", kCoordinate}, {"X1", kCoordinate}, {"Y1", kCoordinate}},
       {},
       false,
       nullptr,
       nullptr,
       &RunRect},
      {"ellipse",
       "ellipse CX CY RX RY",
       "an ellipse about its centre, with its two radii",
       {{"CX", kCoordinate}, {"CY", kCoordinate}, {"RX", kPositiveLength}, {"RY", kPositiveLength}},
       {},
       false,
       nullptr,
       nullptr,
       &RunEllipse},
      {"text",
       "text X Y HEIGHT \"WORDS\" [font=NAME] [tracking=INCHES] [kerning=MODE] [arc=R]",
       "one line of text from the font's outlines, its baseline starting at X, Y; HEIGHT is "
       "the height of capitals",
       {{"X", kCoordinate}, {"Y", kCoordinate}, {"HEIGHT", kPositiveLength}, {"WORDS", kWord}},
       {{"font", kWord, kDefaultFont, "the font's family or full name", nullptr},
        {"tracking", kCoordinate, "0", "extra space between letters", nullptr},
        {"kerning",
         {ValueKind::kInteger, {kKerningOff, kKerningModes}, {}},
         "0",
         "automatic kerning of each word by its outlines: 0 off, 1 wide, 2 normal, 3 close, "
         "4 touching, 5 overlapping; 1 doubles the space between words, 3 to 5 narrow it",
         nullptr},
        {"arc", kLength, "0",
         "the radius of a circle whose top is X, Y: the text runs centred over it, clockwise; "
         "0 keeps it straight",
         nullptr}},
       false,
       &CheckText,
       &TextNeeds,
       &RunText},
  };
}

/// Steps on the drawing as a whole: selection, undo, reading files, the clipboard.
std::vector<HostStepSpec> DocumentSteps() {
  return {
      {"select",
       "select all | none | layer NAME | N...",
       "chooses the objects that the next command works on; objects count from 1 in picture "
       "order (layers in order, oldest first) and are selected in the order named",
       {{"WHAT", kWord, false, true}},
       {},
       false,
       &CheckSelect,
       nullptr,
       &RunSelect},
      {"undo",
       "undo",
       "takes back the last change of the drawing",
       {},
       {},
       false,
       nullptr,
       nullptr,
       &RunUndo},
      {"open",
       "open FILE [format=NAME]",
       "reads a drawing into this one; the format comes from the ending (.sar .spt .ai .dxf "
       ".dc2 .plt .hpgl .dwg .txt) or format=; without a click the drawing stays at its own "
       "coordinates",
       {{"FILE", kWord}},
       {{"format",
         {ValueKind::kChoice, {}, FormatChoices()},
         "auto",
         "the drawing's format",
         nullptr}},
       true,
       &CheckOpen,
       &OpenNeeds,
       &RunOpen},
      {"clipboard",
       "clipboard FILE [format=metafile|script]",
       "puts a file's bytes on the clipboard, for PasteFromClipboard: a metafile (.wmf) as a "
       "metafile picture, a script (.spt) in the script format",
       {{"FILE", kWord}},
       {{"format",
         {ValueKind::kChoice, {}, ClipboardFormatChoices()},
         "auto",
         "what the file holds",
         nullptr}},
       false,
       &CheckClipboard,
       nullptr,
       &RunClipboard},
      {"image",
       "image FILE X Y DPI",
       "reads a PNG or BMP file as a raster image whose top-left pixel corner lies at X, Y, "
       "DPI pixels to the inch, for Vectorize and the other raster commands; it is chained "
       "last and made current",
       {{"FILE", kWord}, {"X", kCoordinate}, {"Y", kCoordinate}, {"DPI", kResolution}},
       {},
       false,
       nullptr,
       nullptr,
       &RunImage},
  };
}

/// Steps that show or cut the drawing, and the cutter they cut on.
std::vector<HostStepSpec> OutputSteps() {
  return {
      {"picture",
       "picture FILE.svg",
       "writes what the screen would show, as SVG",
       {{"FILE", kWord}},
       {},
       false,
       nullptr,
       nullptr,
       &RunPicture},
      {"cut",
       "cut FILE.plt [media=WIDTHxLENGTH] [overlap=INCHES] ...",
       "cuts into a saved HP-GL file, 1016 units to the inch, through the drawing's panel "
       "layout or else the default one over the drawing; overlap, gap, copies, rotate and "
       "orientation shape the default layout (a layout of the drawing keeps its own)",
       {{"FILE", kWord}},
       PlotFields(),
       true,
       nullptr,
       &CutNeeds,
       &RunCut},
      {"send",
       "send [to=port|device|monitor] [media=WIDTHxLENGTH] ...",
       "cuts as `cut` does, but to the cutter's port, straight to the device, or through the "
       "cut monitor, which copies the job to the port",
       {},
       SendFields(),
       true,
       nullptr,
       &CutNeeds,
       &RunSend},
      {"plotter",
       "plotter [port=PATH] [type=N] [flags=N] [panel-margin=on|off] [monitor=...]",
       "says what cutter is attached: the port that takes its data (a device, a FIFO or a "
       "file), its type and flags, and whether the cut monitor can be started",
       {},
       PlotterFields(),
       false,
       nullptr,
       nullptr,
       &RunPlotter},
  };
}

std::vector<HostStepSpec> BuildHostSteps() {
  std::vector<HostStepSpec> steps = DrawingSteps();
  for (auto group : {DocumentSteps, OutputSteps})
    for (HostStepSpec& step : group()) steps.push_back(std::move(step));
  return steps;
}

}  // namespace

std::span<const HostStepSpec> HostSteps() {
  static const std::vector<HostStepSpec> steps = BuildHostSteps();
  return steps;
}

}  // namespace runner
