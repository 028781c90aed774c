// The depth-first walk over the selection that the transforms of whole selections take.

#include <optional>

#include "host/entities.h"
#include "host/layers.h"
#include "host/selection.h"
#include "host/state.h"
#include "standin/pallund/document.h"

namespace host {

namespace {

// Objects of these two kinds come out of the walk twice, once with kEnter before their members and
// once with kLeave after them; other kinds come out once.
bool IsEntered(const EntityRecord& record) {
  return record.kind == EntityKind::kContainer || record.kind == EntityKind::kGroup;
}

/// The top-level objects that carry a group's number, in layer order.
void GroupMembers(std::int32_t group, std::vector<Handle>& members, std::vector<Handle>& lists) {
  // The two vectors grow in step, so lists[i] is the list that owns members[i].
  for (Handle layer_list : {lists::kDrawingLayers, lists::kPanelLayers}) {
    for (Handle layer : Members(layer_list)) {
      for (Handle member : Members(layer)) {
        if (GetEntityRecord(member).group == group) {
          members.push_back(member);
          lists.push_back(GetEntityRecord(member).owner);
        }
      }
    }
  }
}

}  // namespace

std::optional<SelectionItem> NextSelectionItem(SelectionWalk& walk) {
  const standin::pallund::Document& doc = standin::pallund::Doc();
  SelectionItem item;
  if (walk.levels_.empty()) {
    if (walk.single_pending_) {
      // Cleared before anything else so that a walk over a single object gives it once. The next
      // call then matches neither branch and ends.
      walk.single_pending_ = false;
      item.handle = doc.IsLive(walk.single_) ? walk.single_ : kNoHandle;
    } else if (walk.single_ == kNoHandle) {
      item.handle = NextSelectedEntity(walk.cursor_);
      // The cursor has moved past the object it just gave, so that object's slot is one behind.
      item.slot = walk.cursor_.slot - 1;
      item.selected = item.handle != kNoHandle;
    }
    if (item.handle == kNoHandle) return std::nullopt;
    item.list = doc.Read(item.handle).owner;
  } else {
    SelectionWalk::Level& level = walk.levels_.back();
    if (level.next == level.members.size()) {
      // Leaving uses what the level saved on entry and does not read the record again. A container
      // without members is left on the very next call.
      item.handle = level.container;
      item.mode = WalkMode::kLeave;
      item.list = level.list;
      item.selected = level.selected;
      item.slot = level.slot;
      walk.levels_.pop_back();
      return item;
    }
    item.handle = level.members[level.next];
    item.list = level.member_lists[level.next];
    // Advanced before the push further down, which may move the levels in memory and end this
    // reference.
    ++level.next;
  }
  const EntityRecord& record = doc.Read(item.handle);
  if (!IsEntered(record)) return item;
  item.mode = WalkMode::kEnter;
  SelectionWalk::Level level;
  level.container = item.handle;
  level.list = item.list;
  level.selected = item.selected;
  level.slot = item.slot;
  if (record.kind == EntityKind::kGroup) {
    GroupMembers(record.group, level.members, level.member_lists);
  } else {
    // The members are copied on entry, so changing the list during the walk does not disturb the
    // position in it.
    for (Handle member : Members(record.child)) {
      level.members.push_back(member);
      level.member_lists.push_back(record.child);
    }
  }
  walk.levels_.push_back(std::move(level));
  return item;
}

}  // namespace host
