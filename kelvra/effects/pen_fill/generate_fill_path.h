#pragma once
// The pen fill of one document object: its open paths, then for each closed shape, in the
// order of OrderFillRegions, the hatching of the shape shrunk by part of the pen's width and
// then the shape's own outlines, holes first. Everything goes to the plot driver as soon as it
// is made; the document is not changed.

#include "host/entity.h"
#include "kelvra/effects/pen_fill/fill_params.h"
#include "kelvra/kernel/code.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// What the fill command plots to: the host's plot driver.
PenPlotter HostPenPlotter();

/// The whole fill of one object; an object without closed shapes plots its open paths only.
Code PenFillObject(host::Handle object, double pen_width, double angle);

}  // namespace kelvra
