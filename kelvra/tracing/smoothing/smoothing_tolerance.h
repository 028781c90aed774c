#pragma once
// How far a smoothed path may stray from its source, from the user's smoothness.

#include <cstdint>

namespace kelvra {

/// The tolerance in drawing units, rising piecewise linearly from 0.002 at smoothness 0 to
/// 0.021 at 100. Negative values follow the first piece (the tolerance is 0 at -40).
constexpr double SmoothingTolerance(std::int16_t smoothness) {
  const double s = smoothness;
  if (smoothness <= 39) return s * 0.00005 + 0.002;
  if (smoothness <= 50) return s * 0.0002 - 0.008 + 0.004;
  if (smoothness <= 65) return s * 0.0002 - 0.01 + 0.006;
  return s * 0.000342 - 0.0132;
}

}  // namespace kelvra
