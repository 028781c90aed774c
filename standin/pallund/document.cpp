/*
 * Keeps a drawing as records in numbered slots, joined into lists by handles, and journals changes
 * to them so that a step can be taken back. Drawing records have their earlier state saved in the
 * open step by Save, at first touch, and the record's meta remembers which step holds it and
 * where; scratch records are left out of the journal. Saving therefore has to come before the
 * change it covers. CloseStep keeps a step only if Changed finds a difference, and Restore writes
 * the saved states back. Linking, killing and moving between scratch and drawing all feed the same
 * journal.
 */
#include "standin/pallund/document.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <variant>

namespace standin::pallund {

static_assert(sizeof(RecordMeta) == 8, "the meta of every record, most of them nodes, stays small");
static_assert(sizeof(EntityRecord) == 80, "most records are nodes: a record stays small");

namespace {

/// The first byte of a raster row (from the top).
std::uint8_t* RowBits(host::RasterImageRecord& raster, int row) {
  // The cast comes before the product, so a large row times row_bytes is not worked out in int.
  // With 8 bytes to a row, row 3 starts at byte 24.
  return raster.bits.data() + static_cast<std::ptrdiff_t>(row) * raster.row_bytes;
}

/// The bits that only mark a record for the user or a command: a change of them alone is no
/// change of the drawing.
constexpr std::uint8_t kMarkCodeBits = host::node_code::kMark;
constexpr std::uint16_t kMarkFlagBits = host::entity_flag::kScratchMarks;

bool SameLayout(const host::ArcTextRecord& a, const host::ArcTextRecord& b) {
  // The tuple holds references into r, so r has to be taken by reference; a copy would be gone
  // before the comparison reads it. Numbers are compared exactly, without a tolerance.
  auto fields = [](const host::ArcTextRecord& r) {
    return std::tie(r.anchor, r.alignment, r.on_arc, r.orientation, r.invert, r.placement,
                    r.width_ratio, r.height, r.tracking, r.centre, r.radius, r.start_angle, r.angle,
                    r.slant, r.mirrored, r.line_advance, r.word_spacing);
  };
  return fields(a) == fields(b);
}

bool SameCharacters(const std::vector<host::TextCharRecord>& a,
                    const std::vector<host::TextCharRecord>& b) {
  auto fields = [](const host::TextCharRecord& c) {
    return std::tie(c.code, c.kerning, c.font, c.style, c.size, c.slant, c.rise);
  };
  // Equal lengths are settled first, as the loop indexes b by the size of a.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fields(a[i]) != fields(b[i])) return false;
  }
  return true;
}

// One overload for each kind of detail. SameDetailOf picks it by the type held, so a new kind of
// detail needs an overload here, and a new field has to be added to its comparison or a change of
// it alone would go unnoticed.
struct SameDetail {
  bool operator()(const std::monostate&, const std::monostate&) const { return true; }
  bool operator()(const host::CurveControl& a, const host::CurveControl& b) const {
    return a.control1 == b.control1 && a.control2 == b.control2 && a.end == b.end;
  }
  bool operator()(const host::ArcDetail& a, const host::ArcDetail& b) const {
    return std::tie(a.centre, a.radius, a.start, a.sweep) ==
           std::tie(b.centre, b.radius, b.start, b.sweep);
  }
  bool operator()(const host::RectangleDetail& a, const host::RectangleDetail& b) const {
    return std::tie(a.corner_height, a.corner_width, a.shape_value, a.rounded, a.corner_style) ==
           std::tie(b.corner_height, b.corner_width, b.shape_value, b.rounded, b.corner_style);
  }
  bool operator()(const host::TextDetail& a, const host::TextDetail& b) const {
    return std::tie(a.width_ratio, a.height, a.length, a.on_arc, a.arc_centre, a.arc_radius,
                    a.line_advance) == std::tie(b.width_ratio, b.height, b.length, b.on_arc,
                                                b.arc_centre, b.arc_radius, b.line_advance) &&
           SameLayout(a.layout, b.layout) && SameCharacters(a.characters, b.characters);
  }
  bool operator()(const host::PanelDetail& a, const host::PanelDetail& b) const {
    return std::tie(a.orientation, a.attribute1, a.attribute2, a.rotate, a.repeat, a.attribute3,
                    a.attribute4, a.page_gap, a.overlap, a.attribute5, a.attribute6, a.origin) ==
           std::tie(b.orientation, b.attribute1, b.attribute2, b.rotate, b.repeat, b.attribute3,
                    b.attribute4, b.page_gap, b.overlap, b.attribute5, b.attribute6, b.origin);
  }
  bool operator()(const host::StripDetail& a, const host::StripDetail& b) const {
    return a.panel_steps == b.panel_steps;
  }
  bool operator()(const host::ColourDetail& a, const host::ColourDetail& b) const {
    return std::tie(a.name, a.rgb, a.information, a.state) ==
           std::tie(b.name, b.rgb, b.information, b.state);
  }
};

bool SameDetailOf(const host::EntityDetail& a, const host::EntityDetail& b) {
  // Past this check both hold the same alternative, which is what lets the visit below dereference
  // As on b without a test.
  if (a.index() != b.index()) return false;
  return a.Visit([&](const auto& mine) {
    using Detail = std::remove_cvref_t<decltype(mine)>;
    // An empty detail has nothing to compare, so it is answered without asking b for its value.
    if constexpr (std::is_same_v<Detail, std::monostate>) {
      return true;
    } else {
      return SameDetail{}(mine, *b.As<Detail>());
    }
  });
}

/// Puts a handle into the last run when it follows it, else into a run of its own. Inline, as
/// it runs for every record made or deleted.
inline void AddToRuns(std::vector<HandleRun>& runs, Handle handle) {
  // With a last run of first 40 and count 3, handle 43 makes the count 4, while handle 45 starts a
  // new run {45, 1}. Only the last run is looked at, so handles arriving out of order cost more
  // runs but are still held.
  if (!runs.empty() && runs.back().first + runs.back().count == handle) {
    ++runs.back().count;
    return;
  }
  runs.push_back({handle, 1});
}

/// The raster rows of a step that changed none.
const std::vector<RasterRowEntry> kNoRows;

/// The host's own lists, by the handle of their heads.
constexpr Handle kHostLists[] = {
    host::lists::kColours,
    host::lists::kGroups,
    host::lists::kGuides,
    host::lists::kDrawingLayers,
    host::lists::kPanelLayers,
    host::lists::kRegistrationMarks,
    23,
    24,
    25,
    26,
    27,
    host::lists::kImportResult,
};

}  // namespace

// Returns the index of the new entry, which the caller keeps in the record's meta. Control points
// go into a vector of their own, so an entry without them carries just the kNoControl mark.
inline std::uint32_t PointsJournal::Save(Handle handle, const EntityRecord& record,
                                         const host::CurveControl* control) {
  PointsEntry entry{handle, PointsEntry::kNoControl, record.first(), record.second()};
  if (control != nullptr) {
    entry.control = static_cast<std::uint32_t>(controls.size());
    controls.emplace_back(*control);
  }
  const auto index = static_cast<std::uint32_t>(entries.size());
  entries.emplace_back(entry);
  return index;
}

// An entry with a control needs the record to hold a CurveControl still. That stays true because
// Save turns a points entry into a whole one before any change other than of points.
void PointsJournal::PutBack(const PointsEntry& entry, EntityRecord& record) const {
  record.x0 = entry.first.x;
  record.y0 = entry.first.y;
  record.x1 = entry.second.x;
  record.y1 = entry.second.y;
  if (entry.control != PointsEntry::kNoControl) {
    *record.As<host::CurveControl>() = controls[entry.control];
  }
}

// Compares points and controls alone; the rest of the record is not covered by a points entry.
bool PointsJournal::Holds(const PointsEntry& entry, const EntityRecord& record) const {
  if (record.first() != entry.first || record.second() != entry.second) return false;
  if (entry.control == PointsEntry::kNoControl) return true;
  const host::CurveControl& was = controls[entry.control];
  const host::CurveControl& now = *record.As<host::CurveControl>();
  return was.control1 == now.control1 && was.control2 == now.control2 && was.end == now.end;
}

// Built once and shared: Reset fills the reserved slots with copies of it, and Restore overwrites
// with it the records a step had created.
const EntityRecord& Document::DeadRecord() {
  static const EntityRecord dead = [] {
    EntityRecord record;
    record.dead = true;
    return record;
  }();
  return dead;
}

void Document::Reset() {
  slots_.clear();
  // Every handle below kFirstObject gets a slot, dead at first, so that a handle equals its index
  // in slots_ and objects stored later start at kFirstObject. The list heads among them are
  // brought to life in the next loop, which needs their slots to be there.
  for (Handle handle = 0; handle < host::lists::kFirstObject; ++handle) {
    slots_.emplace_back(EntityRecord(DeadRecord()), RecordMeta{});
  }
  for (Handle head : kHostLists) {
    EntityRecord& record = slots_[head].record;
    record = EntityRecord{};
    record.kind = EntityKind::kListHead;
    slots_[head].meta.scratch = host::lists::IsScratch(head);
  }
  may_hold_marks_.clear();
  sums_.Clear();
  stale_.clear();
  depth = 0;
  open_step.reset();
  history.clear();
  last_closed_id = 0;
  touched_this_command.clear();
}

Handle Document::AddListHead(Handle owner, bool scratch) {
  EntityRecord head;
  head.kind = EntityKind::kListHead;
  head.owner = owner;
  const Handle handle = Allocate(std::move(head), scratch);
  // The owner can be pointed at the head only now, as the handle is not known before the head is
  // stored.
  Write(owner, Change::kAll).child = handle;
  return handle;
}

// Meta for a record about to be stored. A drawing record counts as already saved in the recording
// step, so Save takes no earlier state of it; a scratch record has no tie to a step and does not
// open one.
RecordMeta Document::NewRecordMeta(bool scratch) {
  RecordMeta meta;
  meta.scratch = scratch;
  if (!scratch) {
    meta.saved_in_step = RecordingStep().id & RecordMeta::kLastStepId;
    meta.entry = RecordMeta::kCreatedInStep;
  }
  return meta;
}

Handle Document::Store(EntityRecord&& record, bool scratch) {
  // The handle is the index the record is about to get, so it has to be read before emplace_back.
  const auto handle = static_cast<Handle>(slots_.size());
  const RecordMeta meta = NewRecordMeta(scratch);
  if (!scratch) AddToRuns(RecordingStep().created, handle);
  slots_.emplace_back(std::move(record), meta);
  return handle;
}

// Hangs count records, already stored under consecutive handles from first, at the end of a list.
// It writes only the links of the head and the old last record; the owner and the links inside the
// run must be set already. The count has to be at least 1, as the new last is first + count - 1: a
// run of 5 from 100 ends at 104.
void Document::LinkStoredRun(Handle head, Handle last, Handle first, std::size_t count) {
  if (!slots_[head].meta.scratch) {
    std::vector<HandleRun>& runs = RecordingStep().created;
    const auto added = static_cast<std::uint32_t>(count);
    // As AddToRuns of each handle in turn: the run joins the last one when it follows it.
    if (!runs.empty() && runs.back().first + runs.back().count == first) {
      runs.back().count += added;
    } else {
      runs.push_back({first, added});
    }
  }
  Write(last == host::kNoHandle ? head : last, Change::kLinks).next = first;
  Write(head, Change::kLinks).last = static_cast<Handle>(first + count - 1);
}

// Appends a new record to the list of head. The record gets its links before it is stored, so only
// its neighbour and the head are written afterwards, and it takes its scratch state from the head.
Handle Document::AllocateLast(EntityRecord&& record, Handle head) {
  const Handle last = slots_[head].record.last;
  record.owner = head;
  record.previous = last;
  record.next = host::kNoHandle;
  if (record.IsNode() && (record.code & host::node_code::kMark) != 0) NoteMarksMayChange(head);
  const Handle handle = Store(std::move(record), slots_[head].meta.scratch);
  // In an empty list the head stands in for the previous record, so its next becomes the first
  // element.
  Write(last == host::kNoHandle ? head : last, Change::kLinks).next = handle;
  Write(head, Change::kLinks).last = handle;
  return handle;
}

// Enters an existing slot as created by this step, for a record that moves from scratch into the
// drawing.
void Document::SaveCreated(Handle handle) {
  UndoStep& step = RecordingStep();
  RecordMeta& meta = slots_[handle].meta;
  meta.saved_in_step = step.id & RecordMeta::kLastStepId;
  meta.entry = RecordMeta::kCreatedInStep;
  AddToRuns(step.created, handle);
}

// Saves the state of a record before a change, at most as much as the kind of change calls for:
// links, points or the whole record. For the current step, meta.entry is either the created mark,
// the killed mark, kPointsEntry joined with an index into the points journal, or a plain index
// into step.entries. A later, wider change in the same step widens the entry but keeps the first
// state.
void Document::Save(Handle handle, Change change) {
  RecordMeta& meta = slots_[handle].meta;
  if (meta.scratch) return;
  UndoStep& step = RecordingStep();
  const EntityRecord& record = slots_[handle].record;
  // A killed record has no journal entry yet, only its place in a run, so it goes on to get one
  // below instead of returning as saved.
  const bool killed = meta.saved_in_step == step.id && meta.entry == RecordMeta::kKilledInStep;
  if (meta.saved_in_step == step.id && !killed) {
    // A record that the step created is taken back whole; it needs no earlier state.
    if (meta.entry == RecordMeta::kCreatedInStep) return;
    if (RecordMeta::IsPointsEntry(meta.entry)) {
      // Only points changed so far, so the rest of the record is still as it was.
      if (change != Change::kPoints) SaveWholeInsteadOfPoints(step, meta, record);
      return;
    }
    JournalEntry& entry = step.entries[meta.entry];
    if (change != Change::kLinks && entry.kind == JournalEntry::Kind::kLinks) {
      // Only links changed so far, so the rest of the record is still as it was.
      entry.full = std::make_unique<EntityRecord>(record);
      // The copy has the links as they are now, so the saved ones are written over it to give the
      // state before the step.
      entry.links.WriteTo(*entry.full);
      entry.kind = JournalEntry::Kind::kAll;
    }
    return;
  }
  meta.saved_in_step = step.id & RecordMeta::kLastStepId;
  // A record with another detail (an arc's centre, a text's anchor) moves it with its points.
  const auto* control = record.As<host::CurveControl>();
  if (change == Change::kPoints && !killed && (control != nullptr || record.detail.index() == 0)) {
    if (!step.points) step.points = std::make_unique<PointsJournal>();
    // The flag bit tells this index from one into step.entries; SaveWholeInsteadOfPoints masks it
    // off again to find the entry.
    meta.entry = RecordMeta::kPointsEntry | step.points->Save(handle, record, control);
    return;
  }
  // The index is taken before the push_back at the end, which puts the entry at just that place.
  meta.entry = static_cast<std::uint32_t>(step.entries.size());
  JournalEntry entry{handle, JournalEntry::Kind::kLinks, RecordLinks::Of(record), nullptr};
  if (change != Change::kLinks) {
    entry.kind = JournalEntry::Kind::kAll;
    entry.full = std::make_unique<EntityRecord>(record);
  }
  if (killed) {
    // Dying was all the step did to it so far, so it was as it is now, but alive.
    entry.links.dead = false;
    if (entry.full) entry.full->dead = false;
  }
  step.entries.push_back(std::move(entry));
}

// Turns a points entry into a whole one. The current record is copied and the saved points are put
// back into the copy, which is right only while nothing but points has changed; so it has to run
// before the wider change is made.
void Document::SaveWholeInsteadOfPoints(UndoStep& step, RecordMeta& meta,
                                        const EntityRecord& record) {
  PointsEntry& points = step.points->entries[meta.entry & ~RecordMeta::kPointsEntry];
  auto whole = std::make_unique<EntityRecord>(record);
  step.points->PutBack(points, *whole);
  meta.entry = static_cast<std::uint32_t>(step.entries.size());
  step.entries.push_back(
      {points.handle, JournalEntry::Kind::kAll, RecordLinks::Of(record), std::move(whole)});
  // The entry is voided, not erased, because other records hold indices into this vector that
  // would shift. Changed and Restore skip entries without a handle.
  points.handle = host::kNoHandle;
}

// An object's owner is the head of its list, and the owner of that head is the object holding the
// list, so the parent is two steps up.
Handle Document::Parent(Handle handle) const {
  const Handle head = Read(handle).owner;
  return Exists(head) ? Read(head).owner : host::kNoHandle;
}

Handle Document::TopLevel(Handle handle) const {
  Handle at = handle;
  // Climbs while the parent is a container. For an object in container B, itself in container A,
  // which lies in a list of something else, the result is A; an object outside any container is
  // its own top level.
  for (Handle parent = Parent(at); Read(parent).kind == EntityKind::kContainer;
       parent = Parent(at)) {
    at = parent;
  }
  return at;
}

// May say yes without need, but a no has to be reliable. A node answers by its own bit and a list
// by its noted flag; an object whose child is not a list head is answered with yes, as no flag is
// kept for it.
bool Document::MayHoldNodeMarks(Handle object) const {
  const EntityRecord& record = Read(object);
  if (record.IsNode()) return (record.code & host::node_code::kMark) != 0;
  if (record.kind == EntityKind::kListHead) {
    return object < may_hold_marks_.size() && may_hold_marks_[object];
  }
  if (!Exists(record.child)) return false;
  if (Read(record.child).kind != EntityKind::kListHead) return true;
  return record.child < may_hold_marks_.size() && may_hold_marks_[record.child];
}

void Document::NoteMarksMayChange(Handle head) {
  // Every list above one noted is noted too, so the walk up stops at the first noted already.
  for (Handle at = head;; at = Parent(at)) {
    if (at < may_hold_marks_.size() && may_hold_marks_[at]) return;
    if (!Exists(at) || Read(at).kind != EntityKind::kListHead) return;
    // Grown to the number of slots at once, so that noting one list after another does not resize
    // each time. Handles past the end read as not noted.
    if (at >= may_hold_marks_.size()) may_hold_marks_.resize(slots_.size(), false);
    may_hold_marks_[at] = true;
  }
}

void Document::LinkLast(Handle object, Handle head) { LinkAfter(object, head, host::kNoHandle); }

// Puts object into the list of head behind after; kNoHandle means at the end, and the head itself
// means at the front. It overwrites the object's links without mending its old neighbours, so an
// object still in a list has to go through Unlink first. Putting 12 behind 10 in the list 10, 11
// gives 12 previous 10 and next 11, then 10 gets next 12 and 11 gets previous 12.
void Document::LinkAfter(Handle object, Handle head, Handle after) {
  const bool scratch = slots_[head].meta.scratch;
  // The object follows the list into or out of the drawing before its links change, so the journal
  // sees it in its new domain.
  if (slots_[object].meta.scratch != scratch) SetDomain(object, scratch);
  const EntityRecord& list = slots_[head].record;
  if (after == host::kNoHandle) after = list.last;
  const bool first = after == head || after == host::kNoHandle;
  // Read before any link is written, as the write to the head or to after replaces this very
  // value.
  const Handle before = first ? list.next : slots_[after].record.next;
  EntityRecord& record = Write(object, Change::kLinks);
  record.owner = head;
  record.previous = first ? host::kNoHandle : after;
  record.next = before;
  // A node may be marked through a reference taken before it came here.
  if (record.IsNode() || MayHoldNodeMarks(object)) NoteMarksMayChange(head);
  Write(first ? head : after, Change::kLinks).next = object;
  if (before == host::kNoHandle) {
    Write(head, Change::kLinks).last = object;
  } else {
    Write(before, Change::kLinks).previous = object;
  }
}

// Closes the gap the object leaves by joining its neighbours, with the head standing in at either
// end. The object's own owner, previous and next stay as they were; an object without a living
// owner is left alone.
void Document::Unlink(Handle object) {
  const EntityRecord& record = Read(object);
  const Handle head = record.owner;
  if (!Exists(head)) return;
  const Handle previous = record.previous;
  const Handle next = record.next;
  if (previous == host::kNoHandle) {
    Write(head, Change::kLinks).next = next;
  } else {
    Write(previous, Change::kLinks).next = next;
  }
  if (next == host::kNoHandle) {
    Write(head, Change::kLinks).last = previous;
  } else {
    Write(next, Change::kLinks).previous = previous;
  }
}

// Kills the object and what it holds, leaving the links alone, so taking the step back needs only
// the dead flag cleared. For a record untouched in this step, a place in the killed runs is enough
// and no copy is made.
void Document::MarkDead(Handle object) {
  UndoStep* step = nullptr;  // found at the first record that needs it
  VisitInListOrder(object, [&](Handle at) {
    Slot& slot = slots_[at];
    const bool live_in_drawing = !slot.meta.scratch && !slot.record.dead;
    // Looked up late, so that killing scratch or already dead records does not open a step.
    if (live_in_drawing && !step) step = &RecordingStep();
    // A record that the step created or saved already is put back by that, once its entry
    // keeps more than its points.
    if (live_in_drawing && slot.meta.saved_in_step != step->id) {
      slot.meta.saved_in_step = step->id & RecordMeta::kLastStepId;
      slot.meta.entry = RecordMeta::kKilledInStep;
      AddToRuns(step->killed, at);
    } else if (live_in_drawing && RecordMeta::IsPointsEntry(slot.meta.entry)) {
      SaveWholeInsteadOfPoints(*step, slot.meta, slot.record);
    }
    slot.record.dead = true;
    return false;
  });
}

// Moves a whole subtree between scratch and drawing. On leaving, Save has to run before the flag
// is set, as it ignores scratch records.
void Document::SetDomain(Handle object, bool scratch) {
  ForSubtree(object, [&](Handle at) {
    RecordMeta& meta = slots_[at].meta;
    if (scratch) {
      Save(at, Change::kAll);  // its state before it left the drawing
      meta.scratch = true;
      return;
    }
    meta.scratch = false;
    // It left the drawing earlier in this same step, or was already entered as created, so what
    // the step holds for it still stands.
    if (meta.saved_in_step == RecordingStep().id) return;
    // New to the drawing in this step: taking the step back removes it again.
    SaveCreated(at);
  });
}

void Document::MarkStale(Handle object, bool sums_too) {
  if (!Exists(object) || FinishingChangesNothing(slots_[object].record)) return;
  RecordMeta& meta = slots_[object].meta;
  // Done before the test of the stale flag, so a record already waiting in the list still loses
  // its sums when a later call asks for that.
  if (sums_too) meta.sums_valid = false;
  if (meta.stale) return;
  meta.stale = true;
  stale_.push_back(object);
}

std::vector<Handle> Document::TakeStale() {
  std::vector<Handle> taken;
  taken.reserve(stale_.size());
  for (Handle handle : stale_) {
    // An entry whose flag was cleared meanwhile is passed over. Clearing the flag here lets the
    // record be marked stale again, even while the caller works through the list.
    if (!slots_[handle].meta.stale) continue;
    slots_[handle].meta.stale = false;
    taken.push_back(handle);
  }
  stale_.clear();
  return taken;
}

UndoStep& Document::OpenRecordingStep() {
  if (depth == 0 && last_closed_id != 0 && !history.empty() &&
      history.back().id == last_closed_id) {
    // A change outside any bracket joins the step this command closed last.
    open_step = std::move(history.back());
    // The reopened step keeps its number, so records whose meta names it still count as saved and
    // keep their first state.
    history.pop_back();
  } else {
    // The meta keeps step numbers in a few bits fewer than 32; more steps than they count would
    // be taken for earlier ones.
    if (next_step_id > RecordMeta::kLastStepId) throw std::length_error("too many undo steps");
    open_step.emplace(next_step_id++);
  }
  return *open_step;
}

// Two dead records count as equal whatever else they hold, since neither shows in the drawing.
bool Document::SameButMarks(const EntityRecord& a, const EntityRecord& b) {
  if (a.dead && b.dead) return true;
  auto fields = [](const EntityRecord& r) {
    return std::tie(r.next, r.previous, r.kind, r.group, r.owner, r.x0, r.y0, r.x1, r.y1, r.last,
                    r.child, r.angle, r.dead);
  };
  return fields(a) == fields(b) && (a.code & ~kMarkCodeBits) == (b.code & ~kMarkCodeBits) &&
         (a.flags & ~kMarkFlagBits) == (b.flags & ~kMarkFlagBits) &&
         SameDetailOf(a.detail, b.detail);
}

// A links entry vouches for the links alone: any wider change in the step would have made it a
// whole entry.
bool Document::IsUnchanged(const JournalEntry& entry) const {
  const EntityRecord& now = slots_[entry.handle].record;
  switch (entry.kind) {
    case JournalEntry::Kind::kLinks:
      return entry.links == RecordLinks::Of(now) || (entry.links.dead && now.dead);
    case JournalEntry::Kind::kAll:
      return SameButMarks(*entry.full, now);
  }
  return false;
}

bool Document::Changed(const UndoStep& step) const {
  // Nothing brings a record back to life but taking its step back.
  if (!step.killed.empty()) return true;
  // Created records count only if one is still alive. A step that makes a line and deletes it
  // again is no change, provided the links of its neighbours are back to what they were.
  for (const HandleRun& run : step.created) {
    for (Handle handle = run.first; handle < run.first + run.count; ++handle) {
      if (!slots_[handle].record.dead) return true;
    }
  }
  for (const JournalEntry& entry : step.entries) {
    if (!IsUnchanged(entry)) return true;
  }
  for (std::size_t i = 0; step.points && i < step.points->entries.size(); ++i) {
    const PointsEntry& entry = step.points->entries[i];
    if (entry.handle != host::kNoHandle &&
        !step.points->Holds(entry, slots_[entry.handle].record)) {
      return true;
    }
  }
  // Both arms name existing vectors, so the loop reads the saved rows in place, without a copy.
  for (const RasterRowEntry& entry : step.rasters ? step.rasters->rows : kNoRows) {
    if (!std::equal(entry.bits.begin(), entry.bits.end(), RowBits(*entry.raster, entry.row))) {
      return true;
    }
  }
  return false;
}

// Has to be called before the row is changed. The first call for a row in a step keeps its bits
// and grey values; later calls find the pair in saved and return, so the state from before the
// step is not overwritten.
void Document::SaveRasterRow(host::RasterImageRecord& raster, int row) {
  UndoStep& step = RecordingStep();
  if (!step.rasters) step.rasters = std::make_unique<RasterJournal>();
  if (!step.rasters->saved.insert({&raster, row}).second) return;
  const auto width = static_cast<std::size_t>(raster.width);
  const auto grey = raster.grey.begin() + static_cast<std::ptrdiff_t>(row * width);
  step.rasters->rows.push_back(
      {&raster, row,
       std::vector<std::uint8_t>(RowBits(raster, row), RowBits(raster, row) + raster.row_bytes),
       std::vector<std::uint8_t>(grey, grey + static_cast<std::ptrdiff_t>(width))});
}

// Closes the open step and tells whether it went into the history. A step that changed nothing but
// marks is dropped, and the marks stay as they are.
bool Document::CloseStep() {
  if (!open_step) return false;
  const bool kept = Changed(*open_step);
  if (kept) history.push_back(std::move(*open_step));
  open_step.reset();
  return kept;
}

// Puts the records and raster rows back to their state before the step. The slots stay, so handles
// given out earlier keep their meaning.
void Document::Restore(UndoStep& step) {
  // Records come back with the marks they had, in lists they had left.
  may_hold_marks_.assign(slots_.size(), true);
  auto forget_step = [this](Handle handle) {
    RecordMeta& meta = slots_[handle].meta;
    meta.scratch = false;
    // Cleared so that the next change saves the record afresh, since the entry the meta pointed to
    // has been used up. The sums were worked out from the state just replaced.
    meta.saved_in_step = 0;
    meta.sums_valid = false;
  };
  // A record the step created has no other entry in it, and one with a points entry has no
  // whole one, so the parts restore apart.
  for (auto entry = step.entries.rbegin(); entry != step.entries.rend(); ++entry) {
    EntityRecord& record = slots_[entry->handle].record;
    switch (entry->kind) {
      case JournalEntry::Kind::kLinks:
        entry->links.WriteTo(record);
        break;
      case JournalEntry::Kind::kAll:
        record = *entry->full;
        break;
    }
    forget_step(entry->handle);
  }
  for (std::size_t i = 0; step.points && i < step.points->entries.size(); ++i) {
    const PointsEntry& entry = step.points->entries[i];
    if (entry.handle == host::kNoHandle) continue;
    step.points->PutBack(entry, slots_[entry.handle].record);
    forget_step(entry.handle);
  }
  // A killed record's own entry, if it has one, was taken when it was alive, so the two
  // parts restore apart as well.
  for (const HandleRun& run : step.killed) {
    for (Handle handle = run.first; handle < run.first + run.count; ++handle) {
      slots_[handle].record.dead = false;
      forget_step(handle);
    }
  }
  for (const HandleRun& run : step.created) {
    for (Handle handle = run.first; handle < run.first + run.count; ++handle) {
      // The slot is blanked, not removed: erasing it would shift the handles behind it.
      slots_[handle].record = DeadRecord();
      forget_step(handle);
    }
  }
  for (const RasterRowEntry& entry : step.rasters ? step.rasters->rows : kNoRows) {
    std::copy(entry.bits.begin(), entry.bits.end(), RowBits(*entry.raster, entry.row));
    std::copy(
        entry.grey.begin(), entry.grey.end(),
        entry.raster->grey.begin() + static_cast<std::ptrdiff_t>(entry.row) * entry.raster->width);
  }
}

}  // namespace standin::pallund
