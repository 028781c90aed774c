#pragma once
// Reading, editing, copying and deleting document objects.

#include <cstddef>
#include <iterator>
#include <optional>
#include <span>

#include "host/entity.h"
#include "host/panel_info.h"

namespace host {

/// Read-only. Handle 0 and handles never given out read as a dead record. Records never move:
/// the reference stays valid until the document is reset, and a pointer into its detail while
/// the detail keeps its kind (see EntityDetail).
const EntityRecord& GetEntityRecord(Handle handle);
/// The record for a direct write: saved for undo and marked stale. Null for a dead handle.
EntityRecord* EditEntityRecord(Handle handle);

/// The members of a list (a head, a layer record or a container), first to last.
class MemberRange {
 public:
  class iterator {
   public:
    using value_type = Handle;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    explicit iterator(Handle at) : at_(at), next_(NextOf(at)) {}
    Handle operator*() const { return at_; }
    /// Steps to the successor read before this member was visited, so that the member may be
    /// deleted or moved during the walk.
    iterator& operator++() {
      at_ = next_;
      next_ = NextOf(at_);
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const iterator& a, const iterator& b) { return a.at_ == b.at_; }

   private:
    static Handle NextOf(Handle at) { return at ? GetEntityRecord(at).next : kNoHandle; }
    Handle at_ = kNoHandle;
    Handle next_ = kNoHandle;
  };
  explicit MemberRange(Handle first) : first_(first) {}
  iterator begin() const { return iterator(first_); }
  iterator end() const { return iterator(); }

 private:
  Handle first_;
};

/// The head of a list: itself for a head, the child of a layer record or container.
Handle ListHeadOf(Handle list);
MemberRange Members(Handle list);
/// The number of members, without the head.
std::size_t CountChain(Handle list);

bool DeleteEntity(Handle object);
inline bool DiscardEntity(Handle object) { return DeleteEntity(object); }
/// Deletes a group record with all of its members.
bool DeleteGroupEntity(Handle group);
bool ClearEntityList(Handle list);

/// A deep copy behind `after`, or last in the list for 0.
Handle CopyEntity(Handle source, Handle list, Handle after = kNoHandle);
/// Copies an object as paths and compounds of paths (one compound for each glyph of a text),
/// with outer contours counter-clockwise and holes clockwise. False when nothing was copied.
bool CopyEntityAsPaths(Handle source, Handle list);
/// Moves an object behind `after`; `after` = the list puts it first.
bool RelinkEntity(Handle object, Handle list, Handle after);
/// Moves the objects, in order, to the end of a list.
bool AddToCompound(std::span<const Handle> objects, Handle list);

/// The exact box; the empty box for an object without extent.
Box2D GetEntityBox(Handle object);
Box2D GetListBox(Handle list);

Handle CreateLineEntity(Handle list, Point2D start, Point2D end);
Handle CreateEllipseEntity(Handle list, Point2D centre, Point2D radii, double angle = 0.0);
Handle CreateRectangleEntity(Handle list, Point2D centre, Point2D half_sizes, double angle = 0.0,
                             const RectangleDetail& detail = {});
Handle CreateBoxEntity(Handle list, Point2D centre, Point2D half_sizes, double angle = 0.0);

/// Groups: members stay in their layers and carry the group number of a kind-17 record.
void SetEntityGroup(Handle object, std::int32_t group);
Handle DefineEntityGroup(std::int32_t group);
Handle GetGroupOfMember(Handle object);
/// True unless every member of the group with this number lies on a hidden layer.
bool IsLayerWordSet(std::int32_t group);

/// A rotated rectangle: the unrotated box about the centre, and the angle about it.
struct Frame {
  Point2D centre;
  Point2D half_sizes;
  double angle = 0.0;
};
/// The frame of an ellipse, box, rectangle or panel record; none for other kinds.
std::optional<Frame> GetRotatedFrame(Handle object);
/// The frame of a panel layout (a container of sub-kind 5); none when it holds no panel record.
std::optional<Frame> GetPanelLayoutFrame(Handle layout);

/// What a layout's panel record holds beyond its geometry.
struct PanelRecordValues {
  Frame frame;
  PanelDetail detail;
};
/// The panel record (kind 15) of a layout, last among its members; 0 on failure.
Handle CreatePanelEntity(Handle layout, const PanelRecordValues& values);
/// A strip record (kind 16) last in a layout, holding the first `panel_count` panel steps of
/// HostState::panel_sizes; 0 on failure.
Handle CreateStripEntity(Handle layout, double step, int panel_count);

enum class RegMarkStyle : int { kCross = 0, kCircledCross = 1, kRectangle = 2 };
/// A registration mark: a compound of paths in the registration list. A cross or a circled
/// cross stands at `first` with the size `size` (the arm's length and the circle's diameter); a
/// rectangle spans the box from `first` to `second`. 0 on failure.
Handle CreateRegMarkEntity(Point2D first, Point2D second, double size, RegMarkStyle style);

}  // namespace host
