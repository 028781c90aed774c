#pragma once
// The colour layer that imported objects of one colour go into: the layer of the first colour
// with the same components, or a new colour made for them.

#include <functional>
#include <string>

#include "host/entity.h"

namespace tormid::postscript {

struct ColourLayer {
  bool ok = true;                        // false when a new colour could not be made
  bool created = false;                  // a new colour was made under the given name
  host::Handle layer = host::kNoHandle;  // its drawing layer; 0 when none has the colour
};

/// Finds the first colour with these components; when there is none, makes one under the name
/// that `name` gives (asked only then) and looks again.
ColourLayer FindOrCreateColourLayer(host::Rgb rgb, const std::function<std::string()>& name);

/// The drawing layer of the first colour with these components; 0 when there is none.
host::Handle LayerOfColour(host::Rgb rgb);

}  // namespace tormid::postscript
