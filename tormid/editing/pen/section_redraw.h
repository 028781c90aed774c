#pragma once
// Redrawing a section of a closed path: the piece drawn from one touch point on the path to
// another replaces the part of the path that runs between them in its own node order.

#include <optional>

#include "host/entity.h"
#include "host/geometry_types.h"
#include "tormid/editing/hit_testing.h"
#include "tormid/editing/pen/point_engine.h"

namespace tormid::pen {

/// Where the drawing of a section starts: the touch point (a node's own point when the click
/// lies within the pick tolerance of it), the kind of the touched segment and its end tangent.
struct SectionStart {
  PathPlace touch;
  NodeKind kind = NodeKind::kLine;
  host::Point2D direction;
};
/// None when the touched segment cannot be read.
std::optional<SectionStart> PrepareSection(host::Handle path, const PathPlace& place);

/// Replaces the part of `path` between the two touch points (in the path's node order; both
/// on one segment, in the order along it) by the nodes of `piece`, which runs from `first` to
/// `second`, reversed when `second` comes first along the path. The path stays closed.
bool ReplaceSection(host::Handle path, const PathPlace& first, const PathPlace& second,
                    host::Handle piece);

}  // namespace tormid::pen
