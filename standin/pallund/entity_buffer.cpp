// The one work buffer: records are loaded into it whole and written back through the document,
// so that every change is journalled for undo like any other.

#include "host/entity_buffer.h"

#include <cmath>
#include <type_traits>

#include "host/entities.h"
#include "host/geometry.h"
#include "host/messages.h"
#include "standin/pallund/document.h"
#include "standin/pallund/internal.h"
#include "standin/session.h"

namespace {

/// Buffer writes left before they fail; off when negative.
int buffer_writes_left = -1;

}  // namespace

namespace standin {

// With a count of 2, the next two write checks pass and the third and all later ones fail, until
// the count is set again or reset. A negative count turns the failure off.
void FailBufferWritesAfter(int count) { buffer_writes_left = count; }

}  // namespace standin

namespace standin::pallund {

void ResetBufferWriteFailure() { buffer_writes_left = -1; }

}  // namespace standin::pallund

namespace host {

using standin::pallund::Change;
using standin::pallund::Doc;
using standin::pallund::Document;
using standin::pallund::IsProtectedKind;
using standin::pallund::ObjectOfRecord;

namespace {

// Refuses NaN and infinity in the frame numbers, then in whichever detail the record holds. A
// record with neither curve nor arc detail is judged by its frame and angle alone.
bool HasFiniteGeometry(const EntityRecord& record) {
  for (double value : {record.x0, record.y0, record.x1, record.y1, record.angle}) {
    if (!std::isfinite(value)) return false;
  }
  if (const auto* control = record.As<CurveControl>()) {
    return IsFinite(control->control1) && IsFinite(control->control2) && IsFinite(control->end);
  }
  if (const auto* arc = record.As<ArcDetail>()) {
    return IsFinite(arc->centre) && std::isfinite(arc->radius) && std::isfinite(arc->start) &&
           std::isfinite(arc->sweep);
  }
  return true;
}

/// Whether the failing host of a test lets this write through.
bool WriteAllowed() {
  if (buffer_writes_left < 0) return true;
  // The count stays at zero, so failure persists rather than striking once.
  if (buffer_writes_left == 0) return false;
  --buffer_writes_left;
  return true;
}

bool IsWritable(const EntityRecord& buffer) {
  // WriteAllowed comes first, so a write refused for its kind or geometry still uses up one of the
  // counted writes.
  return WriteAllowed() && !IsProtectedKind(buffer.kind) && buffer.kind != EntityKind::kNone &&
         HasFiniteGeometry(buffer);
}

}  // namespace

// All callers share this one record, so each load overwrites whatever was being prepared.
EntityRecord& EntityBuffer() {
  static EntityRecord buffer;
  return buffer;
}

// On false the buffer keeps its former contents.
bool LoadEntity(Handle object) {
  const Document& doc = Doc();
  if (!doc.IsLive(object) || IsProtectedKind(doc.Read(object).kind)) return false;
  EntityBuffer() = doc.Read(object);
  return true;
}

// Starts from a fresh record, so nothing of the last load carries over. Only a curve node gets
// control points, which As<CurveControl> can then find.
void LoadNodeAs(Handle head, EntityKind kind, std::uint8_t code) {
  EntityRecord node;
  node.kind = kind;
  node.code = code;
  node.owner = head;
  if (kind == EntityKind::kCurveNode) node.detail = CurveControl{};
  EntityBuffer() = node;
}

bool UpdateNode(Handle /*node*/) { return true; }

bool ReplaceEntity(Handle object) {
  Document& doc = Doc();
  const EntityRecord& buffer = EntityBuffer();
  if (!doc.IsLive(object) || IsProtectedKind(doc.Read(object).kind) || !IsWritable(buffer)) {
    return false;
  }
  // The buffer may hold links from another record or an earlier state, so the object's own are
  // saved before the copy and put back after it. Kind and owner are likewise read before the
  // overwrite.
  const standin::pallund::RecordLinks links = standin::pallund::RecordLinks::Of(doc.Read(object));
  const Handle owner = ObjectOfRecord(object);
  const bool same_kind = doc.Read(object).kind == buffer.kind;
  doc.touched_this_command.push_back(doc.TopLevel(object));
  EntityRecord& record = doc.Write(object, Change::kAll);
  record = buffer;
  links.WriteTo(record);
  // A path's last node rewritten in place keeps the path's running sums.
  const bool sums_kept = same_kind && standin::pallund::UpdateLastNodeSums(owner, object);
  doc.MarkStale(owner, /*sums_too=*/!sums_kept);
  return true;
}

Handle CreateEntityFromBuffer(Handle list, Handle after) {
  Document& doc = Doc();
  const Handle head = ListHeadOf(list);
  if (!doc.IsLive(head) || !IsWritable(EntityBuffer())) return kNoHandle;
  // A caller may name the list itself as the place to insert; that means its head. Any other given
  // place must belong to this same list, or nothing is created.
  if (after == list) after = head;
  if (after != kNoHandle && after != head && doc.Read(after).owner != head) return kNoHandle;
  // Flags and links are cleared on a copy, so the buffer can serve for further objects.
  EntityRecord record = EntityBuffer();
  record.flags &= static_cast<std::uint16_t>(~entity_flag::kScratchMarks);
  standin::pallund::RecordLinks{}.WriteTo(record);
  const bool scratch = doc.Meta(head).scratch;
  const Handle handle = doc.Allocate(record, scratch);
  // A container needs a list head of its own before it can take members; it shares the scratch
  // state of the list it goes into.
  if (record.kind == EntityKind::kContainer) doc.AddListHead(handle, scratch);
  doc.LinkAfter(handle, head, after);
  doc.MarkStale(ObjectOfRecord(handle));
  doc.touched_this_command.push_back(doc.TopLevel(handle));
  return handle;
}

Handle AddEntityFromBuffer(Handle list) { return CreateEntityFromBuffer(list, kNoHandle); }

void SetBufferDirection(bool counter_clockwise) {
  EntityRecord& buffer = EntityBuffer();
  if (counter_clockwise) {
    buffer.flags |= entity_flag::kSolid;
  } else {
    buffer.flags &= static_cast<std::uint16_t>(~entity_flag::kSolid);
  }
}

}  // namespace host

namespace host {

// Neither ReplaceEntity nor CreateEntityFromBuffer works out an arc's box, so this must run after
// its detail changes and before the write. Centre (0, 0), radius 10, start 0 and a half-turn sweep
// give about (-10, 0) to (10, 10): the top comes from the quarter turn passed, not from the ends.
void CloseBufferEdit() {
  EntityRecord& buffer = EntityBuffer();
  const auto* arc = buffer.As<ArcDetail>();
  if (buffer.kind != EntityKind::kArc || arc == nullptr) return;
  const Box2D box = GetArcEndPoints(arc->centre, arc->radius, arc->start, arc->sweep);
  buffer.x0 = box.min.x;
  buffer.y0 = box.min.y;
  buffer.x1 = box.max.x;
  buffer.y1 = box.max.y;
}

bool BeginReplaceGroup(Handle /*group*/) { return true; }

}  // namespace host
