#pragma once
// The ordered selection: a growing array of slots and HostState::selection_count.
// Deleting an object never touches the slots or the count; walks skip dead handles.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "host/entity.h"

namespace host {

Handle GetSelectionSlot(std::uint32_t slot);
void SetSelectionSlot(std::uint32_t slot, Handle object);
void SetSelectionCount(std::uint32_t count);

/// The state of a walk over the selected objects, for NextSelectedEntity.
struct SelectionCursor {
  std::uint32_t slot = 0;
};
/// The next live selected object (a group, not its members); 0 at the end.
Handle NextSelectedEntity(SelectionCursor& cursor);

/// The live selected objects in selection order, for range-for.
class SelectedObjects {
 public:
  class iterator {
   public:
    using value_type = Handle;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    explicit iterator(bool start) {
      if (start) current_ = NextSelectedEntity(cursor_);
    }
    Handle operator*() const { return current_; }
    iterator& operator++() {
      current_ = NextSelectedEntity(cursor_);
      return *this;
    }
    void operator++(int) { ++*this; }
    friend bool operator==(const iterator& a, const iterator& b) {
      return a.current_ == b.current_;
    }

   private:
    SelectionCursor cursor_;
    Handle current_ = kNoHandle;
  };
  iterator begin() const { return iterator(true); }
  iterator end() const { return iterator(); }
};

/// Ignores a duplicate.
void AddToSelection(Handle object);
/// Accepts an absent handle; closes the gap in order.
void RemoveFromSelection(Handle object);
bool IsInSelection(Handle object);
/// Puts `replacement` into the slot of `object`, keeping the order; when `replacement` is
/// already selected, `object`'s slot goes instead. False when `object` is not selected.
bool ReplaceInSelection(Handle object, Handle replacement);
void ClearSelection();
/// The box of the live selected objects; the empty box when there are none.
Box2D GetSelectionBox();

/// Moves the selected objects (a group's members) to the front of a layer, inside its own
/// change bracket (= MoveSelectionToList). Gives how many objects moved, none when `layer` is
/// not a layer.
std::optional<std::size_t> MoveSelectionToLayer(Handle layer);

/// Whether a node code carries the user's mark (NodeMark).
bool TestNodeCodeFlag(std::uint8_t code);
/// Takes the node marks off every path of an object, inside compounds too (= MarkEntity,
/// RefreshPathNodes).
void ClearNodeMarks(Handle object);
/// Whether the host takes over a click on this selected object; never here.
bool TestHandOver(Handle object);

// Idle: selection marks are drawn by a screen that isn't there.
void HideSelectionMarks();
void ToggleSelectionMarks(Handle object);

}  // namespace host
