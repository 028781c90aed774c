#pragma once
// The cubic Bézier segment is the host's value type, with its split and exact box.

#include <utility>

#include "host/geometry_types.h"

namespace kelvra {

using host::Cubic;

/// A bound on the speed |C'(t)| over 0..1: three times the longest control arm, as the
/// derivative's control points hold it.
double SpeedBound(const Cubic& curve);

}  // namespace kelvra
