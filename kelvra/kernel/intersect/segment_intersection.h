#pragma once
// Where two line segments meet. Each segment stands for a range of parameters (0..1 for a line
// element, a sub-range for the chord of a nearly straight piece of a cubic), and every
// parameter is reported in that range.

#include "kelvra/kernel/intersect/hits.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

/// A segment from p0 to p1 that stands for the parameters r0 (at p0) to r1 (at p1).
struct RangedSegment {
  Point2D p0;
  Point2D p1;
  double r0 = 0.0;
  double r1 = 1.0;

  double MapParameter(double s) const { return r0 + (r1 - r0) * s; }
};

/// Whether collinear segments that share a stretch report its two ends.
enum class Overlaps : bool { kIgnore = false, kReport = true };

/// At most one crossing (kind 1), or, when asked, the two ends of a collinear overlap ordered
/// along the first segment (kind 4). A segment shorter than `tol` (in the sum of its coordinate
/// differences) meets the other where it lies within `tol` of it; a crossing just beyond an end
/// but within `tol` of it moves onto that end. Degenerate (-3) only when `tol` is so small that
/// a longer segment still has no direction.
Result<Hits> IntersectLineSegments(const RangedSegment& a, const RangedSegment& b,
                                   Overlaps overlaps, double tol);

/// Clamps a parameter to 0..1.
void ClampToUnit(double& t);

}  // namespace kelvra
