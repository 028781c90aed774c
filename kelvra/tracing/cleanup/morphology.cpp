#include "kelvra/tracing/cleanup/morphology.h"

#include <cstddef>

namespace kelvra {

namespace {

// A grid byte: bit 0 is the pixel's colour, bit 1 marks a pixel that the pass may change.
constexpr std::uint8_t kBlack = 1;
constexpr std::uint8_t kChangeable = 2;
constexpr std::uint8_t kWhiteInside = kChangeable;
constexpr std::uint8_t kBlackInside = kChangeable | kBlack;
// The grid holds the rectangle and a frame of two pixels, so that the second pass sees the
// first pass's values one pixel beyond the rectangle.
constexpr std::int32_t kFrame = 2;
// Diagonal neighbours weigh 2, edge neighbours 3: a weight runs from 0 to 20.
constexpr int kDiagonalWeight = 2;
constexpr int kEdgeWeight = 3;
constexpr int kFullWeight = 20;
constexpr int kThreshold = 10;
constexpr int kCornerWeight = 8;  // a diagonal and its two edges

/// The rectangle and its frame, one byte a pixel.
class Grid {
 public:
  Grid(std::int32_t width, std::int32_t height, std::uint8_t fill)
      : stride_(width + 2 * kFrame),
        bytes_(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height + 2 * kFrame),
               fill) {}
  std::uint8_t& at(std::int32_t row, std::int32_t column) {
    return bytes_[static_cast<std::size_t>(row) * static_cast<std::size_t>(stride_) +
                  static_cast<std::size_t>(column)];
  }
  const std::uint8_t& at(std::int32_t row, std::int32_t column) const {
    return bytes_[static_cast<std::size_t>(row) * static_cast<std::size_t>(stride_) +
                  static_cast<std::size_t>(column)];
  }

 private:
  std::int32_t stride_;
  std::vector<std::uint8_t> bytes_;
};

/// The eight neighbours of a grid byte, true for black.
struct Neighbours {
  bool ul, u, ur, l, r, dl, d, dr;

  Neighbours(const Grid& grid, std::int32_t row, std::int32_t column)
      : ul(Black(grid, row - 1, column - 1)),
        u(Black(grid, row - 1, column)),
        ur(Black(grid, row - 1, column + 1)),
        l(Black(grid, row, column - 1)),
        r(Black(grid, row, column + 1)),
        dl(Black(grid, row + 1, column - 1)),
        d(Black(grid, row + 1, column)),
        dr(Black(grid, row + 1, column + 1)) {}

  int Weight() const {
    return kDiagonalWeight * (ul + ur + dl + dr) + kEdgeWeight * (u + l + r + d);
  }
  /// A side and the edge opposite it all of one colour: a straight edge through the pixel.
  bool SideWithOpposite(bool black) const {
    return (ul == black && u == black && ur == black && d == black) ||
           (dl == black && d == black && dr == black && u == black) ||
           (ul == black && l == black && dl == black && r == black) ||
           (ur == black && r == black && dr == black && l == black);
  }
  /// A corner and its two edges all of one colour.
  bool Corner(bool black) const {
    return (ul == black && u == black && l == black) || (ur == black && u == black && r == black) ||
           (dl == black && l == black && d == black) || (dr == black && r == black && d == black);
  }

 private:
  static bool Black(const Grid& grid, std::int32_t row, std::int32_t column) {
    return (grid.at(row, column) & kBlack) != 0;
  }
};

/// Whether a changeable white pixel turns black.
bool Fills(const Neighbours& around) {
  const int weight = around.Weight();
  if (weight > kThreshold) return true;
  if (weight == kThreshold) return !around.SideWithOpposite(true);
  if (weight == kCornerWeight) return around.Corner(true);
  return false;
}

/// Whether a changeable black pixel turns white (the weight still counts black neighbours).
bool Clears(const Neighbours& around) {
  const int weight = around.Weight();
  if (weight < kThreshold) return true;
  if (weight == kThreshold) return !around.SideWithOpposite(false);
  if (weight == kFullWeight - kCornerWeight) return around.Corner(false);
  return false;
}

/// One pass from `source` into `target` over rows and columns [first, last]. A changed pixel
/// keeps its mark; every other one is copied without it, so the next pass leaves it alone.
void Pass(const Grid& source, Grid& target, bool dilate, std::int32_t first_row,
          std::int32_t last_row, std::int32_t first_column, std::int32_t last_column) {
  for (std::int32_t row = first_row; row <= last_row; ++row) {
    for (std::int32_t column = first_column; column <= last_column; ++column) {
      const std::uint8_t byte = source.at(row, column);
      std::uint8_t result = byte & kBlack;
      if (dilate && byte == kWhiteInside && Fills(Neighbours(source, row, column))) {
        result = kBlackInside;
      } else if (!dilate && byte == kBlackInside && Clears(Neighbours(source, row, column))) {
        result = kWhiteInside;
      }
      target.at(row, column) = result;
    }
  }
}

bool BitIsSet(const std::vector<std::uint8_t>& row, std::int32_t x) {
  return (row[static_cast<std::size_t>(x / 8)] & (0x80u >> (x % 8))) != 0;
}

void SetBit(std::vector<std::uint8_t>& row, std::int32_t x, bool black) {
  const auto mask = static_cast<std::uint8_t>(0x80u >> (x % 8));
  std::uint8_t& byte = row[static_cast<std::size_t>(x / 8)];
  byte = black ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
}

}  // namespace

void CleanPixelRect(std::vector<std::vector<std::uint8_t>>& rows, const PixelRect& rect,
                    Cleanup kind) {
  const std::int32_t width = rect.right - rect.left;
  const std::int32_t height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return;
  const bool filling = kind == Cleanup::kHoleFilling;
  Grid first(width, height, filling ? 0 : kBlack);
  for (std::int32_t y = 0; y < height; ++y) {
    const std::vector<std::uint8_t>& row = rows[static_cast<std::size_t>(y)];
    for (std::int32_t x = 0; x < width; ++x) {
      first.at(y + kFrame, x + kFrame) = BitIsSet(row, rect.left + x) ? kBlackInside : kWhiteInside;
    }
  }
  // The first pass covers a ring of one pixel round the rectangle, whose frame bytes it only
  // copies, so that the second pass weighs them as the first pass left them.
  Grid second(width, height, 0);
  Pass(first, second, filling, 1, height + kFrame, 1, width + kFrame);
  Pass(second, first, !filling, kFrame, height + 1, kFrame, width + 1);
  for (std::int32_t y = 0; y < height; ++y) {
    std::vector<std::uint8_t>& row = rows[static_cast<std::size_t>(y)];
    for (std::int32_t x = 0; x < width; ++x) {
      SetBit(row, rect.left + x, (first.at(y + kFrame, x + kFrame) & kBlack) != 0);
    }
  }
}

}  // namespace kelvra
