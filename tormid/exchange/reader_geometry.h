#pragma once
// The plane geometry that the readers share: angles of lines, points on circles, rotations,
// the circle through three points and the curve through a run of points. Angles in radians.

#include <array>
#include <cmath>
#include <optional>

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

double DegreesToRadians(double degrees);
/// The point at a distance from a centre in a direction.
host::Point2D PolarOffset(host::Point2D centre, double radius, double angle);
/// The point at a signed distance from a, on the line towards b (b must differ from a).
host::Point2D PointTowards(host::Point2D a, host::Point2D b, double distance);
/// p turned about a centre by an angle, counter-clockwise for a positive one.
host::Point2D RotatePoint(host::Point2D p, host::Point2D centre, double angle);

/// A circular arc: where it starts and how far it turns, counter-clockwise when positive.
struct CircleArc {
  host::Point2D centre;
  double radius = 0.0;
  double start = 0.0;
  double sweep = 0.0;
  host::Point2D End() const { return PolarOffset(centre, radius, start + sweep); }
};

/// The counter-clockwise arc from the first point through the middle one to the last; none
/// when the points are collinear.
std::optional<CircleArc> CircleThroughThreePoints(host::Point2D first, host::Point2D middle,
                                                  host::Point2D last);

/// The cubic between the middle two of four points of a smooth curve through all of them:
/// its two control points and its end.
std::array<host::Point2D, 3> PointsToNodeArray(host::Point2D before, host::Point2D from,
                                               host::Point2D to, host::Point2D after);

/// Reduces a sweep beyond a full turn, which only traces the same circle again, to at most
/// one turn in the same sense.
double LimitSweep(double sweep);

}  // namespace tormid
