#pragma once
// The order in which the picture lists the drawing and `select N` counts it: the colour layers
// in palette order, and in each the objects oldest first. Group members are listed as
// themselves.

#include <vector>

#include "host/entity.h"

namespace runner {

struct LayerObjects {
  host::Handle layer = host::kNoHandle;   // the layer's head
  host::Handle colour = host::kNoHandle;  // its colour entry
  std::vector<host::Handle> objects;
};

/// Every drawing layer with its top-level objects.
std::vector<LayerObjects> DrawingLayers();

/// The top-level objects of every layer, in picture order.
std::vector<host::Handle> DrawingObjects();

/// How many top-level objects the layers hold.
std::size_t CountDrawingObjects();

}  // namespace runner
