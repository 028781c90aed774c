#include "tormid/editing/nodes/whole_path_commands.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "host/command_frame.h"
#include "host/entities.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/path_builder.h"
#include "host/selection.h"
#include "host/state.h"

namespace tormid {

namespace {

using host::FuncStatus;
using host::Handle;

/// What a command that keeps (or sets) the selection wants of the frame.
constexpr host::FrameSteps kKeepSelection{true, true, false, false};
/// What `Compound` reports when it is done.
constexpr int kCompoundDone = 10;

std::vector<Handle> SelectedInOrder() {
  std::vector<Handle> objects;
  for (Handle object : host::SelectedObjects()) objects.push_back(object);
  return objects;
}

/// One colour layer's share of the selection.
struct LayerGroup {
  Handle layer = host::kNoHandle;
  std::vector<Handle> members;
};

/// Groups the selection by layer: each group takes the later objects of its layer up to its end
/// by exchanging places, so the members come in the order those exchanges leave them.
std::vector<LayerGroup> GroupByLayer(std::vector<Handle> objects) {
  std::vector<LayerGroup> groups;
  std::size_t start = 0;
  while (start < objects.size()) {
    const Handle layer = host::GetEntityLayer(objects[start]);
    std::size_t end = start + 1;
    for (std::size_t i = end; i < objects.size(); ++i) {
      if (host::GetEntityLayer(objects[i]) != layer) continue;
      std::swap(objects[end], objects[i]);
      ++end;
    }
    groups.push_back({layer,
                      {objects.begin() + static_cast<std::ptrdiff_t>(start),
                       objects.begin() + static_cast<std::ptrdiff_t>(end)}});
    start = end;
  }
  return groups;
}

std::size_t LargestGroup(const std::vector<LayerGroup>& groups) {
  std::size_t largest = 0;
  for (const LayerGroup& group : groups) largest = std::max(largest, group.members.size());
  return largest;
}

/// Moves a compound's members, in order, into its place in its own list and deletes the empty
/// compound. False when the host refuses a move or the deletion.
bool Dissolve(Handle compound, std::vector<Handle>& selection) {
  const Handle owner = host::GetEntityRecord(compound).owner;
  Handle after = compound;
  for (Handle member : host::Members(compound)) {
    if (!host::RelinkEntity(member, owner, after)) return false;
    selection.push_back(member);
    after = member;
  }
  return host::DeleteEntity(compound);
}

}  // namespace

int Compound(FuncStatus& status) {
  std::vector<Handle> selection = SelectedInOrder();
  if (selection.empty()) return host::NothingDone(status);
  const std::vector<LayerGroup> groups = GroupByLayer(std::move(selection));
  host::TraceText("max_numcolor=%zu", LargestGroup(groups));
  host::CommandFrame frame(status, host::FailurePolicy::kCloseChange, kKeepSelection);
  std::vector<Handle> made;
  for (const LayerGroup& group : groups) {
    const auto compound = host::BeginPathEntity(group.layer, host::SubKind::kCompound, 0);
    if (!compound) return frame.DocumentCallFailed();
    if (!host::AddToCompound(group.members, compound->object)) return frame.DocumentCallFailed();
    host::FinishEntity(compound->object);
    made.push_back(compound->object);
  }
  host::ClearSelection();
  frame.Done(made);
  host::RefreshStatusInfo();
  return kCompoundDone;
}

int UnCompound(FuncStatus& status) {
  const std::vector<Handle> selection = SelectedInOrder();
  if (selection.empty()) return host::NothingDone(status);
  host::CommandFrame frame(status, host::FailurePolicy::kCloseChange, kKeepSelection);
  // The new selection is gathered apart from the one being read.
  std::vector<Handle> dissolved;
  for (Handle object : selection) {
    if (!host::GetEntityRecord(object).IsContainer(host::SubKind::kCompound)) {
      dissolved.push_back(object);
      continue;
    }
    if (!Dissolve(object, dissolved)) return frame.DocumentCallFailed();
  }
  host::ClearSelection();
  const int result = frame.Done(dissolved);
  host::RefreshStatusInfo();
  return result;
}

int ReversePaths(FuncStatus& status) {
  const std::vector<Handle> selection = SelectedInOrder();
  if (selection.empty()) return host::NothingDone(status);
  host::CommandFrame frame(status, host::FailurePolicy::kCloseChange, kKeepSelection);
  for (Handle object : selection) {
    if (!host::SetPathDirection(object, host::PathDirection::kReverse)) {
      return frame.DocumentCallFailed();
    }
  }
  return frame.Done();
}

}  // namespace tormid
