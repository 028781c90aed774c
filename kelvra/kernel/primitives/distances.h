#pragma once
// Distances, products and lengths. Square roots are guarded: a squared length at or below
// kPointsMeetSq (1e-13) has length 0, so distances below about 3.2e-7 read as 0.

#include <cmath>

#include "host/geometry_types.h"
#include "kelvra/kernel/primitives/tolerances.h"

namespace kelvra {

using host::Point2D;

/// The square root of s when s > 1e-13, else 0.
inline double SafeSqrt(double s) { return s > kPointsMeetSq ? std::sqrt(s) : 0.0; }

/// The distance between two points, 0 when the squared distance is at or below 1e-13; the
/// module exports it under the same name, with the coordinates one by one.
inline double BZ_Distptpt(Point2D a, Point2D b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  return SafeSqrt(dx * dx + dy * dy);
}

using host::Cross2D;
using host::Dot2D;
using host::VectorLengthSquared;
constexpr double DistSquared(Point2D a, Point2D b) { return VectorLengthSquared(b - a); }
/// Guarded like SafeSqrt.
inline double VectorLength(Point2D v) { return SafeSqrt(VectorLengthSquared(v)); }

}  // namespace kelvra
