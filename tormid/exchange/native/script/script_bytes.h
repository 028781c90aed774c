#pragma once
// The byte mapping of a script's body. The writer multiplies each byte by an odd number modulo
// 256, which is one-to-one and keeps 0 as 0 (clipboard text ends at a zero byte); the reader
// multiplies by its inverse.

#include <cstddef>
#include <cstdint>

namespace tormid::script {

inline constexpr unsigned kScrambleFactor = 167;
inline constexpr unsigned kUnscrambleFactor = 23;  // 167 * 23 = 15 * 256 + 1
inline constexpr unsigned kByteMask = 0xFF;
static_assert((kScrambleFactor * kUnscrambleFactor & kByteMask) == 1);

/// The bytes after the script's text that the writer appends and the reader leaves.
inline constexpr std::size_t kTrailerBytes = 14;

constexpr std::uint8_t ScrambleScriptByte(std::uint8_t plain) {
  return static_cast<std::uint8_t>(plain * kScrambleFactor & kByteMask);
}

constexpr std::uint8_t UnscrambleScriptByte(std::uint8_t scrambled) {
  return static_cast<std::uint8_t>(scrambled * kUnscrambleFactor & kByteMask);
}

}  // namespace tormid::script
