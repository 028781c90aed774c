#pragma once
// How one cubic is replaced by lines and arcs: whether it is straight enough to be a line,
// whether one arc may replace it, where to split it otherwise, and the arc fit itself.

#include <optional>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/fit/cubic_deviation.h"
#include "kelvra/kernel/result.h"
#include "kelvra/kernel/segment/arc.h"

namespace kelvra {

using host::Cubic;
using host::Point2D;

struct CubicClass {
  bool one_sided = false;  // the controls lie on one side of the chord, or on it
  bool is_line = false;    // within the tolerance of its chord, the end tangents along it
  bool try_arc = false;    // one arc may replace it
  /// The ends meet but the controls reach out: a loop, split at its middle.
  bool loop = false;
};

/// Classifies a cubic against the tolerance. A cubic whose ends meet is a line only when its
/// controls lie within the tolerance of the ends too; otherwise it is a loop.
CubicClass ClassifyCubic(const Cubic& curve, double tolerance);

/// Where to split a cubic that neither a line nor an arc replaces: in proportion to the control
/// arms when they lie on one side, else where the control line crosses the chord (clamped to
/// the curve), mapped into 0.175 .. 0.775; 0.5 when neither can be found. Without `one_sided`
/// the sides are tested here.
double ChooseSplitParameter(const Cubic& curve, std::optional<bool> one_sided);

struct ArcFit {
  Arc arc;                 // from the cubic's start to its end; sweep below 0.9 pi in magnitude
  double deviation = 0.0;  // the largest distance of the cubic from the arc's circle
};

/// The arc through the cubic's ends and its middle point, when the cubic stays within the
/// tolerance of the arc's circle at t = 0.25 and 0.75 and along its whole length, and both end
/// tangents agree within 5 degrees. No arc when rejected; the code of a failed tangent evaluation.
/// A caller that keeps only the largest deviation of many gives the largest so far as `known`:
/// a deviation that cannot exceed it, nor the tolerance, is then not measured exactly, and the
/// fit reports the smaller of the two in its place.
Result<std::optional<ArcFit>> FitArcToCubic(const Cubic& curve, double tolerance,
                                            double known = 0.0);
/// FitArcToCubic for a caller that settles the largest deviation of many at the end: an arc
/// whose bound shows it within the tolerance but does not settle it below `known` is accepted
/// with what it is known to reach as its deviation, and its bounds are appended to `pending`,
/// for LargestWithPending to measure if they may still hold the largest.
Result<std::optional<ArcFit>> FitArcToCubic(const Cubic& curve, double tolerance, double known,
                                            std::vector<CircleDeviationBounds>& pending);

}  // namespace kelvra
