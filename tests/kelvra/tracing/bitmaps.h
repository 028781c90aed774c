#pragma once
// Small one-bit images for the tracer's tests, drawn as text: '#' is a set pixel, anything
// else clear; every line is one row from the top.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "kelvra/tracing/chains/chain_code.h"
#include "kelvra/tracing/raster/bitmap_runs.h"

namespace kelvra::testing {

struct TestBitmap {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::vector<std::uint8_t>> rows;  // packed, leftmost pixel highest

  static TestBitmap FromText(const std::vector<std::string>& lines) {
    TestBitmap bitmap;
    bitmap.height = static_cast<std::int32_t>(lines.size());
    for (const std::string& line : lines) {
      bitmap.width = std::max(bitmap.width, static_cast<std::int32_t>(line.size()));
    }
    bitmap.rows.assign(lines.size(), std::vector<std::uint8_t>((bitmap.width + 7) / 8));
    for (std::size_t y = 0; y < lines.size(); ++y) {
      for (std::size_t x = 0; x < lines[y].size(); ++x) {
        if (lines[y][x] == '#') bitmap.Set(static_cast<int>(x), static_cast<int>(y));
      }
    }
    return bitmap;
  }

  static TestBitmap Blank(std::int32_t width, std::int32_t height) {
    TestBitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.rows.assign(static_cast<std::size_t>(height),
                       std::vector<std::uint8_t>(static_cast<std::size_t>((width + 7) / 8)));
    return bitmap;
  }

  /// Pixels set with the given density, from a seed.
  static TestBitmap Noise(std::int32_t width, std::int32_t height, double density, unsigned seed) {
    TestBitmap bitmap = Blank(width, height);
    std::mt19937 random(seed);
    std::bernoulli_distribution black(density);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (black(random)) bitmap.Set(x, y);
      }
    }
    return bitmap;
  }

  void Set(int x, int y) {
    rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x / 8)] |=
        static_cast<std::uint8_t>(0x80u >> (x % 8));
  }
  bool At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    return (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x / 8)] &
            (0x80u >> (x % 8))) != 0;
  }
  void Fill(int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) Set(x, y);
    }
  }
  void Clear(int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x / 8)] &=
            static_cast<std::uint8_t>(~(0x80u >> (x % 8)));
      }
    }
  }
  std::int64_t CountSet() const {
    std::int64_t count = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) count += At(x, y) ? 1 : 0;
    }
    return count;
  }

  BitmapRows Rows() const {
    return {width, height, [this](std::int32_t row, std::vector<std::uint8_t>& bytes) {
              bytes = rows[static_cast<std::size_t>(row)];
              return true;
            }};
  }
  PixelRect Whole() const { return {0, width, 0, height}; }
};

/// The corners that a chain's moves visit, from its start; the last is the start again for a
/// closed chain.
inline std::vector<PixelPoint> ChainCorners(const ChainRecord& chain,
                                            const std::vector<ChainMove>& moves) {
  std::vector<PixelPoint> corners{chain.start};
  for (const ChainMove& move : moves) {
    corners.push_back(StepChainPoint(move.direction, corners.back(), move.run));
  }
  return corners;
}

/// Twice the signed area of a closed polygon of pixel corners, with y up (so counter-clockwise
/// as drawn is positive).
inline std::int64_t TwiceSignedArea(const std::vector<PixelPoint>& corners) {
  std::int64_t sum = 0;
  for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
    sum += static_cast<std::int64_t>(corners[i].x) * -corners[i + 1].y -
           static_cast<std::int64_t>(corners[i + 1].x) * -corners[i].y;
  }
  return sum;
}

}  // namespace kelvra::testing
