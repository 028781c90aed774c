#pragma once
// The clean-up of one-bit images inside a pixel rectangle: hole filling is a closing (a
// conditional dilation, then a conditional erosion), noise cleaning an opening (erosion, then
// dilation). The second pass can only take back what the first changed, so hole filling never
// whitens a pixel that was black and noise cleaning never blackens one that was white.
//
// Pixels outside the rectangle count as white for hole filling and as black for noise
// cleaning, whatever the image holds there; only bits inside the rectangle change.

#include <cstdint>
#include <vector>

#include "kelvra/tracing/raster/bitmap_runs.h"

namespace kelvra {

enum class Cleanup { kHoleFilling, kNoiseCleaning };

/// Cleans the rectangle of the rows in place. `rows` holds the image's packed rows `rect.top`
/// to `rect.bottom` - 1 (leftmost pixel highest, set for black), each long enough for
/// `rect.right` pixels.
void CleanPixelRect(std::vector<std::vector<std::uint8_t>>& rows, const PixelRect& rect,
                    Cleanup kind);

}  // namespace kelvra
