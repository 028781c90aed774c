#pragma once
// A run of a path's lines refitted by the tracer's point-list fitter, in drawing units.

#include <span>

#include "host/geometry_types.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

/// The fitted path through the points (a closed list without its repeated closing point), with
/// the smoothing's settings: noise level 2, curves joined, corners limited, no pixel mapping.
Result<PathRecord> FitLineRun(std::span<const host::Point2D> points, bool closed, double tolerance);

}  // namespace kelvra
