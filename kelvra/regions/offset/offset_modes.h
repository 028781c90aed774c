#pragma once
// The side and the corner mode of a contour offset.

#include <cstdint>

namespace kelvra {

/// Which side the nodes move to, seen along the direction of travel: any value but 0 is right.
/// The left normal of a direction (dx, dy) is (-dy, dx), the right one (dy, -dx).
enum class OffsetSide : std::int16_t { kLeft = 0, kRight = 1 };
constexpr bool IsRightSide(OffsetSide side) { return side != OffsetSide::kLeft; }

/// How the gap that opens between two displaced elements is closed.
enum class CornerMode : std::int16_t { kBevel = 0, kRound = 1, kMitre = 2 };

}  // namespace kelvra
