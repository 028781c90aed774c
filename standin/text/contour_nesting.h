#pragma once
// Orients the contours of a glyph by how they nest, whatever direction the font drew them in.

#include <vector>

#include "standin/text/text_outlines.h"

namespace standin::text {

/// Turns every contour that lies inside an even number of others (an outline) counter-clockwise
/// and every other one (a hole) clockwise, y up. Nesting is found from the signed areas and from
/// points just inside each contour tested against the larger ones. Where contours cross, so that a
/// contour is partly inside another, the font's own convention decides: a contour that runs the
/// way the glyph's largest contour runs is an outline. Contours of no area keep their direction.
void OrientByNesting(std::vector<OutlineContour>& contours);

}  // namespace standin::text
