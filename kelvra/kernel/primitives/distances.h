#pragma once
// Distances, products and lengths. Square roots are guarded: a squared length at or below
// kPointsMeetSq (1e-13) has length 0, so distances below about 3.2e-7 read as 0.

#include "host/geometry_types.h"

namespace kelvra {

using host::Point2D;

/// The square root of s when s > 1e-13, else 0.
double SafeSqrt(double s);

/// The distance between two points, 0 when the squared distance is at or below 1e-13; the
/// module exports it under the same name, with the coordinates one by one.
double BZ_Distptpt(Point2D a, Point2D b);

using host::Cross2D;
using host::Dot2D;
using host::VectorLengthSquared;
constexpr double DistSquared(Point2D a, Point2D b) { return VectorLengthSquared(b - a); }
/// Guarded like SafeSqrt.
inline double VectorLength(Point2D v) { return SafeSqrt(VectorLengthSquared(v)); }

}  // namespace kelvra
