#pragma once
// Whether a cubic refitted for a run of a path keeps to the run's side of the path: at every
// point nearer the run than any other stretch of the path. Where the path narrows to a tip or a
// neck, its far side can lie within the tolerance of the run; a cubic that keeps nearer its own
// run cannot reach it, nor the cubic refitted for it, which keeps to its own side in turn.

#include "host/geometry_types.h"
#include "kelvra/kernel/fit/element_fit_table.h"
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

}  // namespace kelvra
