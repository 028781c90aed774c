#pragma once
// Questions about paths and their nodes.

#include "host/entity.h"

namespace host {

/// True for a live path (sub-kind 1) only.
bool IsPathEntity(Handle object);
/// True for a path whose last node carries the closing flag.
bool IsClosedPath(Handle path);
/// Where a node ends: the point of a start or line node, a curve node's end.
Point2D GetNodePoint(Handle node);

}  // namespace host
