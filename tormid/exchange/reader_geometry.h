#pragma once
// The plane geometry that the readers share beyond the host's: how far a value may lie,
// rotations and sweeps. Angles in radians.

#include <cmath>

#include "host/geometry.h"
#include "host/geometry_types.h"

namespace tormid {

inline constexpr double kReaderTolerance = 1e-8;  // zero lengths, radii, sweeps and angles

/// How far from the origin a coordinate or length read from a file may lie, in inches: the
/// range that jobs take. A value beyond it is damaged, as one that is not a number is, since
/// the geometry cannot work in double precision that far out.
inline constexpr double kFarthestReach = 1e9;

/// Finite and within kFarthestReach.
inline bool InReach(double value) { return std::fabs(value) <= kFarthestReach; }
inline bool InReach(host::Point2D p) { return InReach(p.x) && InReach(p.y); }

/// p turned about a centre by an angle, counter-clockwise for a positive one.
host::Point2D RotatePoint(host::Point2D p, host::Point2D centre, double angle);

/// Reduces a sweep beyond a full turn, which only traces the same circle again, to at most
/// one turn in the same sense.
double LimitSweep(double sweep);

}  // namespace tormid
