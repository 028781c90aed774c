// Random chains of the drawing commands on real lettering, each command taking what the ones
// before it left: weld, cutout and common, outline and inline, the three shadows, the stripe
// fills, the knife, solid and hole marking, and the cut. The commands run as the program runs
// them, from job lines, with both modules loaded. After every step the drawing is closed,
// finite and of a sane size; one undo gives back exactly the drawing before the step; the step
// run again writes the same drawing; a step that fails leaves the drawing as it was. A failing
// chain shows itself as a job that `sarvello run` replays.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "host/entities.h"
#include "host/state.h"
#include "runner/command_table.h"
#include "runner/drawing_order.h"
#include "runner/host_steps.h"
#include "runner/job_check.h"
#include "runner/job_run.h"
#include "runner/job_text.h"
#include "runner/modules.h"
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

constexpr unsigned kChains = 120;
constexpr int kShortestChain = 4;
constexpr int kLongestChain = 7;
/// Above this many objects the next step welds them, so a chain stays quick.
constexpr std::size_t kCrowded = 60;
/// More objects than any chain of these commands can make from a few letters.
constexpr std::size_t kMostObjects = 2000;
/// How far beyond the lettering any chain of these commands can reach, in inches.
constexpr double kFarthestReach = 20.0;
/// A closed path needs its start and two segments to enclose anything.
constexpr std::size_t kFewestNodes = 3;
constexpr double kPlotUnitsPerInch = 1016.0;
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

struct Lettering {
  const char* words;
  const char* font;
};
constexpr Lettering kLettering[] = {
    {"Sign", "DejaVu Serif"}, {"Bake", "DejaVu Sans"},      {"OPEN", "DejaVu Sans Bold"},
    {"g&8", "DejaVu Serif"},  {"Wax", "DejaVu Sans Mono"},  {"Sw@", "DejaVu Sans"},
    {"Quiz", "DejaVu Serif"}, {"Ahoy", "DejaVu Sans Bold"}, {"mB%", "DejaVu Serif Bold"},
};

/// Two words in two colours, overlapping a little, the letters sometimes pressed together.
std::vector<std::string> LetteringSteps(Draw& draw) {
  const auto text = [&](double x, double y) {
    const Lettering& lettering = draw.OneOf(kLettering);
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

std::string Selection(Draw& draw, std::size_t objects) {
  if (objects < 2 || draw.Chance(55)) return "select all";
  std::string line = "select";
  const std::size_t count = 1 + draw.Below(std::min<std::size_t>(objects, 3));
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

/// A knife line through the drawing, its ends outside it, so every shape it meets falls apart.
std::string Knife(Draw& draw, const host::Box2D& box) {
  const host::Point2D through = {box.min.x + box.Width() * (0.2 + 0.6 * draw.Fraction()),
                                 box.min.y + box.Height() * (0.2 + 0.6 * draw.Fraction())};
  const double angle = std::acos(-1.0) * draw.Fraction();
  const double reach = box.Width() + box.Height();
  const host::Point2D along = {std::cos(angle) * reach, std::sin(angle) * reach};
  return "GinsuCut " + Click(through - along) + " " + Click(through + along);
}

struct ChainStep {
  std::string select;
  std::string command;
};

ChainStep NextStep(Draw& draw) {
  const std::size_t objects = CountDrawingObjects();
  if (objects > kCrowded) return {"select all", "MergeObjects kind=weld"};
  const host::Box2D box = DrawingBox();
  std::string select = Selection(draw, objects);
  switch (draw.Below(8)) {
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
    default:
      return {select, draw.Chance(50) ? "SolidPaths" : "HolePaths"};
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
void FindFaults(Handle object, const std::string& name, std::vector<std::string>& faults) {
  const host::EntityRecord& record = host::GetEntityRecord(object);
  if (record.IsContainer(host::SubKind::kText)) return;
  if (record.IsContainer(host::SubKind::kCompound)) {
    if (host::CountChain(object) == 0) faults.push_back(name + ": an empty compound");
    int index = 0;
    for (Handle member : host::Members(object)) {
      FindFaults(member, name + "." + std::to_string(++index), faults);
    }
    return;
  }
  if (!record.IsContainer(host::SubKind::kPath)) {
    faults.push_back(name + ": neither path, compound nor text");
    return;
  }
  if (!IsClosed(object)) faults.push_back(name + ": an open path");
  if (NodeCount(object) < kFewestNodes) faults.push_back(name + ": too few nodes");
  for (Handle node : host::Members(object)) {
    if (!IsFiniteRecord(host::GetEntityRecord(node))) {
      faults.push_back(name + ": a coordinate that is not finite");
      break;
    }
  }
}

/// Every fault of the drawing; empty when it is sound. Nothing may lie far beyond `lettering`.
std::string DrawingFaults(const host::Box2D& lettering) {
  std::vector<std::string> faults;
  std::size_t number = 0;
  for (Handle object : DrawingObjects()) {
    const std::string name = "object " + std::to_string(++number);
    FindFaults(object, name, faults);
    const host::Box2D box = host::GetEntityBox(object);
    if (box.IsEmpty() || !host::IsFinite(box.min) || !host::IsFinite(box.max)) {
      faults.push_back(name + ": no finite box");
    } else if (const host::Box2D reach = lettering.Grown(kFarthestReach);
               !reach.Contains(box.min) || !reach.Contains(box.max)) {
      faults.push_back(name + ": reaches far beyond the drawing");
    }
  }
  if (number > kMostObjects) faults.push_back(std::to_string(number) + " objects");
  std::string words;
  for (const std::string& fault : faults) words += fault + "\n";
  return words;
}

/// The length that the blade should cut: every outline, a text's glyphs measured on a copy.
double DrawingOutlineLength() {
  double length = 0.0;
  host::BeginCommand();
  for (Handle object : DrawingObjects()) {
    if (!host::GetEntityRecord(object).IsContainer(host::SubKind::kText)) {
      length += OutlineLength(object);
      continue;
    }
    const std::vector<Handle> copies = sarvello::test::CopyGlyphPaths(object);
    EXPECT_FALSE(copies.empty());
    for (Handle copy : copies) length += OutlineLength(copy);
    host::ClearEntityList(host::lists::kFirstScratch);
  }
  host::EndCommand(true);
  return length;
}

// ---- The chains ----

class CommandChainTest : public sarvello::test::DocumentTest,
                         public ::testing::WithParamInterface<unsigned> {
 protected:
  static void SetUpTestSuite() {
    std::string fault;
    modules_ = Modules::Load(ProgramFolder(), fault);
    ASSERT_TRUE(modules_) << fault;
  }
  static void TearDownTestSuite() { modules_.reset(); }

  void SetUp() override {
    DocumentTest::SetUp();
    ASSERT_TRUE(modules_);
    folder_ = fs::temp_directory_path() /
              ("sarvello-chains-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  struct Ran {
    bool done = false;
    std::string said;
  };

  /// Runs one line as a job of one step.
  Ran RunLine(const std::string& line) {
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
    SCOPED_TRACE("the chain so far, as a job:\n" + job_ + step.select + "\n" + step.command);
    const std::vector<std::string> before = DumpDocument(DumpHandles::kNamed);
    if (!RunKept(step.select)) return false;
    const Ran first = RunLine(step.command);
    const std::vector<std::string> after = DumpDocument(DumpHandles::kNamed);
    if (!first.done) {
      EXPECT_EQ(DumpDifference(before, after), "") << "a failed step changed the drawing:\n"
                                                   << first.said;
      return true;
    }
    job_ += step.command + "\n";
    const std::string faults = DrawingFaults(lettering_);
    EXPECT_EQ(faults, "") << first.said;
    if (!faults.empty() || after == before) return faults.empty();

    const std::vector<std::string> shape = DumpDocument(DumpHandles::kLeftOut);
    EXPECT_TRUE(host::Undo());
    const std::string undone = DumpDifference(before, DumpDocument(DumpHandles::kNamed));
    EXPECT_EQ(undone, "") << "undo did not give the drawing back";
    if (!undone.empty()) return false;

    const Ran reselected = RunLine(step.select);
    EXPECT_TRUE(reselected.done) << reselected.said;
    const Ran again = RunLine(step.command);
    EXPECT_TRUE(again.done) << "the step failed when run again:\n" << again.said;
    const std::string changed = DumpDifference(shape, DumpDocument(DumpHandles::kLeftOut));
    EXPECT_EQ(changed, "") << "the step wrote another drawing when run again";
    return reselected.done && again.done && changed.empty();
  }

  /// Cuts the drawing into a plot file: the drawing stays as it is, and the blade follows its
  /// outlines and nothing else.
  void Cut() {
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
    const host::Box2D drawing = DrawingBox();
    EXPECT_NEAR(cut.Width(), drawing.Height() * kPlotUnitsPerInch, kCutExtentSlack);
    EXPECT_NEAR(cut.Height(), drawing.Width() * kPlotUnitsPerInch, kCutExtentSlack);
  }

  static inline std::optional<Modules> modules_;
  fs::path folder_;
  std::string job_;  // what has run so far, as a job that replays it
  host::Box2D lettering_;
};

TEST_P(CommandChainTest, EveryStepIsSoundAndUndoGivesTheDrawingBack) {
  Draw draw(GetParam());
  for (const std::string& line : LetteringSteps(draw)) ASSERT_TRUE(RunKept(line));
  lettering_ = DrawingBox();
  const std::size_t length = kShortestChain + draw.Below(kLongestChain - kShortestChain + 1);
  for (std::size_t i = 0; i < length && CountDrawingObjects() > 0; ++i) {
    if (!RunStep(NextStep(draw))) return;
  }
  if (draw.Chance(35) && CountDrawingObjects() > 0) Cut();
}

INSTANTIATE_TEST_SUITE_P(Seeds, CommandChainTest, ::testing::Range(1u, kChains + 1));

}  // namespace
}  // namespace runner
