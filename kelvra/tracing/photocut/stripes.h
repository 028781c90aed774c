#pragma once
// The stripes of one photo-cut band: parallel stripes across the band, each a solid core with
// an edge on either side whose black width follows the picture under it, and a bar at the
// band's far end that joins them. Horizontal stripes run along x and stack down the band;
// vertical ones run along y and stack across it.
//
// The edges are weighed line by line from the band's far end (before the bar) back to its
// start: an edge grows by a pixel where the picture's values over it add up to more than its
// black part counts, and shrinks where they add up to less, so the edges widen where the
// picture is light. They are weighed again every `update_step` lines and change by at most one
// pixel each time.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "kelvra/kernel/code.h"
#include "kelvra/kernel/progress.h"
#include "kelvra/tracing/photocut/band_bits.h"
#include "kelvra/tracing/photocut/stripe_layout.h"

namespace kelvra {

/// The picture under a band: `read` gives the grey values (0 black to 255 white) of one line
/// across the stripes at a place along them, counted from the band's start (a column of the
/// band from its top for horizontal stripes, a row from its left for vertical ones); none when
/// it cannot be read.
struct GreyLines {
  std::function<std::optional<std::vector<std::uint8_t>>(std::int32_t along)> read;
  Progress progress;
};

/// Draws the stripes of a band of the layout's width and height into `bits`. A last band may
/// end inside a period, and gets as much of that period as fits; another band is a whole
/// number of periods. kUndecided when a line of the picture cannot be read.
Code DrawHorizontalStripes(bool last_band, const StripeLayoutRecord& layout,
                           const GreyLines& source, BandBits& bits);
Code DrawVerticalStripes(bool last_band, const StripeLayoutRecord& layout, const GreyLines& source,
                         BandBits& bits);

/// The bar of `thickness` columns at the band's right end, or rows at its bottom end, held to
/// the band. It leaves the band's first row (column) white unless the band is inverted.
void DrawBarColumns(const StripeLayoutRecord& layout, std::int32_t thickness, BandBits& bits);
void DrawBarRows(const StripeLayoutRecord& layout, std::int32_t thickness, BandBits& bits);

/// Inverts every pixel of the layout's width and height.
void InvertBand(const StripeLayoutRecord& layout, BandBits& bits);

}  // namespace kelvra
