/*
 * Places the parts of a layout by plain arithmetic on its centre, half sizes and step tables, and
 * turns points about the centre to reach the drawing. The unturned frame keeps the drawing's
 * origin and units, so the centre has the same coordinates in both frames. The edge functions
 * answer in that frame, and their results need ToWorld before they meet drawing points.
 * PageHandles applies the turn itself.
 */
#include "tormid/editing/panel_layout/panel_geometry.h"

#include "host/geometry.h"

namespace tormid::panel_layout {

namespace {

// Multiplies the point by the angle's unit vector as complex numbers: with unit (0, 1), point (1,
// 0) becomes (0, 1).
host::Point2D Turn(host::Point2D p, double angle) {
  const host::Point2D unit = host::AngleToUnitVector(angle);
  return {unit.x * p.x - unit.y * p.y, unit.y * p.x + unit.x * p.y};
}

}  // namespace

host::Point2D ToWorld(const host::PanelInfo& layout, host::Point2D local) {
  return layout.centre + Turn(local - layout.centre, layout.angle);
}

host::Point2D ToLocal(const host::PanelInfo& layout, host::Point2D world) {
  return layout.centre + Turn(world - layout.centre, -layout.angle);
}

host::Box2D LocalBox(const host::PanelInfo& layout) {
  const host::Point2D half{layout.half_width, layout.half_height};
  return {layout.centre - half, layout.centre + half};
}

std::array<host::Point2D, 8> PageHandles(const host::PanelInfo& layout) {
  return host::OffsetPointsByAngle(LocalBox(layout), layout.angle);
}

// Strip k's own step is subtracted too, so strip 0 starts below the layout's top. With centre y 0,
// half height 50 and steps 10 and 30, the tops are 40 and 10, and the bottoms 10 and -50.
double StripTop(const host::PanelInfo& layout, int strip) {
  double y = layout.centre.y + layout.half_height;
  for (int k = 0; k <= strip && k < layout.strip_count; ++k) y -= (*layout.strips)[k].step;
  return y;
}

double StripBottom(const host::PanelInfo& layout, int strip) {
  return strip + 1 < layout.strip_count ? StripTop(layout, strip + 1)
                                        : layout.centre.y - layout.half_height;
}

// The same sum in x, running leftwards from the right edge. The strip index is not range-checked
// here, so it must name an existing row.
double PanelStart(const host::PanelInfo& layout, int strip, int panel) {
  const host::PanelStrip& row = (*layout.strips)[strip];
  double x = layout.centre.x + layout.half_width;
  for (int j = 0; j <= panel && j < row.panel_count; ++j) x -= row.panels[j].step;
  return x;
}

double PanelEnd(const host::PanelInfo& layout, int strip, int panel) {
  return panel + 1 < (*layout.strips)[strip].panel_count ? PanelStart(layout, strip, panel + 1)
                                                         : layout.centre.x - layout.half_width;
}

void CopyLayout(const host::PanelInfo& from, host::PanelInfo& into) {
  into.centre = from.centre;
  into.half_width = from.half_width;
  into.half_height = from.half_height;
  into.angle = from.angle;
  into.strip_count = from.strip_count;
  into.overlap = from.overlap;
  into.page_gap = from.page_gap;
  into.repeat = from.repeat;
  into.orientation = from.orientation;
  into.rotate = from.rotate;
  into.origin = from.origin;
  // Assigns the table's contents, not the pointer, so the two layouts never come to share one
  // table.
  if (into.strips && from.strips) *into.strips = *from.strips;
}

}  // namespace tormid::panel_layout
