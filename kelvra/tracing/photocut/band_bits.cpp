/*
 * Packs a band's black-and-white pixels into bytes and sets or flips them in runs. The constructor
 * fixes the row length, and the other methods find a pixel's byte as row times row length plus x /
 * 8. The drawing methods clip to the band first, so they never touch the padding bits after the
 * last column.
 */
#include "kelvra/tracing/photocut/band_bits.h"

#include <algorithm>

namespace kelvra {

namespace {

constexpr std::uint8_t kAllBits = 0xFF;

/// The bits of one byte from bit `first` to bit `last`, counted from the highest.
constexpr std::uint8_t BitRange(int first, int last) {
  // The right shift clears the bits before `first`, the left shift those after `last`, and the
  // cast drops what moved past eight bits. Bits 2 to 5 give 0x3F & 0x3FC = 0x3C.
  return static_cast<std::uint8_t>((kAllBits >> first) & (kAllBits << (7 - last)));
}

}  // namespace

// The later members are computed from the clamped sizes, so this relies on the members being
// declared in the same order. A width of 9 takes 2 bytes a row, and a negative size gives an empty
// band.
BandBits::BandBits(std::int32_t width, std::int32_t height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      row_bytes_((width_ + 7) / 8),
      bits_(static_cast<std::size_t>(row_bytes_) * static_cast<std::size_t>(height_), 0) {}

bool BandBits::At(std::int32_t x, std::int32_t y) const {
  // A pixel outside the band reads as white.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  const std::size_t byte =
      static_cast<std::size_t>(y) * row_bytes_ + static_cast<std::size_t>(x / 8);
  return (bits_[byte] & (0x80u >> (x % 8))) != 0;
}

std::vector<std::uint8_t> BandBits::Row(std::int32_t y) const {
  // `y` is not clipped here as it is in `At`; the caller keeps it from 0 to height - 1.
  const auto from = bits_.begin() + static_cast<std::ptrdiff_t>(y) * row_bytes_;
  return {from, from + row_bytes_};
}

void BandBits::SetRun(std::int32_t y, std::int32_t x, std::int32_t count) {
  if (y < 0 || y >= height_) return;
  const std::int32_t first = std::max(x, 0);
  const std::int32_t end = std::min(x + count, width_);
  if (first >= end) return;
  std::uint8_t* row = bits_.data() + static_cast<std::ptrdiff_t>(y) * row_bytes_;
  const std::int32_t last = end - 1;
  // Both ends in one byte need a single mask; the two masks used below would together set pixels
  // outside the run.
  if (first / 8 == last / 8) {
    row[first / 8] |= BitRange(first % 8, last % 8);
    return;
  }
  row[first / 8] |= BitRange(first % 8, 7);
  // Whole bytes between the two ends. A run from 5 to 19 sets 0x07 in byte 0, fills byte 1 and
  // sets 0xF0 in byte 2.
  std::fill(row + first / 8 + 1, row + last / 8, kAllBits);
  row[last / 8] |= BitRange(0, last % 8);
}

void BandBits::SetColumnRun(std::int32_t x, std::int32_t y, std::int32_t count) {
  if (x < 0 || x >= width_) return;
  const std::int32_t first = std::max(y, 0);
  const std::int32_t end = std::min(y + count, height_);
  const auto mask = static_cast<std::uint8_t>(0x80u >> (x % 8));
  for (std::int32_t row = first; row < end; ++row) {
    bits_[static_cast<std::size_t>(row) * row_bytes_ + static_cast<std::size_t>(x / 8)] |= mask;
  }
}

void BandBits::Invert(std::int32_t width, std::int32_t height) {
  const std::int32_t columns = std::min(width, width_);
  const std::int32_t rows = std::min(height, height_);
  // With no columns a row may have no bytes at all, so `row[0]` must not be reached.
  if (columns <= 0) return;
  const std::int32_t last = columns - 1;
  for (std::int32_t y = 0; y < rows; ++y) {
    std::uint8_t* row = bits_.data() + static_cast<std::ptrdiff_t>(y) * row_bytes_;
    if (last / 8 == 0) {
      row[0] ^= BitRange(0, last);
      continue;
    }
    for (std::int32_t byte = 0; byte < last / 8; ++byte) row[byte] ^= kAllBits;
    // The last byte is flipped just up to the last column, which leaves the pixels to its right as
    // they were.
    row[last / 8] ^= BitRange(0, last % 8);
  }
}

}  // namespace kelvra
