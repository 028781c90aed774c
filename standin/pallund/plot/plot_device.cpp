// The cutter as the driver sees it, the job settings, the window and the calls that only steer a
// device that isn't there.

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "host/messages.h"
#include "host/plot_driver.h"
#include "standin/pallund/plot/plot_driver_state.h"
#include "standin/plotting.h"

namespace standin {

namespace {
// Holds the simulated cutter's settings and the first unreported output failure, and gives the
// rest of the driver its per-job state through Driver(). SetPlotMode starts a job by clearing what
// the last one left, after which the setters fill in origin, rotation and window. Output goes
// through WritePlotOutput to an attached file, or else to the device's port. Calls that would only
// steer hardware leave a trace line and change nothing.
PlotDevice& Device() {
  static PlotDevice device;
  return device;
}
std::string& OutputFailure() {
  static std::string failure;
  return failure;
}
}  // namespace

void SetPlotDevice(const PlotDevice& device) { Device() = device; }
const PlotDevice& GetPlotDevice() { return Device(); }

std::string TakePlotOutputFailure() { return std::exchange(OutputFailure(), {}); }
// Keeps the first failure until TakePlotOutputFailure empties it, so later errors that follow from
// the first don't hide its cause.
void NotePlotOutputFailure(std::string what) {
  if (OutputFailure().empty()) OutputFailure() = std::move(what);
}

}  // namespace standin

namespace standin::pallund {

PlotDriverState& Driver() {
  static PlotDriverState state;
  return state;
}

void NoteFileFailure(int error) {
  standin::NotePlotOutputFailure(std::string("the plot output could not be written: ") +
                                 std::strerror(error));
}

// An attached file wins over the port, even one already open. fwrite may only buffer the bytes, so
// a full disk can surface later, at the flush in SetPlotOutputFile.
bool WritePlotOutput(std::string_view bytes) {
  PlotDriverState& driver = Driver();
  if (driver.file != nullptr) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), driver.file) == bytes.size() &&
        std::ferror(driver.file) == 0) {
      return true;
    }
    NoteFileFailure(errno);
    return false;
  }
  // The port is opened by the first write that needs it and stays open for later ones. Open and
  // Write note their own failures.
  if (!driver.port.is_open() && !driver.port.Open(GetPlotDevice().port)) return false;
  return driver.port.Write(bytes);
}

}  // namespace standin::pallund

namespace host {

using standin::pallund::Driver;

PlotDeviceInfo GetPlotDeviceInfo() { return standin::GetPlotDevice().info; }
std::string GetPlotPortName() { return standin::GetPlotDevice().port; }

std::optional<MediaSize> GetMediaSize(const MediaSetting& media) {
  // isfinite turns away NaN and infinity, and the comparisons turn away zero and negative sizes.
  if (!std::isfinite(media.width) || !std::isfinite(media.length) || !(media.width > 0.0) ||
      !(media.length > 0.0)) {
    return std::nullopt;
  }
  return MediaSize{media.width, media.length};
}

bool PanelMarginEnabled() { return standin::GetPlotDevice().panel_margin; }

bool OpenDeviceLink() {
  Driver().link_open = standin::GetPlotDevice().link_opens;
  TraceText("device link %s", Driver().link_open ? "opened" : "refused");
  return Driver().link_open;
}

void CloseDeviceLink() {
  Driver().link_open = false;
  TraceText("device link closed");
}

// Resets what belongs to one job. The attached file, the port and the device link outlive it.
void SetPlotMode(int mode) {
  standin::pallund::PlotDriverState& driver = Driver();
  driver.rotated = false;
  driver.window = {{0.0, 0.0}, {0.0, 0.0}};
  driver.page = {};
  driver.placing = {};
  driver.text_runs.clear();
  TraceText("SetPlotMode(%d)", mode);
}

void SetPlotOrigin(Point2D origin) { Driver().placing.origin = origin; }
void SetPlotRotated(bool rotated) { Driver().rotated = rotated; }
bool IsPlotRotated() { return Driver().rotated; }
void SetPlotOutputFile(std::FILE* file) {
  // A file let go has had every byte: what it could not take (a full disk) is noted here,
  // while its owner's close still fails as it would.
  std::FILE* before = Driver().file;
  // The old file is flushed here, so its owner must detach it before closing it. Setting the same
  // file again flushes nothing.
  if (before != nullptr && before != file && std::fflush(before) != 0) {
    standin::pallund::NoteFileFailure(errno);
  }
  Driver().file = file;
}

// Plot X runs along document y and plot Y along document x, so these accessors swap the axes. X
// from 2 to 5 with Y from 0 to 1 is stored as min (0, 2), max (1, 5). The getters swap back, and
// IsBoxInPlotWindow compares in document axes.
void SetPlotWindowMinX(double value) { Driver().window.min.y = value; }
void SetPlotWindowMaxX(double value) { Driver().window.max.y = value; }
void SetPlotWindowMinY(double value) { Driver().window.min.x = value; }
void SetPlotWindowMaxY(double value) { Driver().window.max.x = value; }
double GetPlotWindowMinX() { return Driver().window.min.y; }
double GetPlotWindowMaxX() { return Driver().window.max.y; }
double GetPlotWindowMinY() { return Driver().window.min.x; }
double GetPlotWindowMaxY() { return Driver().window.max.x; }

bool IsBoxInPlotWindow(const Box2D& box) { return BoxesOverlap(Driver().window, box); }

void SetPlotInstance(int setting) { TraceText("SetPlotInstance(%d)", setting); }
void SetPlotOption(int option) { TraceText("SetPlotOption(%d)", option); }
void SetPlotDirection(int direction) { TraceText("SetPlotDirection(%d)", direction); }
void SetPlotPageOrigin(Point2D origin) {
  TraceText("SetPlotPageOrigin(%g, %g)", origin.x, origin.y);
}
Point2D ToDeviceUnits(Point2D point) { return point * kPlotUnitsPerInch; }
void SetDeviceOriginX(double value) { TraceText("SetDeviceOriginX(%g)", value); }
void SetDeviceOriginY(double value) { TraceText("SetDeviceOriginY(%g)", value); }
void SetPlotBorderDistance(double angle, double distance, int mode) {
  TraceText("SetPlotBorderDistance(%g, %g, %d)", angle, distance, mode);
}
void SetPlotEncoding(int encoding) { TraceText("SetPlotEncoding(%d)", encoding); }
bool PlotLayerExtra(Handle layer, const HostSettings& /*settings*/) {
  TraceText("PlotLayerExtra(%u)", layer);
  return true;
}

}  // namespace host
