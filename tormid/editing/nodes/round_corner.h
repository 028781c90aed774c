#pragma once
// Rounding the sharp corner between two straight segments of a path with a circular fillet,
// written as cubic nodes, the two segments shortened to its tangent points.

#include <optional>

#include "host/entity.h"
#include "host/geometry_types.h"
#include "host/point_input.h"

namespace tormid::nodes {

/// The corner at a node: its path's node list and the points before, at and after it. A node
/// is a corner when the segments into and out of it are lines and the three points are not
/// collinear; the start and last nodes of an open path never are, and on a closed path either
/// of them names the corner at the start point.
std::optional<host::FilletRecord> GetCornerLegs(host::Handle node);
/// Fills the legs, bisector, half angle, largest radius, centre offset and sweep from the
/// record's three points.
void ComputeFilletGeometry(host::FilletRecord& fillet);
/// Rounds the record's corner with its radius, which must be above 0 and at most the largest;
/// gives the node after the fillet (0 at the end of the path), none when the host refused.
std::optional<host::Handle> BuildFillet(const host::FilletRecord& fillet);

}  // namespace tormid::nodes
