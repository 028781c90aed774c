#pragma once
// Filling the element buffer of an exact offset from a path: a line stays one line, a cubic
// becomes the lines and arcs that follow it within the curve tolerance. Every source element
// is one run; the run's last element carries `ends_run`.

#include "host/geometry_types.h"
#include "kelvra/kernel/code.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/regions/exact_offset/offset_buffers.h"

namespace kelvra {

using host::Cubic;

/// The tolerance to which curves become lines and arcs for an offset by `distance`: a tenth of
/// the distance, within 0.001 ... 0.01 (0.01 from a distance of 0.1 on).
double OffsetCurveTolerance(double distance);

/// Adds the line from `from` to `to` as a run of its own; false when the buffer cannot grow.
bool AddLineRun(OffsetBuffers& buffers, Point2D from, Point2D to);

/// Adds the lines and arcs of a cubic as one run; false when the buffer cannot grow.
bool AddCubicRun(OffsetBuffers& buffers, const Cubic& curve, double curve_tolerance);

/// Adds the elements of a short-form path of lines and cubics, in order. kBadArgument for any
/// other element; kOutOfMemory when the buffer cannot grow.
Code FillElementBuffer(OffsetBuffers& buffers, const PathRecord& path, double curve_tolerance);

}  // namespace kelvra
