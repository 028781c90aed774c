// Moving the selection onto another layer.

#include <vector>

#include "host/entities.h"
#include "host/selection.h"
#include "host/state.h"

namespace host {

namespace {

bool IsLayerHead(Handle layer) {
  const EntityRecord& head = GetEntityRecord(layer);
  return !head.dead && head.kind == EntityKind::kListHead &&
         GetEntityRecord(head.owner).kind == EntityKind::kLayer;
}

/// The top-level objects that a selected object stands for: itself, or a group's members.
std::vector<Handle> ObjectsOf(Handle selected) {
  const EntityRecord& record = GetEntityRecord(selected);
  if (record.kind != EntityKind::kGroup) return {selected};
  std::vector<Handle> members;
  for (Handle layer_list : {lists::kDrawingLayers, lists::kPanelLayers}) {
    for (Handle layer : Members(layer_list)) {
      for (Handle member : Members(layer)) {
        if (GetEntityRecord(member).group == record.group) members.push_back(member);
      }
    }
  }
  return members;
}

}  // namespace

std::optional<std::size_t> MoveSelectionToLayer(Handle layer) {
  const Handle head = ListHeadOf(layer);
  if (!IsLayerHead(head)) return std::nullopt;
  std::vector<Handle> moving;
  for (Handle selected : SelectedObjects()) {
    for (Handle object : ObjectsOf(selected)) {
      if (GetEntityRecord(object).owner != head) moving.push_back(object);
    }
  }
  if (moving.empty()) return std::size_t{0};
  MarkDocumentChange(ChangeMark::kOpen);
  std::size_t moved = 0;
  for (Handle object : moving) {
    const Handle last = GetEntityRecord(head).last;
    if (RelinkEntity(object, head, last != kNoHandle ? last : head)) ++moved;
  }
  MarkDocumentChange(ChangeMark::kClose);
  return moved;
}

}  // namespace host
