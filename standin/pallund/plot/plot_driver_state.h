#pragma once
// The plot driver's state for one process: the job, the page being written and the placing of
// pages on the media.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/entity.h"
#include "host/geometry_types.h"
#include "standin/pallund/plot/port_stream.h"
#include "standin/text/text_outlines.h"

namespace standin::pallund {

/// A position on the page or the media in plotter units.
struct PlotUnits {
  std::int64_t x = 0;
  std::int64_t y = 0;
  friend bool operator==(PlotUnits, PlotUnits) = default;
};

enum class PenInstruction { kNone, kUp, kDown };

struct PageState {
  host::Point2D current;                        // where the cut would go on from, document inches
  PlotUnits pen;                                // where the pen stands on the page
  PenInstruction open = PenInstruction::kNone;  // the instruction the line ends with, unended
  std::string line;                             // written out whole, before it grows past the limit
};

struct PlacingState {
  host::Point2D origin;    // the media origin, inches
  double row_start = 0.0;  // along the media, inches from the origin
  double row_end = 0.0;
  double last_along = 0.0;  // where the copy placed last begins
};

/// A run of text as it was laid out for cutting, good while the run and the fonts in use stay as
/// they were: every page of a job cuts every text.
struct LaidOutRun {
  host::EntityRecord run;  // what was laid out, its text included
  std::size_t fonts_in_use = 0;
  std::vector<GlyphOutline> glyphs;
  host::Box2D box;
};

struct PlotDriverState {
  bool rotated = false;
  host::Box2D window{{0.0, 0.0}, {0.0, 0.0}};  // document x in [S0, S1], y in [F0, F1]
  PageState page;
  PlacingState placing;
  std::FILE* file = nullptr;  // the output attached; null is the port
  PortStream port;
  bool link_open = false;
  std::unordered_map<host::Handle, LaidOutRun> text_runs;  // by the run's handle, for one job
};

PlotDriverState& Driver();

/// Writes to the attached file, else the open port, else the device's port opened for raw
/// output. False when the bytes were not all taken; the reason is noted.
bool WritePlotOutput(std::string_view bytes);
/// Notes that writing the attached file failed with this error.
void NoteFileFailure(int error);

/// Whether a box lies wholly beyond one edge of the window, by more than the rounding of any
/// point in it: no segment inside the box can reach the window, so cutting it writes nothing.
bool IsBoxOffWindow(const host::Box2D& box);
/// Goes on from a point without writing anything, as a cut that lies wholly off the window does.
void PassOver(host::Point2D to);

}  // namespace standin::pallund
