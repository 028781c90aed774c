#pragma once
// A curve node's box (x0..y1 of its record) is the exact box of its segment, from the point of
// the node before it through its control points to its end; these keep the two in step.

#include "host/entity.h"
#include "host/geometry_types.h"

namespace tormid {

/// Gives a curve node's record the control points and end of `curve`, and the box of `curve`.
void WriteCurveNode(host::EntityRecord& node, const host::Cubic& curve);

/// Brings a curve node's box up to date with its segment from `from`; a record that holds no
/// curve is left as it is.
void RefreshCurveBox(host::EntityRecord& node, host::Point2D from);

}  // namespace tormid
