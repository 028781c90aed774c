#pragma once
// The node pick tool: one click or drag of the user on paths. It selects paths, toggles them and
// their nodes, marks nodes with a marquee, drags nodes and segments, reshapes a node by its
// control handles and moves the selection.

#include "host/entity.h"
#include "host/geometry_types.h"
#include "host/records.h"

namespace tormid {

/// One gesture of the node pick tool as the host runs it. Result 1 with status -2 when the
/// gesture was handled; 0 when the input ended without a point or a step failed.
int CurveSketch(host::FuncStatus& status);

/// Drags the host's current node of the path (HostState::current_node) to the released point,
/// with the control points next to it; a closed path's start and last node move together. One
/// document change. Result 1 when dragged or when the input ended without a point, 0 when the
/// host refused a change.
int DragCurrentNode(host::Handle path, host::FuncStatus& status);

/// Moves the selection from the anchor to the released point. False when the input ended
/// without a point or the host's move failed.
bool MoveSelectionFrom(host::Point2D anchor, host::FuncStatus& status);

}  // namespace tormid
