#pragma once
// The plot driver's state for one process: the job, the page being written and the placing of
// pages on the media.

#include <cstdint>
#include <cstdio>
#include <string>

#include "host/geometry_types.h"
#include "standin/pallund/plot/port_stream.h"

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

struct PlotDriverState {
  bool rotated = false;
  host::Box2D window{{0.0, 0.0}, {0.0, 0.0}};  // document x in [S0, S1], y in [F0, F1]
  PageState page;
  PlacingState placing;
  std::FILE* file = nullptr;  // the output attached; null is the port
  PortStream port;
  bool link_open = false;
};

PlotDriverState& Driver();

/// Writes to the attached file, else the open port, else the device's port opened for raw
/// output. False when the bytes were not all taken; the reason is noted.
bool WritePlotOutput(std::string_view bytes);
/// Notes that writing the attached file failed with this error.
void NoteFileFailure(int error);

}  // namespace standin::pallund
