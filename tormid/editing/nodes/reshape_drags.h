#pragma once
// Reshaping a path with the node pick tool: dragging the body of a segment (a line moves, a
// curve bends along its control arms) and moving a node's control handle after a click on the
// node. Each change is one document change; the segments that are not touched stay exactly
// where they were.

#include "host/entity.h"
#include "host/records.h"

namespace tormid {

/// Drags the segment that ends at `node` from the grab point (client coordinates, on the
/// segment): a line segment moves with its two nodes (the neighbours' control points stay; on
/// a closed path the start node follows the closing vertex), a curve segment bends as its
/// control points slide along their arms (an arm of no length stays). Result 1 with status -2
/// when reshaped; 0 when the input ended without a point, the segment is neither a line nor a
/// curve, or the host refused a change.
int DragSegment(host::Handle path, host::Handle node, host::ClientPoint grab,
                host::FuncStatus& status);

/// After a click on the host's current node of the path: takes a click or drag start on one of
/// its control handles and moves that handle to the release, the opposite arm staying (a
/// corner), turning with it (a smooth node) or, with Ctrl, the other way round, mirrored, and
/// the neighbouring lines turned into curves. A click that misses every handle is handed back
/// to the host (result 1). Result 1 with status -2 when reshaped; 0 when the current node is not
/// in the path, the input ended without a point, or the host refused a change.
int ReshapeAtHandle(host::Handle path, host::FuncStatus& status);

}  // namespace tormid
