#pragma once
// The view: world and screen coordinates, and the redraw calls of a screen that isn't there.

#include "host/geometry_types.h"
#include "host/records.h"

namespace host {

/// Client coordinates are (x, -y) times the scale, exactly.
ClientPoint WorldToScreen(Point2D world);
Point2D ScreenToWorld(ClientPoint screen);
double GetViewScale();

// Idle.
void RedrawWorldBox(const Box2D& box, int mode);
void RedrawAll();

}  // namespace host
