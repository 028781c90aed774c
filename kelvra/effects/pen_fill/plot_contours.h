#pragma once
// Sending strokes and outlines to the plot driver: each contour list as one pen-down run, then
// two pen-up moves off its end and back.

#include "kelvra/kernel/code.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// The pen-up nudge to the right of a run's end, inches.
inline constexpr double kClosingNudge = 0.01;

/// Moves to the first point, cuts every element of every contour in order (lines, cubics, and
/// arcs as cubics), then nudges the pen off the end of the first contour and back. The list is
/// consumed. kUndecided when the driver refuses a move or a cut, kBadElement for codes that do
/// not form elements; an empty list, or one whose first contour has no path, plots nothing.
Code PlotContourList(ContourList contours);

/// Every region's holes and islands first, recursively, then its own outline, each as its own
/// run. The contours are consumed; the first failure ends it.
Code PlotRegionTreeOutlines(RegionList& list);

}  // namespace kelvra
