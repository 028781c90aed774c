/*
 * Rebuilds the plain paths of the selection as new path objects, one group per layer, then deletes
 * the originals. BuildAutomaticPaths gathers the paths by layer, and WriteGroup nests, orients and
 * writes each group. Deletion starts only after every group has been written, because the selected
 * objects are the source of the regions. The handles of the new and the untouched objects go back
 * to the exported command, which selects them last.
 */
#include "kelvra/regions/commands/automatic_paths.h"

#include <utility>

#include "host/entities.h"
#include "host/export.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/selection.h"
#include "kelvra/kernel/command_frame.h"
#include "kelvra/kernel/module.h"
#include "kelvra/regions/boolean/containment.h"
#include "kelvra/regions/conversion.h"
#include "kelvra/regions/nesting.h"
#include "kelvra/regions/region_orient.h"
#include "kelvra/regions/region_writers.h"

namespace kelvra {

namespace {

using host::Handle;
using host::SubKind;

/// The rebuilt paths are filled, and part of the command's change.
constexpr int kFilledFillWord = 1;
constexpr bool kUndoable = true;

void BusyStep() { host::SetBusyState(host::BusyState::kStep); }

// Nesting comes first because the orientation follows the tree it builds in group.children.
Code WriteGroup(RegionRecord& group, AutomaticPathObjects& written) {
  if (const Code code = NestRegions({RegionRelation, HostProgress()}, group.children);
      Failed(code)) {
    return code;
  }
  BusyStep();
  if (const Code code = OrientRegionTree(group.children, Winding::kOutlinesCounterClockwise);
      Failed(code)) {
    return code;
  }
  BusyStep();
  // The key was made from the layer handle by KeyOf in BuildAutomaticPaths, so the cast gives that
  // layer back.
  const WriteTarget layer{static_cast<Handle>(group.key), kUndoable, kFilledFillWord};
  Result<std::vector<Handle>> handles = WriteRegionTreeAsPaths(group.children, layer);
  if (!handles) return handles.code();
  written.push_back(std::move(*handles));
  BusyStep();
  return Code::kDone;
}

/// The selected objects that hold no plain path stay, and stay selected.
std::vector<Handle> ObjectsWithoutPlainPaths() {
  std::vector<Handle> kept;
  const std::uint32_t count = Bound().state->selection_count;
  for (std::uint32_t slot = 0; slot < count; ++slot) {
    const Handle object = host::GetSelectionSlot(slot);
    if (!HasPlainPath(object)) kept.push_back(object);
  }
  return kept;
}

Code BuildAndReplace(std::vector<Handle>& kept, AutomaticPathObjects& written) {
  Result<AutomaticPathObjects> built = BuildAutomaticPaths();
  if (!built) return built.code();
  written = std::move(*built);
  // Taken before the deletes, since HasPlainPath has to find the paths still in place.
  kept = ObjectsWithoutPlainPaths();
  for (Handle object : host::SelectedObjects()) {
    if (!DeletePathParts(object)) return Code::kHostCallFailed;
  }
  return Code::kDone;
}

}  // namespace

bool HasPlainPath(Handle object) {
  const host::EntityRecord& record = host::GetEntityRecord(object);
  if (record.dead) return false;
  if (record.IsContainer(SubKind::kPath)) return true;
  if (!record.IsContainer(SubKind::kCompound)) return false;
  for (Handle child : host::Members(object)) {
    if (HasPlainPath(child)) return true;
  }
  return false;
}

bool DeletePathParts(Handle object) {
  const host::EntityRecord& record = host::GetEntityRecord(object);
  if (record.IsContainer(SubKind::kPath)) return host::DeleteEntity(object);
  // Any other kind of object counts as success, so the walk goes on to its siblings.
  if (!record.IsContainer(SubKind::kCompound)) return true;
  for (Handle child : host::Members(object)) {
    if (!DeletePathParts(child)) return false;
  }
  // Checked after the members were handled: a compound of two paths is down to 0 and goes too,
  // while one that also holds another kind of object keeps that member and stays.
  if (host::CountChain(object) == 0) return host::DeleteEntity(object);
  return true;
}

Result<AutomaticPathObjects> BuildAutomaticPaths() {
  BusyStep();
  RegionList groups;
  for (Handle object : host::SelectedObjects()) {
    // Objects on layers 5, 7, 5 give two groups, and the paths of the first and third can nest in
    // each other.
    const AttributeKey key = KeyOf(host::GetEntityLayer(object));
    if (const Code code = AddPathsToAttributeGroup(object, key, groups); Failed(code)) return code;
  }
  BusyStep();
  AutomaticPathObjects written;
  for (RegionRecord* group : groups) {
    if (const Code code = WriteGroup(*group, written); Failed(code)) return code;
  }
  return written;
}

}  // namespace kelvra

SARVELLO_EXPORT int HF_AutomaticPaths(host::FuncStatus* status) {
  return kelvra::RunCommand(status, [&] {
    if (kelvra::Bound().state->selection_count < 1) return kelvra::Refuse(*status);
    kelvra::CommandFrame frame(*status, kelvra::OnFailure::kAbortChange);
    std::vector<host::Handle> kept;
    kelvra::AutomaticPathObjects written;
    const int result = frame.Finish(kelvra::BuildAndReplace(kept, written));
    // When a delete is refused, `written` is already filled, so this return keeps the handles of a
    // failed change out of the selection.
    if (result == 0) return result;
    // The new objects, layer by layer, then the objects that were left alone.
    for (const std::vector<host::Handle>& layer : written) {
      for (host::Handle object : layer) {
        if (object) host::AddToSelection(object);
      }
    }
    for (host::Handle object : kept) host::AddToSelection(object);
    return result;
  });
}
