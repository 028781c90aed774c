/*
 * Builds the table that ties each module command to its export, its settings and the way it is
 * called. A field's setter writes a parsed value into the command's record, which travels as a
 * void pointer; ApplyDefaults does the same with the default texts, and a caller function then
 * hands the record to the export. Commands whose export has another signature, needs a dialog's
 * answer beforehand or follows the current colour bring a caller of their own. ModuleCommands
 * builds the table once and gives out a view of it.
 */
#include "runner/command_table.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "host/layers.h"
#include "host/params/align.h"

#include "host/params/arrange.h"
#include "host/params/cast_shadow.h"
#include "host/params/centerline.h"
#include "host/params/colours.h"
#include "host/params/difference.h"
#include "host/params/distort.h"
#include "host/params/drop_shadow.h"
#include "host/params/layers_guides.h"
#include "host/params/merge.h"
#include "host/params/node_editing.h"
#include "host/params/outline.h"
#include "host/params/panel_commands.h"
#include "host/params/panel_setup.h"
#include "host/params/photocut.h"
#include "host/params/round_corner.h"
#include "host/params/shadows.h"
#include "host/params/smoothing.h"
#include "host/params/stripes.h"
#include "host/params/stroke.h"
#include "host/params/trapping.h"
#include "host/params/vectorize.h"
#include "host/state.h"
#include "host/windowing.h"
#include "kelvra/exports.h"
#include "standin/dialogs/file_dialog_answer.h"
#include "standin/session.h"
#include "tormid/exports.h"

namespace runner {

namespace {

// CommandName takes off the first of these that fits. Exports that begin with neither, such as
// ModifyColorInfos, DoLoadColor and OpenandPlotfile, keep their whole name.
constexpr std::array<std::string_view, 2> kExportPrefixes = {"HF_", "STP_"};

// The bounds that the commands' fields take: a signed 16-bit word, a byte, a place in the palette
// (or -1 for the current colour), a length or a ratio either way, a width, a coordinate, a turn in
// degrees either way, a count of passes, and a size above zero.
constexpr double kWordMin = std::numeric_limits<std::int16_t>::min();
constexpr double kWordMax = std::numeric_limits<std::int16_t>::max();
// Besides inches, this bounds plain ratios through kLengthRange and the pixel tolerances of the
// two tracing commands, so a change here moves all of those limits together.
constexpr double kLongestLength = 100.0;
constexpr double kFarthestCoordinate = 1e6;
constexpr double kFullTurn = 360.0;
constexpr double kMostPasses = 1000.0;
constexpr Range kWordRange{kWordMin, kWordMax};
constexpr Range kByteRange{0.0, std::numeric_limits<std::uint8_t>::max()};
// The upper end is the largest signed 16-bit word and says nothing about the palette's length. A
// number inside the range can still lie past the last colour, which is why CallSetNewForeground
// compares with the palette's own count.
constexpr Range kPaletteIndex{0.0, kWordMax};
constexpr Range kDistortTypeRange{1.0, 26.0};
// The -1 that this lets through is kCurrentColour. The outline and shadow callers replace it by a
// real index before the export runs, so a field with this range needs a caller of that kind.
constexpr Range kPaletteIndexOrCurrent{-1.0, kWordMax};
constexpr Range kLengthRange{-kLongestLength, kLongestLength};
constexpr Range kWidthRange{0.0, kLongestLength};
constexpr Range kCoordinateRange{-kFarthestCoordinate, kFarthestCoordinate};
constexpr Range kTurnRange{-kFullTurn, kFullTurn};
constexpr Range kPassRange{0.0, kMostPasses};
// The third value leaves zero itself out, and the upper end is whatever Range has by default.
// Where 0 has a meaning of its own, as for the width and height of HF_Fit, kWidthRange is the one
// to use.
constexpr Range kPositiveRange{0.0, Range{}.max, true};
constexpr Range kSmoothnessRange{0.0, 100.0};

/// The plot file that OpenandPlotfile's open dialog answers with.
struct OpenPlotFileRecord {
  std::string file;
};

// The export has no parameters, so the record's file reaches it as the answer that its open dialog
// gets, and that answer has to be in place before the call. The status stays untouched here; the
// export's own number goes back as the result.
int CallOpenandPlotfile(void* export_address, host::FuncStatus&, void* record) {
  standin::SetFileDialogAnswer(static_cast<OpenPlotFileRecord*>(record)->file);
  const int sent = reinterpret_cast<int (*)()>(export_address)();
  // Clears the answer, so that a later file dialog does not find this command's file still set.
  standin::SetFileDialogAnswer({});
  return sent;
}

// The record must be a Record whose media takes a width and a length in that order, and the value
// must hold a Size, because std::get throws for another kind. The default 24x100 makes the media
// 24 wide and 100 long.
template <class Record>
void SetMedia(void* record, const Value& value) {
  const Size size = std::get<Size>(value);
  static_cast<Record*>(record)->media = {size.width, size.length};
}

// The member is a template argument, so one body serves different int words of the device record,
// and each instance is still a plain function that a field can hold as its setter. Numbers arrive
// as double even for whole-number fields; llround takes the nearest whole number, where a bare
// cast would turn 2.9999 into 2.
template <int host::PlotDeviceInfo::*Member>
void SetDeviceWord(void* record, const Value& value) {
  static_cast<host::PanelSetupParams*>(record)->device.*Member =
      static_cast<int>(std::llround(std::get<double>(value)));
}

/// The palette index of the current colour, as the host hands it to the colour dialogs.
std::int16_t CurrentColourIndex() {
  // Goes by the state that the palette entries carry, unlike CurrentLayerColourIndex, which starts
  // from the layer that takes new objects. An entry that comes back null is passed over.
  for (std::size_t index = 0; index < host::GetColorCount(); ++index) {
    const host::ColourDetail* entry = host::GetColorEntry(host::GetColorValue(index));
    if (entry && entry->state == host::ColorState::kCurrent)
      return static_cast<std::int16_t>(index);
  }
  // 0 is also the index of the first colour, so a caller cannot tell "none is current" from "the
  // first one is current".
  return 0;
}

// The export takes a window, a palette index and the custom colours instead of a status and a
// record, so it needs a caller of its own. decltype takes just the declared type from the header;
// the function that runs is the one at export_address.
int CallModifyColorInfos(void* export_address, host::FuncStatus&, void* record) {
  // The host keeps the colour chooser's custom colours from one call to the next.
  static host::CustomColours custom_colours{};
  using Export = decltype(&ModifyColorInfos);
  // The dialog's Load button may ask for a file while the export is still running, so the
  // library's name has to be waiting before the call. It is cleared again afterwards, whether the
  // dialog was accepted or not.
  standin::SetFileDialogAnswer(static_cast<host::ColourSpecsParams*>(record)->library);
  const int accepted = reinterpret_cast<Export>(export_address)(
      host::GetHostState().frame_window, CurrentColourIndex(), &custom_colours);
  standin::SetFileDialogAnswer({});
  return accepted;
}

// Takes its library name the same way as CallModifyColorInfos, through the answer set for the file
// dialog, because the export has no parameter for a file.
int CallDoLoadColor(void* export_address, host::FuncStatus&, void* record) {
  using Export = decltype(&DoLoadColor);
  standin::SetFileDialogAnswer(static_cast<host::LoadColourParams*>(record)->library);
  // The export gets addresses of these three to fill. They start empty for each call and are not
  // read afterwards: what goes back is whether the dialog was accepted, and the palette is left to
  // ModifyColorInfos.
  host::ColorNodes nodes;
  std::int16_t count = 0;
  std::int16_t capacity = 0;
  const int accepted = reinterpret_cast<Export>(export_address)(host::GetHostState().frame_window,
                                                                &nodes, &count, &capacity, 0);
  standin::SetFileDialogAnswer({});
  return accepted;
}

int CallSetNewForeground(void* export_address, host::FuncStatus&, void* record) {
  using Export = decltype(&SetNewForeground);
  const auto* params = static_cast<host::NewForegroundParams*>(record);
  // Tested before the cast to an unsigned word, where -1 would turn into 65535. The count is the
  // first index outside: with five colours the last valid index is 4, and 5 is refused. A refused
  // index returns 0 without calling the export.
  if (params->colour < 0 || static_cast<std::size_t>(params->colour) >= host::GetColorCount()) {
    return 0;
  }
  const int failed = reinterpret_cast<Export>(export_address)(
      static_cast<std::uint16_t>(params->colour), params->apply ? 1 : 0);
  // The export reports 0 for success, while the callers in this table return 0 when the work was
  // not done, so the result is turned round.
  return failed == 0 ? 1 : 0;
}

// These three go through CustomCommand, each with its own caller, since their exports take loose
// arguments. The records serve the table: their fields give the job's values a place until the
// caller passes them on.
std::vector<CommandSpec> ColourCommands() {
  return {
      CustomCommand<host::ColourSpecsParams>(
          "ModifyColorInfos",
          "the colour specs dialog: rename, recolour (Change and dialog:colour:R,G,B), add, "
          "delete and load colours. Its rows list the newest colour first; controls: list 600, "
          "edits 100 name, 101 notes, 102 vendor, 103 type, 104 part number, buttons 500 Delete, "
          "501 New, 502 Load, 503 Change. Load opens the library's dialog: list 600 current, "
          "601 library, combo boxes 700 vendor and 701 type, buttons 500 Add and 501 Remove",
          {Text<&host::ColourSpecsParams::library>("library", "",
                                                   "the vinyl library file that Load opens")},
          &CallModifyColorInfos),
      CustomCommand<host::LoadColourParams>(
          "DoLoadColor",
          "reads a vinyl library, shows its line errors and offers its colours in the "
          "load-colour dialog beside an empty list; the palette changes through "
          "ModifyColorInfos",
          {Text<&host::LoadColourParams::library>("library", "", "the vinyl library file")},
          &CallDoLoadColor),
      CustomCommand<host::NewForegroundParams>(
          "SetNewForeground",
          "makes a colour current, or with apply=on moves the selection onto its layer",
          {Integer<&host::NewForegroundParams::colour>("colour", "0", kPaletteIndex,
                                                       "the colour's place in the palette, from 0"),
           Flag<&host::NewForegroundParams::apply>("apply", "off",
                                                   "move the selection onto the colour's layer")},
          &CallSetNewForeground),
  };
}

// The numbers beside the words are what the record receives, so they have to stay those that the
// export reads. The help explains the kinds by position, divided by semicolons, so a new kind must
// take the same place in both lists. colour counts with result-colour=on, and tolerance for the
// weld's overlap removal and for the spread of masking.
CommandSpec MergeObjectsCommand() {
  using host::MergeObjectsParams;
  return Command<MergeObjectsParams>(
      "HF_MergeObjects", "weld, cut out, intersect, mask or separate the loops of the selection",
      {Choose<&MergeObjectsParams::fKind>(
           "kind", "weld",
           {{"weld", 0},
            {"cutout", 1},
            {"common", 2},
            {"xor", 3},
            {"masking", 4},
            {"loop-separation", 5}},
           "weld all; the first minus the second; what both cover; what one covers; the "
           "second kept only inside the first, which loses it; every closed loop apart"),
       Flag<&MergeObjectsParams::keep_cutter>("keep-cutter", "off",
                                              "cutout: keep the second, cutting object"),
       Flag<&MergeObjectsParams::result_colour>("result-colour", "off",
                                                "put the result into the colour named by colour="),
       Integer<&MergeObjectsParams::colour>(
           "colour", "0", kPaletteIndex,
           "the result's colour: its place in the palette, from 0 in the order made"),
       Length<&MergeObjectsParams::tolerance>(
           "tolerance", "0", kWidthRange,
           "the width of the weld's overlap removal and of masking's spread"),
       Flag<&MergeObjectsParams::nesting>(
           "nesting", "on", "holes inside their shapes; off keeps each path's own direction"),
       Choose<&MergeObjectsParams::overlap>("overlap", "off", {{"off", 0}, {"on", 1}},
                                            "weld: remove the overlaps between colours, leaving a "
                                            "band of the tolerance under each later colour; "
                                            "masking: spread by the tolerance")});
}

// gap-size and gap-percent both reach the record, and by-percent tells which of them counts.
// Despite its name gap-percent is a ratio: 0.5 beside a stripe 2 inches wide means a gap of 1
// inch. It shares the range of the lengths, so 50 passes the check too and means fifty stripe
// widths.
CommandSpec StripeCommand() {
  using host::StripeParams;
  return Command<StripeParams>(
      "HF_Stripe", "cuts the selected shapes into equal parallel stripes, colour by colour",
      {Integer<&StripeParams::nStripes>("stripes", "3", kWordRange,
                                        "how many stripes; at most one leaves the shapes whole"),
       Flag<&StripeParams::byPercent>("by-percent", "off",
                                      "the gap as a share of a stripe (gap-percent), not a size"),
       Length<&StripeParams::gapSize>("gap-size", "0.1", kLengthRange, "the width of each gap"),
       Number<&StripeParams::gapPercent>("gap-percent", "0.5", kLengthRange,
                                         "the gap's width over a stripe's: 0.5 is half"),
       Choose<&StripeParams::stripeAxis>("axis", "x", {{"x", 0}, {"y", 1}},
                                         "x: the stripes follow each other along x; y: along y"),
       Angle<&StripeParams::angle>("angle", "0", kTurnRange, "turns the whole pattern"),
       Flag<&StripeParams::isinvert>("invert", "off", "keep the gaps in place of the stripes")});
}

// gap-percent changes its meaning with the mode. At 0.5, proportional makes the first gap half of
// its period, while fixed-gap makes the last stripe half as wide as the first and takes the gaps
// from gap-size. angle counts for direction=angle and mirrored; up and down set a quarter turn
// themselves.
CommandSpec GradientStripeCommand() {
  using host::GradientStripeParams;
  return Command<GradientStripeParams>(
      "STP_GradientStripe",
      "cuts the selected shapes into stripes whose widths change across the selection",
      {Integer<&GradientStripeParams::nStripes>("stripes", "3", kWordRange,
                                                "how many stripes; at most one cuts nothing"),
       Length<&GradientStripeParams::firstOffset>("first-offset", "0", kLengthRange,
                                                  "how far the striped band starts inside"),
       Length<&GradientStripeParams::lastOffset>("last-offset", "0", kLengthRange,
                                                 "how far the striped band ends inside"),
       Length<&GradientStripeParams::gapSize>("gap-size", "0.1", kLengthRange,
                                              "fixed-gap: the width of each gap"),
       Number<&GradientStripeParams::gapPercent>(
           "gap-percent", "0.5", kLengthRange,
           "the gradient: proportional, the first gap's share of its period; fixed-gap, the "
           "last stripe's width over the first's"),
       Angle<&GradientStripeParams::angle>("angle", "0", kTurnRange,
                                           "turns the pattern (direction=angle or mirrored)"),
       Choose<&GradientStripeParams::gradientDirection>(
           "direction", "angle", {{"up", 0}, {"down", 1}, {"angle", 2}, {"mirrored", 3}},
           "up and down set the angle to a quarter turn either way; mirrored puts the widest "
           "stripe at the far end"),
       Choose<&GradientStripeParams::gradientMode>("mode", "proportional",
                                                   {{"proportional", 0}, {"fixed-gap", 1}},
                                                   "how the stripes and gaps share the band"),
       Flag<&GradientStripeParams::hStripeFlag>("h-stripe", "off", "kept in the record only"),
       Flag<&GradientStripeParams::byPercent>("by-percent", "off", "kept in the record only"),
       Flag<&GradientStripeParams::invertFlag>("invert", "off",
                                               "keep the gaps in place of the stripes")});
}

// stripe-percent is in whole percent, 50 for half, unlike the ratio of HF_Stripe. Its range admits
// every 16-bit word, so the table's check lets 150 through, and by the help it is then held to
// 100. CommandName turns the export into RadientStripe, spelled as the module spells it.
CommandSpec RadialStripeCommand() {
  using host::RadialStripeParams;
  return Command<RadialStripeParams>(
      "STP_RadientStripe", "cuts the selected shapes into sectors about a centre",
      {Length<&RadialStripeParams::centreX>("centre-x", "0", kCoordinateRange, "the centre's x"),
       Length<&RadialStripeParams::centreY>("centre-y", "0", kCoordinateRange, "the centre's y"),
       Integer<&RadialStripeParams::nStripes>("stripes", "8", kWordRange, "how many sectors"),
       Integer<&RadialStripeParams::stripePercent>(
           "stripe-percent", "50", kWordRange,
           "the share of each sector that the stripe takes (held to 0 to 100)"),
       Flag<&RadialStripeParams::invertFlag>("invert", "off",
                                             "keep the gaps in place of the stripes")});
}

// With the defaults the band starts at the centre and is 1 inch wide, the gaps take half of it,
// and the last of the three rings is half as wide as the first. outward is on by default, which
// puts the widest ring innermost. A band wider than the shapes reach is lowered to their farthest
// corner.
CommandSpec CircularStripeCommand() {
  using host::CircularStripeParams;
  return Command<CircularStripeParams>(
      "STP_CircularStripe",
      "cuts the selected shapes into rings about a centre, their widths changing across a band",
      {Integer<&CircularStripeParams::nStripes>("stripes", "3", kWordRange, "how many rings"),
       Length<&CircularStripeParams::innerRadius>("inner-radius", "0", kCoordinateRange,
                                                  "where the band of rings starts"),
       Integer<&CircularStripeParams::ratioPercent>(
           "ratio-percent", "50", kWordRange,
           "the last ring's width as a share of the first's (held to 0 to 100)"),
       Integer<&CircularStripeParams::gapPercent>(
           "gap-percent", "50", kWordRange,
           "the share of the band that the gaps take (held to 0 to 100)"),
       Length<&CircularStripeParams::centreX>("centre-x", "0", kCoordinateRange, "the centre's x"),
       Length<&CircularStripeParams::centreY>("centre-y", "0", kCoordinateRange, "the centre's y"),
       Length<&CircularStripeParams::bandWidth>(
           "band", "1", kCoordinateRange,
           "the band's width; lowered to the distance of the shapes' farthest corner"),
       Flag<&CircularStripeParams::invertFlag>("invert", "off",
                                               "keep the gaps in place of the rings"),
       Flag<&CircularStripeParams::outwardFlag>(
           "outward", "on", "the widest ring at the inner edge; off puts it at the outer edge")});
}

/// The palette index that stands for the current colour in a record's colour field.
constexpr std::int16_t kCurrentColour = -1;

/// The palette index of the colour whose layer takes new objects; 0 when none is current.
std::int16_t CurrentLayerColourIndex() {
  // The layer that takes new objects is the owner of the drawing's entity list, and the host gives
  // it as a colour handle. The records carry a palette index, so the handle is looked up in the
  // palette to find its place.
  const host::Handle colour = host::GetOwnerList(host::GetDrawingEntityList());
  for (std::size_t i = 0; i < host::GetColorCount(); ++i) {
    if (host::GetColorValue(i) == colour) return static_cast<std::int16_t>(i);
  }
  return 0;
}

/// Calls the outline or inline export with the current colour standing in for "current", so
/// that the record goes on following the current layer.
int CallOutlineExport(void* export_address, host::FuncStatus& status, void* record) {
  // Say the field holds -1 and the current layer has index 3: the export sees 3, and the record
  // holds -1 again afterwards. If layer 5 is current at the next run, that run uses 5. Without the
  // restoring line the first run would fix the colour, since a command's values last until they
  // are set again. An index that the job names, such as 2, passes through unchanged.
  auto& params = *static_cast<host::OutlineParams*>(record);
  // Kept in a flag, because the next line overwrites the field that this test reads, and the
  // restoring line after the call still needs the answer.
  const bool follows_current = params.colour == kCurrentColour;
  if (follows_current) params.colour = CurrentLayerColourIndex();
  using Export = decltype(&HF_DrawOutline);
  const int result = reinterpret_cast<Export>(export_address)(&status, &params);
  if (follows_current) params.colour = kCurrentColour;
  return result;
}

/// Calls a shadow export with the current colour standing in for "current" in its colour field.
template <class Record, std::int16_t Record::*Colour>
int CallShadowExport(void* export_address, host::FuncStatus& status, void* record) {
  // Record and colour member are template arguments, so both shadow records share one body and
  // each instance is a plain function for the table. The export arrives as an untyped address and
  // the cast settles its signature, so the Record named in the table must be the one that the
  // export takes.
  auto& params = *static_cast<Record*>(record);
  const bool follows_current = params.*Colour == kCurrentColour;
  if (follows_current) params.*Colour = CurrentLayerColourIndex();
  using Export = int (*)(host::FuncStatus*, Record*);
  const int result = reinterpret_cast<Export>(export_address)(&status, &params);
  if (follows_current) params.*Colour = kCurrentColour;
  return result;
}

// castType counts from 1, in the order in which the help explains the words. The angle is given an
// empty range, so the full-turn limit of the other commands' angles does not apply here. distance
// counts for under, gap and offset; behind and weld do without it.
CommandSpec CastShadowCommand() {
  using host::CastShadowParams;
  return CustomCommand<CastShadowParams>(
      "HF_CastShadow", "lays the selected shapes down on the selection's baseline as a shadow",
      {Number<&CastShadowParams::heightRatio>("height-ratio", "0.5", kLengthRange,
                                              "the shadow's height as a share of the selection's"),
       Angle<&CastShadowParams::castAngle>("angle", "45", {},
                                           "where the shadow leans, counter-clockwise from +x"),
       Choose<&CastShadowParams::castType>(
           "type", "behind", {{"behind", 1}, {"weld", 2}, {"under", 3}, {"gap", 4}, {"offset", 5}},
           "trimmed by the shapes; welded to them; reaching under them by the distance; keeping "
           "the distance from them; starting the distance along the shadow"),
       Length<&CastShadowParams::castDistance>("distance", "0.1", kLengthRange,
                                               "the reach or gap of under, gap and offset"),
       Integer<&CastShadowParams::colorId>(
           "colour", "-1", kPaletteIndexOrCurrent,
           "the shadow's colour: its place in the palette from 0, or -1 for the current one")},
      &CallShadowExport<CastShadowParams, &CastShadowParams::colorId>);
}

// With y pointing up, the default offsets of 0.1 and -0.1 put the shadow to the right of the
// shapes and below them. The size of spread is used, so -0.2 works like 0.2. Its default is 0, so
// the styles that reach, part or grow by the spread need it set before they differ visibly from
// the simple ones.
CommandSpec DropShadowCommand() {
  using host::DropShadowParams;
  return CustomCommand<DropShadowParams>(
      "HF_DropShadow", "a flat shadow of the selected shapes, moved by the drop, behind them",
      {Length<&DropShadowParams::dropX>("x-offset", "0.1", kLengthRange,
                                        "the shadow's move along x"),
       Length<&DropShadowParams::dropY>("y-offset", "-0.1", kLengthRange,
                                        "the shadow's move along y"),
       Choose<&DropShadowParams::dropStyle>("style", "behind",
                                            {{"behind", 1},
                                             {"weld", 2},
                                             {"under", 3},
                                             {"gap", 4},
                                             {"after-move", 5},
                                             {"spread-weld", 6},
                                             {"outline", 7},
                                             {"outline-all", 8}},
                                            "behind the shapes; welded to them; reaching under "
                                            "them by the spread; a gap of the spread; starting "
                                            "after the shapes moved by the spread; welded to the "
                                            "spread shapes; the gap style as an outline; that, "
                                            "with the shapes made outlines too"),
       Length<&DropShadowParams::spreadWidth>("spread", "0", kLengthRange,
                                              "how far the shadow grows (its size is used)"),
       Length<&DropShadowParams::outlineWidth>("outline", "0.05", kLengthRange,
                                               "the band of the outline styles"),
       Integer<&DropShadowParams::colorId>(
           "colour", "-1", kPaletteIndexOrCurrent,
           "the shadow's colour: its place in the palette from 0, or -1 for the current one")},
      &CallShadowExport<DropShadowParams, &DropShadowParams::colorId>);
}

// Serves both HF_DrawOutline and HF_DrawInline, which take the same record. Apart from name and
// help they differ in the default side, and a job may still set the other side for either.
// CallOutlineExport casts both addresses to the type of HF_DrawOutline, so the two exports must
// keep one signature.
CommandSpec OutlineCommand(std::string_view export_name, std::string_view help,
                           std::string_view default_side) {
  using host::OutlineParams;
  return CustomCommand<OutlineParams>(
      export_name, help,
      {Length<&OutlineParams::distance>("distance", "0.1", kLengthRange,
                                        "how far each pass offsets (its sign is not used)"),
       Length<&OutlineParams::second_distance>(
           "second-distance", "0", kLengthRange,
           "the width of a ring a pass writes at that distance; 0 writes bands from the shapes"),
       Choose<&OutlineParams::corner>("corner", "round", {{"bevel", 0}, {"round", 1}, {"mitre", 2}},
                                      "how corners and the ends of open paths are closed"),
       Choose<&OutlineParams::side>("side", default_side,
                                    {{"outward", 0}, {"inward", 1}, {"outward-no-holes", 2}},
                                    "which way the offset goes; outward-no-holes ignores holes"),
       Integer<&OutlineParams::repeat_count>("passes", "1", kPassRange,
                                             "how many times the offset is repeated"),
       Flag<&OutlineParams::weld>("weld", "off", "unite the overlapping results of each pass"),
       Flag<&OutlineParams::percent>("percent", "off",
                                     "the distances are percentages of the selection's size"),
       Flag<&OutlineParams::orient>(
           "orient", "on", "holes inside their shapes; off keeps each path's own direction"),
       Flag<&OutlineParams::contour_only>("contour-only", "off",
                                          "write the offset contour alone instead of a band"),
       Flag<&OutlineParams::keep_objects>("keep", "off", "keep the selected objects"),
       Integer<&OutlineParams::colour>(
           "colour", "-1", kPaletteIndexOrCurrent,
           "the new paths' colour: its place in the palette from 0, or -1 for the current one")},
      &CallOutlineExport);
}

/// Calls the block shadow with the current colour standing in for "current".
int CallBlockShadowExport(void* export_address, host::FuncStatus& status, void* record) {
  // The same exchange of the colour as in CallOutlineExport. The index put in is that of the layer
  // current when the export is called, not when the job set the value.
  auto& params = *static_cast<host::BlockShadowParams*>(record);
  const bool follows_current = params.colour == kCurrentColour;
  if (follows_current) params.colour = CurrentLayerColourIndex();
  using Export = decltype(&HF_BlockShadow);
  const int result = reinterpret_cast<Export>(export_address)(&status, &params);
  if (follows_current) params.colour = kCurrentColour;
  return result;
}

// kind is a bare number over the whole word range, so 0 or 9 passes the check and, by the help,
// makes no shadow. The default depth of 1 lies above 0.99 and so gives a parallel sweep; 0.5 makes
// the far face half the size of the shapes. gap counts for kinds 3 to 7, and offset-distance when
// replace is on.
CommandSpec BlockShadowCommand() {
  using host::BlockShadowParams;
  return CustomCommand<BlockShadowParams>(
      "HF_BlockShadow", "an extruded shadow behind the selected closed shapes",
      {Integer<&BlockShadowParams::shadow_kind>(
           "kind", "2", kWordRange,
           "1 behind the shapes, 2 the solid block, 3 with a gap round the shapes, 4 starting a "
           "gap further on, 5 to 7 an outline of the gap's width with the shapes cut away (5), "
           "the shapes grown (6), or grown and moved by the gap (7); others make no shadow"),
       Number<&BlockShadowParams::depth>(
           "depth", "1", kLengthRange,
           "the far face's size relative to the shapes; above 0.99 a parallel sweep"),
       Length<&BlockShadowParams::x_offset>("x-offset", "0.25", kLengthRange,
                                            "the shadow's offset along x"),
       Length<&BlockShadowParams::y_offset>("y-offset", "-0.25", kLengthRange,
                                            "the shadow's offset along y"),
       Length<&BlockShadowParams::gap_distance>("gap", "0", kLengthRange,
                                                "the gap or outline width of kinds 3 to 7"),
       Choose<&BlockShadowParams::offset_mode>(
           "replace", "off", {{"off", 0}, {"on", 1}},
           "replace the shapes by their inline band of offset-distance and shadow that"),
       Length<&BlockShadowParams::offset_distance>("offset-distance", "0", kLengthRange,
                                                   "the width of the inline band"),
       Integer<&BlockShadowParams::colour>(
           "colour", "-1", kPaletteIndexOrCurrent,
           "the shadow's colour: its place in the palette from 0, or -1 for the current one")},
      &CallBlockShadowExport);
}

/// Another export of the module that holds `export_address`; null when it has none.
void* SiblingExport(void* export_address, const char* name) {
  // The callers in this table get an address and no module handle, so the way goes backwards: from
  // the address to the file that contains it, from the file to a handle, and from the handle to
  // the wanted name.
  Dl_info info{};
  // dladdr returns 0 when the address lies in no loaded object. The result is then null, which the
  // preparing callers take as "no options dialog".
  if (::dladdr(export_address, &info) == 0 || !info.dli_fname) return nullptr;
  // With RTLD_NOLOAD, dlopen gives a handle just when the module is in memory already, so this
  // lookup does not load anything. The handle adds a reference to the module, which has to be
  // given back below.
  void* module = ::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
  if (!module) return nullptr;
  void* address = ::dlsym(module, name);
  ::dlclose(module);
  // The address outlives the handle, because the close gives back just the reference taken here.
  // It is good as long as whoever loaded the module keeps it loaded, so it is used at once and not
  // stored.
  return address;
}

/// Runs a command whose options dialog comes first, through the module's own preparation
/// export `prepare_name`, and the command only when the dialog is accepted.
template <class Params>
int CallAfterPreparation(void* export_address, host::FuncStatus& status, void* record,
                         const char* prepare_name) {
  auto* params = static_cast<Params*>(record);
  using Prepare = int (*)(Params*);
  // A module without this preparation export gives null, and the command then runs straight away
  // with the record as it stands.
  auto prepare = reinterpret_cast<Prepare>(SiblingExport(export_address, prepare_name));
  // The preparation and the command get the same record, so what is changed in the dialog is what
  // the command works with, and it stays in the record for later runs. A result of 0 means that
  // the dialog was not accepted, and the command is not called.
  if (prepare && prepare(params) == 0) {
    // The returned 0 alone would not tell a cancelled dialog from a command that failed, so the
    // status word says that nothing was done.
    status.status = host::StatusWord::kNothingDone;
    return 0;
  }
  using Export = int (*)(host::FuncStatus*, Params*);
  return reinterpret_cast<Export>(export_address)(&status, params);
}

// A caller in the table has three parameters and no place for the name of a preparation export.
// This function and its fellows for the difference and the photo cut bind that name and the record
// type.
int CallTrappingExport(void* export_address, host::FuncStatus& status, void* record) {
  return CallAfterPreparation<host::TrappingParams>(export_address, status, record, "HDH_Trapping");
}

int CallDifferenceExport(void* export_address, host::FuncStatus& status, void* record) {
  return CallAfterPreparation<host::DifferenceParams>(export_address, status, record,
                                                      "HDH_Difference");
}

// The order of the two objects decides the result, the first minus the second, and the first one's
// layer receives it. The single setting passes through the dialog of HDH_Difference before the
// command sees it, so the dialog can still change what the job chose.
CommandSpec DifferenceCommand() {
  return CustomCommand<host::DifferenceParams>(
      "HF_Difference",
      "cuts the second selected object out of the first, keeping curves exact; the result is "
      "one compound in the first one's layer",
      {Flag<&host::DifferenceParams::keep_cutter>("keep-cutter", "off",
                                                  "the second (cutting) object stays")},
      &CallDifferenceExport);
}

// first and second count with all-colours=off, and their defaults 0 and 1 name the first two
// colours of the palette. Their range starts at 0 because CallTrappingExport, unlike the shadow
// callers, puts in no index for the current colour. The width has no negative values either, since
// it measures a band.
CommandSpec TrappingCommand() {
  using host::TrappingParams;
  return CustomCommand<TrappingParams>(
      "HF_Trapping",
      "resolves the overlaps between colours and replaces the objects by one path per colour",
      {Choose<&TrappingParams::mode>(
           "mode", "trap", {{"trap", 0}, {"spread", 1}, {"knock-out", 2}},
           "trap: the earlier colour stays in a band of the width under each later one; "
           "spread: the later colour grows over the earlier one; knock-out: overlaps cut away"),
       Length<&TrappingParams::width>("width", "0.1", kWidthRange, "the trap or spread width"),
       Flag<&TrappingParams::all_colours>("all-colours", "on",
                                          "every colour takes part; off: first= and second="),
       Integer<&TrappingParams::first_colour>("first", "0", kPaletteIndex,
                                              "the first colour's place in the palette, from 0"),
       Integer<&TrappingParams::second_colour>("second", "1", kPaletteIndex,
                                               "the second colour's place in the palette, from 0"),
       Flag<&TrappingParams::all_objects>(
           "all-objects", "off", "every object of the visible colour layers, not the selection")},
      &CallTrappingExport);
}

/// The distortion types by number, as the options dialog lists them.
std::string_view DistortTypeHelp() {
  // Built at the first call and then kept, because the function gives out a view, and a view of a
  // local string would point at freed memory once the function returned.
  static const std::string help = [] {
    // The names arrive as one text divided by '@'. The two strings are joined with nothing between
    // them, so the '@' that parts the last name of one from the first name of the other has to
    // come from the strings themselves.
    const std::string names = standin::HostString(8003) + standin::HostString(8004);
    std::string text = "the distortion type:";
    int type = 1;
    std::size_t at = 0;
    while (at < names.size()) {
      // After the last '@' find gives npos, and min turns that into the end of the text. For
      // "Arc@Wave@" the ends are 3 and 8, and at then becomes 9, the size, so the loop stops: the
      // result lists 1 Arc and 2 Wave, and the closing '@' adds no empty third entry.
      const std::size_t end = std::min(names.find('@', at), names.size());
      if (type > 1) text.push_back(',');
      text.push_back(' ');
      text.append(std::to_string(type++));
      text.push_back(' ');
      text.append(names, at, end - at);
      at = end + 1;
    }
    return text;
  }();
  return help;
}

// The bounds of type are fixed in kDistortTypeRange, while the numbers in its help come from
// counting the host's names. The two must agree, or the help would list a type that the check
// refuses. preview is there to fill the dialog's box and does not change the result.
CommandSpec DistortCommand() {
  using host::DistortParams;
  return Command<DistortParams>(
      "HF_Distort",
      "bends the selection through an envelope: the options dialog, then the type's handles "
      "(drag@, ctrl+drag@, end) or its view dialog",
      {Integer<&DistortParams::type>("type", "1", kDistortTypeRange, DistortTypeHelp()),
       Choose<&DistortParams::direction>(
           "direction", "vertical", {{"vertical", 0}, {"both", 1}},
           "the curve types bend vertically only, or both ways (their sides read by parameter)"),
       Flag<&DistortParams::fine>("fine", "off",
                                  "the fine tolerance: 0.0001 of the envelope's larger side"),
       Flag<&DistortParams::keep_lines>("keep-lines", "off", "do not bend straight lines"),
       Flag<&DistortParams::preview>("preview", "off", "the dialog's preview box, not read")});
}

// The width is that of the whole band, so 0.1 reaches 0.05 to each side of an outline. Negative
// values pass the range because the sign is not used: -0.1 gives the same band as 0.1.
CommandSpec StrokeCommand() {
  return Command<host::StrokeParams>(
      "HF_Stroke",
      "after its options dialog, turns the outlines into cuttable strokes: each colour "
      "welded and cut by the later ones, and a band of the width centred on every outline",
      {Length<&host::StrokeParams::width>("width", "0.1", kLengthRange,
                                          "the band's whole width (its sign is not used)"),
       Flag<&host::StrokeParams::all_objects>(
           "all-objects", "off", "every object of the visible colour layers, not the selection")});
}

CommandSpec SmoothPathCommand() {
  return Command<host::SmoothPathParams>(
      "HF_SmoothPath",
      "replaces each selected object by smoothed paths, one per sub-path in its layer: flat "
      "curves become lines, runs of short elements fewer lines and curves, round curves arcs",
      {Integer<&host::SmoothPathParams::smoothness>(
          "smoothness", "50", kSmoothnessRange,
          "0 keeps within 0.002 inch of the source, 100 within 0.021 with the fewest nodes")});
}

// The words stand for 0 and 2, and no word gives 1. automatic is not a member of the record: it
// names a bit of the call's status, the same bit that HF_PanelSetup offers under the name plotter.
CommandSpec HorzPanelCommand() {
  return Command<host::HorzPanelParams>(
      "HF_HorzPanel",
      "lays a panel layout over a box of two clicks, or over the drawing when they meet "
      "(option:0 the drawing, option:1 each colour layer)",
      {Choose<&host::HorzPanelParams::mode>("cover", "layer", {{"layer", 0}, {"all", 2}},
                                            "what a layout over the drawing covers"),
       StatusFlag("automatic", host::status_flag::kFromCentre,
                  "lay the layout over the drawing without clicks")});
}

// size belongs to the cross and the circled mark; a rectangle takes its extent from the two
// clicks. The range refuses 0, so a mark without extent cannot be asked for.
CommandSpec RegMarkCommand() {
  return Command<host::RegMarkParams>(
      "HF_RegMark", "places a registration mark at a click, or a rectangle over two clicks",
      {Choose<&host::RegMarkParams::mode>(
           "style", "cross", {{"cross", 0}, {"circled", 1}, {"rectangle", 2}}, "the mark's shape"),
       Length<&host::RegMarkParams::size>("size", "0.5", kPositiveRange,
                                          "the cross's and the circle's size")});
}

// The first two fields are written out in full: name, kind and range, default, help and setter.
// The device type sits inside the record's device member, which one pointer to a member of the
// record does not reach, and the media takes a Size, so each brings its own setter. Without
// plotter=on the status bit stays clear and the device setup runs.
CommandSpec PanelSetupCommand() {
  return Command<host::PanelSetupParams>(
      "HF_PanelSetup", "sets up the device, or with plotter=on the plotter and its media",
      {{"media",
        {ValueKind::kSize, kPositiveRange, {}},
        "24x100",
        "the media's width and length, which the plotter setup makes the page",
        &SetMedia<host::PanelSetupParams>},
       {"device-type",
        {ValueKind::kInteger, kByteRange, {}},
        "0",
        "the device type that the device setup keeps",
        &SetDeviceWord<&host::PlotDeviceInfo::type>},
       StatusFlag("plotter", host::status_flag::kFromCentre,
                  "the plotter setup in place of the device setup")});
}

/// The options dialogs that a node command runs first, by their export names.
constexpr char kRoundCornerOptions[] = "HDH_RoundCorner";
// These names are arrays at namespace scope because a template argument of type const char* may
// point to such an object but not to a string literal.
constexpr char kAlignPathsOptions[] = "HDH_AlignPaths";
constexpr char kAlignPointsOptions[] = "HDH_AlignPoints";

/// Runs the options dialog first, through the module's own preparation export, and the command
/// only when the dialog is accepted.
template <class Record, const char* kPrepareExport>
int CallAfterOptions(void* export_address, host::FuncStatus& status, void* record) {
  using Prepare = int (*)(Record*);
  // Follows the same steps as CallAfterPreparation, but takes the export's name as a template
  // argument. Each instance therefore has the three parameters of a table caller and needs no
  // wrapper. Here too, a module without the preparation export goes straight on to the command.
  auto prepare = reinterpret_cast<Prepare>(SiblingExport(export_address, kPrepareExport));
  if (prepare && prepare(static_cast<Record*>(record)) == 0) {
    status.status = host::StatusWord::kNothingDone;
    return 0;
  }
  // The dialog worked on this same record, so the command runs with the values as they were
  // accepted, not with those that the job first set.
  return detail::CallExport<Record>(export_address, status, record);
}

// Both alignment commands share the record and the modes but have options dialogs of their own,
// HDH_AlignPaths and HDH_AlignPoints. The dialog's name is a template parameter because the caller
// is a plain function with no place to carry it at run time; passed as an ordinary argument, it
// could not reach CallAfterOptions.
template <const char* kPrepareExport>
CommandSpec NodeAlignCommand(std::string_view export_name, std::string_view help) {
  using host::NodeAlignParams;
  return CustomCommand<NodeAlignParams>(
      export_name, help,
      {Choose<&NodeAlignParams::mode>("mode", "horizontal",
                                      {{"horizontal", 0}, {"vertical", 1}, {"perpendicular", 2}},
                                      "how a node moves onto the line")},
      &CallAfterOptions<NodeAlignParams, kPrepareExport>);
}

CommandSpec RoundCornerCommand() {
  using host::RoundCornerParams;
  // The lower end keeps out zero and negative radii, with which there is no arc to draw. The upper
  // end is the common limit of 100 inches. The range checks the stored radius; with mode=drag the
  // radius comes from the gesture instead.
  constexpr Range kRadiusRange{1e-6, kLongestLength};
  return DoneWhenChanged(CustomCommand<RoundCornerParams>(
      "HF_RoundCorner",
      "rounds the clicked corner between two lines of a path, or every marked corner of the "
      "selected paths, with a circular fillet",
      {Choose<&RoundCornerParams::mode>("mode", "stored", {{"drag", 0}, {"stored", 1}},
                                        "drag: the radius is dragged from the corner; stored: "
                                        "the radius below"),
       Length<&RoundCornerParams::radius>("radius", "0.25", kRadiusRange, "the fillet's radius")},
      &CallAfterOptions<RoundCornerParams, kRoundCornerOptions>));
}

// The defaults, tolerance 1, noise 2 and both flags off, are the values that VectorizeOptions
// starts with. The command copies this record into those options, so the two sets should be
// changed together. A tolerance of 0 falls below kExactTraceTolerance and gives the pixel polygons
// without the curve fit.
CommandSpec VectorizeCommand() {
  using host::VectorizeParams;
  constexpr Range kNoiseLevels{0.0, 3.0};
  // The limit of the lengths serves as a plain number here: the tolerance may go up to 100 pixels,
  // not 100 inches. Zero is included because it asks for the exact outlines.
  constexpr Range kPixelTolerance{0.0, kLongestLength};
  return Command<VectorizeParams>(
      "HF_Vectorize",
      "traces the raster images inside a dragged box (drag@X0,Y0:X1,Y1, or two clicks; "
      "centre+ drags from the centre) into one closed path per outline and hole",
      {Number<&VectorizeParams::tolerance>(
           "tolerance", "1", kPixelTolerance,
           "pixels the fitted curves may stray; 0 gives the exact pixel outlines"),
       Integer<&VectorizeParams::noise_level>("noise", "2", kNoiseLevels,
                                              "how ragged the scan is taken to be, 0 to 3"),
       Flag<&VectorizeParams::curve_join>("curve-join", "off",
                                          "join the pieces of the fit smoothly after curves"),
       Flag<&VectorizeParams::limit_corners>("limit-corners", "off",
                                             "restore fewer sharp corners")});
}

/// The host calls the photo cut's preparation export first, as for any command; the command
/// runs its own dialog.
int CallPhotoCutExport(void* export_address, host::FuncStatus& status, void* record) {
  // If HDH_PhotoCut returns 0, the run ends there with nothing done, and the command's own dialog
  // does not open.
  return CallAfterPreparation<host::PhotoCutParams>(export_address, status, record, "HDH_PhotoCut");
}

// The record keeps lightness while the dialog shows darkness, and the two add up to 100:
// lightness=30 appears in the dialog as 70. A job that also fills in the dialog's edit 101
// therefore has to give the darkness there, not the number that it wrote for lightness.
CommandSpec PhotoCutCommand() {
  using host::PhotoCutParams;
  constexpr Range kPercentRange{0.0, 100.0};
  return WorksOnImages(CustomCommand<PhotoCutParams>(
      "HF_PhotoCut",
      "cuts the raster images inside a dragged box (drag@X0,Y0:X1,Y1, or two clicks) into "
      "stripes joined by a bar, thicker where the picture is light, traced into paths, then "
      "its dialog: edits 100 spacing (offered from the box), 101 darkness percent, 104 result "
      "width, 105 result height; radio buttons 300 horizontal, 301 vertical; check box 400 "
      "invert",
      {Integer<&PhotoCutParams::lightness>("lightness", "50", kPercentRange,
                                           "100 - the darkness that the dialog shows: how much "
                                           "of the spacing the core takes"),
       Choose<&PhotoCutParams::direction>("direction", "horizontal",
                                          {{"horizontal", 0}, {"vertical", 1}},
                                          "which way the stripes run"),
       Flag<&PhotoCutParams::invert>("invert", "off",
                                     "invert the picture: white stripes on black")},
      &CallPhotoCutExport));
}

// Two flags give three results. With outline off the strokes become centre lines; with outline on
// alone they become outlines; with with-centre on as well, their thickness decides. thinning-limit
// then draws the border: at 4, a stroke that is still thick after four thinning steps is outlined,
// and the thinner ones get centre lines.
CommandSpec CenterliningCommand() {
  using host::CenterlineParams;
  constexpr Range kNoiseLevels{0.0, 3.0};
  constexpr Range kPixelTolerance{0.0, kLongestLength};
  return DoneAtPoint(Command<CenterlineParams>(
      "HF_Centerlining",
      "traces the strokes of the current raster image inside a dragged box (drag@X0,Y0:X1,Y1, "
      "or two clicks; centre+ drags from the centre) as centre lines, outlines, or both",
      {Flag<&CenterlineParams::outline>("outline", "off",
                                        "outlines of the strokes in place of centre lines"),
       Flag<&CenterlineParams::with_centre>(
           "with-centre", "off",
           "with outline: centre lines of the thin strokes, outlines of the thick ones"),
       Integer<&CenterlineParams::thinning_limit>(
           "thinning-limit", "4", kWordRange,
           "with both: the most thinning steps; strokes still thick after them are outlined"),
       Number<&CenterlineParams::tolerance>("tolerance", "1", kPixelTolerance,
                                            "pixels the fitted curves may stray"),
       Integer<&CenterlineParams::noise_level>("noise", "2", kNoiseLevels,
                                               "how ragged the scan is taken to be, 0 to 3"),
       Flag<&CenterlineParams::curve_join>("curve-join", "off",
                                           "join the pieces of the fit smoothly after curves"),
       Flag<&CenterlineParams::loop_first>(
           "loop-first", "off", "trace the closed loops of the strokes first, as closed paths")}));
}

// The record is the struct declared above in this table, because the export itself knows no
// record. Its default is empty, which the command list prints as "none", so a job has to name the
// file.
CommandSpec OpenPlotFileCommand() {
  return CustomCommand<OpenPlotFileRecord>(
      "OpenandPlotfile", "sends a plot file to the cutter's port as it stands",
      {Text<&OpenPlotFileRecord::file>("file", "", "the plot file to send")}, &CallOpenandPlotfile);
}

// Nine points counted by rows: 0 to 2 along the top, 3 to 5 through the middle, 6 to 8 along the
// bottom, so a point is three times its row plus its column. 4 is the centre of the box, and 6,
// the default of HF_Duplicate, is its lower left corner.
constexpr Range kReferenceRange{0.0, 8.0};

// The numbers do not follow the order of the words: relative, the default, is 1 and absolute is 0.
// x and y are an offset, a place or a distance from a page edge, as the mode says. page-x uses 4,
// 8 and 12 and page-y 1, 2 and 3, so the two share no bit: right with top is 8 and 2.
CommandSpec MoveCommand() {
  using host::MoveParams;
  return Command<MoveParams>(
      "HF_Move", "moves the selection, or a copy of it, by numbers or onto the page",
      {Choose<&MoveParams::mode>("mode", "relative",
                                 {{"relative", 1}, {"absolute", 0}, {"page", 2}},
                                 "by x and y, the reference point to x and y, or onto the page"),
       Length<&MoveParams::x>("x", "0", kCoordinateRange, "the offset or the place across"),
       Length<&MoveParams::y>("y", "0", kCoordinateRange, "the offset or the place up"),
       Flag<&MoveParams::copy>("copy", "off", "move a copy; the selected objects stay"),
       Integer<&MoveParams::reference>("reference", "0", kReferenceRange,
                                       "the box point placed, 0 to 8 by rows from the top left"),
       Choose<&MoveParams::page_x>(
           "page-x", "none", {{"none", 0}, {"left", 4}, {"right", 8}, {"centre", 12}},
           "with mode=page: x from the left or right page edge, or centred"),
       Choose<&MoveParams::page_y>(
           "page-y", "none", {{"none", 0}, {"bottom", 1}, {"top", 2}, {"centre", 3}},
           "with mode=page: y from the bottom or top page edge, or centred")});
}

// angle has two uses: it is the turn of mode=place, and with two-points it steps in when both
// clicks fall on one spot and so give no direction. target and target-angle belong to mode=align,
// and target-angle counts with target=angle. The two angles are of different field kinds, Number
// and Angle, so one cannot simply stand in for the other.
CommandSpec RotateCommand() {
  using host::RotateParams;
  return Command<RotateParams>(
      "HF_Rotate",
      "turns the selection, or a copy: about a click towards a second click, placed at a click, "
      "or so that the line of two clicks lies along a target direction",
      {Choose<&RotateParams::mode>("mode", "two-points",
                                   {{"two-points", 0}, {"place", 1}, {"align", 2}},
                                   "how the clicks give the turn"),
       Flag<&RotateParams::copy>("copy", "off", "turn a copy; the selected objects stay"),
       Number<&RotateParams::angle>("angle", "0", kTurnRange,
                                    "degrees: the turn placed, or the one that two clicks on one "
                                    "spot take"),
       Choose<&RotateParams::target>("target", "horizontal",
                                     {{"horizontal", 0}, {"vertical", 1}, {"angle", 2}},
                                     "the direction that the aligned line takes"),
       Angle<&RotateParams::target_angle>("target-angle", "0", kTurnRange,
                                          "degrees: the direction of target=angle")});
}

// beside and distance belong together: the axis then lies at that distance from the nearer side of
// the selection. The click already tells the side, so the distance needs no sign and its range
// starts at 0. HF_MirrorVert uses the same record type but offers none of these settings.
CommandSpec MirrorCommand() {
  using host::MirrorParams;
  return Command<MirrorParams>(
      "HF_MirrorHoriz",
      "mirrors the selection, or a copy, across an axis through a click, or through two clicks",
      {Choose<&MirrorParams::axis>("axis", "vertical",
                                   {{"vertical", 0}, {"horizontal", 1}, {"line", 2}},
                                   "the axis: vertical, horizontal, or the line of two clicks"),
       Flag<&MirrorParams::copy>("copy", "off", "mirror a copy; the selected objects stay"),
       Flag<&MirrorParams::beside>("beside", "off",
                                   "put the axis at the distance beside the nearer side"),
       Length<&MirrorParams::distance>("distance", "0", kWidthRange,
                                       "how far the axis lies beside the selection")});
}

// x and y change their meaning with the mode. For a box 2 inches wide, x=3 moves each copy on by 3
// inches as an offset but by 5 as a gap, since a gap runs from the edge of one box to the edge of
// the next. mode=place makes one copy at a point, so copies does not count there, while reference
// does.
CommandSpec DuplicateCommand() {
  using host::DuplicateParams;
  return Command<DuplicateParams>(
      "HF_Duplicate", "copies the selection by an offset, a gap, or once to a point",
      {Choose<&DuplicateParams::mode>("mode", "offset", {{"offset", 0}, {"gap", 1}, {"place", 2}},
                                      "x and y as offsets, as gaps between boxes, or as a point"),
       Length<&DuplicateParams::x>("x", "0", kCoordinateRange, "the offset, gap or place across"),
       Length<&DuplicateParams::y>("y", "0", kCoordinateRange, "the offset, gap or place up"),
       Integer<&DuplicateParams::copies>("copies", "1", kWordRange,
                                         "how many copies, each beyond the one before"),
       Integer<&DuplicateParams::reference>("reference", "6", kReferenceRange,
                                            "with mode=place: the box point placed, 0 to 8 by "
                                            "rows from the top left")});
}

// count includes the placed object: count=5 means the one at the click and four more, whereas
// copies in HF_Duplicate leaves the original out. With the default of 1 the selection is just
// placed. angle=90 puts 90 degrees between neighbours while angle-step is on, and spreads the
// whole series over 90 degrees when it is off. rows and columns are for the grid.
CommandSpec StepRepeatCommand() {
  using host::StepRepeatParams;
  return Command<StepRepeatParams>(
      "HF_StepRepeat",
      "places the selection at a click and copies it along a line, into a grid or round a circle",
      {Choose<&StepRepeatParams::type>(
           "type", "diagonal",
           {{"diagonal", 0}, {"column", 1}, {"row", 2}, {"grid", 3}, {"circle", 4}, {"turning", 5}},
           "the series' shape; turning copies turn with the circle"),
       Length<&StepRepeatParams::x>("x", "0", kLengthRange, "the step or gap across"),
       Length<&StepRepeatParams::y>("y", "0", kLengthRange, "the step or gap up"),
       Flag<&StepRepeatParams::steps>("steps", "on", "x and y are steps; off, gaps between boxes"),
       Length<&StepRepeatParams::radius>("radius", "1", kWidthRange, "the circle's radius"),
       Number<&StepRepeatParams::start_angle>("start-angle", "0", kTurnRange,
                                              "degrees: where on the circle the series starts"),
       Number<&StepRepeatParams::angle>("angle", "0", kTurnRange,
                                        "degrees: the step round the circle, or the whole spread"),
       Flag<&StepRepeatParams::angle_step>("angle-step", "on",
                                           "the angle is the step; off, the whole spread"),
       Integer<&StepRepeatParams::rows>("rows", "1", kWordRange, "the grid's rows"),
       Integer<&StepRepeatParams::columns>("columns", "1", kWordRange, "the grid's columns"),
       Integer<&StepRepeatParams::count>("count", "1", kWordRange,
                                         "objects in a line or circle, the placed one included"),
       Flag<&StepRepeatParams::keep>("keep", "off", "place a copy; the selected objects stay")});
}

// 0 is a setting of its own here, so the range of width and height has to include it. Width and
// height are separate: width=10 alone keeps the height as it was and so changes the proportions.
// margin comes off both sides, so a width of 10 with a margin of 1 leaves 8, and a negative margin
// adds instead.
CommandSpec FitCommand() {
  using host::FitParams;
  return Command<FitParams>(
      "HF_Fit",
      "scales the selection to a width and height and places it at a click by a reference point "
      "(key:tab takes the next one; end keeps the centre)",
      {Length<&FitParams::width>("width", "0", kWidthRange, "the width; 0 keeps the selection's"),
       Length<&FitParams::height>("height", "0", kWidthRange,
                                  "the height; 0 keeps the selection's"),
       Length<&FitParams::margin>("margin", "0", kLengthRange,
                                  "taken off each side of the width and height"),
       Flag<&FitParams::fit_all>("fit-all", "off", "scale every object of the drawing alike")});
}

// The codes run from 1 to 8, and no word gives 0. centre and centres differ by one letter but not
// in the same result: 6 lines up the horizontal centres, and 7 both the horizontal and the
// vertical ones.
CommandSpec AlignCommand() {
  using host::AlignParams;
  return Command<AlignParams>(
      "HF_Align", "lines the selected objects up with the first one, or one object with the page",
      {Choose<&AlignParams::code>("to", "left",
                                  {{"left", 1},
                                   {"right", 2},
                                   {"top", 3},
                                   {"bottom", 4},
                                   {"middle", 5},
                                   {"centre", 6},
                                   {"centres", 7},
                                   {"baseline", 8}},
                                  "the edges or centres lined up: middle the vertical centres, "
                                  "centre the horizontal ones, centres both")});
}

// The gap may be negative: -0.5 passes the range and stands for neighbouring boxes that overlap by
// half an inch. The first object keeps its place, so the order of the objects decides where the
// row or column ends up.
CommandSpec SpacingCommand() {
  using host::SpacingParams;
  return Command<SpacingParams>(
      "HF_Spacing", "puts a gap between neighbouring selected objects; the first stays",
      {Choose<&SpacingParams::direction>("direction", "horizontal",
                                         {{"horizontal", 0}, {"vertical", 1}}, "a row or a column"),
       Length<&SpacingParams::gap>("gap", "0", kLengthRange, "the gap between boxes")});
}

// colour counts for toggle, solo and current; normal shows every colour and does not depend on it.
// The default is therefore the first colour of the palette, not the current one.
CommandSpec ChangeLayerStatusCommand() {
  return Command<host::LayerStatusParams>(
      "HF_ChangeLayerStatus", "shows, hides or solos colour layers",
      {Choose<&host::LayerStatusParams::mode>(
           "mode", "toggle", {{"toggle", 0}, {"normal", 1}, {"solo", 2}, {"current", 3}},
           "toggle the colour between shown and hidden; show every colour; hide every other "
           "colour; or only make it current"),
       Integer<&host::LayerStatusParams::colour>("colour", "0", kWordRange,
                                                 "the colour's place in the palette, from 0")});
}

// The empty list means that a job can set nothing, but the export still gets a record, with the
// values that a new GuideParams has. HF_CreateGuide uses the same record type and offers its mode
// under the name orientation.
CommandSpec GuideCommand(std::string_view export_name, std::string_view help) {
  return Command<host::GuideParams>(export_name, help, {});
}

CommandSpec CreateGuideCommand() {
  return Command<host::GuideParams>(
      "HF_CreateGuide", "draws a guide across the view through a click",
      {Choose<&host::GuideParams::mode>("orientation", "horizontal",
                                        {{"horizontal", 0}, {"vertical", 1}},
                                        "a guide of constant y or of constant x")});
}

// The order of the entries is the order in which the command list prints them. The helper follows
// from the export: Command is for one that takes a status and a record, CommandWithoutRecord for
// one without settings, and a builder with CustomCommand for one that needs its own caller.
// DoneWhenChanged, DoneAtPoint and WorksOnImages go round a finished entry. Command with an empty
// list, as for HF_CurveToLine, still names a record type.
std::vector<CommandSpec> BuildModuleCommands() {
  // Each command of the modules is one entry here, in the form that command_table.h shows.
  std::vector<CommandSpec> commands = {
      MergeObjectsCommand(),
      StripeCommand(),
      GradientStripeCommand(),
      RadialStripeCommand(),
      CircularStripeCommand(),
      OutlineCommand("HF_DrawOutline", "an outline round the selected shapes", "outward"),
      OutlineCommand("HF_DrawInline", "an inline inside the selected shapes", "inward"),
      BlockShadowCommand(),
      TrappingCommand(),
      StrokeCommand(),
      CastShadowCommand(),
      DropShadowCommand(),
      DistortCommand(),
      SmoothPathCommand(),
      CommandWithoutRecord("HF_GinsuCut",
                           "cuts along a line of two clicks: closed shapes fall apart, open paths "
                           "are cut, a line ending inside a shape slits it open; nothing selected "
                           "cuts everything the line reaches"),
      CommandWithoutRecord("HF_SolidPaths",
                           "turns the selected paths counter-clockwise, so that they are solid"),
      CommandWithoutRecord("HF_HolePaths",
                           "turns the selected paths clockwise, so that they are holes"),
      CommandWithoutRecord("HF_AutomaticPaths",
                           "rebuild the selected paths as compounds: holes inside their shapes"),
      HorzPanelCommand(),
      RegMarkCommand(),
      CommandWithoutRecord("HF_DrawMode", "shows the drawing"),
      CommandWithoutRecord("HF_PasteFromClipboard",
                           "pastes the clipboard's script or metafile picture; a click places it"),
      CommandWithoutRecord("HF_PanelMode", "shows the panel view with its layouts"),
      PanelSetupCommand(),
      CommandWithoutRecord("HF_PlotMacro", "reports success"),
      CommandWithoutRecord("HF_Sketch",
                           "one gesture of the object pick tool: a click selects, a drag on empty "
                           "space selects by a marquee, on a selected object moves the selection, "
                           "on a frame handle scales the object"),
      CommandWithoutRecord("HF_AddPoint",
                           "adds a node at the click on a path, keeping the outline"),
      DoneWhenChanged(CommandWithoutRecord(
          "HF_DeletePoint",
          "deletes the marked nodes of the selected paths, or the clicked node, merging its two "
          "segments")),
      CommandWithoutRecord("HF_BreakPath",
                           "opens a path at the click, or every path that a dragged knife line "
                           "crosses at each crossing"),
      CommandWithoutRecord("HF_CloseOpenPath",
                           "closes the selected open paths with a line back to their start"),
      CommandWithoutRecord("HF_SplitPath",
                           "splits a closed path along the line between two points on it, or "
                           "every closed path that a dragged knife line crosses twice"),
      DoneWhenChanged(CommandWithoutRecord(
          "HF_Linearize",
          "straightens the sections between marked nodes of the selected paths, or between two "
          "points on a path")),
      CommandWithoutRecord("HF_CurveSketch",
                           "one gesture of the node pick tool: a click selects a path, toggle+ "
                           "marks a node, a drag on empty space marks the nodes inside, on a "
                           "node drags it, on a segment moves or bends it, on one of several "
                           "selected paths moves them; a click on a node and a drag from one of "
                           "its handles reshapes it"),
      CommandWithoutRecord("HF_Compound",
                           "joins the selected objects into one compound for each colour layer"),
      CommandWithoutRecord("HF_UnCompound",
                           "takes the selected compounds apart into their paths, in their place"),
      CommandWithoutRecord("HF_ReversePaths", "reverses the direction of the selected paths"),
      Command<host::CurveToLineParams>("HF_CurveToLine",
                                       "merges runs of marked nodes whose segments are straight "
                                       "and in line within 15 degrees into single lines",
                                       {}),
      RoundCornerCommand(),
      NodeAlignCommand<kAlignPathsOptions>(
          "HF_AlignPaths",
          "moves each selected path so that its one marked node lands on a line placed by clicks"),
      NodeAlignCommand<kAlignPointsOptions>(
          "HF_AlignPoints",
          "moves the marked nodes of the selected paths onto a line placed by clicks"),
      CommandWithoutRecord("HF_Corner",
                           "replaces the part of a path between two points on it by two lines "
                           "along the path's tangents there, meeting in a sharp corner"),
      CommandWithoutRecord("HF_Smoothen",
                           "replaces the part of a path between two points on it by one curve "
                           "that follows the path's tangents there"),
      CommandWithoutRecord("HF_SharpCorner",
                           "sharpens every run of marked curve nodes of the selected paths that "
                           "turns like the rounded corner inside a sample rectangle"),
      CommandWithoutRecord("HF_RasterPlot", "reports success"),
      CommandWithoutRecord("HF_BringToFront",
                           "moves each selected object to the front of its layer"),
      CommandWithoutRecord("HF_SendToBack", "moves each selected object to the back of its layer"),
      ChangeLayerStatusCommand(),
      CommandWithoutRecord("HF_SelectAll", "selects every object of the shown layers"),
      CommandWithoutRecord("HF_Clear", "deletes the selection"),
      CommandWithoutRecord("HF_ConvertToPath",
                           "replaces each selected object but a compound by plain paths"),
      CommandWithoutRecord("HF_MakeGuide", "turns the selected objects into guides"),
      CreateGuideCommand(),
      CommandWithoutRecord("HF_ReleaseAllGuide",
                           "turns the selected guides back into objects of the current colour"),
      GuideCommand("HF_LockGuides", "locks or unlocks the guides"),
      GuideCommand("HF_HideGuides", "hides or shows the guides"),
      OpenPlotFileCommand(),
      DifferenceCommand(),
      CommandWithoutRecord("HF_Intersect",
                           "keeps what the two selected objects (in one layer) have in common, "
                           "keeping curves exact; the result is one compound"),
      VectorizeCommand(),
      CenterliningCommand(),
      MoveCommand(),
      RotateCommand(),
      MirrorCommand(),
      DuplicateCommand(),
      StepRepeatCommand(),
      FitCommand(),
      AlignCommand(),
      SpacingCommand(),
      Command<host::MirrorParams>("HF_MirrorVert", "reports success and changes nothing", {}),
      CommandWithoutRecord("HF_NoiseCleaning",
                           "removes black specks of the raster images inside a dragged box "
                           "(drag@X0,Y0:X1,Y1, or two clicks), changing their pixels in place"),
      CommandWithoutRecord("HF_HoleFilling",
                           "fills small white holes of the raster images inside a dragged box "
                           "(drag@X0,Y0:X1,Y1, or two clicks), changing their pixels in place"),
      PhotoCutCommand(),
  };
  // The entries can be moved out because the vector is a temporary that nothing else holds, and
  // the loop keeps it alive until its end. The colour commands thus close the list.
  for (CommandSpec& command : ColourCommands()) commands.push_back(std::move(command));
  return commands;
}

}  // namespace

// Null means that the command has no setting of that name, so a caller has to test the result.
// Names must match exactly, capitals included. The pointer leads into this spec's own fields and
// is good as long as the spec is neither changed nor destroyed.
const FieldSpec* CommandSpec::Field(std::string_view field_name) const {
  for (const FieldSpec& field : fields) {
    if (field.name == field_name) return &field;
  }
  return nullptr;
}

std::span<const CommandSpec> ModuleCommands() {
  // The first call builds the table, once even when several threads arrive together. The build
  // runs DistortTypeHelp, which reads the host's strings, so these must be readable by then. The
  // vector is not changed afterwards, so spans and pointers into it stay valid until the program
  // ends.
  static const std::vector<CommandSpec> commands = BuildModuleCommands();
  return commands;
}

// HF_Stripe gives Stripe and STP_GradientStripe gives GradientStripe. One prefix comes off at
// most. Two exports that differ just in their prefix would get the same name, so the table must
// not hold such a pair. The result is a view into the argument and must not outlive the text
// behind it.
std::string_view CommandName(std::string_view export_name) {
  for (std::string_view prefix : kExportPrefixes) {
    if (export_name.starts_with(prefix)) return export_name.substr(prefix.size());
  }
  return export_name;
}

// The record must be of the type that the spec was made for: the setters cast the void pointer
// without a check. Values that a job set earlier are overwritten, so this belongs before the job's
// own settings, not after them.
void ApplyDefaults(const CommandSpec& spec, void* record) {
  for (const FieldSpec& field : spec.fields) {
    // The defaults go through the parser that field values are made for, so a default has to keep
    // to its own field's kind and range. One that cannot be read leaves the member as the record
    // had it, and a field without a setter is passed over.
    ParsedValue parsed = ParseValue(field.value, field.default_text);
    // Every default is proven readable by the table's own test.
    if (parsed.value && field.set) field.set(record, *parsed.value);
  }
}

}  // namespace runner
