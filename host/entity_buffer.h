#pragma once
// The host's one work buffer for editing an object in place: load a record into it, change it,
// and write it back over the object or as a new object.

#include <cstdint>
#include <vector>

#include "host/entity.h"
#include "host/geometry_types.h"
#include "host/selection.h"

namespace host {

/// The record last loaded, with its detail. Only loading and the buffer calls change it; its
/// links mean nothing until it is written.
EntityRecord& EntityBuffer();

/// Copies an object's record with its detail into the buffer; false for a dead handle or a
/// list head, layer or colour.
bool LoadEntity(Handle object);
/// Writes the buffer over the object: everything but the links, so the object keeps its handle
/// and its place. False when the object is dead or protected, or the buffer holds a coordinate
/// that is not finite.
bool ReplaceEntity(Handle object);
/// A new object from the buffer in `list` behind `after` (`after` == the list puts it first,
/// 0 last), given as its handle; 0 on failure. A container made so gets a new, empty head.
Handle CreateEntityFromBuffer(Handle list, Handle after);
/// The same, last in the list.
Handle AddEntityFromBuffer(Handle list);
/// Brings the buffer's arc box up to date with its centre, radius and angles.
void CloseBufferEdit();
/// Opens a group's rebuild in a selection walk; nothing to do here, and it succeeds.
bool BeginReplaceGroup(Handle group);
/// Sets (true) or clears the direction flag of the object in the buffer: counter-clockwise.
void SetBufferDirection(bool counter_clockwise);

/// Moves every point of the buffer's object by the offset, control points, an arc's centre and
/// a text's anchor and arc centre included; lengths and angles stay.
void ShiftEntities(Point2D offset);
/// Turns the buffer's object counter-clockwise about the centre: points and control points
/// turn, and the angles of ellipses, boxes, rectangles and texts and an arc's start gain the
/// angle (radians).
void RotateEntities(Point2D centre, double angle);

/// Where a copying walk over the selection writes. At the top a copy goes last into the list of
/// the object it is made from; inside a copied container its members follow into the new head,
/// and a copied group's members go to their sources' layers with the new group's number.
class CopyTarget {
 public:
  /// Whether the walk is at the top, outside every copied container and group.
  bool AtTop() const { return levels_.empty(); }

 private:
  friend bool BeginEntityCopy(CopyTarget& target, Handle source);
  friend Handle SelectionWalkEnter(CopyTarget& target, WalkMode mode);
  friend bool SelectionWalkLeave(CopyTarget& target);
  struct Level {
    Handle copy = kNoHandle;
    Handle head = kNoHandle;  // a container copy's head; 0 for a group
    std::int32_t group = 0;   // a group copy's number
  };
  std::vector<Level> levels_;
  Handle source_ = kNoHandle;
};
/// Starts the copy of one object of the walk (a leaf, or a container or group being entered):
/// the buffer, as loaded from `source` and transformed, is what SelectionWalkEnter writes. False
/// for a dead source.
bool BeginEntityCopy(CopyTarget& target, Handle source);
/// Writes the buffer as the copy; with mode kEnter the copy is a container or group that the
/// walk's next items go into. Gives the copy's handle (a group's new record), 0 on failure.
Handle SelectionWalkEnter(CopyTarget& target, WalkMode mode);
/// Finishes the innermost container or group copy and climbs back out of it; false when the
/// walk is at the top.
bool SelectionWalkLeave(CopyTarget& target);
/// Completes the copy of a top-level group; nothing is left to do here, and it succeeds for a
/// live source.
bool EndGroupCopy(Handle source_group);

}  // namespace host
