// The host's entry for cutting or plotting a drawing: the pages are written into a private
// temporary plot file without a name, which the sender then reads back and delivers.

#include <cstdio>
#include <vector>

#include "host/entities.h"
#include "host/guards.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/plot_driver.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/view.h"
#include "tormid/exchange/module.h"
#include "tormid/output/cut_plot.h"
#include "tormid/output/panel_layout.h"

namespace tormid {

namespace {

constexpr const char* kPlotFilePrefix = "kv";
constexpr int kPlotDirectionForward = 1;
constexpr int kPlotDirectionBackward = -1;

enum EdgeCode : int { kOnlyStrip = 0, kBottomStrip = 1, kTopStrip = 2, kMiddleStrip = 3 };

EdgeCode EdgeCodeOf(int strip, int count) {
  if (count == 1) return kOnlyStrip;
  if (strip == 0) return kTopStrip;
  if (strip == count - 1) return kBottomStrip;
  return kMiddleStrip;
}

/// What a job leaves with the driver and the host on every way out: no output attached, the
/// progress box closed and the device link, if one was opened, closed again.
class PlotJobScope {
 public:
  PlotJobScope() { host::BeginPlotProgress(Bound().state->frame_window); }
  ~PlotJobScope() {
    host::SetPlotOutputFile(nullptr);
    host::EndPlotProgress();
    if (link_open_) host::CloseDeviceLink();
  }
  PlotJobScope(const PlotJobScope&) = delete;
  PlotJobScope& operator=(const PlotJobScope&) = delete;
  void NoteLinkOpen() { link_open_ = true; }

 private:
  bool link_open_ = false;
};

struct FileCloser {
  void operator()(std::FILE* file) const {
    if (file != nullptr) std::fclose(file);
  }
};

/// The job's plot file, open for writing and reading back, without a name: nothing of it is
/// left behind however the process ends.
std::unique_ptr<std::FILE, FileCloser> OpenAnonymousPlotFile() {
  const host::TemporaryFile plot_file(kPlotFilePrefix);
  if (!plot_file.ok()) return nullptr;
  return std::unique_ptr<std::FILE, FileCloser>(std::fopen(plot_file.path().c_str(), "w+b"));
}

}  // namespace

bool WritePages(const CutJob& job) {
  const host::PanelInfo& layout = job.layout;
  double lower = layout.centre.y - layout.half_height;
  for (int k = layout.strip_count - 1; k >= 0; --k) {
    const host::PanelStrip& strip = (*layout.strips)[k];
    const double height = StripHeight(layout, k);
    if (strip.plotted &&
        !WriteStripPages(job, strip, EdgeCodeOf(k, layout.strip_count), lower, lower + height)) {
      return false;
    }
    lower += height;
  }
  return true;
}

namespace {

bool CutPlot(const host::PanelInfo& layout, std::span<const host::Handle> colours,
             Destination destination, bool all_layers) {
  const host::HostState& state = *Bound().state;
  const host::Box2D& page = Bound().view->page_box;
  CutJob job{layout, state.settings, host::GetPlotDeviceInfo()};
  job.all_layers = all_layers;
  job.page_width = page.Width();
  host::SetPlotMode(0);
  host::SetPlotInstance(0);
  host::SetPlotOption(state.settings.driver_option);
  host::SetPlotOrigin(page.min);
  PlotJobScope scope;

  for (host::Handle colour : colours) {
    job.kept_layer = host::GetLayerForColor(host::lists::kDrawingLayers, colour);
  }
  // One colour is cut by its layer: without a colour there is nothing to cut.
  if (!all_layers && job.kept_layer == host::kNoHandle) return false;
  if (job.device.type == host::device_type::kNeedsLink) {
    if (!host::OpenDeviceLink()) {
      host::ClearSelection();
      return false;
    }
    scope.NoteLinkOpen();
  }

  std::unique_ptr<std::FILE, FileCloser> file = OpenAnonymousPlotFile();
  if (!file) {
    host::ShowErrorNumber(host::ErrorMessage::kTempPlotFile);
    return false;
  }
  job.file = file.get();
  host::SetPlotOutputFile(job.file);
  host::SetPlotDirection(layout.orientation == host::PanelOrientation::kFromRight
                             ? kPlotDirectionBackward
                             : kPlotDirectionForward);
  host::SetPlotRotated(layout.rotate);
  if (!WritePages(job)) return false;
  host::SetPlotOutputFile(nullptr);
  if (std::fflush(file.get()) != 0 || std::ferror(file.get()) != 0) {
    host::ShowErrorNumber(host::ErrorMessage::kTempPlotFile);
    return false;
  }
  std::rewind(file.get());
  return SendPlotFile(file.get(), state.settings.feed_after_job, destination, colours,
                      state.settings.passes);
}

}  // namespace

}  // namespace tormid

SARVELLO_EXPORT int DoCutPlot(host::PanelInfo* info, const host::Handle* colours, int count,
                              int destination, int all_layers) {
  return host::RunRoutine([&] {
    if (info == nullptr || !info->strips || count < 0 || (count > 0 && colours == nullptr)) {
      return 0;
    }
    const std::span<const host::Handle> handles(colours, static_cast<std::size_t>(count));
    return tormid::CutPlot(*info, handles, static_cast<tormid::Destination>(destination),
                           all_layers != 0)
               ? 1
               : 0;
  });
}
