// Guides: path objects in the host's guide list. Selected objects become guides and back, a
// click draws a new guide across the view, and the guides are locked or hidden.

#include <cstdint>
#include <vector>

#include "host/command_frame.h"
#include "host/entities.h"
#include "host/params/layers_guides.h"
#include "host/path_builder.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/tool_context.h"
#include "host/view.h"
#include "tormid/exchange/command_frame.h"
#include "tormid/exports.h"

namespace tormid::arrange {

namespace {

using host::EntityKind;
using host::Handle;

// Moves selected objects into and out of the host's guide list, draws a new guide from one click,
// and flips the host's lock and hide flags. The commands keep no state of their own: they work on
// the host's selection, its state record and the params passed in. Making and releasing guides
// both thin out the selection first and then share one move step, which also redraws. Drawing a
// guide opens its change frame after the click, so a cancelled click opens no change.
constexpr std::int16_t kToggle = 2;
constexpr int kGuideGrey = 0xC0C0C0;

// Refuses text and compound containers, groups, and objects that the guide list already owns.
bool MayBecomeGuide(Handle object) {
  const host::EntityRecord& record = host::GetEntityRecord(object);
  return !record.IsContainer(host::SubKind::kText) &&
         !record.IsContainer(host::SubKind::kCompound) && record.kind != EntityKind::kGroup &&
         record.owner != host::lists::kGuides;
}

/// Takes what cannot be a guide out of the selection in one pass, keeping the order of the
/// rest. Gives how many stay.
std::uint32_t KeepGuideCandidates() {
  const std::uint32_t count = host::GetHostState().selection_count;
  std::uint32_t kept = 0;
  // Compacts in place: kept never passes slot, so a write cannot overwrite a handle still to be
  // read. With A, a group and B selected, B moves to slot 1 and two stay.
  for (std::uint32_t slot = 0; slot < count; ++slot) {
    const Handle object = host::GetSelectionSlot(slot);
    if (MayBecomeGuide(object)) {
      host::SetSelectionSlot(kept++, object);
    } else {
      host::ToggleSelectionMarks(object);
    }
  }
  // Slots from kept onwards still hold old handles until this count cuts them off.
  host::SetSelectionCount(kept);
  return kept;
}

/// Moves the selection into a list; false when the host refuses.
bool MoveSelectionInto(Handle list) {
  // Read before the move, so the redraw covers the area of the selection as it stood.
  const host::Box2D box = host::GetSelectionBox();
  const auto moved = host::MoveSelectionToLayer(list);
  // An empty result is a refusal; a result of 0 is a success that needs no redraw.
  if (!moved) return false;
  if (*moved > 0) host::RedrawWorldBox(box, 5);
  return true;
}

// Draws nothing, so no preview line follows the cursor.
int RubGuide(host::ClientPoint /*cursor*/, void* /*orientation*/, int /*mode*/, int /*phase*/) {
  return 1;
}

/// The new guide's ends across the view extent through the point.
std::pair<host::Point2D, host::Point2D> GuideEnds(host::Point2D at, bool horizontal) {
  // The ends are fixed at creation from the current page box. With a box from (0, 0) to (600,
  // 800), a horizontal guide through (100, 250) runs from (0, 250) to (600, 250).
  const host::Box2D& view = host::GetViewRecord().page_box;
  if (horizontal) return {{view.min.x, at.y}, {view.max.x, at.y}};
  return {{at.x, view.min.y}, {at.x, view.max.y}};
}

// Mode 0 clears the flag, 1 sets it and any other value flips it. The result tells whether the
// flag changed: setting one that is already set gives false.
bool ApplyMode(bool& word, std::int16_t mode) {
  const bool before = word;
  word = mode == 0 ? false : mode == 1 ? true : !word;
  return word != before;
}

}  // namespace

}  // namespace tormid::arrange

SARVELLO_EXPORT int HF_MakeGuide(host::FuncStatus* status) {
  return tormid::RunCommand(status, [&] {
    // With no candidate left the command still reports Done, though the unsuitable objects have
    // left the selection.
    if (tormid::arrange::KeepGuideCandidates() > 0) {
      if (!tormid::arrange::MoveSelectionInto(host::lists::kGuides)) {
        return host::NothingDone(*status);
      }
      host::HideSelectionMarks();
      host::ClearSelection();
    }
    return host::Done(*status);
  });
}

SARVELLO_EXPORT int HF_CreateGuide(host::FuncStatus* status, host::GuideParams* params) {
  return tormid::RunCommand(status, [&] {
    // Set up front because the early return below reports through the result alone and leaves this
    // word as it stands.
    status->status = host::StatusWord::kNothingDone;
    const host::HostState& state = host::GetHostState();
    if (state.display_mode != host::DisplayMode::kDrawing || state.guides_hidden) {
      return host::kNotDoneResult;
    }
    host::ToolContext& tool = host::GetToolContext();
    tool.Init();
    tool.SetRubberBand(&tormid::arrange::RubGuide, &params->mode);
    tool.SetFlag2();
    const host::Point2D at = host::GetUserPoint(*status);
    // GetUserPoint hands back a point in any case; the status word tells whether it counts, so it
    // is tested before the point is used.
    if (status->status != host::StatusWord::kPoint) return host::NothingDone(*status);
    const auto [start, end] = tormid::arrange::GuideEnds(at, params->mode == 0);
    host::CommandFrame frame(*status, host::FailurePolicy::kAbortChange, host::kChangeOnly);
    const auto guide = host::BeginPathEntity(host::lists::kGuides, host::SubKind::kPath, 0);
    if (!guide || !host::AddFirstNode(guide->head, start) || !host::AddLineNode(guide->head, end)) {
      return frame.Failed();
    }
    host::FinishEntity(guide->object);
    host::DrawEntity(guide->object, 1, tormid::arrange::kGuideGrey, 1);
    return frame.Done();
  });
}

SARVELLO_EXPORT int HF_ReleaseAllGuide(host::FuncStatus* status) {
  return tormid::RunCommand(status, [&] {
    // This is a reference, so the selection count tested after the removals is the current one.
    const host::HostState& state = host::GetHostState();
    if (state.display_mode != host::DisplayMode::kDrawing) return host::Done(*status);
    // The host closes the gap of a removed slot, so the walk goes over a copy of the slots.
    std::vector<host::Handle> slots;
    for (std::uint32_t slot = 0; slot < state.selection_count; ++slot) {
      slots.push_back(host::GetSelectionSlot(slot));
    }
    for (host::Handle object : slots) {
      const host::EntityRecord& record = host::GetEntityRecord(object);
      // An object stays selected if the guide list owns it or if its group is not 0.
      if (record.owner != host::lists::kGuides && record.group == 0) {
        host::RemoveFromSelection(object);
      }
    }
    if (state.selection_count > 0 && !tormid::arrange::MoveSelectionInto(state.current_list)) {
      return host::NothingDone(*status);
    }
    return host::Done(*status);
  });
}

SARVELLO_EXPORT int HF_LockGuides(host::FuncStatus* status, host::GuideParams* params) {
  return tormid::RunCommand(status, [&] {
    // Overwrites the caller's mode, so each call flips the lock whatever was passed in.
    params->mode = tormid::arrange::kToggle;
    tormid::arrange::ApplyMode(host::GetHostState().guides_locked, params->mode);
    host::UpdateGuideState();
    return host::Done(*status);
  });
}

SARVELLO_EXPORT int HF_HideGuides(host::FuncStatus* status, host::GuideParams* params) {
  return tormid::RunCommand(status, [&] {
    params->mode = tormid::arrange::kToggle;
    const bool changed =
        tormid::arrange::ApplyMode(host::GetHostState().guides_hidden, params->mode);
    // The next link of the list's own record tells whether it holds anything; an empty guide list
    // needs no redraw.
    if (changed && host::GetEntityRecord(host::lists::kGuides).next != host::kNoHandle) {
      host::RedrawAll();
    }
    host::UpdateGuideState();
    return host::Done(*status);
  });
}
