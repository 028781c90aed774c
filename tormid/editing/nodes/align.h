#pragma once
// Putting marked nodes onto a line that the user places and turns.

#include "host/geometry_types.h"
#include "host/point_input.h"

namespace tormid::nodes {

/// The move that brings a point onto the record's line: mode 0 horizontally, 1 vertically,
/// 2 along the perpendicular; nothing in any other mode, nor along a line parallel to the move.
host::Point2D AlignDisplacement(host::Point2D point, const host::AlignRecord& line, int mode);

}  // namespace tormid::nodes
