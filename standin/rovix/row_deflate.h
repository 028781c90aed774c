#pragma once
// Compressing image rows into a zlib stream quickly: one block of the fixed codes, in which each
// stretch that repeats the row above or the byte before becomes one string and every other byte
// a literal. Scans mostly repeat the row above, so this keeps most of what a full search finds.

#include <cstdint>
#include <span>
#include <vector>

namespace standin::rovix {

/// The zlib stream (header, data, Adler-32) of `data`, read as rows of `stride` bytes.
std::vector<std::uint8_t> DeflateRows(std::span<const std::uint8_t> data, std::size_t stride);

}  // namespace standin::rovix
