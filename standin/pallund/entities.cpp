// Reading, editing, linking, copying and deleting document objects.

#include "host/entities.h"

#include <cmath>
#include <utility>
#include <vector>

#include "standin/pallund/document.h"
#include "standin/pallund/internal.h"

namespace host {

using standin::pallund::Change;
using standin::pallund::Doc;
using standin::pallund::Document;
using standin::pallund::IsProtectedKind;
using standin::pallund::ObjectOfRecord;

namespace {

/// A container whose membership changes has to be finished anew.
void NoteMembershipChange(Handle head) {
  // A layer or a host list as holder is left unmarked. MarkStale also makes a path's running sums
  // unusable here, so a caller that has kept them right must mark the holder itself.
  const Handle holder = Doc().Read(head).owner;
  if (Doc().Read(holder).kind == EntityKind::kContainer) Doc().MarkStale(holder);
}

// Climbs from the list head through the owners, so the object itself counts as inside. Callers
// refuse such a move: a compound linked into its own list, or one below it, would close a ring of
// owners.
bool IsInside(Handle object, Handle list_head) {
  for (Handle at = list_head; Doc().Exists(at); at = Doc().Read(at).owner) {
    if (at == object) return true;
  }
  return false;
}

/// A copy of one record and everything below it, linked behind `after` in `head`.
Handle CopyTree(Handle source, Handle head, Handle after) {
  Document& doc = Doc();
  EntityRecord copy = doc.Read(source);
  copy.flags &= static_cast<std::uint16_t>(~entity_flag::kScratchMarks);
  copy.next = copy.previous = copy.owner = copy.last = copy.child = kNoHandle;
  // The target list alone decides whether the copy is outside undo, wherever the source lives.
  const bool scratch = doc.Meta(head).scratch;
  const Handle handle = doc.Allocate(std::move(copy), scratch);
  const Handle source_head = doc.Read(source).child;
  if (doc.Read(source_head).kind == EntityKind::kListHead) {
    const Handle new_head = doc.AddListHead(handle, scratch);
    for (Handle member : Members(source_head)) CopyTree(member, new_head, kNoHandle);
  }
  // Linked only when everything below it is copied: with the source's own list as the target, an
  // earlier link would let the walk above reach the new copy and copy it too.
  doc.LinkAfter(handle, head, after);
  const standin::pallund::RecordMeta& from = doc.Meta(source);
  // The box came over with the record, and PathBox returns it without reading the nodes while this
  // mark is set.
  doc.Meta(handle).sums_valid = from.sums_valid;
  if (const standin::pallund::PathSums* sums = doc.FindSums(source); from.sums_valid && sums) {
    // Copied out first, as the pointer from FindSums holds only until the next call of Sums.
    standin::pallund::PathSums copied;
    copied.left_start = sums->left_start;
    copied.twice_area = sums->twice_area;
    doc.Sums(handle) = copied;
  }
  if (from.stale) doc.MarkStale(handle, /*sums_too=*/false);
  return handle;
}

Handle CreateShape(Handle list, const EntityRecord& shape) {
  Document& doc = Doc();
  const Handle head = ListHeadOf(list);
  if (!doc.IsLive(head)) return kNoHandle;
  // Tested before anything is stored, so a refused shape leaves neither a record nor an undo
  // entry.
  for (double value : {shape.x0, shape.y0, shape.x1, shape.y1, shape.angle}) {
    if (!std::isfinite(value)) return kNoHandle;
  }
  const Handle handle = doc.AllocateLast(EntityRecord(shape), head);
  NoteMembershipChange(head);
  doc.touched_this_command.push_back(doc.TopLevel(handle));
  return handle;
}

/// Whether an object can go behind `after` in the list of `head`: the head itself, 0 for last,
/// or a live member. A deleted member keeps its links and its owner, but it is out of the list,
/// and an object linked behind it would be out of reach of every walk.
bool UsableAfter(Handle after, Handle head) {
  const Document& doc = Doc();
  if (after == kNoHandle || after == head) return true;
  return doc.IsLive(after) && doc.Read(after).owner == head;
}

}  // namespace

const EntityRecord& GetEntityRecord(Handle handle) { return Doc().Read(handle); }

EntityRecord* EditEntityRecord(Handle handle) {
  Document& doc = Doc();
  if (!doc.IsLive(handle)) return nullptr;
  doc.MarkStale(ObjectOfRecord(handle));
  doc.touched_this_command.push_back(doc.TopLevel(handle));
  // The journal saves the whole record here, before the caller changes it. It does so once in each
  // undo step, so a pointer kept into a later step would change the record with nothing saved
  // there.
  return &doc.Write(handle, Change::kAll);
}

// Takes a list head or a record with one as its child, such as a container. Only the named record
// is tested for death, not a head found below it.
Handle ListHeadOf(Handle list) {
  const EntityRecord& record = Doc().Read(list);
  if (record.dead) return kNoHandle;
  if (record.kind == EntityKind::kListHead) return list;
  if (Doc().Read(record.child).kind == EntityKind::kListHead) return record.child;
  return kNoHandle;
}

MemberRange Members(Handle list) {
  const Handle head = ListHeadOf(list);
  return MemberRange(head ? Doc().Read(head).next : kNoHandle);
}

std::size_t CountChain(Handle list) {
  std::size_t count = 0;
  for ([[maybe_unused]] Handle member : Members(list)) ++count;
  return count;
}

bool DeleteEntity(Handle object) {
  Document& doc = Doc();
  const EntityRecord& record = doc.Read(object);
  // Deleting twice succeeds, and so does a handle that names no record, as Read gives a dead one
  // for it.
  if (record.dead) return true;
  if (object < lists::kFirstObject || IsProtectedKind(record.kind)) return false;
  const Handle head = record.owner;
  // A path that loses its last node keeps its running sums, those without that node.
  const Handle holder = doc.Read(head).owner;
  const bool sums_kept = record.IsNode() && standin::pallund::DropLastNodeSums(holder, object);
  doc.Unlink(object);
  if (sums_kept) {
    // NoteMembershipChange would make the kept sums unusable.
    doc.MarkStale(holder, /*sums_too=*/false);
  } else {
    NoteMembershipChange(head);
  }
  // A dead record keeps its next, so ClearEntityList and DeleteGroupEntity can delete the member
  // they stand on and walk on.
  doc.MarkDead(object);
  return true;
}

bool DeleteGroupEntity(Handle group) {
  Document& doc = Doc();
  const EntityRecord& record = doc.Read(group);
  if (record.dead) return true;
  if (record.kind != EntityKind::kGroup) return false;
  const std::int32_t number = record.group;
  for (Handle layer_list : {lists::kDrawingLayers, lists::kPanelLayers}) {
    for (Handle layer : Members(layer_list)) {
      for (Handle member : Members(layer)) {
        if (doc.Read(member).group == number) DeleteEntity(member);
      }
    }
  }
  return DeleteEntity(group);
}

bool ClearEntityList(Handle list) {
  const Handle head = ListHeadOf(list);
  if (!Doc().Exists(head)) return false;
  // DeleteEntity refuses a protected member, which stays in the list; the result is true all the
  // same.
  for (Handle member : MemberRange(Doc().Read(head).next)) DeleteEntity(member);
  return true;
}

Handle CopyEntity(Handle source, Handle list, Handle after) {
  Document& doc = Doc();
  const Handle head = ListHeadOf(list);
  if (!doc.IsLive(source) || !doc.IsLive(head) || IsProtectedKind(doc.Read(source).kind)) {
    return kNoHandle;
  }
  if (!UsableAfter(after, head)) return kNoHandle;
  const Handle copy = CopyTree(source, head, after);
  NoteMembershipChange(head);
  doc.touched_this_command.push_back(doc.TopLevel(copy));
  return copy;
}

bool RelinkEntity(Handle object, Handle list, Handle after) {
  Document& doc = Doc();
  const Handle head = ListHeadOf(list);
  if (!doc.IsLive(object) || !doc.IsLive(head) || IsProtectedKind(doc.Read(object).kind) ||
      IsInside(object, head)) {
    return false;
  }
  // The list's own handle means the front, as its head does: with container 40 and head 41, an
  // `after` of 40 becomes 41. UsableAfter would refuse 40, which is no member of 41.
  if (after == list) after = head;
  if (after == object) return true;
  if (!UsableAfter(after, head)) return false;
  // Read before LinkAfter gives the object a new owner, as the old holder has to be finished too.
  const Handle from = doc.Read(object).owner;
  doc.Unlink(object);
  doc.LinkAfter(object, head, after);
  NoteMembershipChange(from);
  NoteMembershipChange(head);
  return true;
}

// Unusable objects are skipped: of three handles with one dead, two can still move and the result
// is true. Each goes last, in the order given, so one already in the list moves to its end.
bool AddToCompound(std::span<const Handle> objects, Handle list) {
  Document& doc = Doc();
  const Handle head = ListHeadOf(list);
  if (!doc.IsLive(head)) return false;
  bool moved = false;
  for (Handle object : objects) {
    if (!doc.IsLive(object) || IsProtectedKind(doc.Read(object).kind) || IsInside(object, head)) {
      continue;
    }
    const Handle from = doc.Read(object).owner;
    doc.Unlink(object);
    doc.LinkLast(object, head);
    NoteMembershipChange(from);
    moved = true;
  }
  if (moved) NoteMembershipChange(head);
  return moved;
}

namespace {

/// A shape's record: its kind, its two points (the ends of a line; the centre and the radii or
/// half sizes of the others) and its turn.
EntityRecord ShapeRecord(EntityKind kind, Point2D first, Point2D second, double angle) {
  EntityRecord shape;
  shape.kind = kind;
  shape.x0 = first.x;
  shape.y0 = first.y;
  shape.x1 = second.x;
  shape.y1 = second.y;
  shape.angle = angle;
  return shape;
}

}  // namespace

Handle CreateLineEntity(Handle list, Point2D start, Point2D end) {
  return CreateShape(list, ShapeRecord(EntityKind::kLine, start, end, 0.0));
}

Handle CreateEllipseEntity(Handle list, Point2D centre, Point2D radii, double angle) {
  return CreateShape(list, ShapeRecord(EntityKind::kEllipse, centre, radii, angle));
}

Handle CreateRectangleEntity(Handle list, Point2D centre, Point2D half_sizes, double angle,
                             const RectangleDetail& detail) {
  EntityRecord rectangle = ShapeRecord(EntityKind::kRectangle, centre, half_sizes, angle);
  rectangle.detail = detail;
  return CreateShape(list, rectangle);
}

Handle CreateBoxEntity(Handle list, Point2D centre, Point2D half_sizes, double angle) {
  return CreateShape(list, ShapeRecord(EntityKind::kBox, centre, half_sizes, angle));
}

}  // namespace host

namespace standin::pallund {

// DeleteEntity, CopyEntity, RelinkEntity and AddToCompound all refuse these kinds.
bool IsProtectedKind(host::EntityKind kind) {
  return kind == host::EntityKind::kListHead || kind == host::EntityKind::kLayer ||
         kind == host::EntityKind::kColour;
}

host::EntityRecord* RecordEditor::Edit(host::Handle handle) {
  Document& doc = Doc();
  if (!doc.IsLive(handle)) return nullptr;
  const host::EntityRecord& record = doc.Read(handle);
  // The holder and its outermost object are looked up once for records that follow each other from
  // one list: for 500 nodes of a path, at the first alone. This holds only while the holder is not
  // relinked between calls.
  if (record.owner != list_) {
    list_ = record.owner;
    holder_ = doc.Parent(handle);
    holder_is_container_ = doc.Read(holder_).kind == host::EntityKind::kContainer;
    holder_top_ = holder_is_container_ ? doc.TopLevel(holder_) : host::kNoHandle;
  }
  const bool held = record.IsNode() || record.kind == host::EntityKind::kTextRun;
  doc.MarkStale(held && holder_is_container_ ? holder_ : handle);
  const host::Handle top = holder_is_container_ ? holder_top_ : handle;
  // Drops only repeats in a row: an object edited, left for another and edited again is noted
  // twice.
  if (top != noted_top_) {
    doc.touched_this_command.push_back(top);
    noted_top_ = top;
  }
  // Only the points may change through this pointer; the journal may have saved nothing else, so
  // undo could not put back a changed flag.
  return &doc.Write(handle, Change::kPoints);
}

// Goes up one container at most: a node of a path inside a compound gives the path, where TopLevel
// gives the outermost object.
host::Handle ObjectOfRecord(host::Handle handle) {
  const host::EntityRecord& record = Doc().Read(handle);
  if (record.IsNode() || record.kind == host::EntityKind::kTextRun) {
    const host::Handle holder = Doc().Parent(handle);
    if (Doc().Read(holder).kind == host::EntityKind::kContainer) return holder;
  }
  return handle;
}

}  // namespace standin::pallund
