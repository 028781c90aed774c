// Sending an existing plot file to the port as it stands.

#include <cstdio>
#include <memory>

#include "host/dialogs.h"
#include "host/guards.h"
#include "host/messages.h"
#include "host/plot_driver.h"
#include "host/windowing.h"
#include "tormid/exchange/module.h"
#include "tormid/output/cut_plot.h"

namespace tormid {

namespace {

constexpr int kPortBufferSize = 2048;
constexpr int kTitleOpenPlotFile = 6002;
constexpr int kTextSendingPlotFile = 6003;
constexpr const char* kPlotFileFilter = "Plot File (*.plt)|*.plt|";
constexpr std::size_t kChunk = 4096;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

/// Sends the file's bytes in order; false when the port refused some or the file could not be
/// read to its end.
bool SendFileBytes(std::FILE* file) {
  char buffer[kChunk];
  while (true) {
    host::PeekMessage();
    const std::size_t got = std::fread(buffer, 1, kChunk, file);
    if (got > 0 && !host::SendPlotBytes({buffer, got})) return false;
    if (got < kChunk) return std::ferror(file) == 0;
  }
}

}  // namespace

}  // namespace tormid

SARVELLO_EXPORT int OpenandPlotfile() {
  return host::RunRoutine([&] {
    const std::string port = host::GetPlotPortName();
    const host::PlotDeviceInfo device = host::GetPlotDeviceInfo();
    if ((device.flags & host::device_flag::kNoSavedJobs) != 0) {
      host::ShowMessageNumber(host::Message::kDeviceTakesNoFiles);
      return 0;
    }
    if (!host::OpenPlotPort(port, device, tormid::kPortBufferSize, device.port_option)) {
      host::ShowErrorNumber(host::ErrorMessage::kPortNotOpened);
      return 0;
    }
    host::SetPlotOutputFile(nullptr);
    const auto name = host::RunOpenFileDialog(host::LoadStringNumber(tormid::kTitleOpenPlotFile),
                                              tormid::kPlotFileFilter);
    if (!name) {
      host::EndPlotOutput(true);
      return 0;
    }
    std::unique_ptr<std::FILE, tormid::FileCloser> file(std::fopen(name->c_str(), "rb"));
    if (!file) {
      host::EndPlotOutput(true);
      return 0;
    }
    host::BeginPlotProgress(tormid::Bound().state->frame_window);
    host::SetPlotProgressText(host::LoadStringNumber(tormid::kTextSendingPlotFile));
    const bool sent = tormid::SendFileBytes(file.get());
    if (!sent) host::ShowMessageNumber(host::Message::kPlotterNotPositioned);
    host::EndPlotProgress();
    file.reset();
    host::EndPlotOutput(false);
    return sent ? 1 : 0;
  });
}
