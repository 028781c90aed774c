#pragma once
// Walking one-pixel skeletons: the eight directions between neighbouring pixels, the orders in
// which a walk looks for its next pixel, and pixel centres in pixel coordinates (x right, y down
// from the block's top left).

#include <array>
#include <cstdint>

#include "host/geometry_types.h"
#include "kelvra/tracing/centerline/thinning.h"

namespace kelvra {

struct BlockPixel {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const BlockPixel&, const BlockPixel&) = default;
};

/// Directions clockwise from up: 0 up, 1 up-right, 2 right, 3 down-right, 4 down, 5 down-left,
/// 6 left, 7 up-left. Even directions are edge steps, odd ones diagonal.
struct DirectionStep {
  std::int32_t dx, dy;
};
inline constexpr std::array<DirectionStep, 8> kDirectionSteps = {
    {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

constexpr int Turned(int direction, int by) { return ((direction + by) % 8 + 8) % 8; }
constexpr int Reversed(int direction) { return Turned(direction, 4); }

inline BlockPixel Neighbour(BlockPixel pixel, int direction) {
  const DirectionStep step = kDirectionSteps[static_cast<std::size_t>(direction)];
  return {pixel.x + step.dx, pixel.y + step.dy};
}

/// The seven directions a walk that goes in `direction` looks at, never straight back:
/// d, d - 1, d + 1, d - 2, d + 2, d - 3, d + 3.
constexpr std::array<int, 7> SearchOrder(int direction) {
  return {direction,
          Turned(direction, -1),
          Turned(direction, 1),
          Turned(direction, -2),
          Turned(direction, 2),
          Turned(direction, -3),
          Turned(direction, 3)};
}

/// The order used where no direction is known: edge neighbours first.
inline constexpr std::array<int, 8> kStartOrder = {0, 2, 4, 6, 1, 3, 5, 7};

/// Black, and inside the block (pixels beyond the block count as white).
inline bool IsBlack(const BitBlock& block, BlockPixel pixel) {
  return pixel.x >= 0 && pixel.y >= 0 && pixel.x < block.row_bytes * 8 && pixel.y < block.rows &&
         block.At(pixel.x, pixel.y);
}

inline bool NeighbourPixel(const BitBlock& block, BlockPixel pixel, int direction) {
  return IsBlack(block, Neighbour(pixel, direction));
}

inline host::Point2D Centre(BlockPixel pixel) { return {pixel.x + 0.5, pixel.y + 0.5}; }

/// The black neighbours of a pixel and the last of them in direction order (0 when none).
struct NeighbourCount {
  int count = 0;
  int last = 0;
};
inline NeighbourCount CountNeighbours(const BitBlock& block, BlockPixel pixel) {
  NeighbourCount found;
  for (int direction = 0; direction < 8; ++direction) {
    if (NeighbourPixel(block, pixel, direction)) {
      ++found.count;
      found.last = direction;
    }
  }
  return found;
}

}  // namespace kelvra
