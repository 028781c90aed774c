// The host's font queries, answered from the font table. Lengths are inches at a capital height.

#include "host/text.h"
#include "standin/text/font_table.h"

namespace host {

namespace {

/// Inches per font unit when capitals are `height` tall.
double UnitScale(const standin::text::Font& font, double height) {
  return height / font.cap_height();
}

}  // namespace

int FindFontByName(const std::string& name) { return standin::text::FindFont(name); }

std::string GetFontName(int font) { return standin::text::FontAt(font).family(); }

double GetFontScale(int font) {
  const standin::text::Font& face = standin::text::FontAt(font);
  return face.em() / face.cap_height();
}

FontLineMetrics GetFontLineMetrics(int font, double height) {
  const standin::text::Font& face = standin::text::FontAt(font);
  const double scale = UnitScale(face, height);
  return {face.ascent() * scale, face.descent() * scale, face.line_gap() * scale};
}

double GetCharAdvance(int font, std::uint16_t code, double height) {
  if (code == kEndOfText || code == kLineFeed || code == kCarriageReturn) return 0.0;
  const standin::text::Font& face = standin::text::FontAt(font);
  return face.Advance(face.GlyphFor(code)) * UnitScale(face, height);
}

}  // namespace host
