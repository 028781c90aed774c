#pragma once
// A cubic Bézier curve as a polyline of points on the curve, with the curve parameter of each.
//
// The curve is halved at parameter midpoints until every piece deviates from its chord by at
// most the working tolerance: the caller's tolerance, capped by a share of the whole curve's own
// deviation bound so that a bent curve is never under-sampled, and never below a floor of
// 1e-9 (or the rounding noise of large coordinates), so that a straight curve gives its two
// ends and a nearly straight one cannot subdivide without end.

#include <cstdint>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

using host::Cubic;
using host::Point2D;

struct FlattenRequest {
  double tolerance = 0.0;  // document units
  /// Above 2 caps the tolerance at 0.07612 of the curve's bound, else at 0.29289; callers pass 4.
  std::int16_t resolution_count = 4;
  Cubic curve;
};

struct Flattening {
  std::vector<Point2D> points;  // at least 2, in order of increasing parameter
  std::vector<double> params;   // strictly increasing, 0 first and 1 last
};

/// The polyline of the curve; kOutOfMemory when the arrays cannot be made.
Result<Flattening> FlattenBezier(const FlattenRequest& request);

/// How far a piece may bend away from its chord, from its control points' offsets.
double DeviationBound(const Cubic& piece);

/// How far the control points reach beyond the ends of the chord, along it; the curve reaches
/// no farther. For a closed piece, how far they lie from its ends along the x axis.
double ChordOvershoot(const Cubic& piece);

/// True when the piece's deviation bound and its overshoot are at most the tolerance.
bool CurveFlatEnough(const Cubic& piece, double tolerance);

/// The working tolerance of a request (the cap, the floor and the caller's tolerance).
double FlattenToleranceCap(const FlattenRequest& request);

}  // namespace kelvra
