#pragma once
// Pieces of a cubic and the fat line that encloses one: the band of distances from the line
// through its ends, and the band of its extent along that line. The curve intersection keeps
// only the quarters of a piece that reach into the other piece's fat line.

#include <array>

#include "host/geometry_types.h"

namespace kelvra {

using host::Cubic;
using host::Point2D;

/// A cubic and the part r0..r1 of its input curve that it covers.
struct CurvePiece {
  Cubic curve;
  double r0 = 0.0;
  double r1 = 1.0;
};

struct FatLine {
  Point2D base;             // the piece's start
  Point2D direction{1, 0};  // unit, towards its end; (1, 0) when the ends meet
  double dmin = 0.0;        // signed distances from the base line
  double dmax = 0.0;
  double smin = 0.0;  // extent along the direction from the base
  double smax = 0.0;

  double width() const { return dmax - dmin; }
  /// The signed distance of p from the base line (positive to the right of the direction).
  double DistanceOf(Point2D p) const;
  double ProjectionOf(Point2D p) const;
};

/// The fat line of a piece; its bands enclose every control point, so the whole curve.
FatLine FatLineOf(const Cubic& piece);

/// -1 below lo, 1 above hi, 0 within (with a margin of 1e-10).
int BandSide(double v, double lo, double hi);

/// False when all four control points lie beyond one side of the distance band, or beyond one
/// end of the projection band: then the piece cannot meet the fat line's curve.
bool PieceMeetsFatLine(const Cubic& piece, const FatLine& line);

/// The quarters of a piece in order, each with its part of the piece's range.
std::array<CurvePiece, 4> SplitIntoQuarters(const CurvePiece& piece);

/// The quarter that follows `quarter` on the same polynomial, by extrapolation.
Cubic NextQuarter(const Cubic& quarter);

}  // namespace kelvra
