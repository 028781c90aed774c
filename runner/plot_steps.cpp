// The steps that cut: `cut` into a saved plot file, `send` to the port, the raw device or the
// cut monitor, and `plotter`, which says what cutter is attached. The host builds the panel
// layout that it hands the module (the drawing's own, or the default one over the drawing) and
// switches every strip on; the module does the rest.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "host/entities.h"
#include "host/layers.h"
#include "host/panel_info.h"
#include "host/state.h"
#include "runner/phrase.h"
#include "runner/step_runs.h"
#include "standin/dialogs/file_dialog_answer.h"
#include "standin/plotting.h"
#include "tormid/exports.h"

namespace runner {

namespace {

constexpr int kDestinationPort = 1;
constexpr int kDestinationRawDevice = 2;
constexpr int kDestinationPlotFile = 3;
constexpr int kDestinationMonitor = 4;
/// An automatic layout reaches this far beyond the drawing besides the margin.
constexpr double kExtentAllowance = 0.01;
constexpr std::string_view kAllColours = "all";
constexpr mode_t kReadWriteForAll = 0666;

using SetDefaultInfo = decltype(&SetPanelDefaultInfo);
using ConvertLayout = decltype(&ConvertToPanelInfoFormat);
using CutPlot = decltype(&DoCutPlot);

bool On(const StepArguments& arguments, std::string_view name) {
  return arguments.NamedNumber(name) != 0.0;
}

/// The first panel layout of the drawing or the panel view; 0 when there is none.
host::Handle FirstLayout() {
  for (host::Handle list : {host::lists::kDrawingLayers, host::lists::kPanelLayers}) {
    for (host::Handle layer : host::Members(list)) {
      for (host::Handle object : host::Members(layer)) {
        if (host::GetEntityRecord(object).IsContainer(host::SubKind::kPanelLayout)) return object;
      }
    }
  }
  return host::kNoHandle;
}

bool IsHidden(host::Handle layer) {
  const host::ColourDetail* colour = host::GetColorEntry(host::GetOwnerList(layer));
  return colour != nullptr && colour->state == host::ColorState::kHidden;
}

/// What a layout over the drawing covers: every visible layer and the registration marks.
host::Box2D DrawingBox() {
  host::Box2D box;
  for (host::Handle layer : host::Members(host::lists::kDrawingLayers)) {
    if (!IsHidden(layer)) box.Extend(host::GetListBox(layer));
  }
  if (box.IsEmpty()) return box;
  box.Extend(host::GetListBox(host::lists::kRegistrationMarks));
  return box;
}

/// Settles what these steps set of the host's plot settings and the page.
void ApplySettings(const StepArguments& arguments) {
  host::HostState& state = host::GetHostState();
  const Size media = std::get<Size>(*arguments.Named("media"));
  host::Box2D& page = host::GetViewRecord().page_box;
  page.max = {page.min.x + media.width, page.min.y + media.length};
  state.default_overlap = arguments.NamedNumber("overlap");
  state.default_page_gap = arguments.NamedNumber("gap");
  state.default_repeat = static_cast<int>(arguments.NamedNumber("copies"));
  host::HostSettings& settings = state.settings;
  settings.passes = static_cast<int>(arguments.NamedNumber("passes"));
  settings.panel_margin = arguments.NamedNumber("margin");
  settings.weed_border = On(arguments, "weed-border");
  settings.pause_per_colour = On(arguments, "pause");
  settings.fill_when_plotting = On(arguments, "pen-fill");
  settings.pen_width = arguments.NamedNumber("pen-width");
  settings.fill_angle = arguments.NamedNumber("fill-angle");
  settings.feed_after_job = On(arguments, "feed");
  settings.ignore_neighbours = On(arguments, "ignore-neighbours");
}

/// The layout to cut: the drawing's own, else the default one over the drawing, with every
/// strip switched on.
std::optional<host::PanelInfo> LayoutToCut(StepContext& context, const StepArguments& arguments,
                                           std::string& fault) {
  host::PanelInfo info;
  info.strips = host::AllocateStripTable();
  if (!info.strips) {
    fault = "there is no memory for the panel layout";
    return std::nullopt;
  }
  if (const host::Handle layout = FirstLayout()) {
    auto convert = reinterpret_cast<ConvertLayout>(context.resolve("ConvertToPanelInfoFormat"));
    if (!convert || !convert(layout, &info)) {
      fault = "the drawing's panel layout does not fit the media";
      return std::nullopt;
    }
  } else {
    const host::Box2D box =
        DrawingBox().Grown(host::GetHostState().settings.panel_margin + kExtentAllowance);
    if (box.IsEmpty()) {
      fault = "there is nothing to cut";
      return std::nullopt;
    }
    auto divide = reinterpret_cast<SetDefaultInfo>(context.resolve("SetPanelDefaultInfo"));
    if (!divide) {
      fault = "this build cannot lay out panels";
      return std::nullopt;
    }
    divide(&info, box.Centre().x, box.Centre().y, box.Width() / 2.0, box.Height() / 2.0, 0.0);
    info.rotate = On(arguments, "rotate");
    info.orientation = static_cast<host::PanelOrientation>(arguments.NamedNumber("orientation"));
  }
  for (host::PanelStrip& strip : *info.strips) strip.plotted = true;
  return info;
}

/// The colours to cut: every colour, or the one named (then cut alone).
std::optional<std::vector<host::Handle>> ColoursToCut(const StepArguments& arguments,
                                                      bool& all_layers, std::string& fault) {
  const std::string& name = arguments.NamedText("colour");
  std::vector<host::Handle> colours;
  all_layers = name == kAllColours;
  if (all_layers) {
    for (std::size_t i = 0; i < host::GetColorCount(); ++i) {
      colours.push_back(host::GetColorValue(i));
    }
    return colours;
  }
  const host::Handle layer = host::GetColorLayerByName(name);
  if (layer == host::kNoHandle) {
    fault = "there is no colour layer " + Quoted(name);
    return std::nullopt;
  }
  colours.push_back(host::GetOwnerList(layer));
  return colours;
}

StepOutcome Cut(StepContext& context, const StepArguments& arguments, int destination) {
  ApplySettings(arguments);
  std::string fault;
  std::optional<host::PanelInfo> info = LayoutToCut(context, arguments, fault);
  if (!info) return StepOutcome::Failed(fault);
  bool all_layers = true;
  const auto colours = ColoursToCut(arguments, all_layers, fault);
  if (!colours) return StepOutcome::Failed(fault);
  auto cut = reinterpret_cast<CutPlot>(context.resolve("DoCutPlot"));
  const int done = cut(&*info, colours->data(), static_cast<int>(colours->size()), destination,
                       all_layers ? 1 : 0);
  return done ? StepOutcome::Done() : StepOutcome::Failed("the job was not cut");
}

/// A name for the plot file beside its target, taken so nobody else writes it meanwhile.
std::optional<std::filesystem::path> StagingName(const std::filesystem::path& target) {
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  const std::string pattern =
      Join({(folder / ".").string(), target.filename().string(), ".XXXXXX"});
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int descriptor = ::mkstemp(name.data());
  if (descriptor < 0) return std::nullopt;
  // The file gets the permissions that a new file would, as the user's umask says.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(descriptor, kReadWriteForAll & ~mask);
  ::close(descriptor);
  return std::filesystem::path(name.data());
}

}  // namespace

StepOutcome RunCut(StepContext& context, const StepArguments& arguments) {
  const std::filesystem::path target = arguments.Text(0);
  const auto staging = StagingName(target);
  if (!staging) {
    return StepOutcome::Failed("cannot write " + Quoted(target.string()) + ": " +
                               std::strerror(errno));
  }
  // The module saves into the staging file; only a whole job takes the target's name.
  standin::SetFileDialogAnswer(*staging);
  StepOutcome outcome = Cut(context, arguments, kDestinationPlotFile);
  standin::SetFileDialogAnswer({});
  std::error_code error;
  if (outcome.succeeded) {
    std::filesystem::rename(*staging, target, error);
    if (error)
      outcome =
          StepOutcome::Failed("cannot write " + Quoted(target.string()) + ": " + error.message());
  }
  if (!outcome.succeeded) std::filesystem::remove(*staging, error);
  return outcome;
}

StepOutcome RunSend(StepContext& context, const StepArguments& arguments) {
  static constexpr int kDestinations[] = {kDestinationPort, kDestinationRawDevice,
                                          kDestinationMonitor};
  const auto to = static_cast<std::size_t>(arguments.NamedNumber("to"));
  return Cut(context, arguments, kDestinations[to]);
}

StepOutcome RunPlotter(StepContext&, const StepArguments& arguments) {
  standin::PlotDevice device = standin::GetPlotDevice();
  if (const Value* port = arguments.Named("port"); port && !std::get<std::string>(*port).empty()) {
    device.port = std::get<std::string>(*port);
  }
  device.info.type = static_cast<int>(arguments.NamedNumber("type"));
  device.info.flags = static_cast<int>(arguments.NamedNumber("flags"));
  device.panel_margin = On(arguments, "panel-margin");
  standin::SetPlotDevice(device);
  switch (static_cast<int>(arguments.NamedNumber("monitor"))) {
    case 0:  // stopped, but it may be started
      standin::StopMonitor();
      standin::RefuseMonitorStart(false);
      break;
    case 1:  // refuses to start
      standin::StopMonitor();
      standin::RefuseMonitorStart(true);
      break;
    default:  // left as it is
      break;
  }
  return StepOutcome::Done();
}

}  // namespace runner
