#pragma once
// What the stand-in's own files share beyond the host's declarations.

#include <cstdint>
#include <optional>
#include <vector>

#include "host/entity.h"
#include "host/geometry_types.h"
#include "host/message_numbers.h"
#include "host/path_builder.h"
#include "host/point_input.h"
#include "host/records.h"
#include "host/text.h"
#include "standin/pallund/path_sums_cache.h"

namespace standin::pallund {

/// Two points this close count as one end: the closing rule and the end snap.
inline constexpr double kClosingTolerance = host::kClosingReach;

// Records (entities.cpp).
/// List heads, layers and colours: no object call edits, copies or deletes them.
bool IsProtectedKind(host::EntityKind kind);
/// The object whose boxes an edit of this record changes: a node's path, a run's text.
host::Handle ObjectOfRecord(host::Handle handle);
/// EditEntityRecord of many records in turn, for a change of their points and boxes alone
/// (Change::kPoints), while no record changes lists: the records of one list share the record
/// that holds it and that record's top-level object, which are found once for each list, and a
/// top-level object is noted as touched once for a run of its records.
class RecordEditor {
 public:
  /// The record for a write, as EditEntityRecord gives it; null for a dead one.
  host::EntityRecord* Edit(host::Handle handle);

 private:
  host::Handle list_ = host::kNoHandle;  // the list of the record edited last
  host::Handle holder_ = host::kNoHandle;
  bool holder_is_container_ = false;
  host::Handle holder_top_ = host::kNoHandle;
  host::Handle noted_top_ = host::kNoHandle;
};

// Paths (path_geometry.cpp).
/// Where a node ends: the point of a start or line node, the end of a curve.
host::Point2D NodeEnd(const host::EntityRecord& node);
/// Twice the signed area that a segment from `from` to the node's end adds (shoelace terms).
double TwiceAreaTerm(host::Point2D from, const host::EntityRecord& node);
/// The exact box of a node's segment from `from`: the end point or the curve's box.
host::Box2D NodeSegmentBox(host::Point2D from, const host::EntityRecord& node);
bool IsPath(host::Handle object);
/// The box of every point, control points included, of an object as CopyEntityAsPaths would
/// write it (a group: of its members); the empty box when it gives none.
host::Box2D PathPointsBox(host::Handle object);
bool IsCompound(host::Handle object);
/// Brings a path's running sums, its curve nodes' boxes and its own box up to date.
void RecomputePathSums(host::Handle path);
/// The running sums of a path, recomputed first when they do not hold or are not kept; the
/// reference stays valid until the sums of another path are asked for.
PathSums& EnsurePathSums(host::Handle path);
/// Keeps a path's running sums across an edit of its last node, from the sums without it: after
/// the node's record was rewritten in place, or before the node leaves the path. False (and
/// nothing changed) when those sums are not at hand; the caller then lets them be recomputed.
bool UpdateLastNodeSums(host::Handle path, host::Handle node);
bool DropLastNodeSums(host::Handle path, host::Handle node);
/// Twice the signed area of a path or compound, each path closed by its chord.
double TwiceSignedArea(host::Handle object);

// Finishing (entity_boxes.cpp).
void FinishStaleObjects();
/// The run of text whose glyphs give a text object its box; 0 when it has none.
host::Handle FirstTextRun(host::Handle text);

// Moves (selection_moves.cpp).
/// Moves every point of one record by the offset; lengths and angles stay.
void ShiftRecord(host::EntityRecord& record, host::Point2D offset);
/// A group number above every one in use.
std::int32_t NextGroupNumber();

// The work buffer (entity_buffer.cpp).
/// Counts down the buffer writes left before they fail (a test's failing host); off when negative.
void ResetBufferWriteFailure();

// Groups (groups.cpp).
/// The group record of a number in the group list; 0 when none.
host::Handle FindGroupRecord(std::int32_t number);
/// Defines the groups that members name and raises group_base above every number used.
void SettleGroupsAtCommandEnd();

// Selection (selection.cpp).
void ResetSelection();
void DropDeadFromSelection();

// Point input and messages (point_input.cpp, messages.cpp).
void ResetPointInput();
/// The next queued input, or null; DropNextInput takes it. For the dialogs, which take only
/// the inputs meant for them.
const host::UserInput* NextInput();
void DropNextInput();
/// Changes whenever the queue is filled or emptied from outside (not when inputs are taken), so
/// a dialog can tell a new job step from a retry within the same one.
std::uint64_t InputGeneration();
void NotePrompt();
/// The reply of the first queued answer, taken from the queue; none when no answer is queued.
std::optional<host::UserInput::Reply> TakeQueuedAnswer();
/// Takes a cancel that stands first in the queue: a dialog then cancels.
bool TakeCancelIfNext();
/// Takes an option value that stands first in the queue.
std::optional<int> TakeOptionIfNext();
void ResetMessages();
void LogMessage(host::MessageTable table, int number, int line = 0, bool answered = true);
void ResetSession();

// Layers (layers.cpp).
void CreateDefaultColours();

// Raster images (standin/rovix/raster_images.cpp).
void ResetRasterImages();

/// A run of text (kind 13) as a build would make it, not yet in the document.
host::EntityRecord MakeTextRun(const host::TextBuild& build);
/// The run of a text container, or the run itself; null for anything else.
const host::EntityRecord* TextRunOf(host::Handle object);
/// What lies under a world point of a text on an arc, as HitTestEntity gives it: the nearest
/// of its nine frame points within the near tolerance as its number + 1 (ties to the lowest),
/// else 10 inside the band of its letters, else 0. None for anything but a text on an arc.
std::optional<int> HitTestArcText(host::Handle object, host::Point2D point);

}  // namespace standin::pallund
