#pragma once
// DXF colour numbers and the colours of the layers that an import makes.

#include <cstdint>

#include "host/entity.h"

namespace tormid::dxf {

/// Red, green and blue of a DXF colour number: the seven named colours, and for every other
/// number a grey raised in one or two components by 30 for each step of the number. A raised
/// component may leave 0 to 255: its low eight bits are kept, as the palette keeps them.
host::Rgb DXFColorToRGB(std::int32_t number);

/// The colour of the n-th layer (from 0) that one import creates by name.
host::Rgb NewLayerColor(std::int32_t index);

/// Makes sure the palette holds the colour of a DXF colour number, creating it as
/// "DXF Color n" when no colour has its red, green and blue; a failure is ignored.
void EnsureDXFColorLayer(std::int32_t number);

}  // namespace tormid::dxf
