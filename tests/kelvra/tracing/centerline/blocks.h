#pragma once
// Bit blocks for the centre-line tests, drawn as text ('#' black) inside the white margin of
// eight pixels that an extracted image has.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "kelvra/tracing/centerline/thinning.h"

namespace kelvra::testing {

inline constexpr std::int32_t kBlockMargin = 8;

inline BitBlock BlockOf(const std::vector<std::string>& lines) {
  std::size_t width = 0;
  for (const std::string& line : lines) width = std::max(width, line.size());
  const auto row_bytes = static_cast<std::int32_t>((width + 7) / 8 + 2);
  BitBlock block =
      BitBlock::Blank(static_cast<std::int32_t>(lines.size()) + 2 * kBlockMargin, row_bytes);
  for (std::size_t y = 0; y < lines.size(); ++y) {
    for (std::size_t x = 0; x < lines[y].size(); ++x) {
      if (lines[y][x] == '#') {
        block.Set(static_cast<std::int32_t>(x) + kBlockMargin,
                  static_cast<std::int32_t>(y) + kBlockMargin, true);
      }
    }
  }
  return block;
}

inline std::int64_t BlackCount(const BitBlock& block) {
  std::int64_t count = 0;
  for (std::uint8_t byte : block.bits) count += __builtin_popcount(byte);
  return count;
}

}  // namespace kelvra::testing
