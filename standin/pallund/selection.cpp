// The ordered selection: slots, HostState::selection_count, and a count of each handle held in
// the slots below the count, so that adding and testing take constant time. The counts are a
// table indexed by handle, as handles are the document's indexes: a marquee over a sheet adds
// thousands of objects, and a table read in handle order costs less than a hash map's nodes.

#include "host/selection.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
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
    gap_at_ = 0;
    gap_ = 0;
    held_.clear();
    counted_ = 0;
  }

  Handle Slot(std::uint32_t slot) const { return slot < Room() ? slots_[Place(slot)] : kNoHandle; }

  void SetSlot(std::uint32_t slot, Handle object) {
    Sync();
    if (slot >= Room()) Grow(std::size_t{slot} + 1);
    Handle& held = slots_[Place(slot)];
    if (slot < counted_) Forget(held);
    held = object;
    if (slot < counted_) Count(object);
  }

  /// Follows the count in the host state, which callers may also write directly.
  void Sync() {
    const std::uint32_t count = GetHostState().selection_count;
    if (count > Room()) Grow(count);
    while (counted_ < count) Count(slots_[Place(counted_++)]);
    while (counted_ > count) Forget(slots_[Place(--counted_)]);
  }

  bool Holds(Handle object) {
    Sync();
    return HeldCount(object) != 0;
  }

  std::vector<Handle> Held() {
    Sync();
    std::vector<Handle> held;
    held.reserve(counted_);
    for (std::uint32_t i = 0; i < counted_; ++i) held.push_back(slots_[Place(i)]);
    return held;
  }

  /// The first slot below the count that holds the object.
  std::optional<std::uint32_t> SlotOf(Handle object) {
    if (!Holds(object)) return std::nullopt;
    for (std::uint32_t i = 0; i < counted_; ++i) {
      if (slots_[Place(i)] == object) return i;
    }
    return std::nullopt;
  }

  /// Takes every slot that holds the object out, keeping the others in order. A batch takes
  /// its paths out one by one in the selection's order, leaving the objects it passes over: the
  /// slot taken out joins a gap, and the search for the next one starts where the gap stands, so
  /// that each removal moves only the slots between it and the last one.
  void Remove(Handle object) {
    if (!Holds(object)) return;
    if (HeldCount(object) > 1) {
      Filter([object](Handle held) { return held != object; });
      return;
    }
    Forget(object);
    if (Room() == counted_) {
      // Nothing is kept past the count, so the slots after it may move up a place.
      MoveGap(FindHeld(object));
      ++gap_;
    } else {
      CloseGap();
      const auto end = slots_.begin() + counted_;
      const auto slot = std::find(slots_.begin(), end, object);
      std::copy(slot + 1, end, slot);
      *(end - 1) = kNoHandle;
    }
    --counted_;
    GetHostState().selection_count = counted_;
    // The gap is handed back once it outgrows the selection, which a selection that keeps
    // losing objects and gaining others would otherwise grow forever.
    if (gap_ > counted_) CloseGap();
  }

  /// Keeps the slots below the count for which `keep` holds, in order.
  template <class Keep>
  void Filter(Keep keep) {
    Sync();
    CloseGap();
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
  // The slots lie in slots_ with a gap of gap_ unused places before slot gap_at_.
  std::size_t Place(std::uint32_t slot) const { return slot < gap_at_ ? slot : slot + gap_; }
  /// How many slots the selection holds, read as empty or not.
  std::uint32_t Room() const { return static_cast<std::uint32_t>(slots_.size() - gap_); }
  void Grow(std::size_t room) { slots_.resize(room + gap_, kNoHandle); }
  /// Moves the gap to stand before slot `to`, at most Room().
  void MoveGap(std::uint32_t to) {
    const auto base = slots_.begin();
    if (to > gap_at_) {
      std::copy(base + gap_at_ + gap_, base + to + gap_, base + gap_at_);
    } else {
      std::copy_backward(base + to, base + gap_at_, base + gap_at_ + gap_);
    }
    gap_at_ = to;
  }
  void CloseGap() {
    if (gap_ == 0) return;
    MoveGap(Room());
    slots_.resize(Room());
    gap_ = 0;
    gap_at_ = 0;
  }
  /// The slot below the count that holds an object held once, sought from the gap on.
  std::uint32_t FindHeld(Handle object) const {
    for (std::uint32_t i = gap_at_; i < counted_; ++i) {
      if (slots_[Place(i)] == object) return i;
    }
    std::uint32_t i = 0;
    while (slots_[i] != object) ++i;
    return i;
  }
  std::uint32_t HeldCount(Handle object) const { return object < held_.size() ? held_[object] : 0; }
  void Count(Handle object) {
    if (object >= held_.size()) held_.resize(std::size_t{object} + 1, 0);
    ++held_[object];
  }
  void Forget(Handle object) {
    if (HeldCount(object) != 0) --held_[object];
  }

  std::vector<Handle> slots_;
  std::uint32_t gap_at_ = 0;
  std::size_t gap_ = 0;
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
  if (!doc.MayHoldNodeMarks(object) || !doc.AnyInSubtree(object, marked)) return;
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
