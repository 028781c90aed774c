#pragma once
// HP-GL plot files as paths: pen-down moves become polylines that arcs extend, and circles,
// rectangles and wedges become outlines of their own. 1016 plotter units make an inch; the
// plot's origin lies at (1, 1). Text, pens, scaling, windows, line types and fills are passed
// over.

#include <cstdio>

#include "host/entity.h"

namespace tormid::hpgl {

inline constexpr double kPlotterUnitsPerInch = 1016.0;

/// Reads the commands of a plot file into new paths last in the list. False when the host
/// refused to build something; what was built before stays.
bool ReadHPGLCommands(std::FILE* stream, host::Handle list);

}  // namespace tormid::hpgl
