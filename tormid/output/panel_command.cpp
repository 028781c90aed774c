// The panel command: a new layout over a dragged box, shown live with its default division, or
// over the extent of the drawing when the two clicks coincide.

#include <cmath>

#include "host/command_frame.h"
#include "host/dialogs.h"
#include "host/entities.h"
#include "host/export.h"
#include "host/geometry.h"
#include "host/guards.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/params/panel_commands.h"
#include "host/point_input.h"
#include "host/view.h"
#include "host/windowing.h"
#include "tormid/exchange/command_frame.h"
#include "tormid/exchange/module.h"
#include "tormid/output/panel_command.h"
#include "tormid/output/panel_layout.h"

namespace tormid {

namespace {

constexpr int kPromptFirstCorner = 16;
constexpr int kPromptOppositeCorner = 17;
/// Two clicks closer than this many pixels are one spot.
constexpr double kSameSpotPixels = 3.0;
/// The band's redraw reaches this many pixels beyond the layout.
constexpr double kBandRedrawPixels = 20.0;
constexpr int kRedrawMode = 5;
/// The attribute that this command gives its layouts.
constexpr int kHorzPanelAttribute = 1;

enum class AutoChoice : int { kDrawing = 0, kEachLayer = 1, kDrawingToo = 2 };

struct PanelBand {
  host::PanelInfo* info = nullptr;
  const host::Point2D* first = nullptr;
};

void RedrawLayout(host::Handle layout) {
  if (const auto frame = host::GetPanelLayoutFrame(layout)) {
    host::RedrawWorldBox(host::GetRotatedRectBox(frame->centre, frame->half_sizes, frame->angle),
                         kRedrawMode);
  }
}

/// Hands the host a click at the point, so that its pick tool selects what lies there.
void ClickAt(host::Point2D point) {
  const host::ClientPoint at = host::WorldToScreen(point);
  const long lparam = host::MousePointParam(std::lround(at.x), std::lround(at.y));
  const int window = Bound().state->client_window;
  host::PostMessage(window, host::kWmLButtonDown, 0, lparam);
  host::PostMessage(window, host::kWmLButtonUp, 0, lparam);
}

struct Corners {
  host::Point2D first;
  host::Point2D second;
};

/// The two corners the user clicks; none when either request ended otherwise.
std::optional<Corners> AskCorners(host::FuncStatus& status, PanelBand& band) {
  host::ToolContext& tool = *Bound().tool;
  Corners corners;
  tool.Init();
  tool.SetFlag44();
  host::ShowPrompt(kPromptFirstCorner);
  corners.first = host::GetUserPoint(status);
  if (status.status != host::StatusWord::kPoint) return std::nullopt;
  band.first = &corners.first;
  tool.Init();
  if (band.info->strips) {
    tool.SetRubberBand(&RubPanel, &band);
    tool.SetFlag60();
  } else {
    tool.SetRubberBand(&host::RubPlacePoint, &corners.first);
  }
  tool.SetReadout(&host::ReadoutBox, &corners.first);
  tool.SetFlag2();
  host::ShowPrompt(kPromptOppositeCorner);
  corners.second = host::GetUserPoint(status);
  band.first = nullptr;
  if (status.status != host::StatusWord::kPoint) return std::nullopt;
  return corners;
}

/// A layout for each colour layer of the panel view. Ends with nothing done, whatever was made.
int LayoutEachLayer(host::FuncStatus& status, host::PanelInfo& info, double margin) {
  for (host::Handle layer : host::Members(host::lists::kPanelLayers)) {
    const host::Handle list = host::GetEntityRecord(layer).child;
    const ExtentResult made = PanelDrawingExtent(margin, list, kHorzPanelAttribute, info, 0);
    if (made.outcome == ExtentLayout::kMade) RedrawLayout(made.layout);
    if (made.outcome == ExtentLayout::kFailed) break;
  }
  return host::NothingDone(status);
}

int AutomaticLayout(host::FuncStatus& status, host::PanelInfo& info, Corners& corners,
                    const host::HorzPanelParams& params) {
  host::HostState& state = *Bound().state;
  int choice = static_cast<int>(AutoChoice::kDrawing);
  if (!host::RunAutoPanelDialog(choice, state.settings.panel_margin))
    return host::NothingDone(status);
  const double margin = state.settings.panel_margin;
  switch (static_cast<AutoChoice>(choice)) {
    case AutoChoice::kEachLayer:
      return LayoutEachLayer(status, info, margin);
    case AutoChoice::kDrawing:
    case AutoChoice::kDrawingToo: {
      const ExtentResult made =
          PanelDrawingExtent(margin, state.current_list, kHorzPanelAttribute, info, params.mode);
      if (made.outcome != ExtentLayout::kMade) return host::NothingDone(status);
      RedrawLayout(made.layout);
      corners.first = host::GetEntityRecord(made.layout).first();
      host::Done(status);
      break;
    }
    default:
      break;
  }
  ClickAt(corners.first);
  return host::kDoneResult;
}

}  // namespace

}  // namespace tormid

/// The band of the opposite corner: the layout between the first corner and the cursor, with
/// its default division.
SARVELLO_EXPORT int RubPanel(host::ClientPoint cursor, void* data, int /*mode*/, int phase) {
  constexpr int kFirstPhase = 0;
  constexpr int kLastPhase = 5;
  if (phase == kFirstPhase || phase == kLastPhase) return phase;
  auto* band = static_cast<tormid::PanelBand*>(data);
  if (band == nullptr || band->info == nullptr || band->first == nullptr) return phase;
  const host::Box2D box = host::MinMaxOfPoints(*band->first, host::ScreenToWorld(cursor));
  tormid::DivideLayout(*band->info, box.Centre(), {box.Width() / 2.0, box.Height() / 2.0}, 0.0);
  host::DrawPanelLayout(*band->info, 1);
  host::ScreenRect rect = host::WorldBoxToScreenRect(box);
  rect.left -= tormid::kBandRedrawPixels;
  rect.top -= tormid::kBandRedrawPixels;
  rect.right += tormid::kBandRedrawPixels;
  rect.bottom += tormid::kBandRedrawPixels;
  return host::InvalidateScreenRect(rect);
}

SARVELLO_EXPORT int HF_HorzPanel(host::FuncStatus* status, host::HorzPanelParams* params) {
  return tormid::RunCommand(status, [&] {
    host::PanelInfo info;
    info.strips = host::AllocateStripTable();
    tormid::PanelBand band{&info, nullptr};
    tormid::Corners corners;
    const bool automatic = (status->flags & host::status_flag::kFromCentre) != 0;
    if (!automatic) {
      const auto asked = tormid::AskCorners(*status, band);
      if (!asked) return host::kNotDoneResult;
      corners = *asked;
    }
    if (automatic || host::PointDistance(corners.first, corners.second) <=
                         host::PixelsToWorld(tormid::kSameSpotPixels)) {
      return tormid::AutomaticLayout(*status, info, corners, *params);
    }
    const host::Handle list = tormid::Bound().state->current_list;
    const auto layout = info.strips ? tormid::CreatePanelLayout(corners.first, corners.second, info,
                                                                list, tormid::kHorzPanelAttribute)
                                    : std::nullopt;
    if (!layout) return host::NothingDone(*status);
    tormid::RedrawLayout(*layout);
    tormid::ClickAt(corners.first);
    return host::Done(*status);
  });
}
