/*
 * Wraps one FreeType face, or none at all, and answers for it in font units. Open vets the face
 * and hands it to the constructor, which works out the metrics once; later calls look up glyphs,
 * advances and kerning on the live face. Glyph outlines are read on first use and kept in
 * contours_, a cache that the constructor may already fill while it measures the "H". Each Font
 * owns its face and releases it in the destructor, so the FreeType library must outlive the fonts
 * opened from it.
 */
#include "standin/text/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

#include <algorithm>
#include <array>

#include "standin/text/glyph_contours.h"
#include "standin/text/outline_geometry.h"

namespace standin::text {

namespace {

// The proportions of a common sans-serif face, for a font that has no face or no figures.
constexpr double kBlankEm = 2048.0;
constexpr double kCapShareOfEm = 0.73;
constexpr double kAscentShareOfEm = 0.93;
constexpr double kDescentShareOfEm = 0.24;

/// The OS/2 table gained the height of capitals in its second version.
constexpr FT_UShort kOs2VersionWithCapHeight = 2;
/// FreeType's version of an OS/2 table that the font lacks.
constexpr FT_UShort kOs2Missing = 0xFFFF;

constexpr std::uint16_t kFirstWindowsCode = 0x80;
constexpr std::uint16_t kLastWindowsCode = 0x9F;
/// The Windows characters at 0x80..0x9F; 0 where Windows has none either.
constexpr std::array<char16_t, kLastWindowsCode - kFirstWindowsCode + 1> kWindowsCharacters{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr std::uint16_t kCapitalH = 'H';

double Units(long value) { return static_cast<double>(value); }

}  // namespace

std::unique_ptr<Font> Font::Open(FT_LibraryRec_* library, const FaceFile& file) {
  FT_Face face = nullptr;
  if (library == nullptr || FT_New_Face(library, file.path.c_str(), file.index, &face) != 0 ||
      face == nullptr) {
    return nullptr;
  }
  // Bitmap faces have no outlines to read, and an em of 0 leaves nothing to scale by. The face is
  // not yet owned by a Font here, so it is released by hand.
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  // Fonts without a Unicode map (symbol fonts) answer through the first map they have.
  if (face->charmap == nullptr && face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
  return std::unique_ptr<Font>(new Font(face, file));
}

std::unique_ptr<Font> Font::Blank(std::string family) {
  std::unique_ptr<Font> font(new Font(nullptr, FaceFile{"", 0, std::move(family)}));
  return font;
}

// file_ is declared before family_, so family_ copies from the stored file_, not from the
// moved-from parameter.
Font::Font(FT_FaceRec_* face, FaceFile file)
    : face_(face), file_(std::move(file)), family_(file_.family) {
  if (face_ == nullptr) {
    em_ = kBlankEm;
    cap_height_ = kCapShareOfEm * kBlankEm;
    ascent_ = kAscentShareOfEm * kBlankEm;
    descent_ = kDescentShareOfEm * kBlankEm;
    return;
  }
  if (family_.empty() && face_->family_name != nullptr) family_ = face_->family_name;
  em_ = face_->units_per_EM;
  ascent_ = Units(face_->ascender);
  // FreeType gives the descender as negative below the baseline; here it is kept positive, so -480
  // becomes 480.
  descent_ = -Units(face_->descender);
  if (ascent_ <= 0.0 && descent_ <= 0.0) {
    ascent_ = Units(face_->bbox.yMax);
    descent_ = -Units(face_->bbox.yMin);
  }
  // With ascent 1900, descent 480 and height 2400 the gap is 20; a height of 2300 gives 0, not
  // -80, so lines never sit closer than ascent plus descent.
  line_gap_ = std::max(0.0, Units(face_->height) - (ascent_ + descent_));

  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
  // The missing mark 0xFFFF would pass the version comparison, so it is ruled out on its own.
  if (os2 != nullptr && os2->version != kOs2Missing && os2->version >= kOs2VersionWithCapHeight &&
      os2->sCapHeight > 0) {
    cap_height_ = os2->sCapHeight;
  } else {
    cap_height_ = CapHeightOfH();
  }
  if (cap_height_ <= 0.0) cap_height_ = kCapShareOfEm * em_;
}

Font::~Font() {
  if (face_ != nullptr) FT_Done_Face(face_);
}

double Font::CapHeightOfH() const {
  const std::vector<OutlineContour>& contours = Contours(GlyphFor(kCapitalH));
  host::Box2D box;
  for (const OutlineContour& contour : contours) ExtendBBox(ContourBox(contour), box);
  return box.IsEmpty() ? 0.0 : box.max.y;
}

unsigned Font::GlyphFor(std::uint16_t code) const {
  if (face_ == nullptr) return 0;
  FT_ULong character = code;
  if (code >= kFirstWindowsCode && code <= kLastWindowsCode) {
    // Code 0x93 takes entry 19, the opening quote 0x201C; 0x81 has no character and gives glyph 0.
    character = kWindowsCharacters[code - kFirstWindowsCode];
    if (character == 0) return 0;
  }
  return FT_Get_Char_Index(face_, character);
}

double Font::Advance(unsigned glyph) const {
  FT_Fixed advance = 0;
  if (face_ == nullptr || FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &advance) != 0) {
    return 0.0;
  }
  return Units(advance);
}

bool Font::HasKerning() const { return face_ != nullptr && FT_HAS_KERNING(face_); }

double Font::Kerning(unsigned left, unsigned right) const {
  FT_Vector kerning{0, 0};
  if (!HasKerning() || left == 0 || right == 0 ||
      FT_Get_Kerning(face_, left, right, FT_KERNING_UNSCALED, &kerning) != 0) {
    return 0.0;
  }
  return Units(kerning.x);
}

// Fills the cache although const, so two threads must not call it on one Font at once. References
// stay valid for the font's life, since an unordered_map does not move its elements when it grows.
const std::vector<OutlineContour>& Font::Contours(unsigned glyph) const {
  const auto found = contours_.find(glyph);
  if (found != contours_.end()) return found->second;
  return contours_.emplace(glyph, ReadGlyphContours(face_, glyph)).first->second;
}

}  // namespace standin::text
