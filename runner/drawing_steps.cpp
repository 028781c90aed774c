// The steps that draw: a colour layer, a path from path data, a rectangle, an ellipse and a
// line of text. Each builds inside one change of the document, which a failure rolls back, so a
// failed step leaves nothing half built.

#include <cctype>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/entities.h"
#include "host/guards.h"
#include "host/layers.h"
#include "host/path_builder.h"
#include "host/state.h"
#include "host/text.h"
#include "runner/path_data.h"
#include "runner/phrase.h"
#include "runner/step_runs.h"
#include "runner/text_kerning.h"
#include "runner/utf8.h"

namespace runner {

namespace {

using host::Handle;
using host::Point2D;

constexpr std::size_t kNameArgument = 0;
constexpr std::size_t kRedArgument = 1;
constexpr std::size_t kComponents = 3;
constexpr double kPercent = 100.0;

/// A change of the document that is rolled back unless the step marks it done.
class StepChange {
 public:
  StepChange() : scope_(host::FailurePolicy::kAbortChange) {}
  StepOutcome Done() {
    scope_.Close();
    return StepOutcome::Done();
  }

 private:
  host::DocumentChangeScope scope_;
};

StepOutcome Refused(std::string_view what) {
  return StepOutcome::Failed("the drawing refused the " + std::string(what));
}

void MakeCurrent(Handle colour) {
  for (std::size_t i = 0; i < host::GetColorCount(); ++i) {
    const Handle other = host::GetColorValue(i);
    const host::ColourDetail* entry = host::GetColorEntry(other);
    if (other != colour && entry && entry->state == host::ColorState::kCurrent) {
      host::SetColorState(other, host::ColorState::kNormal);
    }
  }
  host::SetColorState(colour, host::ColorState::kCurrent);
  host::RefreshColorStates();
}

bool HasClosingFlag(Handle node) {
  return host::GetEntityRecord(node).Has(host::entity_flag::kClosing);
}

Point2D NodeEnd(Handle node) {
  const host::EntityRecord& record = host::GetEntityRecord(node);
  if (const host::CurveControl* curve = record.As<host::CurveControl>()) return curve->end;
  return record.first();
}

/// One loop as one path. Z adds a line only where the ends differ; a loop without Z stays open
/// even when its ends meet.
Handle BuildLoop(Handle list, const PathLoop& loop, int fill_word) {
  std::optional<host::PathBuild> build =
      host::BeginPathEntity(list, host::SubKind::kPath, fill_word);
  if (!build || !host::AddFirstNode(build->head, loop.start)) return host::kNoHandle;
  if (!host::AddNodeRun(build->head, loop.segments)) return host::kNoHandle;
  const Handle last = host::GetEntityRecord(build->head).last;
  if (loop.closed && !HasClosingFlag(last) && NodeEnd(last) != loop.start) {
    if (!host::AddLineNode(build->head, loop.start)) return host::kNoHandle;
  } else if (!loop.closed && HasClosingFlag(last)) {
    host::EntityRecord* node = host::EditEntityRecord(last);
    if (!node) return host::kNoHandle;
    node->flags = static_cast<std::uint16_t>(node->flags & ~host::entity_flag::kClosing);
  }
  return host::FinishEntity(build->object) ? build->object : host::kNoHandle;
}

/// A font's name as names are compared: lower case, without blanks, hyphens or underscores.
std::string NameKey(std::string_view name) {
  std::string key;
  for (char c : name) {
    if (c == ' ' || c == '-' || c == '_') continue;
    key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return key;
}

/// Whether the font that the host found is the one asked for: the same family, or the family
/// with style words after it ("DejaVu Sans Bold"). The host falls back to its default font
/// for a name it does not know.
bool FontMatches(std::string_view asked, std::string_view family) {
  return NameKey(asked).starts_with(NameKey(family));
}

}  // namespace

std::string CheckLayer(const StepArguments& arguments) {
  const std::size_t given = arguments.positional.size() - kRedArgument;
  if (given != 0 && given != kComponents) return "give all three of R G B, or none";
  return {};
}

std::string CheckPath(const StepArguments& arguments) { return CheckPathData(arguments.Text(0)); }

std::string CheckText(const StepArguments& arguments) {
  constexpr std::size_t kWords = 3;
  if (!DecodeText(arguments.Text(kWords))) {
    return "the words must be UTF-8 text of printable characters, none beyond U+FFFF";
  }
  return {};
}

StepOutcome RunLayer(StepContext&, const StepArguments& arguments) {
  const std::string& name = arguments.Text(kNameArgument);
  StepChange change;
  Handle colour = host::kNoHandle;
  if (Handle layer = host::GetColorLayerByName(name)) {
    colour = host::GetOwnerList(layer);
  } else if (arguments.positional.size() == kRedArgument) {
    return StepOutcome::Failed("there is no colour layer " + Quoted(name) +
                               " yet; give its colour to make it: layer " + name + " R G B");
  } else {
    const auto component = [&](std::size_t i) {
      return static_cast<int>(arguments.Number(kRedArgument + i));
    };
    colour = host::CreateColorLayer(name, {component(0), component(1), component(2)});
    if (!colour) return Refused("new colour layer");
  }
  MakeCurrent(colour);
  return change.Done();
}

StepOutcome RunPath(StepContext&, const StepArguments& arguments) {
  const Handle list = host::GetDrawingEntityList();
  const int fill_word = host::GetHostState().fill_word;
  StepChange change;
  // The loops are built as they are read. One loop makes a path; several make one compound,
  // each loop kept in the direction it was drawn, so the first waits until the second shows
  // whether it goes into a compound.
  std::optional<PathLoop> first;
  std::optional<host::PathBuild> compound;
  std::string_view refused;
  auto begin_compound = [&] {
    compound = host::BeginPathEntity(list, host::SubKind::kCompound, fill_word);
    if (!compound) refused = "compound path";
    return compound.has_value();
  };
  const std::string fault = ReadPathLoops(arguments.Text(0), [&](PathLoop& loop) {
    if (!first && !compound) {
      first = std::move(loop);
      return true;
    }
    if (!compound) {
      if (!begin_compound()) return false;
      const bool built = BuildLoop(compound->head, *first, fill_word) != host::kNoHandle;
      first.reset();
      if (!built) {
        refused = "path";
        return false;
      }
    }
    if (BuildLoop(compound->head, loop, fill_word) == host::kNoHandle) {
      refused = "path";
      return false;
    }
    return true;
  });
  if (!refused.empty()) return Refused(refused);
  if (first) {
    if (!BuildLoop(list, *first, fill_word)) return Refused("path");
    return change.Done();
  }
  // The job check read the data, so a fault here leaves an empty compound, which the drawing
  // refuses.
  if (!compound && !begin_compound()) return Refused(refused);
  if (!fault.empty() || !host::FinishEntity(compound->object)) return Refused("compound path");
  return change.Done();
}

StepOutcome RunRect(StepContext&, const StepArguments& arguments) {
  const Point2D a{arguments.Number(0), arguments.Number(1)};
  const Point2D b{arguments.Number(2), arguments.Number(3)};
  const Point2D half{std::abs(b.x - a.x) / 2, std::abs(b.y - a.y) / 2};
  StepChange change;
  if (!host::CreateRectangleEntity(host::GetDrawingEntityList(), (a + b) / 2, half)) {
    return Refused("rectangle");
  }
  return change.Done();
}

StepOutcome RunEllipse(StepContext&, const StepArguments& arguments) {
  const Point2D centre{arguments.Number(0), arguments.Number(1)};
  const Point2D radii{arguments.Number(2), arguments.Number(3)};
  StepChange change;
  if (!host::CreateEllipseEntity(host::GetDrawingEntityList(), centre, radii)) {
    return Refused("ellipse");
  }
  return change.Done();
}

std::optional<NeededExport> TextNeeds(const StepArguments& arguments) {
  if (static_cast<int>(arguments.NamedNumber("kerning")) == kKerningOff) return std::nullopt;
  return NeededExport{"KernOneWord", "kern text"};
}

StepOutcome RunText(StepContext& context, const StepArguments& arguments) {
  const std::string& font_name = arguments.NamedText("font");
  const int font = host::FindFontByName(font_name);
  if (!FontMatches(font_name, host::GetFontName(font))) {
    return StepOutcome::Failed("the font " + Quoted(font_name) +
                               " is not installed (fc-list shows the fonts there are)");
  }
  const double height = arguments.Number(2);
  host::TextBuild build;
  if (!host::BeginTextBuild(build)) return Refused("text");
  host::InitCharAttributes(build);
  build.layout.anchor = {arguments.Number(0), arguments.Number(1)};
  build.layout.height = height;
  // The job gives tracking in inches; the layout keeps it as a percentage of the height.
  build.layout.tracking = arguments.NamedNumber("tracking") / height * kPercent;
  if (const double radius = arguments.NamedNumber("arc"); radius > 0.0) {
    // Bound to the circle whose top is the text's point, centred there and read clockwise.
    build.layout.on_arc = true;
    build.layout.centre = {arguments.Number(0), arguments.Number(1) - radius};
    build.layout.radius = radius;
    build.layout.start_angle = std::numbers::pi / 2.0;
    build.layout.alignment = host::TextAlignment::kCentre;
  }
  build.attributes.font = font;
  const std::vector<std::uint16_t> codes = *DecodeText(arguments.Text(3));
  for (std::size_t i = 0; i < codes.size(); ++i) {
    host::TextCharRecord character = build.attributes;
    character.code = codes[i];
    host::AppendTextChar(build, i, character);
  }
  if (const int kerning = static_cast<int>(arguments.NamedNumber("kerning"));
      kerning != kKerningOff) {
    if (std::string fault = KernWords(context.resolve("KernOneWord"), build, kerning);
        !fault.empty()) {
      host::EndTextBuild(build);
      return StepOutcome::Failed(fault);
    }
  }
  StepChange change;
  const Handle text = host::CreateTextEntity(host::GetDrawingEntityList(), build);
  host::EndTextBuild(build);
  if (!text) return Refused("text");
  return change.Done();
}

}  // namespace runner
