#pragma once
// The side and the corner mode of a contour offset.

#include <cstdint>

#include "host/geometry_types.h"

namespace kelvra {

/// Which side the nodes move to, seen along the direction of travel: any value but 0 is right.
/// The left normal of a direction (dx, dy) is (-dy, dx), the right one (dy, -dx).
enum class OffsetSide : std::int16_t { kLeft = 0, kRight = 1 };
constexpr bool IsRightSide(OffsetSide side) { return side != OffsetSide::kLeft; }
/// The normal of a direction of travel that points to the offset side.
constexpr host::Point2D OffsetNormal(host::Point2D tangent, OffsetSide side) {
  return IsRightSide(side) ? host::Point2D{tangent.y, -tangent.x}
                           : host::Point2D{-tangent.y, tangent.x};
}

/// How the gap that opens between two displaced elements is closed.
enum class CornerMode : std::int16_t { kBevel = 0, kRound = 1, kMitre = 2 };

}  // namespace kelvra
