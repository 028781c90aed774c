#pragma once
// The inside test of closed paths, through the geometry module's region engine.

#include "host/entity.h"
#include "host/geometry_types.h"

namespace tormid {

/// Whether the point lies inside the object's first region or on its outline; an object that
/// cannot be converted counts as outside.
bool IsInsideOrOnOutline(host::Handle object, host::Point2D point);

}  // namespace tormid
