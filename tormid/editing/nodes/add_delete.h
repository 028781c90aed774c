#pragma once
// Inserting a node into a path's segment and deleting one with its segments merged.

#include <optional>

#include "host/entity.h"
#include "host/geometry_types.h"

namespace tormid::nodes {

/// Inserts a node at a point on `node`'s segment without changing the outline: a line node is
/// split by a new line node that ends at the point, a curve node into its two halves. False
/// when the host refused.
bool InsertNodeAtPoint(host::Handle head, host::Handle node, host::Point2D point);

/// Deletes node `b` of a path and merges its two segments into one; a path left without a
/// segment is deleted. Gives the node at which a walk over marked nodes goes on (0: none), or
/// none when the host refused. `refresh` brings the path up to date afterwards.
std::optional<host::Handle> DeleteNodeMerging(host::Handle path, host::Handle b, bool refresh);

}  // namespace tormid::nodes
