#include "tormid/output/panel_layout.h"

#include <algorithm>
#include <cmath>

#include "host/entities.h"
#include "host/geometry.h"
#include "host/guards.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/path_builder.h"
#include "host/plot_driver.h"
#include "host/state.h"
#include "tormid/exchange/module.h"

namespace tormid {

namespace {

/// What of a page the default division may fill, and what it took off the width.
struct UsablePage {
  double width = 0.0;
  double length = 0.0;
  double width_reserve = 0.0;  // the overlap, when it is reserved on the width
};

UsablePage Usable(const host::HostState& state, const host::ViewRecord& view) {
  const host::Box2D& page = view.page_box;
  UsablePage usable;
  usable.width_reserve = host::PanelMarginEnabled() ? state.default_overlap : 0.0;
  usable.width = page.Width() - usable.width_reserve;
  usable.length = page.Height() - state.default_overlap;
  if (state.settings.border) {
    usable.width -= 2.0 * state.settings.border_distance;
    usable.length -= 2.0 * state.settings.border_distance;
  }
  return usable;
}

/// How many pieces of at most `usable` cover `full`, from 1 to `cap`. A page with nothing
/// usable on this axis gives one piece.
int PieceCount(double full, double usable, double reserve, int cap) {
  if (!(usable > 0.0) || host::IsNearlyEqual(full, usable, host::kEqualRealTolerance)) return 1;
  const double count = std::trunc((full - reserve - kDivisionSlack) / usable) + 1.0;
  if (!(count >= 1.0)) return 1;
  return static_cast<int>(std::min(count, static_cast<double>(cap)));
}

void DivideStrips(host::PanelInfo& info, const UsablePage& usable, double overlap) {
  host::StripTable& strips = *info.strips;
  const double height = 2.0 * info.half_height;
  const double width = 2.0 * info.half_width;
  info.strip_count = PieceCount(height, usable.length, overlap, host::kMaxStrips);
  const int panels = PieceCount(width, usable.width, usable.width_reserve, host::kMaxPanels);
  for (host::PanelStrip& strip : strips) strip.panel_count = panels;
  for (int k = 0; k < info.strip_count; ++k) {
    host::PanelStrip& strip = strips[k];
    strip.step = k == 0 ? 0.0 : usable.length;
    // The rightmost panel takes what is left of the width; every other one is a usable page.
    strip.panels[0] = {0.0, true};
    strip.panels[1] = {width - usable.width * (panels - 1), true};
    for (int j = 2; j < panels; ++j) strip.panels[j] = {usable.width, true};
  }
}

struct FitLimits {
  double length = 0.0;          // strip steps
  double width = 0.0;           // panel steps
  double width_reserve = 0.0;   // what the last panel may take beyond
  double length_reserve = 0.0;  // what the last strip may take beyond
};

bool Exceeds(double value, double limit) {
  return host::CompareWithTolerance(value, limit, kFitTolerance);
}

/// True when every strip and panel of a layout read from the document fits the page. The step
/// of entry 1 is not held against it.
bool FitsPage(const host::PanelInfo& info, const FitLimits& limits) {
  for (int k = 0; k < info.strip_count; ++k) {
    const host::PanelStrip& strip = (*info.strips)[k];
    if (Exceeds(strip.step, limits.length)) return false;
    for (int j = 0; j < strip.panel_count; ++j) {
      if (j != 1 && Exceeds(strip.panels[j].step, limits.width)) return false;
    }
    if (Exceeds(PanelWidth(info, strip, strip.panel_count - 1),
                limits.width + limits.width_reserve)) {
      return false;
    }
  }
  return info.strip_count == 0 ||
         !Exceeds(StripHeight(info, info.strip_count - 1), limits.length + limits.length_reserve);
}

void ReadPanelRecord(const host::EntityRecord& panel, host::PanelInfo& info) {
  const host::PanelDetail* detail = panel.As<host::PanelDetail>();
  const host::PanelDetail values = detail ? *detail : host::PanelDetail{};
  info.centre = panel.first();
  info.half_width = std::fabs(panel.x1);
  info.half_height = std::fabs(panel.y1);
  info.angle = panel.angle;
  info.overlap = values.overlap;
  info.page_gap = values.page_gap;
  info.repeat = values.repeat;
  info.orientation = (values.orientation & 1) != 0 ? host::PanelOrientation::kFromRight
                                                   : host::PanelOrientation::kFromLeft;
  info.rotate = values.rotate != 0;
  info.origin = values.origin;
}

/// Reads the strip records into the table; false when there are more strips or panels than
/// it holds.
bool ReadStrips(host::Handle layout, host::PanelInfo& info) {
  int count = 0;
  for (host::Handle member : host::Members(layout)) {
    const host::EntityRecord& record = host::GetEntityRecord(member);
    if (record.kind != host::EntityKind::kStrip) continue;
    const host::StripDetail* detail = record.As<host::StripDetail>();
    const std::size_t panels = detail ? detail->panel_steps.size() : 0;
    if (count >= host::kMaxStrips || panels < 1 || panels > host::kMaxPanels) return false;
    host::PanelStrip& strip = (*info.strips)[count++];
    strip.step = record.x0;
    strip.panel_count = static_cast<int>(panels);
    for (std::size_t j = 0; j < panels; ++j) {
      const double step = detail->panel_steps[j];
      strip.panels[j] = {std::fabs(step), step >= 0.0};
    }
  }
  info.strip_count = count;
  return true;
}

/// The panel steps of a strip as its record keeps them.
std::vector<float> StoredSteps(const host::PanelStrip& strip) {
  std::vector<float> steps;
  for (int j = 0; j < strip.panel_count; ++j) {
    const host::PanelEntry& entry = strip.panels[j];
    const double magnitude = std::fabs(entry.step) < kSignedZeroStep ? kSignedZeroStep : entry.step;
    steps.push_back(static_cast<float>(entry.plotted ? magnitude : -magnitude));
  }
  return steps;
}

bool WriteLayoutMembers(host::Handle layout, const host::PanelInfo& info,
                        const host::PanelDetail& attributes) {
  host::PanelRecordValues values;
  values.frame = {info.centre, {info.half_width, info.half_height}, info.angle};
  values.detail = attributes;
  values.detail.orientation = static_cast<int>(info.orientation);
  values.detail.rotate = info.rotate ? 1 : 0;
  values.detail.repeat = info.repeat;
  values.detail.page_gap = info.page_gap;
  values.detail.overlap = info.overlap;
  values.detail.origin = info.origin;
  if (!host::CreatePanelEntity(layout, values)) return false;
  if (!info.strips) return true;
  for (int k = 0; k < info.strip_count; ++k) {
    const host::PanelStrip& strip = (*info.strips)[k];
    host::GetHostState().panel_sizes = StoredSteps(strip);
    if (!host::CreateStripEntity(layout, strip.step, strip.panel_count)) return false;
  }
  return true;
}

host::Box2D VisibleDrawingBox() {
  host::Box2D box;
  for (host::Handle layer : host::Members(host::lists::kDrawingLayers)) {
    const host::ColourDetail* colour = host::GetColorEntry(host::GetOwnerList(layer));
    if (colour && colour->state == host::ColorState::kHidden) continue;
    ExtendBBox(host::GetListBox(layer), box);
  }
  return box;
}

/// The drawing of the colour whose layer this is: a layer of the panel view stands for its
/// colour's drawing.
host::Box2D ColourDrawingBox(host::Handle list) {
  const host::Handle drawing =
      host::GetLayerForColor(host::lists::kDrawingLayers, host::GetOwnerList(list));
  return host::GetListBox(drawing ? drawing : list);
}

}  // namespace

double PanelWidth(const host::PanelInfo& info, const host::PanelStrip& strip, int index) {
  if (index + 1 < strip.panel_count) return strip.panels[index + 1].step;
  double steps = 0.0;
  for (int j = 0; j < strip.panel_count; ++j) steps += strip.panels[j].step;
  return 2.0 * info.half_width - steps;
}

double StripHeight(const host::PanelInfo& info, int index) {
  const host::StripTable& strips = *info.strips;
  if (index + 1 < info.strip_count) return strips[index + 1].step;
  double steps = 0.0;
  for (int k = 0; k < info.strip_count; ++k) steps += strips[k].step;
  return 2.0 * info.half_height - steps;
}

int DivideLayout(host::PanelInfo& info, host::Point2D centre, host::Point2D half_sizes,
                 double angle) {
  const host::HostState& state = *Bound().state;
  const UsablePage usable = Usable(state, *Bound().view);
  info.centre = centre;
  info.origin = {};
  info.overlap = state.default_overlap;
  info.page_gap = state.default_page_gap;
  info.half_width = std::fabs(half_sizes.x);
  info.half_height = std::fabs(half_sizes.y);
  info.angle = angle;
  info.strip_count = 0;
  if (info.strips) DivideStrips(info, usable, state.default_overlap);
  info.repeat = state.default_repeat;
  return state.default_repeat;
}

bool ReadPanelLayout(host::Handle layout, host::PanelInfo& info) {
  if (!info.strips) return false;
  const host::EntityRecord& object = host::GetEntityRecord(layout);
  if (object.dead || object.kind != host::EntityKind::kContainer) return false;
  const host::Handle first = host::GetEntityRecord(object.child).next;
  const host::EntityRecord& panel = host::GetEntityRecord(first);
  if (panel.dead || panel.kind != host::EntityKind::kPanel) return false;
  ReadPanelRecord(panel, info);
  if (!ReadStrips(layout, info)) return false;

  const host::HostState& state = *Bound().state;
  const host::Box2D& page = Bound().view->page_box;
  FitLimits limits;
  limits.width_reserve = host::PanelMarginEnabled() ? state.default_overlap : 0.0;
  limits.length = page.Height() - state.default_overlap;
  limits.width = page.Width() - limits.width_reserve;
  limits.length_reserve = state.default_overlap;
  if (FitsPage(info, limits)) return true;
  if (host::AskYesNo(host::Question::kDivideLayoutAnew) != host::Answer::kYes) return false;
  DivideLayout(info, info.centre, {info.half_width, info.half_height}, info.angle);
  return true;
}

std::optional<host::Handle> WritePanelLayout(const host::PanelInfo& info,
                                             const host::PanelDetail& attributes,
                                             host::Handle list) {
  const auto layout = host::BeginPathEntity(list, host::SubKind::kPanelLayout, 0);
  if (!layout) return std::nullopt;
  if (!WriteLayoutMembers(layout->object, info, attributes)) {
    host::DeleteEntity(layout->object);
    return std::nullopt;
  }
  host::FinishEntity(layout->object);
  return layout->object;
}

std::optional<host::Handle> CreatePanelLayout(host::Point2D corner0, host::Point2D corner1,
                                              host::PanelInfo& info, host::Handle list,
                                              int attribute) {
  // A layout without strips could be neither edited nor output.
  if (!info.strips) return std::nullopt;
  const host::Box2D box = host::MinMaxOfPoints(corner0, corner1);
  DivideLayout(info, box.Centre(), {box.Width() / 2.0, box.Height() / 2.0}, 0.0);
  info.orientation = host::PanelOrientation::kFromLeft;
  info.rotate = false;
  host::PanelDetail attributes;
  attributes.attribute1 = Bound().state->panel_attribute;
  attributes.attribute2 = attribute;
  attributes.attribute3 = kNewAttribute3;
  attributes.attribute4 = kNewAttribute4;
  attributes.attribute5 = kNewAttribute5;
  attributes.attribute6 = kNewAttribute6;
  host::DocumentChangeScope change(host::FailurePolicy::kCloseChange);
  return WritePanelLayout(info, attributes, list);
}

ExtentResult PanelDrawingExtent(double margin, host::Handle list, int attribute,
                                host::PanelInfo& info, int mode) {
  host::Box2D box = mode == kCoverAllLayers ? VisibleDrawingBox() : ColourDrawingBox(list);
  if (box.IsEmpty()) return {ExtentLayout::kNothingToCover};
  ExtendBBox(host::GetListBox(host::lists::kRegistrationMarks), box);
  box = box.Grown(margin + kExtentAllowance);
  const auto layout = CreatePanelLayout(box.min, box.max, info, list, attribute);
  if (!layout) return {ExtentLayout::kFailed};
  return {ExtentLayout::kMade, *layout};
}

}  // namespace tormid

SARVELLO_EXPORT int SetPanelDefaultInfo(host::PanelInfo* info, double cx, double cy, double w,
                                        double h, double angle) {
  return host::RunRoutine([&] {
    if (info == nullptr) return 0;
    return tormid::DivideLayout(*info, {cx, cy}, {w, h}, angle);
  });
}

SARVELLO_EXPORT int ConvertToPanelInfoFormat(host::Handle layout, host::PanelInfo* info) {
  return host::RunRoutine([&] {
    if (info == nullptr) return 0;
    return tormid::ReadPanelLayout(layout, *info) ? 1 : 0;
  });
}
