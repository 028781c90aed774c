#pragma once
// Whether a cubic refitted for a run of a path keeps to the run's side of the path: at every
// point nearer the run than any other stretch of the path. Where the path narrows to a tip or a
// neck, its far side can lie within the tolerance of the run; a cubic that keeps nearer its own
// run cannot reach it, nor the cubic refitted for it, which keeps to its own side in turn.

#include <span>

#include "host/geometry_types.h"
#include "kelvra/kernel/fit/element_fit_table.h"
#include "kelvra/kernel/nearest/nearest_arc.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

/// True when the cubic, already known to lie within `tolerance` of the run, is nearer the run
/// than every element outside it at its even samples inside the ends, and at the worst of them
/// refined. Passed over are elements whose boxes lie beyond the tolerance of the cubic's control
/// points or beyond twice that of the run's elements, and elements that a line through an end
/// of the cubic, across its tangent there, parts from it (the neighbour at a joint that does
/// not turn back, mostly). The errors of the distance to the run.
Result<bool> CubicKeepsToItsRun(const Cubic& cubic, const ElementFitTable& table, FitRun run,
                                double tolerance);

/// What RunHoldsCubic proved: whether the whole cubic keeps within the tolerance, and where it
/// did not, the stretch of the cubic's parameter whose piece it could not bound (the whole
/// cubic when it gave up before cutting one). A cubic that strays mostly strays there.
struct CubicHold {
  bool holds = false;
  double from = 0.0;
  double to = 1.0;
};

/// Holds only when the whole cubic provably lies within `tolerance` of the run of lines and arcs,
/// as DistanceToLineArcRun measures it at any point of the cubic (Cubic::At or an even sample),
/// rounding included; false says nothing. The cubic is cut where it crosses the border between
/// each two elements (found from `params`, the elements' shares of the run, and never trusted
/// for soundness: the pieces always cover the whole cubic), and each piece is bounded against
/// its own element, whose measure is never below the run's. The distance to a line's segment,
/// or to a node, is convex, so a piece's control points bound it; a piece of an arc clearly
/// inside the arc's sector is measured from the circle, which the Bernstein form of its squared
/// distance bounds, and a short piece at an end of the arc from the circle or that end's node.
/// `entries` hold the run's directions (MakeArcDirectionEntry); every coordinate must be
/// moderate, so that no measure is NaN.
CubicHold RunHoldsCubic(const Cubic& cubic, std::span<const Segment> run,
                        std::span<const NearestSearchEntry> entries, std::span<const double> params,
                        double tolerance);

}  // namespace kelvra
