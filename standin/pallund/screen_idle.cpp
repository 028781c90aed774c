// The screen that isn't there: conversions it would need, and drawing calls that only trace.

#include "host/messages.h"
#include "host/point_input.h"
#include "host/state.h"
#include "host/view.h"

namespace host {

double PixelsToWorld(double pixels) { return pixels / GetViewRecord().scale; }

ScreenRect WorldBoxToScreenRect(const Box2D& box) {
  const ClientPoint top_left = WorldToScreen({box.min.x, box.max.y});
  const ClientPoint bottom_right = WorldToScreen({box.max.x, box.min.y});
  return {top_left.x, top_left.y, bottom_right.x, bottom_right.y};
}

int InvalidateScreenRect(const ScreenRect& rect) {
  TraceText("InvalidateScreenRect(%g, %g, %g, %g)", rect.left, rect.top, rect.right, rect.bottom);
  return 1;
}

void DrawEntity(Handle object, int mode, int layer, int update) {
  TraceText("DrawEntity(%u, %d, %d, %d)", object, mode, layer, update);
}

void DrawPanelLayout(const PanelInfo& /*info*/, int mode) {
  TraceText("DrawPanelLayout(%d)", mode);
}

int RubMarquee(ClientPoint cursor, void* /*first_corner*/, int mode, int phase) {
  TraceText("RubMarquee(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

int RubPlacePoint(ClientPoint cursor, void* /*first_point*/, int mode, int phase) {
  TraceText("RubPlacePoint(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

int ReadoutBox(ClientPoint cursor, void* /*first_point*/, int mode, int phase) {
  TraceText("ReadoutBox(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

int RubLine(ClientPoint cursor, void* /*first_point*/, int mode, int phase) {
  TraceText("RubLine(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

int ReadoutLine(ClientPoint cursor, void* /*first_point*/, int mode, int phase) {
  TraceText("ReadoutLine(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

void LeaveDisplayMode2() { TraceText("LeaveDisplayMode2"); }

void BeginPlotProgress(int window) { TraceText("plot progress opened (%d)", window); }
void SetPlotProgressText(const std::string& text) { TraceText("plot progress: %s", text.c_str()); }
void EndPlotProgress() { TraceText("plot progress closed"); }

}  // namespace host
