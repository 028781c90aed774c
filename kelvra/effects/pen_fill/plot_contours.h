#pragma once
// Sending strokes and outlines to the plotter: each contour list as one pen-down run, then two
// pen-up moves off its end and back.

#include "host/geometry_types.h"
#include "kelvra/kernel/code.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// Where the runs go: the pen moved up, cut along a line, cut along a cubic. Each function says
/// whether the plotter took the move; plain functions and the caller's data, as a Progress is.
/// An empty plotter takes every move and keeps nothing. The command hands the host's plot
/// driver.
struct PenPlotter {
  bool (*move_to)(void* data, Point2D to) = nullptr;
  bool (*pen_down_to)(void* data, Point2D to) = nullptr;
  bool (*curve_to)(void* data, const host::Cubic& curve) = nullptr;
  void* data = nullptr;

  bool MoveTo(Point2D to) const { return move_to == nullptr || move_to(data, to); }
  bool PenDownTo(Point2D to) const { return pen_down_to == nullptr || pen_down_to(data, to); }
  bool CurveTo(const host::Cubic& curve) const {
    return curve_to == nullptr || curve_to(data, curve);
  }
};

/// The pen-up nudge to the right of a run's end, inches.
inline constexpr double kClosingNudge = 0.01;

/// Moves to the first point, cuts every element of every contour in order (lines, cubics, and
/// arcs as cubics), then nudges the pen off the end of the first contour and back. The list is
/// consumed. kUndecided when the plotter refuses a move or a cut, kBadElement for codes that do
/// not form elements; an empty list, or one whose first contour has no path, plots nothing.
Code PlotContourList(ContourList contours, const PenPlotter& plotter);

/// Every region's holes and islands first, recursively, then its own outline, each as its own
/// run. The contours are consumed; the first failure ends it.
Code PlotRegionTreeOutlines(RegionList& list, const PenPlotter& plotter);

}  // namespace kelvra
