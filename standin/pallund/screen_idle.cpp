// The screen that isn't there: conversions it would need, and drawing calls that only trace.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "host/messages.h"
#include "host/point_input.h"
#include "host/state.h"
#include "host/view.h"

namespace host {

// Converts between world units and pixels with the scale in the view record, and answers drawing
// and rubber-band calls by writing a trace line instead of painting. The rubber-band and readout
// calls share one shape of cursor, untyped record, mode and phase, and hand the phase back
// unchanged. Three of them, RubBreakPath1, RubRoundCorner and RubAlign, also turn the cursor into
// world coordinates and write the result into the caller's record, so that a drag has its effect
// without a screen.
double PixelsToWorld(double pixels) { return pixels / GetViewRecord().scale; }

// The scale is pixels per world unit, and lround rounds halves away from zero. At scale 4 a length
// of 0.625 is 2.5 pixels and gives 3, and -0.625 gives -3, so converting back with PixelsToWorld
// need not return the same length.
std::int32_t WorldToPixels(double length) {
  return static_cast<std::int32_t>(std::lround(length * GetViewRecord().scale));
}

// World y grows upwards while screen y grows downwards, so the top left corner pairs the smallest
// x with the largest y. Passing box.min and box.max straight through would swap top and bottom.
ScreenRect WorldBoxToScreenRect(const Box2D& box) {
  const ClientPoint top_left = WorldToScreen({box.min.x, box.max.y});
  const ClientPoint bottom_right = WorldToScreen({box.max.x, box.min.y});
  return {top_left.x, top_left.y, bottom_right.x, bottom_right.y};
}

// The result is a constant 1, whatever the rectangle holds.
int InvalidateScreenRect(const ScreenRect& rect) {
  // The %g format keeps six significant digits, so a coordinate of 1234.5678 appears in the trace
  // as 1234.57.
  TraceText("InvalidateScreenRect(%g, %g, %g, %g)", rect.left, rect.top, rect.right, rect.bottom);
  return 1;
}

void DrawEntity(Handle object, int mode, int layer, int update) {
  TraceText("DrawEntity(%u, %d, %d, %d)", object, mode, layer, update);
}

void DrawPanelLayout(const PanelInfo& /*info*/, int mode) {
  TraceText("DrawPanelLayout(%d)", mode);
}

void SelectPanelLayer(Handle layer) { TraceText("SelectPanelLayer(%u)", layer); }

void EndRubberDraw() { TraceText("EndRubberDraw"); }

// The untyped pointer is left unread, so this call accepts any value for it, and the phase goes
// back as it came.
int RubMarquee(ClientPoint cursor, void* /*first_corner*/, int mode, int phase) {
  TraceText("RubMarquee(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

bool InvalidateWorldBox(const Box2D& box, int mode) {
  TraceText("InvalidateWorldBox(%g, %g, %g, %g, %d)", box.min.x, box.min.y, box.max.x, box.max.y,
            mode);
  return true;
}

void SelectDrawingPen(int mode) { TraceText("SelectDrawingPen(%d)", mode); }

void DrawScreenLine(ClientPoint from, ClientPoint to) {
  TraceText("DrawScreenLine(%g, %g, %g, %g)", from.x, from.y, to.x, to.y);
}

// The four points are traced in array order, x before y, followed by the mode.
void DrawBezier(const std::array<ClientPoint, 4>& points, int mode) {
  TraceText("DrawBezier(%g, %g, %g, %g, %g, %g, %g, %g, %d)", points[0].x, points[0].y, points[1].x,
            points[1].y, points[2].x, points[2].y, points[3].x, points[3].y, mode);
}

void DrawWorldArc(Point2D centre, Point2D radii, double start, double sweep) {
  TraceText("DrawWorldArc(%g, %g, %g, %g, %g, %g)", centre.x, centre.y, radii.x, radii.y, start,
            sweep);
}

void DrawHandleMark(ClientPoint at) { TraceText("DrawHandleMark(%g, %g)", at.x, at.y); }

void DrawNodeMarker(Handle node) { TraceText("DrawNodeMarker(%u)", node); }

// Coefficients are traced from a3 down to a0 as given; the curve is not evaluated, so steps has no
// effect beyond its place in the trace line.
void DrawCubicPolynomial(Point2D a3, Point2D a2, Point2D a1, Point2D a0, int steps, int mode) {
  TraceText("DrawCubicPolynomial(%g, %g, %g, %g, %g, %g, %g, %g, %d, %d)", a3.x, a3.y, a2.x, a2.y,
            a1.x, a1.y, a0.x, a0.y, steps, mode);
}

int RubPlacePoint(ClientPoint cursor, void* /*first_point*/, int mode, int phase) {
  TraceText("RubPlacePoint(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

int ReadoutBox(ClientPoint cursor, void* /*first_point*/, int mode, int phase) {
  TraceText("ReadoutBox(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

// Unlike the rubber-band calls this one takes no cursor or phase; the value passed in is the
// answer, as if the choice were left unchanged.
int OptionBox(void* /*first_point*/, int value) {
  TraceText("OptionBox(%d)", value);
  return value;
}

// The page box stands in for a window's client area, so the result follows the view's current
// mapping and is worked out anew on each call.
ScreenRect GetClientRect() { return WorldBoxToScreenRect(GetViewRecord().page_box); }

void XorLine(ClientPoint from, ClientPoint to) {
  TraceText("XorLine(%g, %g, %g, %g)", from.x, from.y, to.x, to.y);
}

void XorBoxRect(const ScreenRect& rect) {
  TraceText("XorBoxRect(%g, %g, %g, %g)", rect.left, rect.top, rect.right, rect.bottom);
}

int RubLine(ClientPoint cursor, void* /*first_point*/, int mode, int phase) {
  TraceText("RubLine(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

int RubRoundRect(ClientPoint cursor, void* /*band_record*/, int mode, int phase) {
  TraceText("RubRoundRect(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

int RubRoundRect1(ClientPoint cursor, void* /*band_record*/, int mode, int phase) {
  TraceText("RubRoundRect1(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

int RubArcDistribute(ClientPoint cursor, void* /*centre_and_radius*/, int mode, int phase) {
  TraceText("RubArcDistribute(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

int RubArcDistribute1(ClientPoint cursor, void* /*arc_band_record*/, int mode, int phase) {
  TraceText("RubArcDistribute1(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

int RubArcDistribute2(ClientPoint cursor, void* /*arc_band_record*/, int mode, int phase) {
  TraceText("RubArcDistribute2(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

int RubArcDistribute3(ClientPoint cursor, void* /*arc_band_record*/, int mode, int phase) {
  TraceText("RubArcDistribute3(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

int RubArcDistribute4(ClientPoint cursor, void* /*arc_run_band_record*/, int mode, int phase) {
  TraceText("RubArcDistribute4(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

int RubArcDistribute5(ClientPoint cursor, void* /*arc_band_record*/, int mode, int phase) {
  TraceText("RubArcDistribute5(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

int RubArcDistribute6(ClientPoint cursor, void* /*arc_band_record*/, int mode, int phase) {
  TraceText("RubArcDistribute6(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

int RubPathPick(ClientPoint cursor, void* /*first_point*/, int mode, int phase) {
  TraceText("RubPathPick(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

int RubCorner(ClientPoint cursor, void* /*display_block*/, int mode, int phase) {
  TraceText("RubCorner(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

int RubBreakPath(ClientPoint cursor, void* /*knife_record*/, int mode, int phase) {
  TraceText("RubBreakPath(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

int ReadoutBreakPath(ClientPoint cursor, void* /*knife_record*/, int mode, int phase) {
  TraceText("ReadoutBreakPath(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

// The record must be a KnifeLineRecord, because the cast from the untyped pointer checks nothing.
// Each call overwrites one end of the knife line with the cursor's world position and leaves the
// other end alone.
int RubBreakPath1(ClientPoint cursor, void* knife_record, int mode, int phase) {
  TraceText("RubBreakPath1(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  auto* knife = static_cast<KnifeLineRecord*>(knife_record);
  const Point2D point = ScreenToWorld(cursor);
  // Only the exact value 2.0 selects the second end; any other value moves the first.
  if (knife->moving_end == 2.0) {
    knife->second = point;
  } else {
    knife->first = point;
  }
  return phase;
}

// Sets the fillet radius from how far the cursor lies from the corner along the bisector. A circle
// touching both sides of a corner has its centre at radius / sin_half from it, so the distance
// times sin_half gives the radius.
int RubRoundCorner(ClientPoint cursor, void* fillet_record, int mode, int phase) {
  TraceText("RubRoundCorner(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  auto* fillet = static_cast<FilletRecord*>(fillet_record);
  const Point2D offset = ScreenToWorld(cursor) - fillet->corner_point;
  // This projection is a true distance only while bisector has unit length. Cursor movement across
  // the bisector does not change it.
  const double along = offset.x * fillet->bisector.x + offset.y * fillet->bisector.y;
  // With the corner at (0, 0), bisector (1, 0), sin_half 0.5 and the cursor at world (10, 3),
  // along is 10 and the radius 5; a max_radius of 4 would cut it to 4.
  const double radius = std::min(along * fillet->sin_half, fillet->max_radius);
  // A cursor at or behind the corner gives no positive radius, and the record then keeps the one
  // it had.
  if (radius > 0.0) fillet->radius = radius;
  return phase;
}

// Serves two stages of an alignment, told apart by align->away: at zero the cursor places the
// anchor, otherwise it turns the direction about the anchor already placed.
int RubAlign(ClientPoint cursor, void* align_record, int mode, int phase) {
  TraceText("RubAlign(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  auto* align = static_cast<AlignRecord*>(align_record);
  const Point2D point = ScreenToWorld(cursor);
  // The length test below keeps a cursor standing on the anchor from dividing by zero; the earlier
  // direction then stays.
  if (align->away == 0.0) {
    align->anchor = point;
  } else if (const double length = PointDistance(align->anchor, point); length > 0.0) {
    // Dividing by the length makes a unit vector: anchor (1, 1) and cursor point (4, 5) are 5
    // apart, giving (0.6, 0.8).
    align->direction = (point - align->anchor) / length;
  }
  return phase;
}

int RubAlign1(ClientPoint cursor, void* /*align_record*/, int mode, int phase) {
  TraceText("RubAlign1(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

int ReadoutAlign(ClientPoint cursor, void* /*readout_block*/, int mode, int phase) {
  TraceText("ReadoutAlign(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

int RubDrawPath(ClientPoint cursor, void* /*draw_path_band*/, int mode, int phase) {
  TraceText("RubDrawPath(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

int RubDrawPath1(ClientPoint cursor, void* /*draw_path_band*/, int mode, int phase) {
  TraceText("RubDrawPath1(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

// The four settings are only traced and not stored here, so later calls in this group do not
// depend on them.
void SetDrawPathMode(int kind, int mode_a, int smooth_join, int corner) {
  TraceText("SetDrawPathMode(%d, %d, %d, %d)", kind, mode_a, smooth_join, corner);
}

int ReadoutLine(ClientPoint cursor, void* /*first_point*/, int mode, int phase) {
  TraceText("ReadoutLine(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

int ReadoutDimension(ClientPoint cursor, void* /*first_point*/, int mode, int phase) {
  TraceText("ReadoutDimension(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

int ReadoutArcText(ClientPoint cursor, void* /*centre*/, int mode, int phase) {
  TraceText("ReadoutArcText(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

int RubRotate(ClientPoint cursor, void* /*rotate_record*/, int mode, int phase) {
  TraceText("RubRotate(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

int RubRotate1(ClientPoint cursor, void* /*place_record*/, int mode, int phase) {
  TraceText("RubRotate1(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

int RubStepRepeat(ClientPoint cursor, void* /*step_record*/, int mode, int phase) {
  TraceText("RubStepRepeat(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

void LeaveDisplayMode2() { TraceText("LeaveDisplayMode2"); }

void BeginPlotProgress(int window) { TraceText("plot progress opened (%d)", window); }
// The %s format needs a C string, hence c_str(); the pointer stays valid for the call because text
// outlives it.
void SetPlotProgressText(const std::string& text) { TraceText("plot progress: %s", text.c_str()); }
void EndPlotProgress() { TraceText("plot progress closed"); }

}  // namespace host
