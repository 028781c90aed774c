#pragma once
// The cubic Bézier segment is the host's value type, with its split and exact box.

#include <utility>

#include "host/geometry_types.h"

namespace kelvra {

using host::Cubic;

}  // namespace kelvra
