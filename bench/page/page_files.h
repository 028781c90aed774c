#pragma once
// A page's pixels as the image files that tracers read, black where its bits are set.

#include <cstdint>
#include <vector>

#include "host/rovix.h"

namespace sarvello::bench {

/// An eight-bit grey PNG, each row stored less the row above and compressed by zlib, as most
/// writers do.
std::vector<std::uint8_t> PagePng(const host::RasterImageRecord& page);

/// A raw one-bit PBM.
std::vector<std::uint8_t> PagePbm(const host::RasterImageRecord& page);

/// A one-bit BMP, white and black in its palette, rows from the bottom up.
std::vector<std::uint8_t> PageBmp(const host::RasterImageRecord& page);

}  // namespace sarvello::bench
