/*
 * Looks colours up by their components and turns them into drawing layers, making a colour only
 * when none matches.
 */
#include "tormid/exchange/postscript/colour_layer.h"

#include "host/layers.h"

namespace tormid::postscript {

host::Handle LayerOfColour(host::Rgb rgb) {
  const host::Handle colour = host::FindColorByRGB(rgb);
  if (colour == host::kNoHandle) return host::kNoHandle;
  return host::GetLayerForColor(host::lists::kDrawingLayers, colour);
}

ColourLayer FindOrCreateColourLayer(host::Rgb rgb, const std::function<std::string()>& name) {
  ColourLayer result;
  if (host::FindColorByRGB(rgb) == host::kNoHandle) {
    if (host::CreateColorLayer(name(), rgb) == host::kNoHandle) {
      result.ok = false;
      return result;
    }
    result.created = true;
  }
  // Runs for found and new colours alike; the layer can be kNoHandle while ok stays true.
  result.layer = LayerOfColour(rgb);
  return result;
}

}  // namespace tormid::postscript
