// The bands and readout callbacks of the panel layout edit. Each band previews its drag on the
// working layout from the saved one, and hands the layout's area to the screen.

#include <algorithm>
#include <cmath>

#include "host/messages.h"
#include "host/point_input.h"
#include "host/state.h"
#include "host/view.h"
#include "tormid/editing/panel_layout/panel_edit.h"
#include "tormid/editing/panel_layout/panel_geometry.h"
#include "tormid/exports.h"

namespace {

using host::PanelInfo;
using tormid::panel_layout::PanelDrag;

constexpr int kFirstPhase = 0;
constexpr int kReleasePhase = 4;
constexpr int kLastPhase = 5;
// In pixels, turned into world units where it is used, so the strip around the layout is equally
// wide on the screen at any zoom. It leaves room for the page handles, which stand 6 pixels
// outside the rectangle.
constexpr double kAreaMargin = 20.0;

int HandOverArea(const PanelInfo& layout) {
  const host::Box2D box =
      tormid::panel_layout::LocalBox(layout).Grown(host::PixelsToWorld(kAreaMargin));
  return host::InvalidateScreenRect(host::WorldBoxToScreenRect(box));
}

// Phases 0 and 5 go straight back to the host as the result, with nothing copied or drawn. Phase 4
// still draws in the drag bands; RubRedrawPanel passes that one on as well.
bool PassesPhase(int phase) { return phase == kFirstPhase || phase == kLastPhase; }

/// An edge drag's preview: the working layout from the saved one, the edge at the cursor.
template <class Move>
int EdgeBand(host::ClientPoint cursor, void* data, int phase, Move&& move) {
  if (PassesPhase(phase)) return phase;
  auto* drag = static_cast<PanelDrag*>(data);
  // Each call starts from the saved layout again, so the edge follows the cursor's position.
  // Moving the working layout further from its last preview would add the shifts up.
  tormid::panel_layout::CopyLayout(*drag->saved, *drag->working);
  move(*drag, host::ScreenToWorld(cursor));
  host::DrawPanelLayout(*drag->working, 1);
  return HandOverArea(*drag->working);
}

// Serves all three size drags: ApplyResize tells width, height and corner apart by the hit code in
// the drag. It also copies the saved layout and draws the result itself, which is why neither step
// stands here as it does in EdgeBand.
int ResizeBand(host::ClientPoint cursor, void* data, int phase) {
  if (PassesPhase(phase)) return phase;
  auto* drag = static_cast<PanelDrag*>(data);
  tormid::panel_layout::ApplyResize(*drag->working, *drag->saved, drag->hit,
                                    host::ScreenToWorld(cursor));
  return HandOverArea(*drag->working);
}

/// The most strips a layout holds, and the fewest.
constexpr int kFewestStrips = 1;

/// Refuses a value of a readout field: the field is refilled from the layout.
void RefuseField() { host::ShowMessageNumber(host::Message::kSizeNotPositive); }

}  // namespace

// The band of the edit loop between drags. Its data is the working PanelInfo itself, not a
// PanelDrag as in the drag bands, so the pointer set with SetRubberBand must match the band.
SARVELLO_EXPORT int RubRedrawPanel(host::ClientPoint, void* data, int, int phase) {
  if (PassesPhase(phase) || phase == kReleasePhase) return phase;
  const auto* layout = static_cast<const PanelInfo*>(data);
  host::SelectPanelLayer(host::GetHostState().edited_layout_list);
  host::DrawPanelLayout(*layout, 1);
  return HandOverArea(*layout);
}

SARVELLO_EXPORT int RubReshapePanel1(host::ClientPoint cursor, void* data, int, int phase) {
  return ResizeBand(cursor, data, phase);
}

SARVELLO_EXPORT int RubReshapePanel2Horiz(host::ClientPoint cursor, void* data, int, int phase) {
  return ResizeBand(cursor, data, phase);
}

SARVELLO_EXPORT int RubReshapePanel2Vert(host::ClientPoint cursor, void* data, int, int phase) {
  return ResizeBand(cursor, data, phase);
}

SARVELLO_EXPORT int RubReshapeStrip(host::ClientPoint cursor, void* data, int, int phase) {
  // The strip and the reference are those of the press. ActOnPoint makes the same call with the
  // release point, so the result agrees with the last preview.
  return EdgeBand(cursor, data, phase, [](PanelDrag& drag, host::Point2D at) {
    host::MoveStripEdge(*drag.working, drag.hit.strip, drag.hit.reference, at);
  });
}

SARVELLO_EXPORT int RubReshapePage(host::ClientPoint cursor, void* data, int, int phase) {
  return EdgeBand(cursor, data, phase, [](PanelDrag& drag, host::Point2D at) {
    host::MovePanelEdge(*drag.working, drag.hit.strip, drag.hit.panel, drag.hit.reference, at);
  });
}

SARVELLO_EXPORT int RubMovePanel(host::ClientPoint cursor, void* data, int, int phase) {
  if (PassesPhase(phase)) return phase;
  auto* drag = static_cast<PanelDrag*>(data);
  // The centre is moved for the drawing and the area and then put back, so each call adds the
  // whole way from the pressed point to the same start. With the press at x 10 and the cursor at
  // 14 and then 17, the layout is drawn 4 and then 7 to the right, not 11.
  const host::Point2D kept = drag->working->centre;
  drag->working->centre += host::ScreenToWorld(cursor) - drag->pressed;
  host::DrawPanelLayout(*drag->working, 1);
  const int handed = HandOverArea(*drag->working);
  drag->working->centre = kept;
  return handed;
}

SARVELLO_EXPORT void SketchPanelReadoutInit(void* data, host::ReadoutValues* values) {
  const auto* layout = static_cast<const PanelInfo*>(data);
  if (layout == nullptr || values == nullptr) return;
  const host::HostState& state = host::GetHostState();
  const host::Box2D& page = host::GetViewRecord().page_box;
  // The layout stores half sizes and the readout shows full ones: a half width of 12 appears as
  // 24.
  values->width = 2.0 * layout->half_width;
  values->height = 2.0 * layout->half_height;
  values->overlap = layout->overlap;
  values->gap = layout->page_gap;
  values->feed_after_job = state.settings.feed_after_job;
  values->weed_border = state.settings.weed_border;
  values->strip_count = layout->strip_count;
  values->origin = layout->origin;
  values->page_width = page.Width();
  values->page_length = page.Height();
}

SARVELLO_EXPORT void SketchReadoutProcessPanel(int field, void* data, host::ReadoutValues* values) {
  auto* layout = static_cast<PanelInfo*>(data);
  if (layout == nullptr || values == nullptr) return;
  host::HostSettings& settings = host::GetHostState().settings;
  // The handles and the layout are drawn over (erased), changed, and drawn again.
  host::DrawPanelLayout(*layout, 1);
  // Read before the resize, because both the corner passed to it and the later shift of the centre
  // are reckoned from the old half sizes.
  const host::Point2D half{layout->half_width, layout->half_height};
  switch (field) {
    case 1:
      // Written as a negation so that a NaN is refused too. Refusing breaks out of the switch
      // instead of returning, so the closing draw still follows the erasing one and the refill
      // puts the old width back.
      if (!(values->width > 0.0)) {
        RefuseField();
        break;
      }
      host::ResizePanelLayout(*layout, layout->centre - half, values->width,
                              2.0 * layout->half_height, false);
      // The left edge stays.
      layout->centre.x += values->width / 2.0 - half.x;
      break;
    case 2:
      if (!(values->height > 0.0)) {
        RefuseField();
        break;
      }
      host::ResizePanelLayout(*layout, layout->centre - half, 2.0 * layout->half_width,
                              values->height, false);
      // The shift is half the growth: from a half height of 10 to a height of 30 the centre goes
      // up by 15 - 10 = 5, which makes up for the lower half growing by as much.
      layout->centre.y += values->height / 2.0 - half.y;
      break;
    case 3:
      layout->overlap = values->overlap;
      break;
    case 4:
      layout->page_gap = values->gap;
      break;
    case 5:
      // Fields 5 and 6 change the host's settings and not the layout, so the edit does not take
      // them back when the layout is discarded.
      settings.feed_after_job = values->feed_after_job;
      break;
    case 6:
      settings.weed_border = values->weed_border;
      break;
    case 7: {
      const int count = values->strip_count;
      // The count bounds the indexes into the strip table, so a value outside 1 to kMaxStrips, or
      // a layout without a table, leaves the old count in force.
      if (count < kFewestStrips || count > host::kMaxStrips || !layout->strips) {
        host::ReportStatusNumber(host::StatusMessage::kUnusableValue);
        break;
      }
      // Strips that the count adds start with one panel, output.
      for (int k = layout->strip_count; k < count; ++k) {
        host::PanelStrip& strip = (*layout->strips)[k];
        strip.step = 0.0;
        strip.panel_count = 1;
        strip.panels[0] = {0.0, true};
      }
      // Going from 2 to 4 sets up strips 2 and 3 first. A smaller count skips the loop and leaves
      // the entries behind it in the table, but raising the count again resets them.
      layout->strip_count = count;
      break;
    }
    case 8:
      layout->origin.x = values->origin.x;
      break;
    case 9:
      layout->origin.y = values->origin.y;
      break;
    default:
      break;
  }
  host::DrawPanelLayout(*layout, 1);
  SketchPanelReadoutInit(data, values);
}

namespace tormid::panel_layout {

const PanelCallbacks& EditCallbacks() {
  // The entries are matched to the fields by position. The bands share one signature, so two of
  // them in the wrong order would still compile and run the wrong preview.
  static const PanelCallbacks callbacks{
      &RubRedrawPanel,   &RubReshapePanel2Horiz,  &RubReshapePanel2Vert,
      &RubReshapePanel1, &RubReshapeStrip,        &RubReshapePage,
      &RubMovePanel,     &SketchPanelReadoutInit, &SketchReadoutProcessPanel};
  return callbacks;
}

}  // namespace tormid::panel_layout
