#pragma once
// The view: world and screen coordinates, and the redraw calls of a screen that isn't there.

#include <array>
#include <cstdint>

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
/// A world length in whole pixels, rounded.
std::int32_t WorldToPixels(double length);
/// Whether two client points lie within 4 pixels of each other on both axes.
bool IsScreenPointInside(ClientPoint point, ClientPoint target);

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
/// Gives true.
bool InvalidateWorldBox(const Box2D& box, int mode);

// Idle: XOR drawing on the view's drawing context, which the screen would show.
void SelectDrawingPen(int mode);
void DrawScreenLine(ClientPoint from, ClientPoint to);
void DrawBezier(const std::array<ClientPoint, 4>& points, int mode);
/// An elliptic arc given in world units, from the start angle over the sweep (radians).
void DrawWorldArc(Point2D centre, Point2D radii, double start, double sweep);
void DrawHandleMark(ClientPoint at);
/// The marker of a path node.
void DrawNodeMarker(Handle node);
/// The cubic ((a3 t + a2) t + a1) t + a0 over 0 <= t <= 1 in world units, as `steps` lines.
void DrawCubicPolynomial(Point2D a3, Point2D a2, Point2D a1, Point2D a0, int steps, int mode);

/// Ends a module's own XOR drawing of a rubber band.
void EndRubberDraw();

/// Makes a layer the one whose colour the panel drawing uses.
void SelectPanelLayer(Handle layer);

}  // namespace host
