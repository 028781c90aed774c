#pragma once
// Whether two cubics, or parts of them, are one curve: their ends meet within the tolerance and
// their control points agree (closely, or well enough for what the ends leave of the
// tolerance). Used by the curve intersection to stop subdividing curves that never part.

#include "host/geometry_types.h"
#include "kelvra/kernel/intersect/hits.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

using host::Cubic;

struct Coincidence {
  bool coincide = false;
  bool same_direction = true;  // false when one runs against the other
};

/// Whether A over a0..a1 and B over b0..b1 are one curve within `tol`. Ranges shorter than
/// 1e-8, or that start within 1e-8 of a curve's end, never coincide.
Coincidence SubCurvesCoincide(const Cubic& a, double a0, double a1, const Cubic& b, double b0,
                              double b1, double tol);

/// The part of a cubic between two of its parameters; kBadArgument when the part, or what
/// remains after its start, is shorter than 1e-8.
Result<Cubic> ExtractSubCurve(const Cubic& curve, double t0, double t1);

/// The two ends of A, with their parameters on B, when the whole curves coincide (kind 3).
Hits WholeCurvesCoincide(const Cubic& a, const Cubic& b, double tol);

/// When an end of one curve lies on the other twice over and the stretch between is shared,
/// its two ends ordered along A (kind 4); else no hits.
Hits FindEndOverlap(const Cubic& a, const Cubic& b, double tol);

}  // namespace kelvra
