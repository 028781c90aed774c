#pragma once
// What the program and the tests see of the stand-in's cutter beyond the host's operations: the
// device that the plot driver talks to, and the cut monitor.

#include <string>
#include <vector>

#include "host/plot_driver.h"

namespace standin {

/// The cutter: its kind and the port that takes its data (a device, a FIFO or a file; empty
/// when there is none, and then the port cannot be opened).
struct PlotDevice {
  host::PlotDeviceInfo info;
  std::string port;
  bool panel_margin = true;  // the overlap is reserved on a page's width too
  bool link_opens = true;    // a device that needs a link gets one
};
void SetPlotDevice(const PlotDevice& device);
const PlotDevice& GetPlotDevice();

/// The cut monitor. It is not running until it is started (LoadModule), and it will not start
/// while it is refused.
void RefuseMonitorStart(bool refuse);
bool IsMonitorRunning();
void StopMonitor();
/// The job lines that the monitor took since the last call, oldest first.
std::vector<std::string> TakeMonitorJobs();

/// Why the plot output last failed, in the system's words ("the port "/dev/x" cannot be
/// opened: No such file or directory"), empty when nothing failed since the last call.
std::string TakePlotOutputFailure();
/// Notes why the plot output failed; the first reason since the last take is kept.
void NotePlotOutputFailure(std::string what);

}  // namespace standin
