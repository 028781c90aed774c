#pragma once
// The thresholds at which the kernel's small numeric routines count a quantity as zero. Callers
// rely on these exact values.

#include <numbers>

#include "host/geometry_types.h"

namespace kelvra {

/// Squared lengths at or below this are zero; also the margin of the angle wrap.
inline constexpr double kPointsMeetSq = 1e-13;
/// Dot products within this of +-1 are parallel; cross products within it of 0 are on a line.
inline constexpr double kParallelTolerance = 0.0001;
/// Squared lengths below this have no direction for the arc tangent.
inline constexpr double kAtanZeroSq = 2e-13;
/// A point this near a line lies on it; a parameter this near 0 or 1 is the curve's end.
inline constexpr double kCollinearDistance = 1e-8;

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = host::kFullTurn;

}  // namespace kelvra
