#pragma once
// Decoding the image files that the raster loaders read: PNG and uncompressed BMP, each to one
// grey byte a pixel (0 black, 255 white), rows from the top.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace standin::rovix {

struct GreyImage {
  int width = 0;
  int height = 0;
  double resolution = 0.0;  // pixels per inch; 0 when the file does not say
  std::vector<std::uint8_t> grey;
  /// One bit a pixel, set for black, rows of (width + 7) / 8 bytes from the top, when the file
  /// held them so; else empty.
  std::vector<std::uint8_t> bits;
};

/// The largest image accepted, in pixels, so that a damaged header cannot ask for all memory.
inline constexpr std::uint64_t kMaxPixels = 1u << 28;

/// Both formats give their resolution per metre.
inline constexpr double kMetresPerInch = 0.0254;

std::optional<GreyImage> DecodePng(const std::vector<std::uint8_t>& file);
/// A PNG of one-bit rows (leftmost pixel highest, set for black) as black on transparent; empty
/// when it cannot be made.
std::vector<std::uint8_t> EncodeBlackOnTransparentPng(int width, int height, int row_bytes,
                                                      const std::vector<std::uint8_t>& bits);
std::optional<GreyImage> DecodeBmp(const std::vector<std::uint8_t>& file);

}  // namespace standin::rovix
