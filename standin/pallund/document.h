#pragma once
// The stand-in's document: every record in one store addressed by handle, with the undo journal
// beside it. Records live in a store that grows by chunks, so they never move; handles are
// indexes and are never reused. Every write goes through Write, which lets the journal save the
// record's state as it was when the current undo step began.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "host/entity.h"
#include "host/rovix.h"
#include "standin/pallund/path_sums_cache.h"
#include "standin/pallund/stable_store.h"

namespace standin::pallund {

using host::Box2D;
using host::EntityKind;
using host::EntityRecord;
using host::Handle;
using host::Point2D;

/// How much of a record a change touches; the journal keeps only what it needs to put it back.
/// kPoints changes x0, y0, x1, y1 and a curve node's control points alone (a move, a scale),
/// and leaves the node codes as they were; on a record with another detail it is saved as kAll.
enum class Change { kLinks, kAll, kPoints };

/// The fields that tie a record into its lists, and its death.
struct RecordLinks {
  Handle next = host::kNoHandle;
  Handle previous = host::kNoHandle;
  Handle owner = host::kNoHandle;
  Handle last = host::kNoHandle;
  Handle child = host::kNoHandle;
  bool dead = false;
  static RecordLinks Of(const EntityRecord& record) {
    return {record.next, record.previous, record.owner, record.last, record.child, record.dead};
  }
  void WriteTo(EntityRecord& record) const {
    record.next = next;
    record.previous = previous;
    record.owner = owner;
    record.last = last;
    record.child = child;
    record.dead = dead;
  }
  friend bool operator==(const RecordLinks&, const RecordLinks&) = default;
};

/// What the store keeps about a record beside the record itself: eight bytes, as most records
/// are the nodes of paths.
struct RecordMeta {
  /// Undo steps are numbered in this many bits; the rest hold the marks below.
  static constexpr std::uint32_t kStepBits = 29;
  static constexpr std::uint32_t kLastStepId = (std::uint32_t{1} << kStepBits) - 1;
  /// `entry` of a record that the step created: it has no entry of its own.
  static constexpr std::uint32_t kCreatedInStep = UINT32_MAX;
  /// `entry` of a record that the step left dead and changed in nothing else: it is in one of
  /// the step's killed runs, and its earlier state is its present one, alive.
  static constexpr std::uint32_t kKilledInStep = UINT32_MAX - 1;
  std::uint32_t saved_in_step : kStepBits = 0;  // the undo step holding its earlier state
  std::uint32_t scratch : 1 = 0;                // in a scratch list: outside undo
  std::uint32_t stale : 1 = 0;                  // waits for FinishEntity
  std::uint32_t sums_valid : 1 = 0;             // a path's box and its kept PathSums hold
  std::uint32_t entry = 0;                      // its entry in that step
  /// Marks an `entry` that indexes the step's points entries rather than its whole ones.
  static constexpr std::uint32_t kPointsEntry = std::uint32_t{1} << 31;
  static constexpr bool IsPointsEntry(std::uint32_t entry) {
    return (entry & kPointsEntry) != 0 && entry < kKilledInStep;
  }
};

/// One record's state before the step changed it.
struct JournalEntry {
  enum class Kind : std::uint8_t { kLinks, kAll };
  Handle handle = host::kNoHandle;
  Kind kind = Kind::kLinks;
  RecordLinks links;                   // with kLinks
  std::unique_ptr<EntityRecord> full;  // with kAll
};

/// One record's points before the step changed them, for a change of points alone: its four
/// coordinates and, on a curve node, its control points. A move or a scale touches mostly the
/// nodes of paths, and this keeps a node in 40 bytes, and a curve node in 88, where a whole
/// record with its detail takes about 200.
struct PointsEntry {
  static constexpr std::uint32_t kNoControl = UINT32_MAX;
  Handle handle = host::kNoHandle;     // none once the record has a whole entry in its place
  std::uint32_t control = kNoControl;  // its control points in the step's `controls`
  Point2D first;
  Point2D second;
};

/// The points entries of a step, and the control points of those that saved a curve node. A
/// move saves the points of every record of a sheet here, and writes each of them once.
struct PointsJournal {
  DoublingStore<PointsEntry> entries;
  DoublingStore<host::CurveControl> controls;
  /// Saves a record's points and, unless null, a curve node's control points; gives the
  /// entry's index.
  std::uint32_t Save(Handle handle, const EntityRecord& record, const host::CurveControl* control);
  /// Writes the points that an entry saved back into a record.
  void PutBack(const PointsEntry& entry, EntityRecord& record) const;
  /// Whether a record's points are those that an entry saved.
  bool Holds(const PointsEntry& entry, const EntityRecord& record) const;
};

/// Consecutive handles, from `first` on.
struct HandleRun {
  Handle first = host::kNoHandle;
  std::uint32_t count = 0;
};

/// One row of a raster image before the step changed it: its bits and its grey bytes.
struct RasterRowEntry {
  host::RasterImageRecord* raster = nullptr;
  int row = 0;  // from the top
  std::vector<std::uint8_t> bits;
  std::vector<std::uint8_t> grey;
};

/// The rows of raster images that a step changed, each saved before its first change.
struct RasterJournal {
  std::vector<RasterRowEntry> rows;
  std::set<std::pair<const host::RasterImageRecord*, int>> saved;
};

struct UndoStep {
  explicit UndoStep(std::uint32_t step_id) : id(step_id) {}
  std::uint32_t id = 0;
  std::vector<JournalEntry> entries;
  std::unique_ptr<PointsJournal> points;  // made at the first change of points alone
  /// Records that came into the drawing during the step: taking it back makes them dead again.
  /// New records take the next handles, so a command that builds many objects adds one run,
  /// not one entry for each record.
  std::vector<HandleRun> created;
  /// Records that the step left dead and changed in nothing else: taking it back makes them
  /// live again. An object's records mostly have consecutive handles, so deleting it adds a
  /// run or a few, not one entry for each of its nodes.
  std::vector<HandleRun> killed;
  std::unique_ptr<RasterJournal> rasters;  // made at the first change of a raster row
};

/// Whether finishing a record changes nothing: a list head outside a group keeps no box, and
/// what holds it is a list, never a container.
inline bool FinishingChangesNothing(const EntityRecord& record) {
  return record.kind == EntityKind::kListHead && record.group == 0;
}

class Document {
 public:
  /// The one document, made on first use and never destroyed: the process hands its memory
  /// back at exit at once, where taking a large drawing apart record by record would cost as
  /// much as reading it.
  static Document& Get() {
    static Document& document = *new Document;
    return document;
  }

  /// An empty store with the host's list heads; no undo history.
  void Reset();

  bool Exists(Handle handle) const { return handle != host::kNoHandle && handle < slots_.size(); }
  bool IsLive(Handle handle) const { return Exists(handle) && !slots_[handle].record.dead; }
  /// The record; a dead one for a handle that names none.
  const EntityRecord& Read(Handle handle) const {
    return Exists(handle) ? slots_[handle].record : DeadRecord();
  }
  RecordMeta& Meta(Handle handle) { return slots_[handle].meta; }
  /// The running sums of a path, kept for it from now on; they hold while its meta's
  /// `sums_valid` is set and FindSums finds them. A reference stays valid until the next call
  /// of Sums or FindSums.
  PathSums& Sums(Handle path) { return sums_.Keep(path); }
  /// The running sums kept for a path; null when they have made room for others.
  PathSums* FindSums(Handle path) { return sums_.Find(path); }
  /// The record for a write; the journal saves it first (unless it is scratch).
  EntityRecord& Write(Handle handle, Change change) {
    Slot& slot = slots_[handle];
    // Most writes go to records that are scratch or new in this step: nothing to save.
    const bool nothing_to_save =
        slot.meta.scratch || (open_step && slot.meta.saved_in_step == open_step->id &&
                              slot.meta.entry == RecordMeta::kCreatedInStep);
    if (!nothing_to_save) Save(handle, change);
    // A change of links alone moves no mark, and LinkAfter notes what a move to a list brings.
    if (change == Change::kAll) NoteMarksMayChange(slot.record.owner);
    return slot.record;
  }
  /// A new record; scratch when it will live in a scratch list.
  Handle Allocate(EntityRecord record, bool scratch) { return Store(std::move(record), scratch); }
  /// A new record, linked last in a list and scratch when the list is: LinkLast of a new
  /// record, which has nothing to save and no domain to change. It takes the record over.
  Handle AllocateLast(EntityRecord&& record, Handle head);
  /// `count` new records linked last in a list, in order, leaving the store as AllocateLast of
  /// each in turn would. Their handles follow one another, so each record's neighbours are
  /// known before it is stored, and the list's former last record and its head are written
  /// once for the whole run. `make(i, record)` fills the i-th record, blank where it lies in
  /// the store, all but its links; count must not be zero. Gives the first new handle.
  template <class Make>
  Handle AllocateRunLast(std::size_t count, Handle head, Make&& make);
  /// A new empty list head, owned by `owner` and hung below it as its child.
  Handle AddListHead(Handle owner, bool scratch);
  std::size_t size() const { return slots_.size(); }

  /// The record that owns a member's list: the container, layer record or 0 for a host list.
  Handle Parent(Handle handle) const;
  /// The outermost object that holds this record below a layer or host list.
  Handle TopLevel(Handle handle) const;

  // Lists. A head's next is the first member and its last the last; members' owner is the head.
  void LinkLast(Handle object, Handle head);
  /// Behind `after`; after == head puts it first, after == 0 last.
  void LinkAfter(Handle object, Handle head, Handle after);
  /// Takes an object out of its list; the object keeps its own links (a dead one its next).
  void Unlink(Handle object);
  /// Leaves an object and every record below it dead. Each keeps its links, so that a walk
  /// can go on.
  void MarkDead(Handle object);
  /// Moves a whole object into or out of the scratch lists, telling the journal.
  void SetDomain(Handle object, bool scratch);
  /// Every record of an object, the object first, then each head and its members.
  template <class Visit>
  void ForSubtree(Handle object, Visit&& visit) const;
  /// False when no node of an object carries the user's mark; true when one may. It answers
  /// from what the document notes of each list, without reading the nodes.
  bool MayHoldNodeMarks(Handle object) const;
  /// Whether any record of an object passes `test`, stopping at the first that does.
  template <class Test>
  bool AnyInSubtree(Handle object, Test&& test) const {
    return VisitInListOrder(object, [&](Handle at) { return test(Read(at)); });
  }
  /// Every record of an object, the object first, then each head and its members front to
  /// back, which is mostly handle order, until `visit` gives true; gives whether it did. It
  /// holds nothing for a list whose members have no lists below them, such as a path's nodes.
  template <class Visit>
  bool VisitInListOrder(Handle object, Visit&& visit) const;

  // Objects waiting for FinishEntity. An edit also makes a path's running sums unusable. A
  // record that finishing would not change never waits.
  void MarkStale(Handle object, bool sums_too = true);
  /// The object is up to date: the end of the bracket or the command need not finish it again.
  void MarkFinished(Handle object) {
    slots_[object].meta.stale = false;
    // An edit that finishes each object as it goes, as a move does, leaves the waiting list as
    // it found it, so that the end of its bracket reads none of those objects again.
    while (!stale_.empty() && !slots_[stale_.back()].meta.stale) stale_.pop_back();
  }
  /// Every object still waiting, each once; none waits afterwards.
  std::vector<Handle> TakeStale();

  // The undo journal.
  int depth = 0;
  std::optional<UndoStep> open_step;  // the step being recorded
  std::vector<UndoStep> history;
  std::uint32_t last_closed_id = 0;  // the step this command closed last
  std::uint32_t next_step_id = 1;
  /// Ensures a step is recording, for a change made with no bracket open.
  UndoStep& RecordingStep() { return open_step ? *open_step : OpenRecordingStep(); }
  /// Ends the recording step: kept when it changed anything but marks, else dropped.
  /// Gives true when it was kept.
  bool CloseStep();
  /// Puts every record of a step back as it was.
  void Restore(UndoStep& step);
  /// Saves a row of a chained raster image (from the top) before its first change in the step.
  void SaveRasterRow(host::RasterImageRecord& raster, int row);

  /// Top-level objects that were created or edited in this command, for the group rules.
  std::vector<Handle> touched_this_command;

 private:
  static const EntityRecord& DeadRecord();
  /// Allocate, taking the record over.
  Handle Store(EntityRecord&& record, bool scratch);
  /// The meta of a record about to be stored; one outside the scratch lists is new in the
  /// recording step, which this opens when none is.
  RecordMeta NewRecordMeta(bool scratch);
  /// Notes a run of new records, stored from `first` on, in the recording step and links the
  /// run behind `last` of the list: the end of AllocateRunLast.
  void LinkStoredRun(Handle head, Handle last, Handle first, std::size_t count);
  UndoStep& OpenRecordingStep();
  void Save(Handle handle, Change change);
  /// Replaces a record's points entry in the step by a whole entry: the record as it is now,
  /// with the points it had.
  void SaveWholeInsteadOfPoints(UndoStep& step, RecordMeta& meta, const EntityRecord& record);
  /// Notes in the recording step that a record is new to the drawing.
  void SaveCreated(Handle handle);
  static bool SameButMarks(const EntityRecord& a, const EntityRecord& b);
  bool IsUnchanged(const JournalEntry& entry) const;
  /// Whether the step changed anything but marks.
  bool Changed(const UndoStep& step) const;

  /// A record with what the store keeps beside it, side by side for the cache's sake.
  struct Slot {
    Slot(EntityRecord&& from, RecordMeta with) : record(std::move(from)), meta(with) {}
    /// A blank record, to be filled where it lies.
    explicit Slot(RecordMeta with) : meta(with) {}
    EntityRecord record;
    RecordMeta meta;
  };
  /// Notes that a member of a list, or a record below one, may carry a node mark from now on.
  void NoteMarksMayChange(Handle head);

  StableStore<Slot> slots_;
  /// By list head: whether a record in the list or below it may carry a node mark. A list
  /// noted so stays so; one not noted holds no mark, so that a path that was never marked
  /// answers whether it holds marks without its nodes being read.
  std::vector<bool> may_hold_marks_;
  PathSumsCache sums_;
  std::vector<Handle> stale_;  // may name an object that was finished since, or twice
};

template <class Make>
Handle Document::AllocateRunLast(std::size_t count, Handle head, Make&& make) {
  const Handle last = slots_[head].record.last;
  const RecordMeta meta = NewRecordMeta(slots_[head].meta.scratch);
  const auto first = static_cast<Handle>(slots_.size());
  for (std::size_t i = 0; i < count; ++i) {
    const auto handle = static_cast<Handle>(first + i);
    EntityRecord& record = slots_.emplace_back(meta).record;
    make(i, record);
    if (record.IsNode() && (record.code & host::node_code::kMark) != 0) NoteMarksMayChange(head);
    record.owner = head;
    record.previous = i == 0 ? last : handle - 1;
    record.next = i + 1 < count ? handle + 1 : host::kNoHandle;
  }
  LinkStoredRun(head, last, first, count);
  return first;
}

template <class Visit>
void Document::ForSubtree(Handle object, Visit&& visit) const {
  // Room at once for a path's nodes, so that the walk seldom grows it.
  constexpr std::size_t kPendingRoom = 128;
  std::vector<Handle> pending;
  pending.reserve(kPendingRoom);
  pending.push_back(object);
  while (!pending.empty()) {
    const Handle at = pending.back();
    pending.pop_back();
    visit(at);
    const EntityRecord& record = Read(at);
    if (record.kind == EntityKind::kListHead) {
      for (Handle member = record.next; Exists(member); member = Read(member).next) {
        pending.push_back(member);
      }
    } else if (Exists(record.child)) {
      pending.push_back(record.child);
    }
  }
}

template <class Visit>
bool Document::VisitInListOrder(Handle object, Visit&& visit) const {
  // The member to go on with in each list above the one being read, innermost last.
  std::vector<Handle> resume;
  Handle at = object;
  bool member = false;  // `at` is a list's member, so its next follows it
  while (true) {
    if (visit(at)) return true;
    const EntityRecord& record = Read(at);
    const Handle next = member ? record.next : host::kNoHandle;
    if (record.kind == EntityKind::kListHead && Exists(record.next)) {
      at = record.next;
      member = true;
      continue;
    }
    if (record.kind != EntityKind::kListHead && Exists(record.child)) {
      if (Exists(next)) resume.push_back(next);
      at = record.child;
      member = false;
      continue;
    }
    if (Exists(next)) {
      at = next;
      continue;
    }
    if (resume.empty()) return false;
    at = resume.back();
    resume.pop_back();
    member = true;
  }
}

/// The document of this process.
inline Document& Doc() { return Document::Get(); }

}  // namespace standin::pallund
