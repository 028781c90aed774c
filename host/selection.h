#pragma once
// The ordered selection: a growing array of slots and HostState::selection_count.
// Deleting an object never touches the slots or the count; walks skip dead handles.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/entity.h"
#include "host/geometry_types.h"
#include "host/records.h"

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

/// What a step of the selection walk meets.
enum class WalkMode : int { kLeaf = 0, kLeave = 1, kEnter = 2 };
struct SelectionItem {
  Handle handle = kNoHandle;
  WalkMode mode = WalkMode::kLeaf;
  Handle list = kNoHandle;  // the list that holds it
  bool selected = false;    // a selected top-level object
  std::uint32_t slot = 0;   // its selection slot, when selected
};
/// A depth-first walk over the selected objects, or over one object: groups and containers are
/// entered and left, and a path's leaves are its nodes; a top-level object that is not entered
/// (a line, an ellipse) is a leaf itself. Dead objects are passed over.
class SelectionWalk {
 public:
  SelectionWalk() = default;
  /// A walk over one object, as though it alone were selected.
  explicit SelectionWalk(Handle object) : single_(object), single_pending_(true) {}

 private:
  friend std::optional<SelectionItem> NextSelectionItem(SelectionWalk& walk);
  struct Level {
    Handle container = kNoHandle;
    Handle list = kNoHandle;
    bool selected = false;
    std::uint32_t slot = 0;
    std::vector<Handle> members;
    std::vector<Handle> member_lists;
    std::size_t next = 0;
  };
  std::vector<Level> levels_;
  SelectionCursor cursor_;
  Handle single_ = kNoHandle;
  bool single_pending_ = false;
};
/// The walk's next step; none at its end.
std::optional<SelectionItem> NextSelectionItem(SelectionWalk& walk);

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
/// The box of every point, control points included, of the selected objects as
/// CopyEntityAsPaths would convert them; the empty box when nothing is selected.
Box2D GetSelectionExtent();
/// Brings the host's selection up to date after a walk (flag 1 after copies were made): stale
/// objects are finished.
void UpdateSelectionState(int flag);

/// Moves the selected objects by the offset, inside a change bracket of its own; an empty
/// selection is done at once. False when an object could not be moved.
bool MoveSelection(Point2D offset);
/// The same on copies, which become the selection; the originals stay.
bool MoveSelectionCopy(Point2D offset);

/// Moves the selected objects (a group's members) to the front of a layer, inside its own
/// change bracket (= MoveSelectionToList). Gives how many objects moved, none when `layer` is
/// not a layer (the guide list is taken as one).
std::optional<std::size_t> MoveSelectionToLayer(Handle layer);

/// Whether a node code carries the user's mark (NodeMark).
bool TestNodeCodeFlag(std::uint8_t code);
/// Toggles the user's mark of the first node of a path within the near tolerance of the point;
/// a closed path's start and last node are one vertex and toggle together. False when no node
/// is there.
bool PickNodeAtPoint(Handle path, Point2D point);
/// Whether a drag on a selected object moves the selection: several objects are selected.
bool DragMovesSelection();
/// Takes the node marks off every path of an object, inside compounds too (= MarkEntity,
/// RefreshPathNodes).
void ClearNodeMarks(Handle object);
/// What lies at a client point on one object: 0 nothing, 4 its body (the point within the near
/// tolerance of its box), 1 a handle of its frame, or with mode 1 3 for one of its path nodes
/// (which becomes HostState::current_node).
enum class EntityHit : int { kMiss = 0, kFrameHandle = 1, kNode = 3, kBody = 4 };
int HitTestEntity(Handle object, ClientPoint point, int mode);

/// Whether the host takes over a click on this selected object; never here.
bool TestHandOver(Handle object);

// Idle: selection marks are drawn by a screen that isn't there.
void HideSelectionMarks();
void ToggleSelectionMarks(Handle object);
/// Tells the screen that everything that may be picked is selected.
void SelectAllEntities();

}  // namespace host
