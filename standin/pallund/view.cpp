// The view: client coordinates are (x, -y) times the scale. The scale is a power of two, so the
// conversions are exact both ways.

#include "host/view.h"

#include <cmath>

#include "host/messages.h"
#include "host/state.h"

namespace host {

ClientPoint WorldToScreen(Point2D world) {
  const double scale = GetViewRecord().scale;
  return {world.x * scale, -world.y * scale};
}

Point2D ScreenToWorld(ClientPoint screen) {
  const double scale = GetViewRecord().scale;
  return {screen.x / scale, -screen.y / scale};
}

double GetViewScale() { return GetViewRecord().scale; }

bool IsScreenPointInside(ClientPoint point, ClientPoint target) {
  constexpr double kReachPixels = 4.0;
  return std::fabs(point.x - target.x) <= kReachPixels &&
         std::fabs(point.y - target.y) <= kReachPixels;
}

void RedrawWorldBox(const Box2D& box, int mode) {
  TraceText("RedrawWorldBox(%g, %g, %g, %g, %d)", box.min.x, box.min.y, box.max.x, box.max.y, mode);
}

void RedrawAll() { TraceText("RedrawAll"); }

}  // namespace host
