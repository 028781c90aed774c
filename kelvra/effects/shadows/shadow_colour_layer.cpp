/*
 * Looks up a colour by palette index, then its drawing layer, giving nothing at the first null
 * handle.
 */
#include "kelvra/effects/shadows/shadow_colour_layer.h"

#include "host/layers.h"

namespace kelvra {

std::optional<host::Handle> ShadowColourLayer(std::int16_t colour_id) {
  // Cast to size_t, -1 would become a huge index.
  if (colour_id < 0) return std::nullopt;
  const host::Handle colour = host::GetColorValue(static_cast<std::size_t>(colour_id));
  if (!colour) return std::nullopt;
  const host::Handle layer = host::GetLayerForColor(host::lists::kDrawingLayers, colour);
  if (!layer) return std::nullopt;
  return layer;
}

}  // namespace kelvra
