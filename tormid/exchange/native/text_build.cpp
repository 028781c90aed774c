// Texts: the layout from the attributes that records set, and the characters of their strings.

#include <algorithm>
#include <cmath>

#include "host/entities.h"
#include "host/state.h"
#include "host/text.h"
#include "tormid/exchange/native/build_rules.h"
#include "tormid/exchange/native/drawing_build.h"
#include "tormid/exchange/native/text_build.h"

namespace tormid::native {

namespace {

// StyleNameOf turns this one name into an empty style, so FontOf then asks the host for the family
// alone.
constexpr std::string_view kRegularStyle = "REGULAR";

/// The horizontal part of a justification 1 to 9 (left, centre, right by columns); none for
/// any other value, which keeps the layout's own.
std::optional<host::TextAlignment> AlignmentOf(int justification) {
  // Rows do not matter here: 5 gives (5 - 1) % 3 = 1, centre, and 7 gives 6 % 3 = 0, left.
  constexpr int kColumns = 3;
  if (justification < 1 || justification > kColumns * kColumns) return std::nullopt;
  switch ((justification - 1) % kColumns) {
    case 0:
      return host::TextAlignment::kLeft;
    case 1:
      return host::TextAlignment::kCentre;
    default:
      return host::TextAlignment::kRight;
  }
}

/// The font that the names ask for: the family, in the style when one is named.
int FontOf(const TextAttributes& attributes) {
  if (attributes.style_name.empty()) return host::FindFontByName(attributes.font_name);
  // Family and style go to the host as one name joined by a comma with no blank after it, such as
  // "Family,BOLD".
  return host::FindFontByName(attributes.font_name + "," + attributes.style_name);
}

// The layout and each character take their size from here, so the two agree: a height of 10 with a
// y ratio of 0.5 gives 5.
double CharacterSize(const TextAttributes& attributes) {
  return attributes.height * attributes.y_ratio;
}

// Rebuilds the character record from the attributes as they stand now. It runs for each string and
// again at the end of the text, so an attribute record that arrives between two strings changes
// only the characters after it.
void PrepareCharacter(DrawingParseContext& context) {
  const TextAttributes& attributes = context.attributes;
  host::TextCharRecord& character = context.character;
  character = host::TextCharRecord{};
  character.rise = attributes.vertical_offset;
  character.kerning = attributes.kerning;
  character.size = CharacterSize(attributes);
  character.font = FontOf(attributes);
  character.slant = attributes.slant;
}

bool SetUpLayout(DrawingParseContext& context) {
  const TextAttributes& attributes = context.attributes;
  // Opening the text resets its layout to the host's defaults, which the attributes then set.
  if (!host::BeginTextBuild(context.text)) return false;
  // Set only once the host has begun the build, because CloseText ends a build exactly when this
  // flag is set.
  context.text_open = true;
  context.character_index = 0;
  host::ArcTextRecord& layout = context.text.layout;
  layout.on_arc = attributes.text_kind != 0;
  if (layout.on_arc) {
    layout.centre = {attributes.arc[0], attributes.arc[1]};
    layout.radius = attributes.arc[2];
    layout.start_angle = attributes.arc[3];
    layout.invert = attributes.invert;
  } else {
    layout.anchor = attributes.start;
  }
  // The angle turns the text on an arc too, through its transform.
  layout.angle = attributes.angle;
  if (const auto alignment = AlignmentOf(attributes.justification)) layout.alignment = *alignment;
  // The fraction is cut off first, so 0.4 leaves the text unmirrored while 1 and -1 both mirror
  // it.
  layout.mirrored = std::trunc(attributes.mirror) != 0.0;
  layout.width_ratio = attributes.x_ratio;
  layout.height = CharacterSize(attributes);
  layout.tracking = attributes.tracking;
  layout.word_spacing = attributes.word_spacing;
  layout.orientation = attributes.orientation != 0 ? 1 : 0;
  return true;
}

}  // namespace

std::string StyleNameOf(std::string_view name) {
  if (name == kRegularStyle) return {};
  return std::string(name);
}

void InitTextDefaults(DrawingParseContext& context) {
  const host::HostState& state = host::GetHostState();
  context.attributes.font_name = host::GetFontName(state.font);
  context.attributes.style_name.clear();
  context.character = host::TextCharRecord{};
  context.character.font = state.font;
  context.character.style = state.style;
}

// The count must stand at 1 when the first string of a text arrives. It rises only after a string
// is taken, so later strings join the same layout, and a failed set-up leaves it at 1.
ParseResult AppendString(DrawingParseContext& context, std::string_view bytes, StringRules rules) {
  if (context.depth == 0 || KindAtDepth(context) != CompoundKind::kText) {
    return ParseResult::kOutOfPlace;
  }
  if (context.string_count == 1 && !SetUpLayout(context)) return ParseResult::kBuildFailed;
  PrepareCharacter(context);
  host::TextCharRecord character = context.character;
  for (const char byte : bytes) {
    // Without the cast a byte such as 0xE9 would become -23 where char is signed, instead of 233.
    character.code = static_cast<unsigned char>(byte);
    if (rules.stop_at_zero && character.code == host::kEndOfText) break;
    host::AppendTextChar(context.text, context.character_index++, character);
  }
  // The index is not advanced past this end mark, so the next string starts at the mark's own
  // index. After "ABC" as first string the mark is at 3, and the next character goes to 3 as well.
  if (rules.terminate) {
    character.code = host::kEndOfText;
    host::AppendTextChar(context.text, context.character_index, character);
  }
  ++context.string_count;
  return ParseResult::kTaken;
}

ParseResult EndText(DrawingParseContext& context) {
  if (!context.text_open) return ParseResult::kOutOfPlace;
  PrepareCharacter(context);
  host::TextCharRecord end = context.character;
  end.code = host::kEndOfText;
  host::AppendTextChar(context.text, context.character_index, end);
  const auto& characters = context.text.characters;
  // An end mark in first place counts as empty too, as when the only string had length zero.
  const bool empty = characters.empty() || characters.front().code == host::kEndOfText;
  ParseResult result = ParseResult::kTaken;
  if (!empty) {
    const host::Handle made = host::CreateTextEntity(
        context.targets[static_cast<std::size_t>(context.depth)], context.text);
    result = Tagged(context, made);
  }
  // The build is closed only after the entity has been made from it, and on the empty path as
  // well.
  CloseText(context);
  return result;
}

// A second call does not end the build again, since the flag is cleared by the first.
void CloseText(DrawingParseContext& context) {
  if (context.text_open) host::EndTextBuild(context.text);
  context.text_open = false;
  context.character_index = 0;
}

}  // namespace tormid::native
