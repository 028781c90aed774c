#pragma once
// The plot driver: writes HP-GL at 1016 units to the inch for a roll cutter, on which HP-GL X
// runs along the media and Y across it.
//
// A page is written through a window over the drawing. The window's names are crossed: MinX and
// MaxX limit document y (F0, F1), MinY and MaxY document x (S0, S1). A document point (x, y)
// lies on the page at (X, Y) = (F1 - y, x - S0), or at (x - S0, y - F0) when rotated; output
// is never mirrored. The driver flattens curves to HostState::curve_tolerance, clips every
// segment to the window (edges included) and lifts the pen outside. Page data is relative: it
// starts with the pen up at the page's (0, 0), and EndPlotPage returns there, so a page can be
// replayed anywhere any number of times. Lines end in CRLF, hold at most 62 characters before
// it, are never empty and hold no '$'; after PlotFlush or EndPlotPage nothing is kept back.
//
// The sender then places pages: a job starts with "IN;SP1;", and each placing call moves the
// pen up to the page's corner, given here as (across, along) in inches from the plot origin.
// Every call that can fail returns true on success.

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "host/entity.h"
#include "host/geometry_types.h"
#include "host/records.h"

namespace host {

inline constexpr double kPlotUnitsPerInch = 1016.0;

/// Device types (the low byte of the device word).
namespace device_type {
inline constexpr int kPlain = 0;
inline constexpr int kEncodedPolylines = 20;  // polylines framed by "PE<" and ";"
inline constexpr int kNeedsLink = 27;         // a device link is opened first
inline constexpr int kNoSavedJobs = 32;       // takes no saved or spooled plot files
}  // namespace device_type

/// Device flags (the high byte of the device word, as they stand in it).
namespace device_flag {
inline constexpr int kRawOutput = 0x0100;
inline constexpr int kNoSavedJobs = 0x4000;  // also raw output
}  // namespace device_flag

struct PlotDeviceInfo {
  int maker = 0;
  int model = 0;
  int type = device_type::kPlain;
  int flags = 0;
  int port_option = 0;
  friend bool operator==(const PlotDeviceInfo&, const PlotDeviceInfo&) = default;
};

/// The media part of the host's plotter setup: what the setup dialog chose.
struct MediaSetting {
  double width = 24.0;    // across the media, inches
  double length = 100.0;  // along it
  friend bool operator==(const MediaSetting&, const MediaSetting&) = default;
};
struct MediaSize {
  double width = 0.0;
  double length = 0.0;
};

// Device.
PlotDeviceInfo GetPlotDeviceInfo();
std::string GetPlotPortName();
/// The size of a setup's media; none when the setup names no usable size.
std::optional<MediaSize> GetMediaSize(const MediaSetting& media);
/// True when the overlap is reserved on the width of a page as well as on its length.
bool PanelMarginEnabled();
bool OpenDeviceLink();
void CloseDeviceLink();

// Job.
/// Resets the driver for a new job: window, position, rotation, origin and placing state.
void SetPlotMode(int mode);
/// The media origin that page corners are measured from (the page box's minimum).
void SetPlotOrigin(Point2D origin);
void SetPlotRotated(bool rotated);
bool IsPlotRotated();
/// Where page data and placing calls go; null sends them to the port.
void SetPlotOutputFile(std::FILE* file);

// Window, in document inches (see the crossed names above).
void SetPlotWindowMinX(double value);
void SetPlotWindowMaxX(double value);
void SetPlotWindowMinY(double value);
void SetPlotWindowMaxY(double value);
double GetPlotWindowMinX();
double GetPlotWindowMaxX();
double GetPlotWindowMinY();
double GetPlotWindowMaxY();
/// True when the box meets the window; touching counts.
bool IsBoxInPlotWindow(const Box2D& box);

// Page. Points are document (x, y).
/// Starts a page: "PR;", the pen up at the page's (0, 0).
void ResetPlotPosition(int mode);
/// Travel with the pen up; a point outside the window is taken to its nearest edge.
bool PlotMoveTo(Point2D point);
/// Cuts from the current point, clipped to the window.
bool PlotPenDownTo(Point2D point);
/// Cuts from `from` to `to`, clipped to the window.
bool PlotLineTo(Point2D from, Point2D to);
/// Cuts a cubic from its start, flattened and clipped.
bool PlotCubicCurve(const Cubic& curve);
/// Cuts the outline of any object; nothing for a panel layout. `mode` is unused.
bool PlotEntity(Handle object, int mode);
/// Where an object stands for the output's bands: its box's minimum x.
double GetPlotPosition(Handle object);
/// True when the list holds an object with an outline to cut.
bool LayerHasPlotObjects(Handle list);
/// Writes every pending character.
bool PlotFlush();
/// Returns the pen up to the page's (0, 0) and writes every pending character.
bool EndPlotPage();

// Sending.
bool OpenPlotPort(const std::string& port, const PlotDeviceInfo& device, int buffer_size,
                  int option);
/// Starts the job ("IN;SP1;") with the page corner at (x, y) minus the plot origin.
bool BeginPlotPage(double x, double y, double first_extent, double second_extent, int mode);
/// The next page: along goes to 0; a new row also sets across to 0 and starts the row where the
/// last one ended. The corner is (across, row start + y offset).
bool AdvancePlotPage(double advance, double x_offset, double y_offset, double& across,
                     double& along, bool new_row);
/// Another copy: the corner is (across, row start + y offset + along).
bool RepeatPlotPage(double step, double x_offset, double y_offset, double& across, double& along);
/// The extent along the media of the copy just placed, gap included: the row's end grows to
/// cover it, so that the next row starts behind it.
bool SetPlotPageLength(double length);
/// Writes text as it stands to the output (the file attached, else the port).
bool PlotSendString(std::string_view text);
bool SendRawPlotData(std::string_view data, int device_flags);
bool SendPlotBytes(std::string_view bytes);
/// Travels to the plot origin.
bool PlotReturn(double x, double y);
/// Travels to the plot origin and ends the job ("PU;SP0;").
bool EndPlotJob();
void AbortPlot();
/// Closes the port; `failed` says the job did not end as it should.
void EndPlotOutput(bool failed);

// Idle: what a real device would be told, traced only.
void SetPlotInstance(int setting);
void SetPlotOption(int option);
void SetPlotDirection(int direction);
void SetPlotPageOrigin(Point2D origin);
Point2D ToDeviceUnits(Point2D point);
void SetDeviceOriginX(double value);
void SetDeviceOriginY(double value);
void SetPlotBorderDistance(double angle, double distance, int mode);
void SetPlotEncoding(int encoding);
bool PlotLayerExtra(Handle layer, const HostSettings& settings);

}  // namespace host
