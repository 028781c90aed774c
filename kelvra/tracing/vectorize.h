#pragma once
// The tracing of raster images into paths: the rows of a pixel rectangle are read into runs,
// the runs linked into closed boundary chains, and the chains either fitted with lines and
// cubics or, below the exact-trace tolerance, written as their exact pixel polygons. One path
// object per chain goes to the target list.

#include <span>

#include "host/geometry_types.h"
#include "host/rovix.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_writers.h"
#include "kelvra/tracing/raster/bitmap_runs.h"
#include "kelvra/tracing/vectorize_options.h"

namespace kelvra {

/// Traces one raster image inside the box of the points. kDone when the box misses the image,
/// kBadArgument for fewer than two points, kUndecided when a row cannot be read or a chain
/// cannot be written, otherwise what the fit or the polygon writer gives.
Code VectorizeBitmapBox(const host::RasterImageRecord& image, std::span<const host::Point2D> box,
                        const VectorizeOptions& options, const WriteTarget& target);

/// The same tracing of a pixel rectangle that the caller has worked out, the results placed as
/// if the image's top-left corner lay at `origin`.
Code VectorizeBitmapRect(const host::RasterImageRecord& image, host::Point2D origin,
                         const PixelRect& rect, std::span<const host::Point2D> box,
                         const VectorizeOptions& options, const WriteTarget& target);

/// The photo cut's tracing: straight lines only, no progress bar; the new objects go to the
/// host's current list when `list` is none.
Code VectorizeForPhotoCut(const PixelRect& rect, host::Point2D origin, host::Point2D a,
                          host::Point2D b, host::Handle list, const host::RasterImageRecord& image,
                          double tolerance);

}  // namespace kelvra
