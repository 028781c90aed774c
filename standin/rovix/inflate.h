#pragma once
// Inflating a zlib stream whose inflated size is known, as the image data of a PNG is: straight
// into the caller's buffer, codes looked up several bits at a time and repeated strings copied a
// word at a time.

#include <cstdint>
#include <span>

namespace standin::rovix {

/// Inflates the zlib stream (header, deflate blocks, Adler-32) into exactly the bytes of `out`.
/// False, with `out` in any state, when the header is not deflate's or asks for a preset
/// dictionary, a block is damaged, a string reaches back past the window the header names or
/// past the start, the data gives more or fewer bytes than `out` holds, the checksum differs, or
/// bytes follow the stream.
bool InflateZlib(std::span<const std::uint8_t> stream, std::span<std::uint8_t> out);

/// The Adler-32 of `bytes` (1 for none) carried on from `adler`.
std::uint32_t Adler32(std::uint32_t adler, std::span<const std::uint8_t> bytes);

}  // namespace standin::rovix
