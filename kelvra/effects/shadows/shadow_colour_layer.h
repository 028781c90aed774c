#pragma once
// The drawing layer that a shadow command writes into: the layer of the record's colour.

#include <cstdint>
#include <optional>

#include "host/entity.h"

namespace kelvra {

/// The drawing layer of the palette entry; none when the palette has no such colour.
std::optional<host::Handle> ShadowColourLayer(std::int16_t colour_id);

}  // namespace kelvra
