// Moving the selection: by an offset, as a copy, or onto another layer.

#include <algorithm>
#include <vector>

#include "host/entities.h"
#include "host/path_builder.h"
#include "host/selection.h"
#include "host/state.h"
#include "standin/pallund/document.h"
#include "standin/pallund/internal.h"

namespace standin::pallund {

/// Moves every point of one record by the offset; lengths and angles stay.
void ShiftRecord(host::EntityRecord& record, host::Point2D offset) {
  const auto shift_both = [&] {
    record.x0 += offset.x;
    record.y0 += offset.y;
    record.x1 += offset.x;
    record.y1 += offset.y;
  };
  switch (record.kind) {
    case host::EntityKind::kLine:
    case host::EntityKind::kStartNode:
    case host::EntityKind::kLineNode:
    case host::EntityKind::kContainer:
    case host::EntityKind::kGroup:
      shift_both();
      break;
    case host::EntityKind::kArc:
      shift_both();
      if (auto* arc = record.As<host::ArcDetail>()) arc->centre += offset;
      break;
    case host::EntityKind::kCurveNode:
      shift_both();
      if (auto* control = record.As<host::CurveControl>()) {
        control->control1 += offset;
        control->control2 += offset;
        control->end += offset;
      }
      break;
    case host::EntityKind::kEllipse:
    case host::EntityKind::kBox:
    case host::EntityKind::kRectangle:
    case host::EntityKind::kPanel:
      record.x0 += offset.x;
      record.y0 += offset.y;
      break;
    case host::EntityKind::kTextRun:
      record.x0 += offset.x;
      record.y0 += offset.y;
      if (auto* text = record.As<host::TextDetail>()) {
        text->arc_centre += offset;
        text->layout.anchor += offset;
        text->layout.centre += offset;
      }
      break;
    default:
      break;
  }
}

std::int32_t NextGroupNumber() {
  std::int32_t highest = host::GetHostState().group_base;
  for (Handle group : host::Members(host::lists::kGroups)) {
    highest = std::max(highest, host::GetEntityRecord(group).group);
  }
  return highest + 1;
}

}  // namespace standin::pallund

namespace host {

using standin::pallund::NextGroupNumber;
using standin::pallund::ShiftRecord;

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

bool ShiftObject(Handle object, Point2D offset) {
  const standin::pallund::Document& doc = standin::pallund::Doc();
  bool moved = true;
  standin::pallund::RecordEditor editor;
  // Every record once, front to back in one pass: a path's nodes mostly lie one after another in
  // the store, so a move of a large drawing reads its memory in the order it lies.
  doc.VisitInListOrder(object, [&](Handle at) {
    if (EntityRecord* record = editor.Edit(at)) {
      ShiftRecord(*record, offset);
    } else {
      moved = false;
    }
    return false;  // on to the next record
  });
  return FinishEntity(object) && moved;
}

/// The live selected objects that a move takes: each object, or a group's members.
std::vector<Handle> MovedObjects() {
  std::vector<Handle> moving;
  for (Handle selected : SelectedObjects()) {
    for (Handle object : ObjectsOf(selected)) moving.push_back(object);
  }
  return moving;
}

/// A copy of a selected object: itself copied behind the last member of its list, or each
/// member of a group with a new group number.
Handle CopySelected(Handle selected, std::int32_t& next_group, std::vector<Handle>& copies) {
  const EntityRecord& record = GetEntityRecord(selected);
  if (record.kind != EntityKind::kGroup) {
    const Handle copy = CopyEntity(selected, record.owner);
    if (copy != kNoHandle) copies.push_back(copy);
    return copy;
  }
  const std::int32_t number = next_group++;
  for (Handle member : ObjectsOf(selected)) {
    const Handle copy = CopyEntity(member, GetEntityRecord(member).owner);
    if (copy == kNoHandle) return kNoHandle;
    SetEntityGroup(copy, number);
    copies.push_back(copy);
  }
  return DefineEntityGroup(number);
}

}  // namespace

bool MoveSelection(Point2D offset) {
  const std::vector<Handle> moving = MovedObjects();
  if (moving.empty()) return true;
  MarkDocumentChange(ChangeMark::kOpen);
  bool moved = true;
  for (Handle object : moving) moved = ShiftObject(object, offset) && moved;
  MarkDocumentChange(ChangeMark::kClose);
  return moved;
}

bool MoveSelectionCopy(Point2D offset) {
  std::vector<Handle> selected;
  for (Handle object : SelectedObjects()) selected.push_back(object);
  if (selected.empty()) return true;
  MarkDocumentChange(ChangeMark::kOpen);
  std::int32_t next_group = NextGroupNumber();
  std::vector<Handle> made;
  std::vector<Handle> copies;
  bool moved = true;
  for (Handle object : selected) {
    const Handle copy = CopySelected(object, next_group, copies);
    if (copy == kNoHandle) moved = false;
    made.push_back(copy);
  }
  for (Handle copy : copies) moved = ShiftObject(copy, offset) && moved;
  ClearSelection();
  for (Handle copy : made) AddToSelection(copy);
  MarkDocumentChange(ChangeMark::kClose);
  return moved;
}

std::optional<std::size_t> MoveSelectionToLayer(Handle layer) {
  const Handle head = ListHeadOf(layer);
  // The guide list takes objects as a layer does.
  if (!IsLayerHead(head) && head != lists::kGuides) return std::nullopt;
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
