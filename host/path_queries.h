#pragma once
// Questions about paths and their nodes.

#include <optional>

#include "host/entity.h"

namespace host {

/// True for a live path (sub-kind 1) only.
bool IsPathEntity(Handle object);
/// True for a path whose last node carries the closing flag.
bool IsClosedPath(Handle path);
/// Where a node ends: the point of a start or line node, a curve node's end.
Point2D GetNodePoint(Handle node);
/// The end of the segment that a node ends, when that segment is straight: a line node, or a
/// curve whose arms (where they have length) lie within `angle` (radians) of its chord. None
/// for a start node, a curve of no chord, or a bent curve.
std::optional<Point2D> GetSegmentPointAt(Handle node, double angle);

}  // namespace host
