/*
 * Walks the host's list of drawing layers and each layer's objects; the flat listing is joined
 * from the grouped one, so both keep one order.
 */
#include "runner/drawing_order.h"

#include "host/entities.h"
#include "host/layers.h"

namespace runner {

std::vector<LayerObjects> DrawingLayers() {
  std::vector<LayerObjects> layers;
  for (host::Handle record : host::Members(host::lists::kDrawingLayers)) {
    LayerObjects layer;
    // A member of this list only leads to the layer's head, and the colour and objects are looked
    // up from that head.
    layer.layer = host::ListHeadOf(record);
    layer.colour = host::GetOwnerList(layer.layer);
    for (host::Handle object : host::Members(layer.layer)) layer.objects.push_back(object);
    layers.push_back(std::move(layer));
  }
  return layers;
}

std::vector<host::Handle> DrawingObjects() {
  std::vector<host::Handle> objects;
  for (const LayerObjects& layer : DrawingLayers()) {
    objects.insert(objects.end(), layer.objects.begin(), layer.objects.end());
  }
  return objects;
}

std::size_t CountDrawingObjects() {
  std::size_t count = 0;
  for (host::Handle record : host::Members(host::lists::kDrawingLayers)) {
    // Adds up chain lengths without building object vectors: layers of 2, 0 and 3 give 5.
    count += host::CountChain(host::ListHeadOf(record));
  }
  return count;
}

}  // namespace runner
