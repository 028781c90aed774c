// Random chains of the drawing commands on real lettering, each command taking what the ones
// before it left: weld, cutout and common, outline and inline, the three shadows, the stripe
// fills, the knife, solid and hole marking, the pick tool's moves and handle scales, node edits,
// arrangement, difference and intersect, an envelope, Vectorize of a scanned picture, SmoothPath,
// and the cut. The commands run as the program runs them, from job lines, with both modules
// loaded. After every step the drawing is finite and of a sane size, and closed unless a step
// opened a path on purpose; one undo gives back exactly the drawing before the step; the step
// run again writes the same drawing; a step that fails leaves the drawing as it was. A failing
// chain shows itself as a job that `sarvello run` replays. SARVELLO_PROPERTY_CASES sets how many
// chains run, and SARVELLO_CHAIN_FACES (sans, serif or script) keeps the lettering to one kind
// of face, with seeds of its own; SARVELLO_CHAIN_TRACE=1 prints every line before it runs, so
// that a chain that never ends shows its job too. SARVELLO_CHAIN_REGIONS names a file that
// takes the operands and results of every region command, for tools/check_region_results.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "host/entities.h"
#include "host/selection.h"
#include "host/state.h"
#include "runner/command_table.h"
#include "runner/drawing_order.h"
#include "runner/host_steps.h"
#include "runner/job_check.h"
#include "runner/job_run.h"
#include "runner/job_text.h"
#include "runner/modules.h"
#include "standin/rovix/image_files.h"
#include "tests/support/document_dump.h"
#include "tests/support/document_test.h"
#include "tests/support/hpgl_strokes.h"

namespace runner {
namespace {

namespace fs = std::filesystem;
using host::Handle;
using sarvello::test::DumpDifference;
using sarvello::test::DumpDocument;
using sarvello::test::DumpHandles;
using sarvello::test::IsClosed;
using sarvello::test::NodeCount;
using sarvello::test::OutlineLength;

constexpr unsigned kDefaultChains = 120;
constexpr int kShortestChain = 4;
constexpr int kLongestChain = 9;
/// Above this many objects the next step welds them, so a chain stays quick.
constexpr std::size_t kCrowded = 60;
/// Above this many loops a chain ends: copies of shadows of copies multiply them, and a weld of
/// thousands of loops takes many seconds.
constexpr std::size_t kMostLoops = 800;
/// More objects than any chain of these commands can make from a few letters.
constexpr std::size_t kMostObjects = 2000;
/// How far beyond the lettering and the drawing before it a step can reach, in inches, and in
/// diagonals of that drawing: copies set side by side, a long cast shadow.
constexpr double kFarthestReach = 20.0;
constexpr double kFarthestReachDiagonals = 3.0;
/// A closed path needs its start and two segments to enclose anything; an open one, one segment.
constexpr std::size_t kFewestNodes = 3;
constexpr std::size_t kFewestOpenNodes = 2;
constexpr double kPlotUnitsPerInch = 1016.0;
/// What the default layout puts on one page of 24 x 100 media, across and along, in inches.
constexpr host::Point2D kOnePage = {23.0, 99.0};
/// The blade's length may differ from the outlines' by rounding to plotter units and by
/// flattening curves: this share, and this many inches.
constexpr double kCutLengthShare = 0.01;
constexpr double kCutLengthSlack = 0.05;
/// The cut's extent may differ from the drawing's box by this many plotter units.
constexpr double kCutExtentSlack = 3.0;

// ---- Choosing at random, the same way everywhere ----

class Draw {
 public:
  explicit Draw(unsigned seed) : engine_(seed) {}
  /// 0 to n - 1.
  std::size_t Below(std::size_t n) { return engine_() % n; }
  bool Chance(unsigned percent) { return Below(100) < percent; }
  template <class T, std::size_t N>
  const T& OneOf(const T (&choices)[N]) {
    return choices[Below(N)];
  }
  /// Between 0 and 1.
  double Fraction() { return static_cast<double>(engine_()) / std::mt19937::max(); }

 private:
  std::mt19937 engine_;  // its sequence is fixed by the standard, unlike the distributions'
};

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

std::string Click(host::Point2D p) {
  char text[64];
  std::snprintf(text, sizeof text, "@%.4f,%.4f", p.x, p.y);
  return text;
}

// ---- The drawing ----

host::Box2D DrawingBox() {
  host::Box2D box;
  for (Handle object : DrawingObjects()) ExtendBBox(host::GetEntityBox(object), box);
  return box;
}

enum class Face { kSans, kSerif, kScript };

struct Lettering {
  const char* words;
  const char* font;
  Face face;
};
constexpr Lettering kLettering[] = {
    {"Sign", "DejaVu Serif", Face::kSerif},
    {"Bake", "DejaVu Sans", Face::kSans},
    {"OPEN", "DejaVu Sans Bold", Face::kSans},
    {"g&8", "DejaVu Serif", Face::kSerif},
    {"Wax", "DejaVu Sans Mono", Face::kSans},
    {"Sw@", "DejaVu Sans", Face::kSans},
    {"Quiz", "DejaVu Serif", Face::kSerif},
    {"Ahoy", "DejaVu Sans Bold", Face::kSans},
    {"mB%", "DejaVu Serif Bold", Face::kSerif},
    {"Cafe", "Nimbus Sans", Face::kSans},
    {"Rye", "C059 Italic", Face::kSerif},
    {"Deli", "P052", Face::kSerif},
    {"Tea", "Z003", Face::kScript},
    {"Flora", "Z003", Face::kScript},
    {"Sweet", "DejaVu Serif Italic", Face::kScript},
    {"kQz", "Nimbus Sans Bold Italic", Face::kScript},
};

std::string FacesAsked() {
  const char* asked = std::getenv("SARVELLO_CHAIN_FACES");
  return asked != nullptr ? asked : "";
}

/// The first seed: 1 for all the lettering, and a range apart for each kind of face, so that
/// runs over the kinds one by one are different chains.
unsigned FirstSeed() {
  const std::string faces = FacesAsked();
  if (faces == "sans") return 100001;
  if (faces == "serif") return 200001;
  if (faces == "script") return 300001;
  return 1;
}

/// The lettering that the chains draw from: all of it, or one kind of face.
std::vector<Lettering> LetteringInUse() {
  const std::string faces = FacesAsked();
  std::vector<Lettering> chosen;
  for (const Lettering& lettering : kLettering) {
    const bool wanted = faces.empty() || (faces == "sans" && lettering.face == Face::kSans) ||
                        (faces == "serif" && lettering.face == Face::kSerif) ||
                        (faces == "script" && lettering.face == Face::kScript);
    if (wanted) chosen.push_back(lettering);
  }
  return chosen;
}

/// Two words in two colours, overlapping a little, the letters sometimes pressed together.
std::vector<std::string> LetteringSteps(Draw& draw) {
  static const std::vector<Lettering> in_use = LetteringInUse();
  const auto text = [&](double x, double y) {
    const Lettering& lettering = in_use[draw.Below(in_use.size())];
    const double height = draw.Chance(50) ? 1.0 : 1.5;
    const double tracking = draw.Chance(40) ? -0.12 : 0.0;
    return "text " + Number(x) + " " + Number(y) + " " + Number(height) + " \"" + lettering.words +
           "\" font=\"" + lettering.font + "\" tracking=" + Number(tracking);
  };
  std::vector<std::string> steps = {"layer Red 200 30 30", text(1, 1), "layer Black"};
  steps.push_back(text(1.0 + 2.0 * draw.Fraction(), 1.6 + 0.4 * draw.Fraction()));
  return steps;
}

// ---- The commands, with parameters drawn at random ----

/// `count` different objects in a random order.
std::string SelectNumbers(Draw& draw, std::size_t objects, std::size_t count) {
  std::string line = "select";
  std::vector<std::size_t> chosen;
  while (chosen.size() < count) {
    const std::size_t number = 1 + draw.Below(objects);
    if (std::find(chosen.begin(), chosen.end(), number) == chosen.end()) chosen.push_back(number);
  }
  for (std::size_t number : chosen) {
    line += ' ';
    line += std::to_string(number);
  }
  return line;
}

std::string Selection(Draw& draw, std::size_t objects) {
  if (objects < 2 || draw.Chance(55)) return "select all";
  return SelectNumbers(draw, objects, 1 + draw.Below(std::min<std::size_t>(objects, 3)));
}

/// Two to four objects.
std::string Several(Draw& draw, std::size_t objects) {
  return SelectNumbers(draw, objects, std::min<std::size_t>(objects, 2 + draw.Below(3)));
}

std::string Merge(Draw& draw) {
  const char* kinds[] = {"weld", "weld", "cutout", "common", "xor"};
  return std::string("MergeObjects kind=") + draw.OneOf(kinds);
}

std::string Outline(Draw& draw) {
  const char* commands[] = {"DrawOutline", "DrawInline"};
  const double distances[] = {0.02, 0.05, 0.1};
  const char* corners[] = {"bevel", "round", "mitre"};
  const char* flags[] = {"on", "off"};
  std::string line = std::string(draw.OneOf(commands)) +
                     " distance=" + Number(draw.OneOf(distances)) +
                     " corner=" + draw.OneOf(corners) + " contour-only=" + draw.OneOf(flags) +
                     " weld=" + draw.OneOf(flags) + " keep=" + draw.OneOf(flags);
  if (draw.Chance(20)) line += " passes=2";
  if (draw.Chance(20)) line += " second-distance=0.03";
  return line;
}

std::string Shadow(Draw& draw) {
  const double offsets[] = {0.15, -0.2, 0.3};
  switch (draw.Below(3)) {
    case 0: {
      const double depths[] = {1.0, 0.8, 0.5};
      return "BlockShadow kind=" + std::to_string(1 + draw.Below(7)) +
             " depth=" + Number(draw.OneOf(depths)) + " x-offset=" + Number(draw.OneOf(offsets)) +
             " y-offset=" + Number(draw.OneOf(offsets)) + " gap=0.05";
    }
    case 1: {
      const char* types[] = {"behind", "weld", "under", "gap", "offset"};
      const double angles[] = {30, 135, 250};
      const double ratios[] = {0.5, 0.3, 1.2};
      return std::string("CastShadow type=") + draw.OneOf(types) +
             " angle=" + Number(draw.OneOf(angles)) +
             " height-ratio=" + Number(draw.OneOf(ratios)) + " distance=0.05";
    }
    default: {
      const char* styles[] = {"behind",     "weld",        "under",   "gap",
                              "after-move", "spread-weld", "outline", "outline-all"};
      return std::string("DropShadow style=") + draw.OneOf(styles) +
             " x-offset=" + Number(draw.OneOf(offsets)) +
             " y-offset=" + Number(draw.OneOf(offsets)) + " spread=0.04 outline=0.03";
    }
  }
}

std::string Stripes(Draw& draw, const host::Box2D& box) {
  const std::string centre = " centre-x=" + Number(box.Centre().x + 0.3 * draw.Fraction()) +
                             " centre-y=" + Number(box.Centre().y - 0.2 * draw.Fraction());
  const char* flags[] = {"on", "off"};
  switch (draw.Below(4)) {
    case 0: {
      const char* axes[] = {"x", "y"};
      const double angles[] = {0, 30, -75};
      return "Stripe stripes=" + std::to_string(2 + draw.Below(4)) +
             " gap-size=0.04 axis=" + draw.OneOf(axes) + " angle=" + Number(draw.OneOf(angles)) +
             " invert=" + draw.OneOf(flags);
    }
    case 1: {
      const char* directions[] = {"up", "down", "angle", "mirrored"};
      const char* modes[] = {"proportional", "fixed-gap"};
      return "GradientStripe stripes=" + std::to_string(3 + draw.Below(3)) +
             " gap-size=0.04 gap-percent=0.5 angle=20 direction=" + draw.OneOf(directions) +
             " mode=" + draw.OneOf(modes) + " invert=" + draw.OneOf(flags);
    }
    case 2:
      return "RadientStripe stripes=" + std::to_string(4 + draw.Below(5)) + " stripe-percent=50" +
             centre + " invert=" + draw.OneOf(flags);
    default:
      return "CircularStripe stripes=3 band=" + Number(0.5 * box.Width()) +
             " inner-radius=0.2 ratio-percent=50 gap-percent=40" + centre +
             " outward=" + draw.OneOf(flags);
  }
}

/// The ends of a knife line through the drawing, outside it, so every shape it meets falls apart.
std::pair<host::Point2D, host::Point2D> KnifeEnds(Draw& draw, const host::Box2D& box) {
  const host::Point2D through = {box.min.x + box.Width() * (0.2 + 0.6 * draw.Fraction()),
                                 box.min.y + box.Height() * (0.2 + 0.6 * draw.Fraction())};
  const double angle = std::acos(-1.0) * draw.Fraction();
  const double reach = box.Width() + box.Height();
  const host::Point2D along = {std::cos(angle) * reach, std::sin(angle) * reach};
  return {through - along, through + along};
}

std::string Knife(Draw& draw, const host::Box2D& box) {
  const auto [from, to] = KnifeEnds(draw, box);
  return "GinsuCut " + Click(from) + " " + Click(to);
}

/// A drag from one point to another, as input words.
std::string Drag(host::Point2D from, host::Point2D to) {
  return "drag" + Click(from) + ":" + Click(to).substr(1);
}

// ---- Where the node, pick and arrangement commands click ----

/// A path of the drawing, alone or in a compound, as clicks find it.
struct PathNodes {
  std::size_t object = 0;  // the drawing object that holds it, counting from 1
  std::vector<host::Point2D> nodes;
  std::vector<host::Point2D> middles;  // a point on each segment, halfway along it
  std::vector<bool> lines;             // whether each segment is a line
  bool closed = false;
  bool in_compound = false;  // the node commands reach only a path of its own
};

host::Point2D EndOf(const host::EntityRecord& node) {
  if (const auto* control = node.As<host::CurveControl>()) return control->end;
  return node.first();
}

void CollectPath(Handle object, std::size_t number, bool in_compound,
                 std::vector<PathNodes>& paths) {
  const host::EntityRecord& record = host::GetEntityRecord(object);
  if (record.IsContainer(host::SubKind::kCompound)) {
    for (Handle member : host::Members(object)) CollectPath(member, number, true, paths);
    return;
  }
  if (!record.IsContainer(host::SubKind::kPath)) return;
  PathNodes path;
  path.object = number;
  path.closed = IsClosed(object);
  path.in_compound = in_compound;
  for (Handle node : host::Members(object)) {
    const host::EntityRecord& element = host::GetEntityRecord(node);
    const host::Point2D end = EndOf(element);
    if (!path.nodes.empty()) {
      const host::Point2D from = path.nodes.back();
      if (const auto* curve = element.As<host::CurveControl>()) {
        path.middles.push_back(host::Cubic{from, curve->control1, curve->control2, end}.At(0.5));
        path.lines.push_back(false);
      } else {
        path.middles.push_back((from + end) * 0.5);
        path.lines.push_back(true);
      }
    }
    path.nodes.push_back(end);
  }
  if (path.nodes.size() >= 2) paths.push_back(std::move(path));
}

/// Every path of the drawing that is no text's.
std::vector<PathNodes> DrawingPaths() {
  std::vector<PathNodes> paths;
  std::size_t number = 0;
  for (Handle object : DrawingObjects()) CollectPath(object, ++number, false, paths);
  return paths;
}

/// A node whose two segments are lines, so that a fillet fits; any node when there is none.
host::Point2D CornerOf(Draw& draw, const PathNodes& path) {
  std::vector<host::Point2D> corners;
  for (std::size_t i = 1; i < path.lines.size(); ++i) {
    if (path.lines[i - 1] && path.lines[i]) corners.push_back(path.nodes[i]);
  }
  if (corners.empty()) return path.nodes[draw.Below(path.nodes.size())];
  return corners[draw.Below(corners.size())];
}

// ---- The commands that work on nodes, the pick tool and arrangement ----

struct ChainStep {
  ChainStep(std::string select_words, std::string command_words, std::string prepare_words = {},
            bool may_open = false)
      : select(std::move(select_words)),
        command(std::move(command_words)),
        prepare(std::move(prepare_words)),
        opens(may_open) {}

  std::string select;
  std::string command;
  /// Run once before the selection, and kept: the image that Vectorize traces.
  std::string prepare;
  /// The step may leave open paths where there were none.
  bool opens = false;
};

/// Letters as a sign maker receives them: the text made paths, the compounds taken apart.
ChainStep PathsStep(Draw& draw) {
  const char* commands[] = {"ConvertToPath", "UnCompound", "Compound", "ReversePaths"};
  return {"select all", draw.OneOf(commands)};
}

std::optional<ChainStep> NodeStep(Draw& draw, const std::vector<PathNodes>& paths,
                                  const host::Box2D& box) {
  if (paths.empty()) return std::nullopt;
  // Mostly a path of its own; now and then one in a compound, which the commands refuse. With
  // none of its own, the letters are taken apart first.
  std::vector<const PathNodes*> own;
  for (const PathNodes& path : paths) {
    if (!path.in_compound) own.push_back(&path);
  }
  if (own.empty() && draw.Chance(70)) return ChainStep{"select all", "UnCompound"};
  const PathNodes& path = !own.empty() && draw.Chance(85) ? *own[draw.Below(own.size())]
                                                          : paths[draw.Below(paths.size())];
  const std::string object = "select " + std::to_string(path.object);
  const host::Point2D node = path.nodes[draw.Below(path.nodes.size())];
  const host::Point2D middle = path.middles[draw.Below(path.middles.size())];
  switch (draw.Below(8)) {
    case 0:
      return ChainStep{object, "AddPoint " + Click(middle)};
    case 1:
      return ChainStep{object, "DeletePoint " + Click(node)};
    case 2:
      return ChainStep{object, "BreakPath " + Click(middle), "", true};
    case 3:
      return ChainStep{"select all", "SplitPath " + std::apply(Drag, KnifeEnds(draw, box))};
    case 4:
      return ChainStep{"select all", "CloseOpenPath"};
    case 5: {
      const host::Point2D other = path.nodes[draw.Below(path.nodes.size())];
      return ChainStep{object, "Linearize " + Click(node) + " " + Click(other) + " end"};
    }
    case 6: {
      const double radii[] = {0.01, 0.03, 0.08};
      return ChainStep{object, "RoundCorner mode=stored radius=" + Number(draw.OneOf(radii)) + " " +
                                   Click(CornerOf(draw, path))};
    }
    default: {
      // The node pick tool marks every node of the selected paths inside a box from off the
      // drawing; CurveToLine then merges the straight runs among them.
      const host::Point2D from = box.min - host::Point2D{0.5, 0.5};
      const host::Point2D to = {box.min.x + box.Width() * (0.3 + 0.7 * draw.Fraction()),
                                box.max.y + 0.5};
      return ChainStep{"select all\nCurveSketch " + Drag(from, to), "CurveToLine"};
    }
  }
}

/// One gesture of the pick tool: a drag on a selected object moves the selection, a drag on a
/// compound's frame handle scales it about the opposite handle.
std::optional<ChainStep> PickStep(Draw& draw, const std::vector<PathNodes>& paths) {
  if (paths.empty()) return std::nullopt;
  const PathNodes& path = paths[draw.Below(paths.size())];
  const std::string object = "select " + std::to_string(path.object);
  const Handle held = DrawingObjects()[path.object - 1];
  if (draw.Chance(50) || !host::GetEntityRecord(held).IsContainer(host::SubKind::kCompound)) {
    const host::Point2D from = path.nodes[draw.Below(path.nodes.size())];
    const host::Point2D to = from + host::Point2D{draw.Fraction() - 0.5, draw.Fraction() - 0.5};
    return ChainStep{draw.Chance(50) ? "select all" : object, "Sketch " + Drag(from, to)};
  }
  const host::Box2D frame = host::GetEntityBox(held);
  const host::Point2D centre = frame.Centre();
  const host::Point2D corners[] = {frame.min,
                                   frame.max,
                                   {frame.min.x, frame.max.y},
                                   {frame.max.x, frame.min.y},
                                   {centre.x, frame.max.y},
                                   {frame.max.x, centre.y}};
  const host::Point2D handle = draw.OneOf(corners);
  const double factor = 0.6 + 0.8 * draw.Fraction();
  const host::Point2D to = centre + (handle - centre) * factor;
  return ChainStep{object, "Sketch " + Drag(handle, to)};
}

std::string Offset(Draw& draw, const char* x, const char* y) {
  return std::string(" ") + x + "=" + Number(3.0 * draw.Fraction() - 1.5) + " " + y + "=" +
         Number(2.0 * draw.Fraction() - 1.0);
}

/// An arrangement of the selection. Align and Spacing take two to four objects: with one they
/// place it on the page, and a row of many reaches as far as their widths add up. The commands
/// that place the selection at a click place it on the lettering, so that a chain of them stays
/// within reach.
ChainStep ArrangeStep(Draw& draw, const std::string& select, std::size_t objects,
                      const host::Box2D& box, const host::Box2D& lettering) {
  const char* flags[] = {"on", "off"};
  const host::Point2D inside = {box.min.x + box.Width() * draw.Fraction(),
                                box.min.y + box.Height() * draw.Fraction()};
  switch (draw.Below(objects >= 2 ? 7 : 5)) {
    case 0:
      return {select, std::string("Move mode=relative") + Offset(draw, "x", "y") +
                          " copy=" + draw.OneOf(flags)};
    case 1: {
      const double angles[] = {15, 90, -40, 180};
      return {select, "Rotate mode=place angle=" + Number(draw.OneOf(angles)) +
                          " copy=" + draw.OneOf(flags) + " " + Click(lettering.min)};
    }
    case 2: {
      const char* axes[] = {"vertical", "horizontal"};
      return {select, std::string("MirrorHoriz axis=") + draw.OneOf(axes) +
                          " copy=" + draw.OneOf(flags) + " beside=off distance=0 " + Click(inside)};
    }
    case 3:
      return {select, "Duplicate mode=offset" + Offset(draw, "x", "y") +
                          " copies=" + std::to_string(1 + draw.Below(2))};
    case 4: {
      const char* types[] = {"grid", "row", "circle"};
      return {select, std::string("StepRepeat type=") + draw.OneOf(types) +
                          " rows=2 columns=2 count=2 x=0.2 y=0.2 steps=off radius=1.5 "
                          "start-angle=0 angle=90 angle-step=on keep=" +
                          draw.OneOf(flags) + " " + Click(lettering.min)};
    }
    case 5: {
      const char* sides[] = {"left", "right", "top", "bottom", "middle", "centre", "centres"};
      return {Several(draw, objects), std::string("Align to=") + draw.OneOf(sides)};
    }
    default: {
      const char* directions[] = {"horizontal", "vertical"};
      return {Several(draw, objects), std::string("Spacing direction=") + draw.OneOf(directions) +
                                          " gap=" + Number(0.3 * draw.Fraction() - 0.1)};
    }
  }
}

/// Two objects in the order they are named: the subject, then the cutter; mostly of one layer,
/// as Intersect needs.
ChainStep CuttingStep(Draw& draw, std::size_t objects) {
  std::size_t first = 1 + draw.Below(objects);
  std::size_t second = 1 + draw.Below(objects - 1);
  if (second >= first) ++second;
  std::size_t number = 0;
  for (const LayerObjects& layer : DrawingLayers()) {
    const std::size_t count = layer.objects.size();
    if (count >= 2 && draw.Chance(80)) {
      first = number + 1 + draw.Below(count);
      second = number + 1 + draw.Below(count - 1);
      if (second >= first) ++second;
      break;
    }
    number += count;
  }
  const std::string select = "select " + std::to_string(first) + " " + std::to_string(second);
  if (draw.Chance(50)) return {select, "Intersect"};
  return {select, std::string("Difference keep-cutter=") + (draw.Chance(50) ? "on" : "off")};
}

/// An envelope over the selection: the arch and corner types take their shape from the
/// dialog alone; the quadrilateral's top right handle is dragged.
ChainStep DistortStep(Draw& draw, const std::string& select, const host::Box2D& box) {
  switch (draw.Below(3)) {
    case 0:
      return {select, "Distort type=13 end"};
    case 1:
      return {select, "Distort type=24 end"};
    default: {
      const host::Point2D to = box.max + host::Point2D{0.0, 0.2 + 0.6 * draw.Fraction()};
      return {"select all", "Distort type=1 " + Drag(box.max, to) + " end"};
    }
  }
}

/// A scanned mark: a ring and a bar with specks, one bit a pixel, black on white.
std::vector<std::uint8_t> ScannedMark(Draw& draw, int width, int height) {
  const int row_bytes = (width + 7) / 8;
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(row_bytes) * height, 0);
  const double cx = width * (0.3 + 0.1 * draw.Fraction());
  const double cy = height * 0.5;
  const double outer = height * (0.3 + 0.15 * draw.Fraction());
  const double inner = outer * (0.4 + 0.3 * draw.Fraction());
  const int bar_left = static_cast<int>(width * 0.6);
  const int bar_right = bar_left + static_cast<int>(width * (0.1 + 0.2 * draw.Fraction()));
  const auto set = [&](int x, int y) {
    bits[static_cast<std::size_t>(y * row_bytes + x / 8)] |=
        static_cast<std::uint8_t>(0x80u >> (x % 8));
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      const bool ring = r < outer && r > inner;
      const bool bar = x >= bar_left && x < bar_right && y > height / 5 && y < height * 4 / 5;
      if (ring || bar) set(x, y);
    }
  }
  for (int speck = 0; speck < 6; ++speck) {
    set(static_cast<int>(draw.Below(static_cast<std::size_t>(width))),
        static_cast<int>(draw.Below(static_cast<std::size_t>(height))));
  }
  return bits;
}

/// Vectorize of a scan laid over the drawing: the picture is written and placed first.
ChainStep VectorizeStep(Draw& draw, const host::Box2D& box, const fs::path& folder) {
  constexpr int kWidth = 240;
  constexpr int kHeight = 120;
  constexpr double kDpi = 150.0;
  const std::vector<std::uint8_t> bits = ScannedMark(draw, kWidth, kHeight);
  const std::vector<std::uint8_t> png =
      standin::rovix::EncodeBlackOnTransparentPng(kWidth, kHeight, (kWidth + 7) / 8, bits);
  const fs::path file = folder / "scan.png";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  const host::Point2D top_left = {box.min.x + 0.5 * box.Width() * draw.Fraction(),
                                  box.max.y - 0.5 * box.Height() * draw.Fraction()};
  const host::Point2D far = top_left + host::Point2D{kWidth / kDpi, -kHeight / kDpi};
  const int noise = static_cast<int>(draw.Below(4));
  const host::Point2D margin = {0.05, 0.05};
  return {"select none",
          "Vectorize tolerance=" + Number(draw.Chance(30) ? 0.0 : 1.0) +
              " noise=" + std::to_string(noise) + " " + Drag(top_left - margin, far + margin),
          "image \"" + file.string() + "\" " + Number(top_left.x) + " " + Number(top_left.y) + " " +
              Number(kDpi)};
}

/// The next step of a chain; `scanned` once the chain has traced its scan.
ChainStep NextStep(Draw& draw, const host::Box2D& lettering, bool& scanned,
                   const fs::path& folder) {
  const std::size_t objects = CountDrawingObjects();
  if (objects > kCrowded) return {"select all", "MergeObjects kind=weld"};
  const host::Box2D box = DrawingBox();
  const std::string select = Selection(draw, objects);
  switch (draw.Below(19)) {
    case 0:
    case 1:
      return {select, Merge(draw)};
    case 2:
    case 3:
      return {select, Outline(draw)};
    case 4:
      return {select, Shadow(draw)};
    case 5:
      return {select, Stripes(draw, box)};
    case 6:
      return {draw.Chance(30) ? "select none" : select, Knife(draw, box)};
    case 7:
      return {select, draw.Chance(50) ? "SolidPaths" : "HolePaths"};
    case 8:
      return PathsStep(draw);
    case 9:
    case 10:
    case 11:
      if (auto step = NodeStep(draw, DrawingPaths(), box)) return *step;
      return PathsStep(draw);
    case 12:
      if (auto step = PickStep(draw, DrawingPaths())) return *step;
      return PathsStep(draw);
    case 13:
    case 14:
      return ArrangeStep(draw, select, objects, box, lettering);
    case 15:
      if (objects >= 2) return CuttingStep(draw, objects);
      return {select, Merge(draw)};
    case 16:
      return DistortStep(draw, select, box);
    case 17:
      if (!scanned) {
        scanned = true;
        return VectorizeStep(draw, box, folder);
      }
      [[fallthrough]];
    default: {
      const int smoothness[] = {0, 50, 100};
      return {select, "SmoothPath smoothness=" + std::to_string(draw.OneOf(smoothness))};
    }
  }
}

// ---- What must hold after every step ----

bool IsFiniteRecord(const host::EntityRecord& record) {
  bool finite = std::isfinite(record.x0) && std::isfinite(record.y0) && std::isfinite(record.x1) &&
                std::isfinite(record.y1);
  if (const auto* curve = record.As<host::CurveControl>()) {
    finite = finite && host::IsFinite(curve->control1) && host::IsFinite(curve->control2) &&
             host::IsFinite(curve->end);
  }
  return finite;
}

/// What is wrong with one object of the drawing, or with a path or compound inside it.
void FindFaults(Handle object, const std::string& name, bool may_be_open,
                std::vector<std::string>& faults) {
  const host::EntityRecord& record = host::GetEntityRecord(object);
  if (record.IsContainer(host::SubKind::kText)) return;
  if (record.IsContainer(host::SubKind::kCompound)) {
    if (host::CountChain(object) == 0) faults.push_back(name + ": an empty compound");
    int index = 0;
    for (Handle member : host::Members(object)) {
      FindFaults(member, name + "." + std::to_string(++index), may_be_open, faults);
    }
    return;
  }
  if (!record.IsContainer(host::SubKind::kPath)) {
    faults.push_back(name + ": neither path, compound nor text");
    return;
  }
  const bool closed = IsClosed(object);
  if (!closed && !may_be_open) faults.push_back(name + ": an open path");
  // A node deleted from a closed path of two segments leaves one, which a curve may close.
  const bool closed_curve =
      closed && NodeCount(object) == 2 &&
      host::GetEntityRecord(host::GetEntityRecord(host::ListHeadOf(object)).last)
              .As<host::CurveControl>() != nullptr;
  if (NodeCount(object) < (closed ? kFewestNodes : kFewestOpenNodes) && !closed_curve) {
    faults.push_back(name + ": too few nodes");
  }
  for (Handle node : host::Members(object)) {
    if (!IsFiniteRecord(host::GetEntityRecord(node))) {
      faults.push_back(name + ": a coordinate that is not finite");
      break;
    }
  }
}

/// Where a step on the drawing `before` may reach.
host::Box2D Reach(const host::Box2D& lettering, const host::Box2D& before) {
  host::Box2D reach = lettering;
  if (!before.IsEmpty()) ExtendBBox(before, reach);
  const double diagonal = before.IsEmpty() ? 0.0 : host::PointDistance(before.min, before.max);
  return reach.Grown(kFarthestReach + kFarthestReachDiagonals * diagonal);
}

/// Every fault of the drawing; empty when it is sound. Nothing may lie beyond `reach`, and no
/// path may be open unless `may_be_open`.
std::string DrawingFaults(const host::Box2D& reach, bool may_be_open) {
  std::vector<std::string> faults;
  std::size_t number = 0;
  for (Handle object : DrawingObjects()) {
    const std::string name = "object " + std::to_string(++number);
    FindFaults(object, name, may_be_open, faults);
    const host::Box2D box = host::GetEntityBox(object);
    if (box.IsEmpty() || !host::IsFinite(box.min) || !host::IsFinite(box.max)) {
      faults.push_back(name + ": no finite box");
    } else if (!reach.Contains(box.min) || !reach.Contains(box.max)) {
      faults.push_back(name + ": reaches far beyond the drawing");
    }
  }
  if (number > kMostObjects) faults.push_back(std::to_string(number) + " objects");
  std::string words;
  for (const std::string& fault : faults) words += fault + "\n";
  return words;
}

bool HasOpenPath() {
  const std::vector<PathNodes> paths = DrawingPaths();
  return std::any_of(paths.begin(), paths.end(),
                     [](const PathNodes& path) { return !path.closed; });
}

/// The length that the blade should cut along an object: its outlines, a text's glyphs
/// measured on a copy, a compound's members each so.
double CutOutlineLength(Handle object) {
  const host::EntityRecord& record = host::GetEntityRecord(object);
  if (record.IsContainer(host::SubKind::kCompound)) {
    double length = 0.0;
    for (Handle member : host::Members(object)) length += CutOutlineLength(member);
    return length;
  }
  if (!record.IsContainer(host::SubKind::kText)) return OutlineLength(object);
  double length = 0.0;
  const std::vector<Handle> copies = sarvello::test::CopyGlyphPaths(object);
  EXPECT_FALSE(copies.empty());
  for (Handle copy : copies) length += OutlineLength(copy);
  host::ClearEntityList(host::lists::kFirstScratch);
  return length;
}

double DrawingOutlineLength() {
  double length = 0.0;
  host::BeginCommand();
  for (Handle object : DrawingObjects()) length += CutOutlineLength(object);
  host::EndCommand(true);
  return length;
}

// ---- The region commands' operands and results, for a check of their own ----

/// The commands whose results are regions cut from their operands.
bool MakesRegions(const std::string& command) {
  static const char* const kRegionCommands[] = {
      "MergeObjects", "DrawOutline", "DrawInline",     "BlockShadow",   "CastShadow",
      "DropShadow",   "Stripe",      "GradientStripe", "RadientStripe", "CircularStripe",
      "Difference",   "Intersect",   "GinsuCut"};
  const std::string name = command.substr(0, command.find(' '));
  return std::any_of(std::begin(kRegionCommands), std::end(kRegionCommands),
                     [&](const char* region) { return name == region; });
}

std::string JsonString(const std::string& words) {
  std::string out = "\"";
  for (char c : words) {
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

void AppendExact(std::string& out, host::Point2D p) {
  char text[80];
  std::snprintf(text, sizeof text, " %.17g %.17g", p.x, p.y);
  out += text;
}

/// A path as a JSON object: whether it is closed, and its exact path data.
std::string LoopJson(Handle path) {
  std::string data;
  bool first = true;
  for (Handle node : host::Members(path)) {
    const host::EntityRecord& record = host::GetEntityRecord(node);
    if (first) {
      data += "M";
      first = false;
    } else if (const auto* curve = record.As<host::CurveControl>()) {
      data += " C";
      AppendExact(data, curve->control1);
      AppendExact(data, curve->control2);
    } else {
      data += " L";
    }
    AppendExact(data, EndOf(record));
  }
  const bool closed = IsClosed(path);
  if (closed) data += " Z";
  return std::string("{\"closed\":") + (closed ? "true" : "false") + ",\"d\":\"" + data + "\"}";
}

/// The paths of an object, a text's glyphs copied as paths.
void CollectLoops(Handle object, std::vector<std::string>& loops) {
  const host::EntityRecord& record = host::GetEntityRecord(object);
  if (record.IsContainer(host::SubKind::kPath)) {
    loops.push_back(LoopJson(object));
  } else if (record.IsContainer(host::SubKind::kText)) {
    host::BeginCommand();
    for (Handle copy : sarvello::test::CopyGlyphPaths(object)) CollectLoops(copy, loops);
    host::ClearEntityList(host::lists::kFirstScratch);
    host::EndCommand(true);
  } else if (record.child != host::kNoHandle) {
    for (Handle member : host::Members(object)) CollectLoops(member, loops);
  }
}

/// Objects as a JSON list: each one's handle, the number of its layer in picture order, whether
/// it is a text, and its loops.
std::string ObjectsJson(const std::vector<Handle>& objects) {
  const std::vector<LayerObjects> layers = DrawingLayers();
  std::string out;
  for (Handle object : objects) {
    const auto layer = std::find_if(layers.begin(), layers.end(), [&](const LayerObjects& in) {
      return std::find(in.objects.begin(), in.objects.end(), object) != in.objects.end();
    });
    std::vector<std::string> loops;
    CollectLoops(object, loops);
    const bool text = host::GetEntityRecord(object).IsContainer(host::SubKind::kText);
    if (!out.empty()) out += ",";
    out += "{\"handle\":";
    out += std::to_string(object);
    out += ",\"layer\":";
    out += std::to_string(layer - layers.begin());
    out += text ? ",\"text\":true" : ",\"text\":false";
    out += ",\"loops\":[";
    for (std::size_t i = 0; i < loops.size(); ++i) {
      if (i > 0) out += ",";
      out += loops[i];
    }
    out += "]}";
  }
  return "[" + out + "]";
}

std::string HandlesJson(const std::vector<Handle>& handles) {
  std::string out;
  for (Handle handle : handles) {
    if (!out.empty()) out += ",";
    out += std::to_string(handle);
  }
  return "[" + out + "]";
}

/// One step of a region command as a line of JSON: what it worked on (the selection, or with
/// none the whole drawing, which the knife then cuts), taken before it runs, and then what it
/// made and which of the objects before it are still there.
class RegionStep {
 public:
  RegionStep() : before_(DrawingObjects()) {
    const std::vector<Handle> selected = SelectedList();
    selected_ = ObjectsJson(selected.empty() ? before_ : selected);
  }

  std::string Json(unsigned chain, const ChainStep& step, const std::string& job, bool done) const {
    const std::vector<Handle> after = DrawingObjects();
    std::vector<Handle> made;
    std::vector<Handle> kept;
    for (Handle object : after) {
      const bool old = std::find(before_.begin(), before_.end(), object) != before_.end();
      (old ? kept : made).push_back(object);
    }
    return "{\"chain\":" + std::to_string(chain) + ",\"done\":" + (done ? "true" : "false") +
           ",\"command\":" + JsonString(step.command) + ",\"select\":" + JsonString(step.select) +
           ",\"job\":" + JsonString(job) + ",\"operands\":" + selected_ +
           ",\"made\":" + ObjectsJson(made) + ",\"kept\":" + HandlesJson(kept) + "}";
  }

 private:
  static std::vector<Handle> SelectedList() {
    std::vector<Handle> selected;
    for (Handle object : host::SelectedObjects()) selected.push_back(object);
    return selected;
  }

  std::string selected_;
  std::vector<Handle> before_;
};

// ---- The chains ----

unsigned ChainCount() {
  const char* asked = std::getenv("SARVELLO_PROPERTY_CASES");
  return asked != nullptr && std::atoi(asked) > 0 ? static_cast<unsigned>(std::atoi(asked))
                                                  : kDefaultChains;
}

/// What the chains did, said once they have all run.
struct ChainFigures {
  unsigned chains = 0;
  unsigned steps = 0;
  unsigned refused = 0;
  unsigned failed = 0;
};

class CommandChainTest : public sarvello::test::DocumentTest,
                         public ::testing::WithParamInterface<unsigned> {
 protected:
  static void SetUpTestSuite() {
    std::string fault;
    modules_ = Modules::Load(ProgramFolder(), fault);
    ASSERT_TRUE(modules_) << fault;
  }
  static void TearDownTestSuite() {
    modules_.reset();
    std::printf("%u chains, %u steps, %u steps refused, %u chains failed\n", figures_.chains,
                figures_.steps, figures_.refused, figures_.failed);
  }

  void SetUp() override {
    DocumentTest::SetUp();
    ASSERT_TRUE(modules_);
    folder_ = fs::temp_directory_path() /
              ("sarvello-chains-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    fs::remove_all(folder_);
    ++figures_.chains;
    if (HasFailure()) ++figures_.failed;
  }

  struct Ran {
    bool done = false;
    std::string said;
  };

  /// Runs one line as a job of one step.
  Ran RunLine(const std::string& line) {
    static const bool traced = std::getenv("SARVELLO_CHAIN_TRACE") != nullptr;
    if (traced) std::fprintf(stderr, "chain %u: %s\n", GetParam(), line.c_str());
    std::istringstream in(line);
    const CheckedJob job = CheckJob(ReadJobText(in), {HostSteps(), ModuleCommands()});
    for (const JobFault& fault : job.faults) ADD_FAILURE() << line << ": " << fault.what;
    std::ostringstream words;
    Reporter reporter(words, "chain.job");
    const JobEnd end = RunJob(
        job, [](std::string_view name) { return modules_->Find(name); }, reporter);
    return {end == JobEnd::kDone, words.str()};
  }

  /// Runs a line that must succeed, and keeps it in the replay.
  bool RunKept(const std::string& line) {
    const Ran ran = RunLine(line);
    EXPECT_TRUE(ran.done) << line << "\n" << ran.said;
    if (ran.done) job_ += line + "\n";
    return ran.done;
  }

  /// Runs a step, checks the drawing it leaves, takes it back and runs it again. False when
  /// the chain cannot go on.
  bool RunStep(const ChainStep& step) {
    SCOPED_TRACE("the chain so far, as a job:\n" + job_ + step.prepare + "\n" + step.select + "\n" +
                 step.command);
    if (!step.prepare.empty() && !RunKept(step.prepare)) return false;
    if (!RunKept(step.select)) return false;
    const bool may_be_open = step.opens || HasOpenPath();
    const host::Box2D reach = Reach(lettering_, DrawingBox());
    static const char* const regions_file = std::getenv("SARVELLO_CHAIN_REGIONS");
    std::optional<RegionStep> region;
    if (regions_file != nullptr && MakesRegions(step.command)) region.emplace();
    const std::vector<std::string> before = DumpDocument(DumpHandles::kNamed);
    const Ran first = RunLine(step.command);
    const std::vector<std::string> after = DumpDocument(DumpHandles::kNamed);
    ++figures_.steps;
    if (region) {
      std::ofstream(regions_file, std::ios::app)
          << region->Json(GetParam(), step,
                          job_ + step.prepare + "\n" + step.select + "\n" + step.command,
                          first.done)
          << "\n";
    }
    if (!first.done) {
      ++figures_.refused;
      EXPECT_EQ(DumpDifference(before, after), "") << "a failed step changed the drawing:\n"
                                                   << first.said;
      return true;
    }
    job_ += step.command + "\n";
    const std::string faults = DrawingFaults(reach, may_be_open);
    EXPECT_EQ(faults, "") << first.said;
    if (!faults.empty() || after == before) return faults.empty();

    // The selection is made again before the comparison: the node marks that the node pick
    // tool sets are selection, which commands clear without an undo step.
    const std::vector<std::string> shape = DumpDocument(DumpHandles::kLeftOut);
    EXPECT_TRUE(host::Undo());
    const Ran reselected = RunLine(step.select);
    EXPECT_TRUE(reselected.done) << reselected.said;
    const std::string undone = DumpDifference(before, DumpDocument(DumpHandles::kNamed));
    EXPECT_EQ(undone, "") << "undo did not give the drawing back";
    if (!undone.empty()) return false;

    const Ran again = RunLine(step.command);
    EXPECT_TRUE(again.done) << "the step failed when run again:\n" << again.said;
    const std::string changed = DumpDifference(shape, DumpDocument(DumpHandles::kLeftOut));
    EXPECT_EQ(changed, "") << "the step wrote another drawing when run again";
    return reselected.done && again.done && changed.empty();
  }

  /// Cuts the drawing into a plot file: the drawing stays as it is, and the blade follows its
  /// outlines and nothing else.
  void Cut() {
    // The extent truth below holds for a drawing that one page takes.
    const host::Box2D drawing = DrawingBox();
    if (drawing.Width() > kOnePage.x || drawing.Height() > kOnePage.y) return;
    const fs::path file = folder_ / "chain.plt";
    const std::string line = "cut \"" + file.string() + "\" media=24x100";
    SCOPED_TRACE("the chain, as a job:\n" + job_ + line);
    const std::vector<std::string> before = DumpDocument(DumpHandles::kNamed);
    if (!RunKept(line)) return;
    EXPECT_EQ(DumpDifference(before, DumpDocument(DumpHandles::kNamed)), "")
        << "cutting changed the drawing";

    const std::string plot = sarvello::test::ReadFile(file.string());
    EXPECT_EQ(sarvello::test::LineFaults(plot), "");
    const sarvello::test::HpglReading reading = sarvello::test::ReadHpgl(plot);
    EXPECT_TRUE(reading.faults.empty()) << reading.faults.front();
    const double expected = DrawingOutlineLength();
    EXPECT_NEAR(sarvello::test::CutLength(reading), expected,
                kCutLengthShare * expected + kCutLengthSlack);

    // Along the media runs the drawing's y, across it the drawing's x.
    host::Box2D cut;
    for (const sarvello::test::PlotSegment& segment : reading.cuts) {
      for (const sarvello::test::PlotPoint& p : {segment.from, segment.to}) {
        ExtendBBox(host::Point2D{static_cast<double>(p.x), static_cast<double>(p.y)}, cut);
      }
    }
    EXPECT_NEAR(cut.Width(), drawing.Height() * kPlotUnitsPerInch, kCutExtentSlack);
    EXPECT_NEAR(cut.Height(), drawing.Width() * kPlotUnitsPerInch, kCutExtentSlack);
  }

  static inline std::optional<Modules> modules_;
  static inline ChainFigures figures_;
  fs::path folder_;
  std::string job_;  // what has run so far, as a job that replays it
  host::Box2D lettering_;
};

TEST_P(CommandChainTest, EveryStepIsSoundAndUndoGivesTheDrawingBack) {
  Draw draw(GetParam());
  for (const std::string& line : LetteringSteps(draw)) ASSERT_TRUE(RunKept(line));
  lettering_ = DrawingBox();
  const std::size_t length = kShortestChain + draw.Below(kLongestChain - kShortestChain + 1);
  bool scanned = false;
  for (std::size_t i = 0;
       i < length && CountDrawingObjects() > 0 && DrawingPaths().size() <= kMostLoops; ++i) {
    if (!RunStep(NextStep(draw, lettering_, scanned, folder_))) return;
  }
  if (draw.Chance(35) && CountDrawingObjects() > 0) Cut();
}

INSTANTIATE_TEST_SUITE_P(Seeds, CommandChainTest,
                         ::testing::Range(FirstSeed(), FirstSeed() + ChainCount()));

}  // namespace
}  // namespace runner
