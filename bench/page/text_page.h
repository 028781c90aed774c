#pragma once
// The scanned pages the tracing benchmarks read: a white page of pixels as the host makes an
// image, its ink set pixel by pixel, and a page of 300 dpi text.

#include "host/rovix.h"

namespace sarvello::bench {

/// A white page of side x side pixels at `dpi`, not yet chained into the drawing.
host::RasterImageRecord& BlankScan(int side, double dpi);

/// Inks the pixel at column x of row y.
void Ink(host::RasterImageRecord& page, int x, int y);

inline constexpr int kTextPageWidth = 3000;
inline constexpr int kTextPageHeight = 2000;
inline constexpr double kTextPageDpi = 300.0;

/// A page of 3000 x 2000 pixels at 300 dpi, its top-left corner at the origin, with twelve
/// lines of forty letter-like shapes (rings, bowls, stems and slanted strokes) in its bits and
/// white grey bytes; not yet chained into the drawing.
host::RasterImageRecord& TextPage();

}  // namespace sarvello::bench
