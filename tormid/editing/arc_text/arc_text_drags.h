#pragma once
// The drags of a text on an arc's handles under the object pick tool: handle 5 the radius,
// 6 a turn about the centre, 3 and 9 the tracking (kerning), 1, 2, 4, 7 and 8 the letters'
// size. Each loads the text, shows its preview while the pointer moves, and on release
// rebuilds it as a new object that replaces the old one in the document and in the selection,
// in one undo step. A point input that ends without a point, an empty text or a rebuild that
// fails changes nothing.

#include <cstddef>

#include "host/entity.h"
#include "host/geometry_types.h"
#include "host/records.h"
#include "host/text.h"
#include "tormid/editing/arc_text/arc_text_edits.h"

namespace tormid::arc_text {

/// What a drag gives: whether the text was rebuilt, and the new text when it was.
struct ArcTextDragResult {
  bool rebuilt = false;
  host::Handle text = host::kNoHandle;
};

/// `handle` is the grabbed handle's world point; `kind` the kerning or scale handle's frame
/// point (the handle code less 1).
ArcTextDragResult DragArcTextRadius(host::Handle text, host::Point2D handle,
                                    host::FuncStatus& status);
ArcTextDragResult DragArcTextPendulum(host::Handle text, host::Point2D handle,
                                      host::FuncStatus& status);
ArcTextDragResult DragArcTextKerning(host::Handle text, host::Point2D handle, KernType kind,
                                     host::FuncStatus& status);
ArcTextDragResult DragArcTextScale(host::Handle text, host::Point2D handle, ScaleType kind,
                                   host::FuncStatus& status);

/// The handle codes of a text on an arc (HitTestEntity: the frame point + 1).
inline constexpr int kRadiusHandle = 5;
inline constexpr int kPendulumHandle = 6;
/// Hands a handle code (1 to 9) to its drag; none for a code that is no arc-text handle.
std::optional<ArcTextDragResult> DragArcTextHandle(host::Handle text, int code,
                                                   host::Point2D handle, host::FuncStatus& status);

/// The data of the drags' bands and option callbacks.
struct ArcTextDrag {
  host::TextBuild text;        // as loaded; the bands preview copies of it
  int type = 0;                // the kerning or scale handle's frame point
  double saved_start = 0.0;    // the start angle as loaded
  RadiusGrip grip;             // the radius drag's
  double grabbed_angle = 0.0;  // the pendulum drag's: the handle's angle about the centre
  std::size_t count = 0;       // characters
  host::Point2D cursor;        // the band's last position, world inches
};

}  // namespace tormid::arc_text
