#include "standin/text/text_outlines.h"

#include "standin/text/outline_geometry.h"
#include "standin/text/text_layout.h"

namespace standin {

namespace {

/// A glyph whose map is not finite or flattens it gives no outline rather than a broken one.
bool IsUsable(const text::Affine& map) { return map.IsFinite() && map.Determinant() != 0.0; }

}  // namespace

std::vector<GlyphOutline> TextOutlines(const host::EntityRecord& run) {
  std::vector<GlyphOutline> glyphs;
  for (const text::PlacedGlyph& placed : text::LayOutRun(run)) {
    const std::vector<OutlineContour>& contours = placed.font->Contours(placed.glyph);
    if (contours.empty() || !IsUsable(placed.map)) continue;
    // A mirroring map turns every direction round; running each contour backwards restores
    // outlines counter-clockwise and holes clockwise.
    const bool mirrors = placed.map.Determinant() < 0.0;
    GlyphOutline& glyph = glyphs.emplace_back();
    glyph.contours.reserve(contours.size());
    for (const OutlineContour& contour : contours) {
      OutlineContour image = text::Transformed(contour, placed.map);
      glyph.contours.push_back(mirrors ? text::Reversed(image) : std::move(image));
    }
  }
  return glyphs;
}

host::Box2D TextBox(const host::EntityRecord& run) { return GlyphsBox(TextOutlines(run)); }

host::Box2D GlyphsBox(const std::vector<GlyphOutline>& glyphs) {
  host::Box2D box;
  for (const GlyphOutline& glyph : glyphs) {
    for (const OutlineContour& contour : glyph.contours) ExtendBBox(text::ContourBox(contour), box);
  }
  return box;
}

}  // namespace standin
