#pragma once
// Breaking a path open at a point and closing an open path.

#include <optional>

#include "host/entity.h"
#include "host/geometry_types.h"

namespace tormid::nodes {

/// Opens a path at a point on `node`'s segment: an open path is cut in two, a closed one
/// becomes one open path that starts and ends there. A point near the node's own point breaks
/// there. Gives the piece on which later points of the path in path order lie (the path itself
/// when nothing needed doing or only its closure went), none when the host refused.
std::optional<host::Handle> BreakPathAtPoint(host::Point2D point, host::Handle path,
                                             host::Handle node);

/// Closes an open path with a line back to its start (or with the closing flag alone when its
/// ends meet) and marks its start and closing nodes. A path of one straight segment stays open.
bool ClosePathNodes(host::Handle path);

}  // namespace tormid::nodes
