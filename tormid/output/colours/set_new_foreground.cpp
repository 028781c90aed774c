/*
 * Either moves what is selected to a colour's layer or makes that colour the current one, never
 * both in one call. The exported function looks up the colour, then chooses the branch from
 * `apply` and the host's selection state. Both branches change shared host state inside a
 * LayerChangeScope and redraw only where something visible changed.
 */
#include "tormid/output/colours/set_new_foreground.h"

#include "host/guards.h"
#include "host/layers.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/view.h"
#include "host/windowing.h"

namespace tormid::colours {

namespace {

constexpr int kCurrentColourChanged = 501;
constexpr int kRedrawSelection = 5;
constexpr int kMoveFailed = 1;

// The current colour is not stored separately; it is the first palette entry whose state is
// kCurrent. Gives kNoHandle when there is none.
host::Handle CurrentColour() {
  for (std::size_t index = 0; index < host::GetColorCount(); ++index) {
    const host::Handle colour = host::GetColorValue(index);
    const host::ColourDetail* entry = host::GetColorEntry(colour);
    if (entry != nullptr && entry->state == host::ColorState::kCurrent) return colour;
  }
  return host::kNoHandle;
}

/// Moves the selection, or the panel layout under edit, onto the colour's layer.
int ApplyToSelection(host::Handle colour) {
  host::HostState& state = host::GetHostState();
  {
    const host::LayerChangeScope change;
    if (state.display_mode == host::DisplayMode::kDrawing) {
      const host::Handle layer = host::GetLayerForColor(host::lists::kDrawingLayers, colour);
      const auto moved = host::MoveSelectionToLayer(layer);
      // An empty result is a failure and ends the routine at once; a result of 0 is a success that
      // moved nothing, so no flag is set and nothing is redrawn.
      if (!moved) return kMoveFailed;
      if (*moved > 0) {
        state.moved_to_layer = true;
        host::RefreshStatusInfo();
        host::RedrawWorldBox(host::GetSelectionBox(), kRedrawSelection);
      }
    } else if (state.display_mode == host::DisplayMode::kPanelView) {
      const host::Handle layer = host::GetLayerForColor(host::lists::kPanelLayers, colour);
      // A layout under edit is given the new layer in place of its old one, and no selected
      // objects are moved.
      if (state.edited_layout_list != host::kNoHandle) {
        state.edited_layout_list = layer;
      } else {
        const auto moved = host::MoveSelectionToLayer(layer);
        if (!moved) return kMoveFailed;
        if (*moved > 0 && state.selection_count > 0) {
          state.moved_to_layer = true;
          host::RedrawAll();
        }
      }
    }
  }
  // Objects moved onto a hidden or locked layer leave the selection.
  if (host::GetColorEntry(colour)->state == host::ColorState::kHidden) {
    host::HideSelectionMarks();
    host::ClearSelection();
  }
  return 0;
}

void MakeCurrent(host::Handle colour) {
  const host::Handle old = CurrentColour();
  // Choosing the colour that is already current changes nothing and sends no message.
  if (old == colour) return;
  {
    const host::LayerChangeScope change;
    // The old colour is reset first, so that two entries are never left current and CurrentColour
    // finds the new one.
    if (old != host::kNoHandle) host::SetColorState(old, host::ColorState::kNormal);
    // Read before the state is overwritten: a colour that was hidden becomes visible, which calls
    // for the full redraw below.
    const host::ColorState former = host::GetColorEntry(colour)->state;
    host::SetColorState(colour, host::ColorState::kCurrent);
    // Sent after both states are set, so a receiver that asks for the current colour gets the new
    // one.
    host::SendMessage(host::GetHostState().notify_window, host::kWmCommand, kCurrentColourChanged,
                      0);
    if (former == host::ColorState::kHidden) host::RedrawAll();
  }
  host::RefreshStatusInfo();
}

}  // namespace

}  // namespace tormid::colours

SARVELLO_EXPORT int SetNewForeground(std::uint16_t colour_index, std::int16_t apply) {
  return host::RunRoutine([&] {
    const host::Handle colour = host::GetColorValue(colour_index);
    if (host::GetColorEntry(colour) == nullptr) return 0;
    const host::HostState& state = host::GetHostState();
    // With `apply` non-zero but nothing selected and no layout under edit, control falls through
    // to MakeCurrent.
    if (apply != 0 && (state.selection_count > 0 || state.edited_layout_list != host::kNoHandle)) {
      return tormid::colours::ApplyToSelection(colour);
    }
    tormid::colours::MakeCurrent(colour);
    return 0;
  });
}
