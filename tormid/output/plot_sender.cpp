// The plot sender: indexes the pages of a written plot file, places them on the media (across
// it in rows, copies one after another along it) and sends each page's data unchanged to the
// port, a saved plot file or a spool file for the cut monitor.

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "host/dialogs.h"
#include "host/guards.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/plot_driver.h"
#include "host/state.h"
#include "host/view.h"
#include "host/windowing.h"
#include "tormid/exchange/module.h"
#include "tormid/output/cut_plot.h"

namespace tormid {

namespace {

constexpr int kPortBufferSize = 2048;
constexpr int kTitleSavePlotFile = 6006;
constexpr const char* kPlotFileFilter = "Plot File (*.plt)|*.plt|";
constexpr const char* kUntitledPlotFile = "Untitled.plt";
constexpr const char* kSpoolPrefix = "kvt";
/// A page that reaches this little beyond the media still fits.
constexpr double kMediaSlack = 0.001;
constexpr std::uint32_t kAbortPollMilliseconds = 500;

struct PlotPage {
  std::size_t data_begin = 0;
  std::size_t data_end = 0;
  PageHeader header;
  int copies_left = 0;
};

/// Reads the values of a header line after its marker, in the C locale; none when malformed.
std::optional<PageHeader> ParseHeader(std::string_view rest) {
  PageHeader header;
  double* reals[] = {&header.first_extent, &header.second_extent, &header.edge_gap, &header.gap};
  const char* at = rest.data();
  const char* end = rest.data() + rest.size();
  auto skip_blanks = [&] {
    while (at < end && (*at == ' ' || *at == '\t')) ++at;
  };
  auto read_real = [&](double& value) {
    skip_blanks();
    const auto [ptr, ec] = std::from_chars(at, end, value);
    at = ptr;
    return ec == std::errc{};
  };
  for (double* value : reals) {
    if (!read_real(*value)) return std::nullopt;
  }
  skip_blanks();
  const auto [ptr, ec] = std::from_chars(at, end, header.copies);
  if (ec != std::errc{}) return std::nullopt;
  at = ptr;
  if (!read_real(header.origin.x) || !read_real(header.origin.y)) return std::nullopt;
  return header;
}

/// The pages of a plot file: each begins after its header line and ends where the next line
/// that begins with '$' starts, without the line end that the header put before itself, or at
/// the end of the file with its own last line end.
std::vector<PlotPage> IndexPages(const std::string& data) {
  std::vector<PlotPage> pages;
  auto close_last = [&](std::size_t header_start) {
    if (pages.empty() || pages.back().data_end != 0) return;
    std::size_t end = header_start;
    if (end >= 2 && data.compare(end - 2, 2, "\r\n") == 0) end -= 2;
    pages.back().data_end = std::max(end, pages.back().data_begin);
  };
  for (std::size_t line = 0; line < data.size();) {
    std::size_t next = data.find('\n', line);
    next = next == std::string::npos ? data.size() : next + 1;
    if (data[line] == '$') {
      close_last(line);
      std::string_view text(data.data() + line, next - line);
      const std::size_t word = text.find_first_not_of('$');
      text.remove_prefix(word == std::string_view::npos ? text.size() : word);
      const std::string_view name = kPageMarker.substr(kPageMarker.find_first_not_of('$'));
      if (text.substr(0, name.size()) == name) {
        if (const auto header = ParseHeader(text.substr(name.size()))) {
          pages.push_back({next, 0, *header, header->copies});
        }
      }
    }
    line = next;
  }
  if (!pages.empty() && pages.back().data_end == 0) pages.back().data_end = data.size();
  return pages;
}

std::optional<std::string> ReadWhole(std::FILE* file) {
  constexpr std::size_t kChunk = 1 << 16;
  std::string data;
  for (std::size_t got = kChunk; got == kChunk;) {
    const std::size_t size = data.size();
    data.resize(size + kChunk);
    got = std::fread(data.data() + size, 1, kChunk, file);
    data.resize(size + got);
  }
  if (std::ferror(file) != 0) return std::nullopt;
  return data;
}

/// Where the job's data goes besides the port: a saved or spooled file, closed on every way
/// out and removed unless it was kept.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile() { Discard(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool Open(std::filesystem::path path) {
    path_ = std::move(path);
    file_ = std::fopen(path_.c_str(), "wb");
    return file_ != nullptr;
  }
  std::FILE* file() const { return file_; }
  const std::filesystem::path& path() const { return path_; }
  /// Closes the file and keeps it; false when it could not be written whole.
  bool Keep() {
    if (file_ == nullptr) return false;
    // A write that failed before the close (an earlier flush) counts as much as the close.
    const bool written = std::ferror(file_) == 0;
    const bool closed = std::fclose(file_) == 0 && written;
    file_ = nullptr;
    if (closed) path_.clear();
    return closed;
  }
  /// A device or FIFO that the job was written to stays: only a file of the job's own goes.
  void Discard() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    std::error_code ignored;
    if (!path_.empty() && std::filesystem::is_regular_file(path_, ignored)) {
      std::filesystem::remove(path_, ignored);
    }
    path_.clear();
  }

 private:
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
};

class Sender {
 public:
  Sender(Destination destination, const host::PlotDeviceInfo& device, int passes)
      : destination_(destination), device_(device), passes_(passes < 1 ? 1 : passes) {}

  /// Places and sends every copy of every page; false when a placing call or a send failed,
  /// or the user stopped the job.
  bool SendPages(std::vector<PlotPage>& pages, const std::string& data) {
    const host::Box2D& media = Bound().view->page_box;
    while (true) {
      bool any = false;
      for (PlotPage& page : pages) {
        if (page.copies_left <= 0) continue;
        any = true;
        if (!PlacePage(page, media) || !SendCopies(page, media, data)) return false;
      }
      if (!any) return true;
    }
  }

  bool EndJob(bool feed_after_job) {
    const host::Box2D& media = Bound().view->page_box;
    const bool ended =
        feed_after_job
            ? host::AdvancePlotPage(advance_, x_offset_, y_offset_, across_, along_, true)
            : host::PlotFlush() && host::PlotReturn(media.min.x, media.min.y);
    return ended && host::EndPlotJob();
  }

  bool aborted() const { return aborted_; }

 private:
  bool rotated() const { return host::IsPlotRotated(); }
  double Reach(const PageHeader& h) const { return rotated() ? h.first_extent : h.second_extent; }
  double AlongExtent(const PageHeader& h) const {
    return rotated() ? h.second_extent : h.first_extent;
  }
  double CopyStep(const PageHeader& h) const {
    return rotated() ? h.second_extent + h.edge_gap : h.first_extent + h.gap;
  }
  double Advance(const PageHeader& h) const {
    return rotated() ? h.first_extent + h.gap : h.second_extent + h.edge_gap;
  }

  bool PlacePage(const PlotPage& page, const host::Box2D& media) {
    const PageHeader& h = page.header;
    bool placed = false;
    if (first_page_) {
      first_page_ = false;
      x_offset_ = across_ = h.origin.x;
      y_offset_ = h.origin.y;
      placed = host::BeginPlotPage(media.min.x + x_offset_, media.min.y + y_offset_, h.first_extent,
                                   h.second_extent, 1);
      if (placed && media.min.x + x_offset_ + Reach(h) > media.max.x + kMediaSlack) {
        placed = host::AdvancePlotPage(0.0, x_offset_, y_offset_, across_, along_, true);
        x_offset_ = 0.0;
      }
    } else {
      x_offset_ = 0.0;
      y_offset_ = h.origin.y;
      const bool new_row = media.min.x + across_ + Reach(h) > media.max.x + kMediaSlack;
      placed = host::AdvancePlotPage(advance_, x_offset_, y_offset_, across_, along_, new_row);
    }
    if (!placed) host::ShowMessageNumber(host::Message::kPlotterNotPositioned);
    return placed;
  }

  bool SendCopies(PlotPage& page, const host::Box2D& media, const std::string& data) {
    const PageHeader& h = page.header;
    for (bool first_copy = true; page.copies_left > 0; first_copy = false) {
      if (!first_copy && !host::RepeatPlotPage(step_, x_offset_, y_offset_, across_, along_)) {
        host::ShowMessageNumber(host::Message::kPlotterNotPositioned);
        return false;
      }
      host::SetPlotPageLength(CopyStep(h));
      for (int pass = 0; pass < passes_; ++pass) {
        if (!SendData(
                std::string_view(data).substr(page.data_begin, page.data_end - page.data_begin))) {
          return false;
        }
      }
      if (--page.copies_left == 0) break;
      step_ = CopyStep(h);
      if (media.min.y + along_ + y_offset_ + step_ + AlongExtent(h) > media.max.y) break;
      along_ += step_;
    }
    advance_ = Advance(h);
    across_ += advance_;
    return true;
  }

  bool SendLine(std::string_view line) {
    const int flags = device_.flags;
    const bool raw =
        destination_ == Destination::kRawDevice
            ? (flags & host::device_flag::kRawOutput) != 0
            : (flags & (host::device_flag::kRawOutput | host::device_flag::kNoSavedJobs)) != 0;
    return raw ? host::SendRawPlotData(line, flags) : host::PlotSendString(line);
  }

  /// Sends a page's bytes as they stand, line by line.
  bool SendData(std::string_view bytes) {
    while (!bytes.empty()) {
      if (host::GetTickCount() - last_poll_ >= kAbortPollMilliseconds) {
        last_poll_ = host::GetTickCount();
        if (host::IsUserAbort()) {
          host::AbortPlot();
          aborted_ = true;
          return false;
        }
      }
      const std::size_t end = bytes.find('\n');
      const std::size_t length = end == std::string_view::npos ? bytes.size() : end + 1;
      if (!SendLine(bytes.substr(0, length))) {
        host::ShowErrorNumber(host::ErrorMessage::kSendingFailed);
        return false;
      }
      bytes.remove_prefix(length);
    }
    return true;
  }

  Destination destination_;
  host::PlotDeviceInfo device_;
  int passes_;
  bool first_page_ = true;
  bool aborted_ = false;
  double across_ = 0.0;
  double along_ = 0.0;
  double advance_ = 0.0;
  double step_ = 0.0;
  double x_offset_ = 0.0;
  double y_offset_ = 0.0;
  std::uint32_t last_poll_ = host::GetTickCount();
};

bool TakesSavedJobs(const host::PlotDeviceInfo& device) {
  return (device.flags & host::device_flag::kNoSavedJobs) == 0 &&
         device.type != host::device_type::kNoSavedJobs;
}

/// Opens what the destination writes to besides the port; false when it cannot be.
bool OpenDestination(Destination destination, OutputFile& output, const std::string& port,
                     const host::PlotDeviceInfo& device) {
  switch (destination) {
    case Destination::kMonitor:
      if (!output.Open(host::GetTempFileName(kSpoolPrefix))) {
        host::ShowErrorNumber(host::ErrorMessage::kTempPlotFile);
        return false;
      }
      host::SetPlotOutputFile(output.file());
      return true;
    case Destination::kPlotFile: {
      const auto name = host::RunSaveFileDialog(host::LoadStringNumber(kTitleSavePlotFile),
                                                kPlotFileFilter, kUntitledPlotFile);
      if (!name) return false;
      if (!output.Open(*name)) {
        host::ShowErrorNumber(host::ErrorMessage::kSendingFailed);
        return false;
      }
      host::SetPlotOutputFile(output.file());
      return true;
    }
    case Destination::kPort:
      if (!host::OpenPlotPort(port, device, kPortBufferSize, device.port_option)) {
        host::ShowErrorNumber(host::ErrorMessage::kPortNotOpened);
        return false;
      }
      return true;
    case Destination::kRawDevice:
      return true;
  }
  return false;
}

/// Ends the port of a job on every way out: as a failure unless it was ended well.
class PortEnd {
 public:
  explicit PortEnd(bool port) : port_(port) {}
  ~PortEnd() {
    if (port_) host::EndPlotOutput(true);
  }
  PortEnd(const PortEnd&) = delete;
  PortEnd& operator=(const PortEnd&) = delete;
  void EndWell() {
    if (port_) host::EndPlotOutput(false);
    port_ = false;
  }

 private:
  bool port_;
};

}  // namespace

bool SendPlotFile(std::FILE* plot_file, bool feed_after_job, Destination destination,
                  std::span<const host::Handle> colours, int passes) {
  const std::string port = host::GetPlotPortName();
  const host::PlotDeviceInfo device = host::GetPlotDeviceInfo();
  if (destination < Destination::kPort || destination > Destination::kMonitor) return false;
  const bool saved = destination == Destination::kPlotFile || destination == Destination::kMonitor;
  if (saved && !TakesSavedJobs(device)) {
    host::ShowMessageNumber(host::Message::kDeviceTakesNoJobs);
    return false;
  }
  const auto data = ReadWhole(plot_file);
  if (!data) {
    host::ShowErrorNumber(host::ErrorMessage::kTempPlotFile);
    return false;
  }
  host::SetPlotOutputFile(nullptr);

  OutputFile output;
  if (!OpenDestination(destination, output, port, device)) return false;
  PortEnd port_end(destination != Destination::kPlotFile && destination != Destination::kMonitor);
  std::vector<PlotPage> pages;
  try {
    pages = IndexPages(*data);
  } catch (const std::bad_alloc&) {
    host::ShowErrorNumber(host::ErrorMessage::kNoPageIndexMemory);
    return false;
  }

  Sender sender(destination, device, passes);
  const bool sent = sender.SendPages(pages, *data);
  if (sender.aborted()) return false;
  if (!sender.EndJob(feed_after_job)) return false;
  host::SetPlotOutputFile(nullptr);
  // A job that was not sent whole is neither saved nor handed on.
  if (!sent) return false;
  switch (destination) {
    case Destination::kMonitor: {
      const std::string spool = output.path().string();
      if (!output.Keep()) {
        host::ShowErrorNumber(host::ErrorMessage::kSendingFailed);
        return false;
      }
      host::EndPlotProgress();
      const std::string colour = colours.empty() ? std::string() : host::GetColorName(colours[0]);
      if (HandOffToMonitor(Bound().state->monitor_id, colour, spool, port, device)) return true;
      // The monitor took nothing: its spool file, under a private name, would only be left over.
      std::error_code ignored;
      std::filesystem::remove(spool, ignored);
      return false;
    }
    case Destination::kPlotFile:
      if (!output.Keep()) {
        host::ShowErrorNumber(host::ErrorMessage::kSendingFailed);
        return false;
      }
      return true;
    default:
      port_end.EndWell();
      return true;
  }
}

}  // namespace tormid
