#pragma once
// Cut and plot output: the whole job is written page by page into a temporary plot file through
// the plot driver, then the sender places the pages on the media and delivers them.
//
// Every plotted strip of the layout, bottom first, gives pages: each run of plotted panels that
// fits the page width is one page, framed by a header line
//   "\r\n$$$NEW_PAGE FIRST SECOND EDGE_GAP GAP COPIES ORIGIN_X ORIGIN_Y\r\n"
// (the window's extents across the strip and along it, in inches). Inside a page the colour
// layers are cut one after another, objects in bands of 12 inches from the page's start edge.

#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

#include "host/entity.h"
#include "host/export.h"
#include "host/panel_info.h"
#include "host/plot_driver.h"
#include "host/records.h"

namespace tormid {

enum class Destination : int { kPort = 1, kRawDevice = 2, kPlotFile = 3, kMonitor = 4 };

/// Objects nearer the start edge than this many inches times the band number are cut first.
inline constexpr double kPlotBandWidth = 12.0;
/// The marker that begins a page's header line in the temporary plot file.
inline constexpr std::string_view kPageMarker = "$$$NEW_PAGE";

/// What the pages of one job share.
struct CutJob {
  const host::PanelInfo& layout;
  const host::HostSettings& settings;
  host::PlotDeviceInfo device;
  host::Handle kept_layer = host::kNoHandle;  // the layer plotted when not all are
  bool all_layers = false;
  double page_width = 0.0;  // the media's width: the widest run of panels
  std::FILE* file = nullptr;
};

/// One page's header values as the sender reads them back.
struct PageHeader {
  double first_extent = 0.0;
  double second_extent = 0.0;
  double edge_gap = 0.0;
  double gap = 0.0;
  int copies = 0;
  host::Point2D origin;
};
std::string FormatPageHeader(const PageHeader& header);

/// Writes the pages of every plotted strip of the layout, bottom first, into the job's file.
bool WritePages(const CutJob& job);
/// Writes the pages of one strip between its lower and upper edges.
bool WriteStripPages(const CutJob& job, const host::PanelStrip& strip, int edge_code, double lower,
                     double upper);

/// Cuts the colour layers of a page: every visible layer with objects when `all` is set (with
/// the pause before each colour when asked), else just the given layer or list.
bool PlotColorLayers(const CutJob& job, host::Handle layer, bool all, double start_edge);
/// Whether a filled object is hatched (1), outlined (0) or skipped (-1) on this page.
int PlotFillTest(host::Handle object);

/// Delivers a written plot file, read from where it stands; true when every page was sent.
bool SendPlotFile(std::FILE* plot_file, bool feed_after_job, Destination destination,
                  std::span<const host::Handle> colours, int passes);

/// Gives a spooled job to the cut monitor, starting it when it is not running.
bool HandOffToMonitor(std::uint32_t monitor_id, const std::string& colour_name,
                      const std::string& spool_file, const std::string& port,
                      const host::PlotDeviceInfo& device);

}  // namespace tormid

SARVELLO_EXPORT int DoCutPlot(host::PanelInfo* info, const host::Handle* colours, int count,
                              int destination, int all_layers);
SARVELLO_EXPORT int OpenandPlotfile();
