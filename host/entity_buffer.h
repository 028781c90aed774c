#pragma once
// The host's one work buffer for editing an object in place: load a record into it, change it,
// and write it back over the object or as a new object.

#include "host/entity.h"

namespace host {

/// The record last loaded, with its detail. Only loading and the buffer calls change it; its
/// links mean nothing until it is written.
EntityRecord& EntityBuffer();

/// Copies an object's record with its detail into the buffer; false for a dead handle or a
/// list head, layer or colour.
bool LoadEntity(Handle object);
/// A blank node of a kind (line or curve) and code in the buffer, for a path's node list;
/// a curve node's control record starts at the origin.
void LoadNodeAs(Handle head, EntityKind kind, std::uint8_t code);
/// Brings a node written from the buffer up to date; nothing to do here, and it succeeds.
bool UpdateNode(Handle node);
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

}  // namespace host
