#pragma once
// The object pick tool: one gesture of the user's mouse, a click or a drag. A click selects or
// toggles the object under the pointer; a drag on empty space selects by a marquee, a drag on a
// selected object moves the selection, and a drag on a frame handle scales the object.

#include "host/entity.h"
#include "host/geometry_types.h"
#include "host/records.h"

namespace tormid {

/// One gesture: 1 when it was handled (status -2), 0 otherwise (the status tells why: the point
/// input's own, -6 after a readout edit, or the host command 1590).
int Sketch(host::FuncStatus& status);

/// Moves the selection by a drag from the anchor, or a copy of it with the from-centre flag:
/// one undo step. True when done or nothing moved; false when the input ended without a point
/// or the move failed.
bool MoveSelectionByDrag(host::Point2D anchor, host::FuncStatus& status);

/// Scales an object by the frame handle nearest to the client point, dragged to the next point:
/// one undo step. True when done (also when the object's kind takes no handle drag); false when
/// the input ended without a point or a replacement failed.
bool DragFrameHandle(host::Handle object, host::ClientPoint handle, host::FuncStatus& status);

}  // namespace tormid
