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

/// The glyphs of a run of text (kind 13: anchor, angle and slant, TextDetail), in reading order.
/// Blanks and line breaks give no glyph.
std::vector<GlyphOutline> TextOutlines(const host::EntityRecord& run);
/// The exact box of those outlines; the empty box for a text without glyphs.
host::Box2D TextBox(const host::EntityRecord& run);

}  // namespace standin
