#pragma once
// Measures and maps of glyph contours: exact signed areas and boxes, reversal, affine images,
// and a polygon close to the contour for inside tests.

#include <vector>

#include "host/geometry_types.h"
#include "standin/text/affine.h"
#include "standin/text/text_outlines.h"

namespace standin::text {

/// The enclosed area, positive for a counter-clockwise contour (y up); exact for cubics.
double SignedArea(const OutlineContour& contour);
/// The same contour run the other way, from the same start.
OutlineContour Reversed(const OutlineContour& contour);
/// The image of a contour under a map; curves stay exact.
OutlineContour Transformed(const OutlineContour& contour, const Affine& map);
/// The exact box, curves included.
host::Box2D ContourBox(const OutlineContour& contour);
/// The corners of a polygon through the contour: every segment's end, and each cubic cut into
/// `steps_per_curve` chords. The start is not repeated at the end.
std::vector<host::Point2D> Flattened(const OutlineContour& contour, int steps_per_curve);
/// True when p lies inside the polygon by the even-odd rule.
bool IsInsidePolygon(const std::vector<host::Point2D>& polygon, host::Point2D p);

}  // namespace standin::text
