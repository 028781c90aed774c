#pragma once
// The directions in which two cubics leave a point where they meet, and the clear angle between
// them: where every arm of one keeps a clear angle to every arm of the other, the two curves can
// meet nowhere else near that point. Angles are compared through cross and dot products of unit
// directions, never measured.

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "host/geometry_types.h"

namespace standin::pallund {

/// The directions from an apex that a cubic's other control points take: the first and the last
/// counter-clockwise, as unit vectors. The arm of the curve lies between them.
struct ArmSector {
  host::Point2D first;
  host::Point2D last;
};

/// The sector of the directions from the apex to the other points (a point on the apex adds
/// none); none when there is no direction, when one is shorter than `least`, or when they spread
/// over a half-turn less 1e-3 radians or more.
std::optional<ArmSector> SectorFrom(host::Point2D apex, const std::array<host::Point2D, 3>& others,
                                    double least);

/// The sine of the clear angle between every sector of one set and every sector of the other, on
/// either side of each, less 1e-6 radians for the rounding of the directions and at most a quarter
/// turn; none where sectors meet or the clear angle so lessened is below 1e-2 radians.
std::optional<double> ClearSine(std::span<const ArmSector> a, std::span<const ArmSector> b);

}  // namespace standin::pallund
