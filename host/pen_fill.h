#pragma once
// The geometry module's pen fill, which the cut output calls for each filled object it plots:
// hatch strokes and outlines go straight to the plot driver, set up for the page by the caller.

#include <cstdint>

#include "host/entity.h"
#include "host/export.h"

/// Plots the object's open paths, then each closed shape's hatching (lines half the pen width
/// apart at `angle` radians) followed by its outlines. 1 when everything was plotted, 0 when a
/// step failed (its message shown; none for the user's cancel).
SARVELLO_EXPORT std::int16_t GenerateFillPath(host::Handle object, double pen_width, double angle);
