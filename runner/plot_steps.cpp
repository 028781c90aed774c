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
#include "runner/output_file.h"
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
    if (!IsHidden(layer)) ExtendBBox(host::GetListBox(layer), box);
  }
  if (box.IsEmpty()) return box;
  ExtendBBox(host::GetListBox(host::lists::kRegistrationMarks), box);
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
  standin::TakePlotOutputFailure();
  const int done = cut(&*info, colours->data(), static_cast<int>(colours->size()), destination,
                       all_layers ? 1 : 0);
  const std::string reason = standin::TakePlotOutputFailure();
  if (done) return StepOutcome::Done();
  // The output's own reason, where it gave one, says more than the module's message can.
  return StepOutcome::Failed(reason.empty() ? std::string("the job was not cut")
                                            : "the job was not cut: " + reason);
}

}  // namespace

StepOutcome RunCut(StepContext& context, const StepArguments& arguments) {
  const std::filesystem::path target = arguments.Text(0);
  std::string fault;
  const std::optional<OutputTarget> output = ResolveOutputTarget(target, fault);
  if (!output) return StepOutcome::Failed(fault);
  // The module saves into a staging file, named only once the job is worked out and about to
  // be written; only a whole job takes the target's name. A device or FIFO takes it directly.
  StagingFile staging(output->path);
  int staging_error = 0;
  if (output->direct) {
    standin::SetFileDialogAnswer(output->path);
  } else {
    standin::SetFileDialogAnswerSource([&]() -> std::optional<std::filesystem::path> {
      const int descriptor = staging.Create();
      if (descriptor < 0) {
        staging_error = errno;
        return std::nullopt;
      }
      ::close(descriptor);
      return staging.path();
    });
  }
  StepOutcome outcome = Cut(context, arguments, kDestinationPlotFile);
  standin::SetFileDialogAnswer({});
  if (staging_error != 0)
    return StepOutcome::Failed(CannotWrite(target, std::strerror(staging_error)));
  if (outcome.succeeded && !output->direct && !staging.Commit()) {
    outcome = StepOutcome::Failed(CannotWrite(target, std::strerror(errno)));
  }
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
