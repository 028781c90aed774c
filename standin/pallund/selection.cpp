// The ordered selection: slots, HostState::selection_count, and a count of each handle held in
// the slots below the count, so that adding and testing take constant time. The counts are a
// table indexed by handle, as handles are the document's indexes: a marquee over a sheet adds
// thousands of objects, and a table read in handle order costs less than a hash map's nodes.

#include "host/selection.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "host/entities.h"
#include "host/geometry.h"
#include "host/messages.h"
#include "host/state.h"
#include "standin/pallund/document.h"
#include "standin/pallund/internal.h"

namespace host {

namespace {

class Selection {
 public:
  void Reset() {
    slots_.clear();
    held_.clear();
    counted_ = 0;
  }

  Handle Slot(std::uint32_t slot) const { return slot < slots_.size() ? slots_[slot] : kNoHandle; }

  void SetSlot(std::uint32_t slot, Handle object) {
    Sync();
    if (slot >= slots_.size()) slots_.resize(std::size_t{slot} + 1, kNoHandle);
    if (slot < counted_) Forget(slots_[slot]);
    slots_[slot] = object;
    if (slot < counted_) Count(object);
  }

  /// Follows the count in the host state, which callers may also write directly.
  void Sync() {
    const std::uint32_t count = GetHostState().selection_count;
    if (count > slots_.size()) slots_.resize(count, kNoHandle);
    while (counted_ < count) Count(slots_[counted_++]);
    while (counted_ > count) Forget(slots_[--counted_]);
  }

  bool Holds(Handle object) {
    Sync();
    return HeldCount(object) != 0;
  }

  std::vector<Handle> Held() {
    Sync();
    return {slots_.begin(), slots_.begin() + counted_};
  }

  /// The first slot below the count that holds the object.
  std::optional<std::uint32_t> SlotOf(Handle object) {
    if (!Holds(object)) return std::nullopt;
    for (std::uint32_t i = 0; i < counted_; ++i) {
      if (slots_[i] == object) return i;
    }
    return std::nullopt;
  }

  /// Takes every slot that holds the object out, keeping the others in order. A batch takes
  /// its paths out one by one from the front, so the one slot is found early and the rest
  /// moves up in one copy.
  void Remove(Handle object) {
    if (!Holds(object)) return;
    if (HeldCount(object) > 1) {
      Filter([object](Handle held) { return held != object; });
      return;
    }
    const auto end = slots_.begin() + counted_;
    const auto slot = std::find(slots_.begin(), end, object);
    std::copy(slot + 1, end, slot);
    Forget(object);
    slots_[--counted_] = kNoHandle;
    GetHostState().selection_count = counted_;
  }

  /// Keeps the slots below the count for which `keep` holds, in order.
  template <class Keep>
  void Filter(Keep keep) {
    Sync();
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < counted_; ++i) {
      if (keep(slots_[i])) {
        slots_[kept++] = slots_[i];
      } else {
        Forget(slots_[i]);
      }
    }
    for (std::uint32_t i = kept; i < counted_; ++i) slots_[i] = kNoHandle;
    counted_ = kept;
    GetHostState().selection_count = kept;
  }

 private:
  std::uint32_t HeldCount(Handle object) const { return object < held_.size() ? held_[object] : 0; }
  void Count(Handle object) {
    if (object >= held_.size()) held_.resize(std::size_t{object} + 1, 0);
    ++held_[object];
  }
  void Forget(Handle object) {
    if (HeldCount(object) != 0) --held_[object];
  }

  std::vector<Handle> slots_;
  std::vector<std::uint32_t> held_;  // by handle: how many slots below the count hold it
  std::uint32_t counted_ = 0;
};

Selection& TheSelection() {
  static Selection selection;
  return selection;
}

/// A path that leaves the selection loses its node marks, also inside compounds.
void ClearMarksOf(Handle object) {
  standin::pallund::Document& doc = standin::pallund::Doc();
  if (!doc.IsLive(object)) return;
  const auto marked = [](const EntityRecord& record) {
    return record.IsNode() && (record.code & node_code::kMark) != 0;
  };
  // Most objects have no marks: finding that out reads each record once and writes nothing.
  if (!doc.AnyInSubtree(object, marked)) return;
  doc.ForSubtree(object, [&](Handle at) {
    if (marked(doc.Read(at))) {
      doc.Write(at, standin::pallund::Change::kAll).code &=
          static_cast<std::uint8_t>(~node_code::kMark);
    }
  });
}

}  // namespace

Handle GetSelectionSlot(std::uint32_t slot) { return TheSelection().Slot(slot); }

void SetSelectionSlot(std::uint32_t slot, Handle object) { TheSelection().SetSlot(slot, object); }

void SetSelectionCount(std::uint32_t count) {
  GetHostState().selection_count = count;
  TheSelection().Sync();
}

Handle NextSelectedEntity(SelectionCursor& cursor) {
  const std::uint32_t count = GetHostState().selection_count;
  while (cursor.slot < count) {
    const Handle object = TheSelection().Slot(cursor.slot++);
    if (standin::pallund::Doc().IsLive(object)) return object;
  }
  return kNoHandle;
}

void AddToSelection(Handle object) {
  if (object == kNoHandle || TheSelection().Holds(object)) return;
  const std::uint32_t count = GetHostState().selection_count;
  TheSelection().SetSlot(count, object);
  SetSelectionCount(count + 1);
}

void RemoveFromSelection(Handle object) {
  if (!TheSelection().Holds(object)) return;
  TheSelection().Remove(object);
  ClearMarksOf(object);
}

bool IsInSelection(Handle object) { return object != kNoHandle && TheSelection().Holds(object); }

bool ReplaceInSelection(Handle object, Handle replacement) {
  Selection& selection = TheSelection();
  const std::optional<std::uint32_t> slot = selection.SlotOf(object);
  if (!slot) return false;
  if (replacement == object) return true;
  if (replacement == kNoHandle || selection.Holds(replacement)) {
    selection.Filter([object](Handle held) { return held != object; });
  } else {
    selection.SetSlot(*slot, replacement);
  }
  return true;
}

void ClearSelection() {
  for (Handle object : TheSelection().Held()) ClearMarksOf(object);
  TheSelection().Filter([](Handle) { return false; });
}

Box2D GetSelectionBox() {
  Box2D box;
  for (Handle object : SelectedObjects()) ExtendBBox(GetEntityBox(object), box);
  return box;
}

bool TestNodeCodeFlag(std::uint8_t code) { return (code & node_code::kMark) != 0; }

bool PickNodeAtPoint(Handle path, Point2D point) {
  standin::pallund::Document& doc = standin::pallund::Doc();
  if (!standin::pallund::IsPath(path)) return false;
  const double near = GetViewRecord().near_tolerance;
  Handle found = kNoHandle;
  for (Handle node : Members(path)) {
    if (PointDistance(standin::pallund::NodeEnd(doc.Read(node)), point) <= near) {
      found = node;
      break;
    }
  }
  if (found == kNoHandle) return false;
  const EntityRecord& head = doc.Read(doc.Read(path).child);
  const bool closed = doc.Read(head.last).Has(entity_flag::kClosing);
  doc.Write(found, standin::pallund::Change::kAll).code ^= node_code::kMark;
  if (closed && (found == head.next || found == head.last)) {
    const Handle other = found == head.next ? head.last : head.next;
    const bool marked = (doc.Read(found).code & node_code::kMark) != 0;
    EntityRecord& twin = doc.Write(other, standin::pallund::Change::kAll);
    twin.code = static_cast<std::uint8_t>(marked ? (twin.code | node_code::kMark)
                                                 : (twin.code & ~node_code::kMark));
  }
  return true;
}

bool DragMovesSelection() {
  std::size_t count = 0;
  for ([[maybe_unused]] Handle object : SelectedObjects()) {
    if (++count > 1) return true;
  }
  return false;
}

void ClearNodeMarks(Handle object) { ClearMarksOf(object); }

bool TestHandOver(Handle /*object*/) { return false; }

Box2D GetSelectionExtent() {
  Box2D box;
  for (Handle object : SelectedObjects()) ExtendBBox(standin::pallund::PathPointsBox(object), box);
  return box;
}

void UpdateSelectionState(int flag) {
  TraceText("UpdateSelectionState(%d)", flag);
  standin::pallund::FinishStaleObjects();
}

void HideSelectionMarks() { TraceText("HideSelectionMarks"); }

void ToggleSelectionMarks(Handle object) { TraceText("ToggleSelectionMarks(%u)", object); }

void SelectAllEntities() { TraceText("SelectAllEntities"); }

}  // namespace host

namespace standin::pallund {

void ResetSelection() { host::TheSelection().Reset(); }

void DropDeadFromSelection() {
  host::TheSelection().Filter([](Handle held) { return Doc().IsLive(held); });
}

}  // namespace standin::pallund
