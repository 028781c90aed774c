#pragma once
// The exact pixel polygons of traced chains, without any fitting: one line per move along the
// cracks between pixels, so that the outlines enclose exactly the traced pixels (outer
// boundaries counter-clockwise, holes clockwise).

#include "kelvra/kernel/path_record.h"
#include "kelvra/tracing/chains/chain_code.h"
#include "kelvra/tracing/raster/pixel_boxes.h"

namespace kelvra {

/// Pixel (px, py) of the image in drawing coordinates, with its top-left corner at `origin`:
/// n pixels to the unit before the scale s.
host::Point2D PixelToDrawing(const RasterPlacement& image, host::Point2D origin,
                             host::Point2D pixel);

/// The closed polygon of chain `index`, in drawing coordinates.
PathRecord ChainPolyline(const TracedChains& traced, std::size_t index,
                         const RasterPlacement& image, host::Point2D origin);

}  // namespace kelvra
