#pragma once
// The state of one drawing being read, by the native file's record callbacks or by the script
// parser: where new objects go at each depth of open compounds, the current colour, group and
// fill pattern, and the text being assembled.

#include <array>
#include <cstdint>
#include <string>

#include "host/entity.h"
#include "host/geometry_types.h"
#include "host/text.h"

namespace tormid::native {

/// What a record callback gives back to the parser.
enum class ParseResult : int {
  kSkipSubDrawing = 0,
  kTaken = 1,
  kDrawingEnded = 2,
  kBuildFailed = -1,      // a building call of the host failed, or memory ran out
  kNoRasterPart = -7,     // a raster image record without its file reference
  kUnknownCompound = -8,  // a compound of a kind that is not known
  kVersionMismatch = -9,  // a variable part that does not match the creator version
  kOutOfPlace = -10,      // a record where it cannot stand, or one too short for its fields
};

constexpr bool Failed(ParseResult result) { return static_cast<int>(result) < 0; }

/// The kinds of COMPOUND_BEGIN.
enum class CompoundKind : int {
  kNone = 0,
  kPath = 1,
  kCompound = 3,
  kText = 4,
  kPanelLayout = 5,
  kLabel = 6,
  kDimension = 7,
};

/// Levels of open compounds, depth 0 (none open) to 99.
inline constexpr int kDepthLevels = 100;
inline constexpr int kExpectedCreatorVersion = 1;
inline constexpr int kDefaultColourKind = 2;
inline constexpr int kDefaultJustification = 3;

/// The attributes of the text being read; records set them one by one.
struct TextAttributes {
  std::string font_name;
  std::string style_name;
  int justification = kDefaultJustification;
  double angle = 0.0;  // radians
  double tracking = 0.0;
  double x_ratio = 1.0;
  double y_ratio = 1.0;
  double height = 0.1;
  double kerning = 0.0;
  double spacing = 0.06;
  double slant = 0.0;  // radians
  bool invert = false;
  int text_kind = 0;  // 1: on an arc
  int orientation = 0;
  int auto_line_space = 0;
  double vertical_offset = 0.0;
  double word_spacing = 0.0;
  double mirror = 0.0;
  host::Point2D start;
  /// Centre x, centre y, then three values of the arc that the host's layout keeps.
  std::array<double, 5> arc{0.0, 0.0, 1.0, 0.0, host::kQuarterTurn};
};

struct DrawingParseContext {
  int expected_creator_version = kExpectedCreatorVersion;
  int creator_version = 0;
  bool drawing_open = false;
  bool sub_drawing_open = false;
  bool compound_seen = false;
  bool creator_seen = false;

  std::array<host::Handle, kDepthLevels> targets{};
  std::array<host::Handle, kDepthLevels> panel_targets{};
  std::array<host::Handle, kDepthLevels> open_objects{};
  std::array<CompoundKind, kDepthLevels> kinds{};
  host::Handle new_colour_layer = host::kNoHandle;
  host::Handle new_colour_panel_layer = host::kNoHandle;
  host::Handle current_target = host::kNoHandle;
  host::Handle current_compound = host::kNoHandle;
  CompoundKind current_compound_kind = CompoundKind::kNone;
  int depth = 0;

  host::Point2D offset;  // added to every coordinate read
  bool merge = false;

  bool group_active = false;
  std::int64_t group_base = 0;
  std::int32_t current_group = 0;
  std::int32_t previous_group = 0;

  bool text_open = false;
  host::TextBuild text;             // the text's layout and its characters
  host::TextCharRecord character;   // what each new character copies
  std::size_t character_index = 0;  // where the next character goes
  int string_count = 0;             // 1 before the first string of a text, then one more each
  TextAttributes attributes;

  std::string colour_name = "Black";
  int colour_kind = kDefaultColourKind;
  host::Rgb components;
  int pattern = 0;
};

/// A fresh context for a drawing placed at the offset; the targets at depth 0 are the layer
/// of the current colour.
void InitParseContext(DrawingParseContext& context, host::Point2D offset, bool merge);

}  // namespace tormid::native
