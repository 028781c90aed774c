#pragma once
// Grey PNGs of one or eight bits that need no conversion, read without the library: the chunks
// walked and checked, the image data inflated in place and its rows unfiltered.

#include <cstdint>
#include <optional>
#include <vector>

#include "standin/rovix/image_files.h"

namespace standin::rovix {

/// The pixels of a grey PNG of one or eight bits with no transparency, colour or gamma
/// information, not interlaced, as the library reads it (resolution left at 0). None for any
/// other file, and for one that the library might read otherwise (a damaged or misplaced chunk,
/// a checksum that differs, data past the image), which is then the library's to read.
std::optional<GreyImage> DecodeGreyPngDirectly(const std::vector<std::uint8_t>& file);

/// Turns one-bit rows as a grey PNG stores them (set for white) in `image.bits` into the
/// raster's black bits, clearing the bits past each row's last pixel, and makes the grey bytes
/// from them.
void GreyFromOneBitRows(GreyImage& image);

}  // namespace standin::rovix
