#pragma once
// One open font face: its metrics in font units, its character map, advances, kerning pairs
// and glyph contours. Contours are read once and kept.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "standin/text/font_catalogue.h"
#include "standin/text/text_outlines.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace standin::text {

class Font {
 public:
  /// The face of a file; null when FreeType cannot open it.
  static std::unique_ptr<Font> Open(FT_LibraryRec_* library, const FaceFile& file);
  /// A font without a face, for a machine with no fonts at all: it has no glyphs, and metrics
  /// in the proportions of a common sans-serif face.
  static std::unique_ptr<Font> Blank(std::string family);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& family() const { return family_; }
  const FaceFile& file() const { return file_; }
  // In font units.
  double em() const { return em_; }
  /// The height of capitals: the font's own figure, else the height of "H".
  double cap_height() const { return cap_height_; }
  double ascent() const { return ascent_; }
  double descent() const { return descent_; }  // positive, below the baseline
  double line_gap() const { return line_gap_; }
  /// From one baseline to the next.
  double line_height() const { return ascent_ + descent_ + line_gap_; }

  /// The glyph of a character code; 0 (the font's missing-glyph sign) when it has none. Codes
  /// 0x80 to 0x9F are read as the Windows characters in those places (quotes, dashes, the euro),
  /// since those are control codes in Unicode.
  unsigned GlyphFor(std::uint16_t code) const;
  double Advance(unsigned glyph) const;
  /// The font's kerning pair adjustment between two glyphs, 0 when it has none.
  double Kerning(unsigned left, unsigned right) const;
  bool HasKerning() const;
  /// The glyph's contours in font units, outlines counter-clockwise and holes clockwise.
  const std::vector<OutlineContour>& Contours(unsigned glyph) const;

 private:
  Font(FT_FaceRec_* face, FaceFile file);
  double CapHeightOfH() const;

  FT_FaceRec_* face_ = nullptr;
  FaceFile file_;
  std::string family_;
  double em_ = 0.0;
  double cap_height_ = 0.0;
  double ascent_ = 0.0;
  double descent_ = 0.0;
  double line_gap_ = 0.0;
  mutable std::unordered_map<unsigned, std::vector<OutlineContour>> contours_;
};

}  // namespace standin::text
