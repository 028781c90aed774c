#pragma once
// The one-bit pixels of a photo-cut band while its stripes are drawn: rows from the top, the
// leftmost pixel the highest bit, a set bit black. Drawing only sets bits, inversion aside.

#include <cstdint>
#include <vector>

namespace kelvra {

class BandBits {
 public:
  /// A white band of `width` by `height` pixels.
  BandBits(std::int32_t width, std::int32_t height);

  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  std::int32_t row_bytes() const { return row_bytes_; }
  bool At(std::int32_t x, std::int32_t y) const;
  /// The bytes of row `y`, `row_bytes` of them.
  std::vector<std::uint8_t> Row(std::int32_t y) const;

  /// Sets `count` pixels of row `y` from column `x` on; what falls outside the band is left out.
  void SetRun(std::int32_t y, std::int32_t x, std::int32_t count);
  /// Sets `count` pixels of column `x` from row `y` down; what falls outside is left out.
  void SetColumnRun(std::int32_t x, std::int32_t y, std::int32_t count);
  /// Inverts the pixels of the first `width` columns of the first `height` rows.
  void Invert(std::int32_t width, std::int32_t height);

 private:
  std::int32_t width_;
  std::int32_t height_;
  std::int32_t row_bytes_;
  std::vector<std::uint8_t> bits_;
};

}  // namespace kelvra
