/*
 * Builds a repeatable sheet of glyph outlines and turns single letters into path text. LetterSheet
 * seeds a generator, walks a grid of words and passes each contour through a Placement whose
 * origin moves right after every letter. PathData works on one finished letter and needs no state
 * from the sheet.
 */
#include "bench/sheet/letter_sheet.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <string_view>

#include "standin/text/font_table.h"

namespace sarvello::bench {
namespace {

using host::Point2D;
using standin::GlyphOutline;
using standin::OutlineContour;
using standin::OutlineSegment;

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789&";
constexpr double kEm = 4.0;  // inches
constexpr int kWordLetters = 10;
constexpr double kColumnPitch = 60.0;  // inches from one word to the next in a row
constexpr double kRowPitch = 6.0;

// Scales before it shifts, so the origin is in inches while the point is in font units.
struct Placement {
  double scale = 1.0;
  Point2D origin;
  Point2D operator()(Point2D p) const { return {origin.x + p.x * scale, origin.y + p.y * scale}; }
};

OutlineContour Placed(const OutlineContour& contour, const Placement& place) {
  OutlineContour placed{place(contour.start), {}};
  placed.segments.reserve(contour.segments.size());
  for (const OutlineSegment& segment : contour.segments) {
    placed.segments.push_back(
        {segment.is_line, place(segment.control1), place(segment.control2), place(segment.end)});
  }
  return placed;
}

void AppendPoint(std::string& text, Point2D p) {
  char number[64];
  // Seventeen significant digits bring a double back exactly when read; two numbers of at most 24
  // characters, with their spaces, fit the buffer.
  std::snprintf(number, sizeof number, " %.17g %.17g", p.x, p.y);
  text += number;
}

}  // namespace

std::vector<GlyphOutline> LetterSheet(const SheetSpec& spec) {
  const standin::text::Font& font = standin::text::FontAt(standin::text::FindFont(spec.font));
  const double scale = kEm / font.em();
  const int words = spec.letters / kWordLetters;
  // 500 letters make 50 words in 8 columns and 7 rows. Below ten letters columns is 0, but the
  // loop that divides by it never runs.
  const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(words))));
  std::mt19937 pick(spec.seed);
  std::vector<GlyphOutline> sheet;
  sheet.reserve(static_cast<std::size_t>(words) * kWordLetters);
  for (int word = 0; word < words; ++word) {
    const int row = word / columns;
    const int column = word % columns;
    Placement place{scale, {column * kColumnPitch, row * kRowPitch}};
    for (int i = 0; i < kWordLetters; ++i) {
      const char code = kAlphabet[pick() % kAlphabet.size()];
      const unsigned glyph = font.GlyphFor(static_cast<unsigned char>(code));
      GlyphOutline letter;
      for (const OutlineContour& contour : font.Contours(glyph)) {
        letter.contours.push_back(Placed(contour, place));
      }
      // A glyph without contours adds no letter, yet the origin still advances, so the sheet can
      // hold fewer letters than were reserved.
      if (!letter.contours.empty()) sheet.push_back(std::move(letter));
      place.origin.x += font.Advance(glyph) * scale * spec.tracking;
    }
  }
  return sheet;
}

std::string PathData(const GlyphOutline& letter) {
  std::string text;
  for (const OutlineContour& contour : letter.contours) {
    if (!text.empty()) text += ' ';
    text += 'M';
    AppendPoint(text, contour.start);
    for (const OutlineSegment& segment : contour.segments) {
      if (segment.is_line) {
        text += " L";
      } else {
        text += " C";
        AppendPoint(text, segment.control1);
        AppendPoint(text, segment.control2);
      }
      AppendPoint(text, segment.end);
    }
    text += " Z";
  }
  return text;
}

}  // namespace sarvello::bench
