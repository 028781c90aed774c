// Stacking order, colour layer states, select all, clear and convert to path: commands on the
// whole selection or on the palette that take no point input.

#include <cstdint>
#include <vector>

#include "host/command_frame.h"
#include "host/entities.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/params/layers_guides.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/view.h"
#include "host/windowing.h"
#include "tormid/arrange/delete_selection.h"
#include "tormid/exchange/command_frame.h"
#include "tormid/exports.h"

namespace tormid::arrange {

namespace {

using host::EntityKind;
using host::Handle;

// Command number passed with kWmCommand to the host's notify window once a colour state has been
// toggled.
constexpr int kColourStatesChanged = 502;

/// The top-level objects that a selected object stands for in its layers: a group's members,
/// in layer order, or the object itself.
std::vector<Handle> LayerObjects(Handle object) {
  // A group's members lie in the layers' own lists and are tied to it only by an equal group
  // number, so finding them means scanning every layer of both the drawing and panel lists. A
  // group with no match gives an empty vector, and the callers then move nothing for it.
  const host::EntityRecord& record = host::GetEntityRecord(object);
  if (record.kind != EntityKind::kGroup) return {object};
  std::vector<Handle> members;
  for (Handle layer_list : {host::lists::kDrawingLayers, host::lists::kPanelLayers}) {
    for (Handle layer : host::Members(layer_list)) {
      for (Handle member : host::Members(layer)) {
        if (host::GetEntityRecord(member).group == record.group) members.push_back(member);
      }
    }
  }
  return members;
}

// Both ends of a list are read from its head record: last gives the final entry, next the first
// one.
Handle LastOf(Handle list) { return host::GetEntityRecord(host::ListHeadOf(list)).last; }
Handle FirstOf(Handle list) { return host::GetEntityRecord(host::ListHeadOf(list)).next; }

/// Moves every selected object to the end (front) or the start (back) of the list that holds
/// it, in selection order. False as soon as the host refuses a move.
bool Restack(bool to_front) {
  // Declared ahead of the loop so that one layer change spans all the moves, including when a
  // refused move returns early.
  host::LayerChangeScope change;
  for (Handle selected : host::SelectedObjects()) {
    for (Handle object : LayerObjects(selected)) {
      const Handle owner = host::GetEntityRecord(object).owner;
      if (to_front) {
        // The end is read afresh for each object because the previous move changed it. In a list
        // a, b, c with a and then b selected, moving a gives b, c, a and moving b gives c, a, b,
        // so the two keep their order. An object already last is skipped, as it would otherwise be
        // linked behind itself.
        const Handle last = LastOf(owner);
        // The third argument is the entry to link behind; passing the owner itself, as the branch
        // below does, stands for the start of the list.
        if (last != object && !host::RelinkEntity(object, owner, last)) return false;
      } else if (FirstOf(owner) != object && !host::RelinkEntity(object, owner, owner)) {
        return false;
      }
    }
  }
  return true;
}

int RestackCommand(bool to_front) {
  if (!to_front) host::HideSelectionMarks();
  if (!Restack(to_front)) return host::kNotDoneResult;
  host::RedrawAll();
  return host::kDoneResult;
}

// Applies one of the layer modes to the colour at an index in the palette. The index is checked
// against the colour count before any state is touched, and out of range gives false. A mode that
// finds nothing to change still gives true.
bool ChangeLayerStatus(const host::LayerStatusParams& params) {
  const std::size_t count = host::GetColorCount();
  host::TraceText("layer status: %u selected, mode %d", host::GetHostState().selection_count,
                  params.mode);
  if (params.colour < 0 || static_cast<std::size_t>(params.colour) >= count) return false;
  const auto index = static_cast<std::uint16_t>(params.colour);
  const Handle colour = host::GetColorValue(index);
  host::LayerChangeScope change;
  auto set_all = [count](host::ColorState state) {
    for (std::size_t entry = 0; entry < count; ++entry) {
      host::SetColorState(host::GetColorValue(entry), state);
    }
  };
  switch (params.mode) {
    case 0: {
      const host::ColourDetail* entry = host::GetColorEntry(colour);
      // The current colour is never toggled, and leaving here also skips the refresh and the
      // notification. Of the other states, normal becomes hidden and anything else becomes normal.
      if (entry == nullptr || entry->state == host::ColorState::kCurrent) break;
      host::SetColorState(colour, entry->state == host::ColorState::kNormal
                                      ? host::ColorState::kHidden
                                      : host::ColorState::kNormal);
      host::RefreshColorStates();
      host::SendMessage(host::GetHostState().notify_window, host::kWmCommand, kColourStatesChanged,
                        0);
      break;
    }
    case 1:
      // The pass over all colours has to run first, since it would overwrite the hidden state set
      // for the chosen one.
      set_all(host::ColorState::kNormal);
      host::SetColorState(colour, host::ColorState::kHidden);
      SetNewForeground(index, 0);
      break;
    case 2:
      // The selection is dropped before the colours are hidden, so no selected object is left on a
      // hidden layer.
      host::HideSelectionMarks();
      host::ClearSelection();
      set_all(host::ColorState::kHidden);
      SetNewForeground(index, 0);
      break;
    // Any mode other than 0, 1 and 2 changes just the foreground colour and leaves the states to
    // that call.
    default:
      SetNewForeground(index, 0);
      break;
  }
  return true;
}

void SelectAll() {
  host::HideSelectionMarks();
  host::BusyScope busy;
  host::ClearSelection();
  for (Handle layer = host::GetFirstLayer(); layer != host::kNoHandle;
       layer = host::GetEntityRecord(layer).next) {
    host::BusyScope::Step();
    if (host::GetLayerState(layer) == host::ColorState::kHidden) continue;
    for (Handle object : host::Members(layer)) {
      // A member of a group is passed over here, since it is selected through its group below.
      // With a in group 0 and b in group 3, the layer pass adds a alone.
      if (host::GetEntityRecord(object).group == 0) host::AddToSelection(object);
    }
  }
  // Groups are added in the drawing display mode only; in other modes grouped objects are not
  // added by either loop.
  if (host::GetHostState().display_mode == host::DisplayMode::kDrawing) {
    for (Handle group : host::Members(host::lists::kGroups)) {
      if (host::IsLayerWordSet(host::GetEntityRecord(group).group)) host::AddToSelection(group);
    }
  }
  host::HideSelectionMarks();
  host::SelectAllEntities();
}

// Groups and other objects need different host calls, so callers go through here instead of
// picking one themselves.
bool DeleteObject(Handle object) {
  return host::GetEntityRecord(object).kind == EntityKind::kGroup ? host::DeleteGroupEntity(object)
                                                                  : host::DeleteEntity(object);
}

/// Replaces every selected object but a compound path by plain paths in its own list. None when
/// a copy failed.
bool ConvertSelectionToPaths() {
  for (Handle object : host::SelectedObjects()) {
    host::BusyScope::Step();
    const host::EntityRecord& record = host::GetEntityRecord(object);
    // Compound paths stay as they are and do not count as a failure.
    if (record.IsContainer(host::SubKind::kCompound)) continue;
    // The paths are made before the original is deleted, so a failed copy leaves that object in
    // place. Objects handled earlier in the loop have been replaced by then.
    if (!host::CopyEntityAsPaths(object, record.owner)) return false;
    if (!DeleteObject(object)) return false;
  }
  return true;
}

}  // namespace

// Opens no change of its own, so the caller has to provide the command frame around it, as
// HF_Clear does. It stops at the first failed deletion, with the earlier ones already carried out.
bool DeleteSelectedObjects() {
  for (Handle object : host::SelectedObjects()) {
    host::BusyScope::Step();
    if (!DeleteObject(object)) return false;
  }
  return true;
}

}  // namespace tormid::arrange

SARVELLO_EXPORT int HF_BringToFront(host::FuncStatus* status) {
  return tormid::RunCommand(status, [] { return tormid::arrange::RestackCommand(true); });
}

SARVELLO_EXPORT int HF_SendToBack(host::FuncStatus* status) {
  return tormid::RunCommand(status, [] { return tormid::arrange::RestackCommand(false); });
}

SARVELLO_EXPORT int HF_ChangeLayerStatus(host::FuncStatus* status,
                                         host::LayerStatusParams* params) {
  return tormid::RunCommand(status, [&] {
    // A colour index out of range is reported as nothing done, not as a failed command.
    if (!tormid::arrange::ChangeLayerStatus(*params)) return host::NothingDone(*status);
    return host::Done(*status);
  });
}

SARVELLO_EXPORT int HF_SelectAll(host::FuncStatus* status) {
  return tormid::RunCommand(status, [&] {
    tormid::arrange::SelectAll();
    return host::Done(*status);
  });
}

SARVELLO_EXPORT int HF_Clear(host::FuncStatus* status) {
  return tormid::RunCommand(status, [&] {
    // The frame is opened before the first deletion and carries the abort policy, because a
    // failure may come when part of the selection is already gone.
    host::CommandFrame frame(*status, host::FailurePolicy::kAbortChange);
    if (!tormid::arrange::DeleteSelectedObjects()) return frame.Failed();
    return frame.Done();
  });
}

SARVELLO_EXPORT int HF_ConvertToPath(host::FuncStatus* status) {
  return tormid::RunCommand(status, [&] {
    // Uses the close policy where HF_Clear uses abort, and reports a failure as a failed document
    // call.
    host::CommandFrame frame(*status, host::FailurePolicy::kCloseChange);
    if (!tormid::arrange::ConvertSelectionToPaths()) return frame.DocumentCallFailed();
    return frame.Done();
  });
}
