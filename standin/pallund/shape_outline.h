#pragma once
// The outlines of the simple shapes as lines and cubics: ellipses, rectangles, boxes, lines and
// arcs. Closed shapes run counter-clockwise from their first point and end exactly there.

#include <optional>

#include "host/entity.h"
#include "standin/text/text_outlines.h"

namespace standin::pallund {

struct ShapeOutline {
  standin::OutlineContour contour;
  bool closed = false;
};

/// The outline of a line, ellipse, box, arc or rectangle; none for other kinds.
std::optional<ShapeOutline> OutlineOfShape(const host::EntityRecord& shape);
/// The exact box of an outline.
host::Box2D OutlineBox(const standin::OutlineContour& contour);

}  // namespace standin::pallund
