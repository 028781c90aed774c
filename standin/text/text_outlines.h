#pragma once
// Text drawn from the real fonts: the outlines and the box of a run of text, in document inches.

#include <vector>

#include "host/entity.h"
#include "host/geometry_types.h"

namespace standin {

/// A line (control points unused) or a cubic from the previous end to `end`.
struct OutlineSegment {
  bool is_line = true;
  host::Point2D control1;
  host::Point2D control2;
  host::Point2D end;
};

/// A closed contour: it ends where it starts.
struct OutlineContour {
  host::Point2D start;
  std::vector<OutlineSegment> segments;
};

/// One glyph: outer contours counter-clockwise, holes clockwise.
struct GlyphOutline {
  std::vector<OutlineContour> contours;
};

/// The glyphs of a run of text (kind 13: anchor, angle and slant, TextDetail), in reading order,
/// in document inches. The record gives the anchor (x0, y0), the angle (x1), the slant (y1) and
/// the mirror flag; its TextDetail the height of capitals, the width ratio and the line advance;
/// the layout there the alignment and the tracking. Blanks and line breaks give no glyph, nor
/// does a run whose placement is not finite or flattens it.
std::vector<GlyphOutline> TextOutlines(const host::EntityRecord& run);
/// The exact box of those outlines; the empty box for a text without glyphs.
host::Box2D TextBox(const host::EntityRecord& run);
/// The exact box of glyphs' outlines; the empty box for none.
host::Box2D GlyphsBox(const std::vector<GlyphOutline>& glyphs);

}  // namespace standin
