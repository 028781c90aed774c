#pragma once
// Hatching a filled object with the plotter's pen, between the output's own commands.

#include "host/entity.h"

namespace tormid {

/// Plots the hatching of a filled object with a pen of this width at this angle (radians);
/// true when the whole fill was plotted.
bool PlotPenFill(host::Handle object, double pen_width, double angle);

}  // namespace tormid
