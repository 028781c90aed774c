#include "runner/host_steps.h"

#include "runner/step_runs.h"

namespace runner {

namespace {

// Coordinates are not bounded here: the document refuses what it cannot hold.
const ValueSpec kCoordinate{ValueKind::kLength, {}, {}};
const ValueSpec kPositiveLength{ValueKind::kLength, {0.0, Range{}.max, true}, {}};
const ValueSpec kComponent{ValueKind::kInteger, {0.0, 255.0}, {}};
const ValueSpec kWord{ValueKind::kWord, {}, {}};

constexpr std::string_view kDefaultFont = "DejaVu Sans";

std::vector<HostStepSpec> BuildHostSteps() {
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
       "text X Y HEIGHT \"WORDS\" [font=NAME] [tracking=INCHES]",
       "one line of text from the font's outlines, its baseline starting at X, Y; HEIGHT is "
       "the height of capitals",
       {{"X", kCoordinate}, {"Y", kCoordinate}, {"HEIGHT", kPositiveLength}, {"WORDS", kWord}},
       {{"font", kWord, kDefaultFont, "the font's family or full name", nullptr},
        {"tracking", kCoordinate, "0", "extra space between letters", nullptr}},
       false,
       &CheckText,
       nullptr,
       &RunText},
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
       "cut FILE.plt [media=WIDTHxLENGTH] [overlap=INCHES]",
       "cuts every layer into a saved HP-GL file, 1016 units to the inch",
       {{"FILE", kWord}},
       {{"media",
         {ValueKind::kSize, {0.0, Range{}.max, true}, {}},
         "24x100",
         "the width and length of the media",
         nullptr},
        {"overlap",
         {ValueKind::kLength, {0.0, Range{}.max}, {}},
         "0.5",
         "how far panels overlap",
         nullptr}},
       false,
       nullptr,
       &CutNeeds,
       &RunCut},
  };
}

}  // namespace

std::span<const HostStepSpec> HostSteps() {
  static const std::vector<HostStepSpec> steps = BuildHostSteps();
  return steps;
}

}  // namespace runner
