#pragma once
// The view: world and screen coordinates, and the redraw calls of a screen that isn't there.

#include "host/entity.h"
#include "host/geometry_types.h"
#include "host/records.h"

namespace host {

/// Client coordinates are (x, -y) times the scale, exactly.
ClientPoint WorldToScreen(Point2D world);
Point2D ScreenToWorld(ClientPoint screen);
double GetViewScale();
/// A distance of so many pixels in world inches.
double PixelsToWorld(double pixels);

/// A rectangle of the client area, in client coordinates.
struct ScreenRect {
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;
};
ScreenRect WorldBoxToScreenRect(const Box2D& box);

/// The client area: the view extent in client coordinates.
ScreenRect GetClientRect();

// Idle.
void RedrawWorldBox(const Box2D& box, int mode);
/// XOR drawing on the view, so that a second call erases the first.
void XorLine(ClientPoint from, ClientPoint to);
void XorBoxRect(const ScreenRect& rect);
void RedrawAll();
/// Gives 1, as a band's result.
int InvalidateScreenRect(const ScreenRect& rect);
void DrawEntity(Handle object, int mode, int layer, int update);
struct PanelInfo;
void DrawPanelLayout(const PanelInfo& info, int mode);

}  // namespace host
