// Sending: the port, and the placing of pages on the media. Each placing call moves the pen up
// to a page's corner in absolute units; the page's own data is relative and ends where it began.

#include <cmath>
#include <string>

#include "host/messages.h"
#include "host/plot_driver.h"
#include "standin/pallund/plot/plot_driver_state.h"

namespace standin::pallund {

namespace {

constexpr std::string_view kJobStart = "IN;SP1;\r\n";
constexpr std::string_view kJobEnd = "PU;SP0;\r\n";

std::string Units(double inches) {
  return std::to_string(std::llround(inches * host::kPlotUnitsPerInch));
}

/// Moves the pen up to a corner given across and along the media, inches from the origin.
bool PlaceCorner(double across, double along) {
  Driver().placing.last_along = along;
  return WritePlotOutput("PU;PA" + Units(along) + "," + Units(across) + ";\r\n");
}

}  // namespace

}  // namespace standin::pallund

namespace host {

using standin::pallund::Driver;
using standin::pallund::PlaceCorner;

bool OpenPlotPort(const std::string& port, const PlotDeviceInfo& /*device*/, int buffer_size,
                  int option) {
  TraceText("OpenPlotPort(%s, %d, %d)", port.c_str(), buffer_size, option);
  return Driver().port.Open(port);
}

bool BeginPlotPage(double x, double y, double first_extent, double second_extent, int mode) {
  TraceText("BeginPlotPage(%g, %g, %g, %g, %d)", x, y, first_extent, second_extent, mode);
  standin::pallund::PlacingState& placing = Driver().placing;
  placing.row_start = placing.row_end = 0.0;
  return standin::pallund::WritePlotOutput(standin::pallund::kJobStart) &&
         PlaceCorner(x - placing.origin.x, y - placing.origin.y);
}

bool AdvancePlotPage(double /*advance*/, double /*x_offset*/, double y_offset, double& across,
                     double& along, bool new_row) {
  standin::pallund::PlacingState& placing = Driver().placing;
  along = 0.0;
  if (new_row) {
    across = 0.0;
    placing.row_start = placing.row_end;
  }
  return PlaceCorner(across, placing.row_start + y_offset);
}

bool RepeatPlotPage(double /*step*/, double /*x_offset*/, double y_offset, double& across,
                    double& along) {
  return PlaceCorner(across, Driver().placing.row_start + y_offset + along);
}

bool SetPlotPageLength(double length) {
  if (!std::isfinite(length)) return false;
  standin::pallund::PlacingState& placing = Driver().placing;
  placing.row_end = std::max(placing.row_end, placing.last_along + length);
  return true;
}

bool PlotSendString(std::string_view text) {
  // The driver's own pending line goes first: both share one stream.
  return PlotFlush() && standin::pallund::WritePlotOutput(text);
}

bool SendRawPlotData(std::string_view data, int /*device_flags*/) {
  return PlotFlush() && standin::pallund::WritePlotOutput(data);
}

bool SendPlotBytes(std::string_view bytes) { return standin::pallund::WritePlotOutput(bytes); }

bool PlotReturn(double /*x*/, double /*y*/) { return PlotFlush() && PlaceCorner(0.0, 0.0); }

bool EndPlotJob() {
  return PlotFlush() && standin::pallund::WritePlotOutput(standin::pallund::kJobEnd);
}

void AbortPlot() {
  Driver().page = {};
  TraceText("plot aborted");
}

void EndPlotOutput(bool failed) {
  const bool closed = Driver().port.Close();
  TraceText("plot output ended%s%s", failed ? " after a failure" : "",
            closed ? "" : "; the port reported a failure");
}

}  // namespace host
