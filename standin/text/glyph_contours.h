#pragma once
// A glyph's outline as contours of lines and cubics, in font units.

#include <vector>

#include "standin/text/text_outlines.h"

struct FT_FaceRec_;

namespace standin::text {

/// The closed contours of a glyph, unscaled and unhinted, in font units (y up). TrueType's
/// quadratic arcs are raised to cubics, which is exact; PostScript cubics are kept. Lines of no
/// length and contours that enclose no area are left out. The contours come oriented by nesting:
/// outlines counter-clockwise, holes clockwise. A glyph that cannot be loaded has none.
std::vector<OutlineContour> ReadGlyphContours(FT_FaceRec_* face, unsigned glyph);

}  // namespace standin::text
