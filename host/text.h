#pragma once
// Text: fonts, their metrics, and the text builder through which readers and the program make
// text objects. Outlines and advances come from installed font files; a look-up always yields a
// font, the default one if need be. Heights are the height of capitals, in inches.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/entity.h"
#include "host/text_records.h"

namespace host {

/// The index of the installed font whose family (or full name) matches, else the default font.
int FindFontByName(const std::string& name);
/// The family name of a font index.
std::string GetFontName(int font);
/// The em size divided by the height of capitals.
double GetFontScale(int font);

struct FontLineMetrics {
  double ascent = 0.0;    // above the baseline, inches
  double descent = 0.0;   // below the baseline, positive
  double line_gap = 0.0;  // the extra space between lines
};
FontLineMetrics GetFontLineMetrics(int font, double height);
/// The advance of one character at a capital height, inches.
double GetCharAdvance(int font, std::uint16_t code, double height);

/// A text under construction: its layout and characters, as the readers fill them.
struct TextBuild {
  ArcTextRecord layout;
  TextCharRecord attributes;  // the character record that new characters copy
  std::vector<TextCharRecord> characters;
  bool open = false;
};

bool BeginTextBuild(TextBuild& build);
void EndTextBuild(TextBuild& build);
/// Resets the layout and the character attributes to the layout's defaults and empties the
/// characters.
void InitCharAttributes(TextBuild& build);
/// Stores a character at an index, growing the text as needed.
void AppendTextChar(TextBuild& build, std::size_t index, const TextCharRecord& character);
/// Makes a text object (a container with one run of text) last in a list, from the characters
/// up to the first code 0; 0 on failure. Empty text is legal.
Handle CreateTextEntity(Handle list, const TextBuild& build);

/// The name of the style that a font's weight (100 to 900, 400 normal) and slant ask for:
/// "Bold", "Italic" or "Bold Italic"; none for the normal style.
std::optional<std::string> StyleNameFromWeight(const std::string& font_name, int weight,
                                               bool italic);

}  // namespace host
