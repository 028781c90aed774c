// The objects of a page: colour by colour, and inside a colour in bands of distance from the
// page's start edge, so that the blade works its way along the media.

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/entities.h"
#include "host/geometry.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/plot_driver.h"
#include "host/windowing.h"
#include "tormid/output/cut_plot.h"
#include "tormid/output/pen_fill.h"

namespace tormid {

namespace {

constexpr const char* kPauseTitle = "Sarvello PRO";
// The pause's words: "Click OK when plotter is ready for '%s' color."
constexpr std::string_view kPauseTextBefore = "Click OK when plotter is ready for '";
constexpr std::string_view kPauseTextAfter = "' color.";
constexpr std::string_view kEncodingStart = "PE<";
constexpr std::string_view kEncodingEnd = ";";
constexpr int kEncodingOn = 1;
constexpr int kEncodingOff = 0;

/// Marks objects as not yet plotted for as long as it lives; what is left marked at the end,
/// on any way out, is cleared.
class NotYetPlotted {
 public:
  explicit NotYetPlotted(host::Handle list) {
    for (host::Handle object : host::Members(list)) {
      if (host::EntityRecord* record = host::EditEntityRecord(object)) {
        record->flags |= host::entity_flag::kNotYetPlotted;
        objects_.push_back(object);
      }
    }
  }
  ~NotYetPlotted() {
    for (host::Handle object : objects_) Clear(object);
  }
  NotYetPlotted(const NotYetPlotted&) = delete;
  NotYetPlotted& operator=(const NotYetPlotted&) = delete;

  const std::vector<host::Handle>& objects() const { return objects_; }
  static bool IsMarked(host::Handle object) {
    const host::EntityRecord& record = host::GetEntityRecord(object);
    return !record.dead && record.Has(host::entity_flag::kNotYetPlotted);
  }
  static void Clear(host::Handle object) {
    if (!IsMarked(object)) return;
    if (host::EntityRecord* record = host::EditEntityRecord(object)) {
      record->flags &= static_cast<std::uint16_t>(~host::entity_flag::kNotYetPlotted);
    }
  }

 private:
  std::vector<host::Handle> objects_;
};

bool PlotOne(const CutJob& job, host::Handle object) {
  if (!job.settings.fill_when_plotting) return host::PlotEntity(object, 0);
  switch (PlotFillTest(object)) {
    case 1:
      return PlotPenFill(object, job.settings.pen_width, job.settings.fill_angle);
    case 0:
      return host::PlotEntity(object, 0);
    default:
      return true;
  }
}

/// The first band that reaches an object this far from the start edge.
double BandOf(double distance) { return std::floor(distance / kPlotBandWidth) + 1.0; }

/// An object waiting for its band, with its distance from the start edge: the plot position is
/// asked for once, as cutting an object moves none.
struct Waiting {
  host::Handle object = host::kNoHandle;
  double distance = 0.0;
};

bool PlotMarkedInBands(const CutJob& job, const std::vector<host::Handle>& objects,
                       double start_edge) {
  std::vector<Waiting> waiting;
  waiting.reserve(objects.size());
  for (host::Handle object : objects) {
    waiting.push_back({object, std::fabs(start_edge - host::GetPlotPosition(object))});
  }
  double band = 1.0;
  while (!waiting.empty()) {
    std::vector<Waiting> later;
    double nearest_later = HUGE_VAL;
    for (const Waiting& entry : waiting) {
      if (host::IsUserAbort()) return false;
      if (!NotYetPlotted::IsMarked(entry.object)) continue;
      if (entry.distance < kPlotBandWidth * band) {
        if (!PlotOne(job, entry.object)) return false;
        NotYetPlotted::Clear(entry.object);
      } else {
        later.push_back(entry);
        nearest_later = std::min(nearest_later, entry.distance);
      }
    }
    // Bands that reach nothing new would cut nothing: go on with the first that does. So far
    // out that a band's step no longer changes it, an object could never be reached.
    if (!later.empty()) {
      const double next = std::max(band + 1.0, BandOf(nearest_later));
      if (!(next > band) || !(kPlotBandWidth * next > kPlotBandWidth * band)) {
        host::ReportStatusNumber(host::StatusMessage::kUnusableValue);
        return false;
      }
      band = next;
    }
    waiting = std::move(later);
  }
  return true;
}

bool PlotList(const CutJob& job, host::Handle list, double start_edge) {
  const bool encoded = job.device.type == host::device_type::kEncodedPolylines;
  if (encoded) {
    host::SetPlotEncoding(kEncodingOn);
    if (!host::PlotSendString(kEncodingStart)) return false;
  }
  bool plotted = false;
  {
    NotYetPlotted marks(list);
    plotted = PlotMarkedInBands(job, marks.objects(), start_edge);
  }
  if (encoded) {
    const bool closed = host::PlotSendString(kEncodingEnd);
    host::SetPlotEncoding(kEncodingOff);
    plotted = plotted && closed;
  }
  return plotted;
}

/// The pause before a colour; false when the user did not answer OK.
bool ReadyForColour(host::Handle layer) {
  const std::string name = host::GetColorName(host::GetOwnerList(layer));
  std::string text(kPauseTextBefore);
  text.append(name).append(kPauseTextAfter);
  host::SetBusyState(host::BusyState::kEnd);
  const int answer = host::MessageBox(
      text, kPauseTitle,
      host::message_box::kOkCancel | host::message_box::kIconError | host::message_box::kTaskModal);
  if (answer != host::message_box::kOk) return false;
  host::SetBusyState(host::BusyState::kStart);
  return true;
}

bool IsHidden(host::Handle layer) {
  const host::ColourDetail* colour = host::GetColorEntry(host::GetOwnerList(layer));
  return colour != nullptr && colour->state == host::ColorState::kHidden;
}

/// Whether the box reaches the page: 1 when it does and the object is filled, 0 when it does
/// and is not, -1 when it misses.
int FilledInWindow(const host::Box2D& box, const host::EntityRecord& record) {
  if (!host::IsBoxInPlotWindow(box)) return -1;
  return record.Has(host::entity_flag::kFilled) ? 1 : 0;
}

}  // namespace

bool PlotColorLayers(const CutJob& job, host::Handle layer, bool all, double start_edge) {
  if (!all) return PlotList(job, layer, start_edge);
  for (host::Handle record : host::Members(host::lists::kDrawingLayers)) {
    const host::Handle objects = host::GetEntityRecord(record).child;
    if (IsHidden(objects) || !host::LayerHasPlotObjects(objects)) continue;
    if (job.settings.pause_per_colour) {
      if (!host::PlotFlush()) return false;
      if (!ReadyForColour(objects)) return true;
    }
    if (!PlotList(job, objects, start_edge)) return false;
  }
  return true;
}

int PlotFillTest(host::Handle object) {
  const host::EntityRecord& record = host::GetEntityRecord(object);
  switch (record.kind) {
    case host::EntityKind::kLine:
    case host::EntityKind::kArc:
      return 0;
    case host::EntityKind::kEllipse:
      return FilledInWindow(host::GetEllipseBox(record.first(), record.second(), record.angle),
                            record);
    case host::EntityKind::kRectangle:
      return FilledInWindow(host::GetRotatedRectBox(record.first(), record.second(), record.angle),
                            record);
    case host::EntityKind::kContainer:
      switch (record.sub_kind()) {
        case host::SubKind::kPath:
          return FilledInWindow(host::GetEntityBox(object), record);
        case host::SubKind::kCompound:
        case host::SubKind::kText:
          return host::IsBoxInPlotWindow(host::GetEntityBox(object)) ? 1 : -1;
        default:
          return -1;
      }
    default:
      return -1;
  }
}

}  // namespace tormid
