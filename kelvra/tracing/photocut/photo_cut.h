#pragma once
// The photo cut: the pictures under a box become stripes that a cutter can cut, parallel
// stripes whose thickness follows the picture, joined at one end by a bar. Each image is cut
// into bands across the stripes, each band is drawn into a band image of its own and traced
// into straight-sided paths, one document change per image.

#include <cstdint>

#include "host/geometry_types.h"
#include "host/params/photocut.h"
#include "host/rovix.h"
#include "kelvra/kernel/code.h"
#include "kelvra/tracing/photocut/stripe_layout.h"
#include "kelvra/tracing/raster/bitmap_runs.h"

namespace kelvra {

/// Whether the record asks for vertical stripes; any other direction is horizontal.
inline bool VerticalStripes(const host::PhotoCutParams& params) { return params.direction == 1; }

/// The spacing that the dialog offers for a box: 4 to 12 pixels of the image at
/// `pixels_per_unit`, more for a larger box, in drawing units.
double DefaultStripeSpacing(double pixels_per_unit, const host::Box2D& box);

/// How `extent` pixels across the stripes are cut into bands: full bands of `size` pixels
/// (a whole number of periods, at least one, at most eight and at most one drawing unit), and
/// the rest as the last band, which may be empty. A rectangle that fits in one band is all
/// last band.
struct BandSplit {
  std::int32_t size = 0;
  std::int32_t full_bands = 0;
  std::int32_t last_band = 0;
};
BandSplit SplitBands(std::int32_t extent, const StripeLayoutRecord& layout, double pixels_per_unit);

/// Whether the photo cut works on a pixel rectangle: not one that lies on the image's left or
/// top edge or on its right or bottom end.
bool PixelRectUsable(const PixelRect& rect, const host::RasterImageRecord& image);

/// Cuts the rectangle of one image (the box's pixels in it) into stripes, in one document
/// change, which a failure takes back. kDone, or the first failure.
Code PhotoCutImage(const host::RasterImageRecord& image, const PixelRect& rect,
                   const host::Box2D& box, double pixels_per_unit,
                   const host::PhotoCutParams& params);

}  // namespace kelvra
