#pragma once
// The elements of a contour path in the long form that the contour offset works on: a line is
// two slots (codes 8, 1: start, end), an arc five (codes 10, 4, 5, 6, 7: start, middle,
// centre, (start angle, sweep), end). The radius of an arc is the distance from its start
// point to its centre, its turning sense the sign of its sweep.

#include <cstddef>
#include <cstdint>

#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

enum class OffsetElementShape { kLine, kArc };

inline constexpr std::size_t kArcMiddleSlot = 1;
inline constexpr std::size_t kArcCentreSlot = 2;
inline constexpr std::size_t kArcAnglesSlot = 3;
inline constexpr std::size_t kArcEndSlot = 4;

constexpr std::size_t SlotsOf(OffsetElementShape shape) {
  return shape == OffsetElementShape::kLine ? kLineSlots : kArcSlots;
}

/// The element that starts at `slot`: kBadArgument unless its slots lie in the path and carry
/// the codes of a long-form line or arc.
Result<OffsetElementShape> OffsetElementAt(const PathRecord& path, std::size_t slot);

}  // namespace kelvra
