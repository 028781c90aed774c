#pragma once
// A panel layout as the output and the panel commands hold it: a rectangle (centre, half
// extents, angle) over the drawing, cut into horizontal strips (one pass of the media each), each
// strip cut into panels (one page each). The host builds it for the output, so it lives here.
//
// In the layout's own frame the top edge is centre y + half height; strip k's top edge lies the
// sum of the strip steps 0..k below it, and the last strip reaches down to the bottom edge.
// Panels run from the right edge towards the left: panel j starts the sum of the panel steps
// 0..j left of the right edge, so its width is the step of entry j + 1, and the last panel takes
// what is left of the width. Lengths are inches.

#include <array>
#include <memory>
#include <new>

#include "host/geometry_types.h"

namespace host {

inline constexpr int kMaxStrips = 50;
inline constexpr int kMaxPanels = 120;

struct PanelEntry {
  double step = 0.0;     // from the previous panel's start edge; 0 for panel 0
  bool plotted = false;  // output this panel
};

struct PanelStrip {
  double step = 0.0;  // from the previous strip's top edge; 0 for strip 0
  std::array<PanelEntry, kMaxPanels> panels{};
  int panel_count = 0;   // entries in use, 1..120
  bool plotted = false;  // set by the host before the output; nothing in the modules sets it
};

using StripTable = std::array<PanelStrip, kMaxStrips>;

/// A zero-filled strip table, or null when there is no memory for one.
inline std::unique_ptr<StripTable> AllocateStripTable() {
  return std::unique_ptr<StripTable>(new (std::nothrow) StripTable{});
}

enum class PanelOrientation : int {
  kFromLeft = 0,   // panels are output from the left edge towards the right
  kFromRight = 1,  // from the right edge towards the left
};

struct PanelInfo {
  Point2D centre;
  double half_width = 0.0;             // never negative
  double half_height = 0.0;            // never negative
  double angle = 0.0;                  // about the centre, radians; the output ignores it
  std::unique_ptr<StripTable> strips;  // null when none could be allocated
  int strip_count = 0;                 // 0..50
  double overlap = 0.0;                // how far an output window reaches into a neighbour
  double page_gap = 0.0;               // media left between pages and between copies
  int repeat = 1;                      // copies of each page, one after another along the media
  PanelOrientation orientation = PanelOrientation::kFromLeft;
  bool rotate = false;  // the plotter's axes exchanged
  Point2D origin;       // the first page's offset from the media origin: across, along
};

}  // namespace host
