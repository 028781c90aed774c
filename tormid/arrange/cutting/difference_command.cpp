// Difference and Intersect of two selected objects, on exact curves: the first selected is the
// subject, the second the cutter (or the other object). The result is one unselected compound in
// the subject's layer, or nothing; the operands go (Difference may keep the cutter).

#include <algorithm>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "host/command_frame.h"
#include "host/dialogs.h"
#include "host/entities.h"
#include "host/export.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/params/difference.h"
#include "host/path_builder.h"
#include "host/selection.h"
#include "host/state.h"
#include "tormid/arrange/cutting/pieces.h"
#include "tormid/arrange/cutting/slot_io.h"
#include "tormid/exchange/command_frame.h"
#include "tormid/exchange/module.h"

namespace tormid::cutting {

namespace {

using host::EntityRecord;
using host::Handle;
using host::SubKind;

constexpr Handle kCutterCopyList = host::lists::kFirstScratch;           // 23
constexpr Handle kConvertedSubject = host::lists::kFirstScratch + 1;     // 24
constexpr Handle kConvertedCutterList = host::lists::kFirstScratch + 2;  // 25

void TraceLine(const char* text) { host::TraceText("%s", text); }

bool IsPlainPath(Handle object) {
  return host::GetEntityRecord(object).IsContainer(SubKind::kPath);
}

std::vector<Handle> MembersOf(Handle list) {
  std::vector<Handle> members;
  for (Handle member : host::Members(list)) members.push_back(member);
  return members;
}

/// Shows the message of a failed cut step; true when it succeeded.
bool Succeeded(CutFailure failure) {
  if (failure == CutFailure::kTooManyCurves)
    host::ShowErrorNumber(host::ErrorMessage::kTooManyCurves);
  if (failure == CutFailure::kTooManyCrossings || failure == CutFailure::kStillCross) {
    host::ShowErrorNumber(host::ErrorMessage::kTooManyCrossings);
  }
  return failure == CutFailure::kNone;
}

/// The path's points: those that the island grouping read, where it read them.
std::vector<Point2D> ReadContourPoints(Handle path, CurveWorkspace& workspace) {
  const auto found = workspace.read_contours.find(path);
  if (found == workspace.read_contours.end()) return EntityToBezierPoints(path);
  std::vector<Point2D> points = std::move(found->second);
  workspace.read_contours.erase(found);
  return points;
}

/// Loads the closed paths as one operand's contours, oriented by their depth among them; an
/// operand loaded before is taken as it was loaded. With `read`, each path's contour is the one
/// read for it there, in the same order.
bool LoadOperand(const std::vector<Handle>& paths, PieceTag tag, bool reversed,
                 CurveWorkspace& workspace, std::span<const ReversedPath* const> read = {}) {
  std::vector<std::uint32_t> key(paths.begin(), paths.end());
  key.push_back(static_cast<std::uint32_t>(tag) * 2 + (reversed ? 1 : 0));
  if (const auto known = workspace.loaded_operands.find(key);
      known != workspace.loaded_operands.end()) {
    if (workspace.slots.size() + known->second.size() > kWorkspaceSlots) {
      host::ShowErrorNumber(host::ErrorMessage::kTooManyCurves);
      return false;
    }
    // Shared: each is copied only where it is cut.
    workspace.slots.insert(workspace.slots.end(), known->second.begin(), known->second.end());
    return true;
  }
  const std::size_t first = workspace.slots.size();
  std::vector<Handle> loaded;  // the path of each slot from `first` on
  loaded.reserve(paths.size());
  workspace.slots.reserve(first + paths.size());
  for (std::size_t k = 0; k < paths.size(); ++k) {
    host::SetBusyState(host::BusyState::kStep);
    const Handle path = paths[k];
    std::vector<Point2D> points =
        read.empty() ? ReadContourPoints(path, workspace) : read[k]->points;
    if (!IsClosedContour(points)) continue;
    // A contour read against its path's sense has its own box, and the other direction.
    const bool done =
        read.empty()
            ? LoadCurveSlot(path, std::move(points), tag, workspace)
            : LoadCurveSlot(std::move(points), tag,
                            host::GetEntityRecord(path).Has(host::entity_flag::kSolid) ? -1 : 1,
                            read[k]->box, workspace);
    if (!done) {
      host::ShowErrorNumber(host::ErrorMessage::kTooManyCurves);
      return false;
    }
    loaded.push_back(path);
  }
  // The island grouping asked some of the same questions of the same contours, in their own
  // sense, with boxes that it kept: where the boxes agree, its answers stand.
  KnownNesting known;
  if (!reversed && read.empty() && !workspace.nesting.empty()) {
    known = [&](std::size_t candidate, std::size_t container) -> std::optional<bool> {
      const auto found =
          workspace.nesting.find(NestingKey(loaded[container - first], loaded[candidate - first]));
      if (found == workspace.nesting.end() ||
          !(found->second.container_box == workspace.slots[container].box) ||
          !(found->second.candidate_box == workspace.slots[candidate].box)) {
        return std::nullopt;
      }
      return found->second.inside;
    };
  }
  OrientByDepth(workspace, first, reversed, known);
  // Shared from now on, by the slots and the copies kept: each is copied only where it is cut.
  for (std::size_t k = first; k < workspace.slots.size(); ++k) {
    workspace.slots[k].points.Share();
    workspace.slots[k].notes.Share();
  }
  workspace.loaded_operands[key].assign(workspace.slots.begin() + static_cast<long>(first),
                                        workspace.slots.end());
  return true;
}

Box2D BoxOfSlots(const CurveWorkspace& workspace, std::size_t first) {
  Box2D box;
  for (std::size_t k = first; k < workspace.slots.size(); ++k) {
    host::ExtendBBox(workspace.slots[k].box, box);
  }
  return box;
}

// ------------------------------------------------------------------------------------------
// Difference

/// The cutter against the subject's sense: read where it lies, or else its reversed copy.
struct Cutter {
  std::optional<ReversedCutter> read;
  Handle copy = host::kNoHandle;
};

/// One Difference step with the cutter paths given, loaded against the subject's sense (with
/// `read`, as read there).
bool CutStep(const std::vector<Handle>& cutter_paths, CurveWorkspace& workspace, Box2D& subject_box,
             std::span<const ReversedPath* const> read = {}) {
  const std::size_t first = workspace.slots.size();
  if (!LoadOperand(cutter_paths, PieceTag::kCutter, true, workspace, read)) return false;
  if (workspace.slots.size() == first) return true;
  return Succeeded(DifferencePieces(workspace, subject_box, BoxOfSlots(workspace, first)));
}

bool CutWithCutter(Handle cutter, CurveWorkspace& workspace, Box2D& subject_box) {
  const EntityRecord& record = host::GetEntityRecord(cutter);
  if (record.IsContainer(SubKind::kPath)) {
    if (!host::BoxesOverlap(record.box(), subject_box)) return true;
    return CutStep({cutter}, workspace, subject_box);
  }
  if (!record.IsContainer(SubKind::kCompound)) return true;
  const std::vector<Handle> children = MembersOf(record.child);
  bool any_other = false;
  for (Handle child : children) {
    if (IsPlainPath(child)) continue;
    any_other = true;
    if (host::BoxesOverlap(host::GetEntityRecord(child).box(), subject_box) &&
        !CutWithCutter(child, workspace, subject_box)) {
      return false;
    }
  }
  std::vector<Handle> meeting;
  for (Handle child : children) {
    if (!IsPlainPath(child) ||
        !host::BoxesOverlap(host::GetEntityRecord(child).box(), subject_box)) {
      continue;
    }
    if (any_other) {
      if (!CutStep({child}, workspace, subject_box)) return false;
    } else {
      meeting.push_back(child);
    }
  }
  return meeting.empty() || CutStep(meeting, workspace, subject_box);
}

/// The steps that CutWithCutter takes over the cutter's copy, for the cutter read in place: the
/// copy is a compound that holds the cutter's, so a compound cutter takes part where its box
/// meets the subject's, and its paths that meet it are cut by in one step.
bool CutWithReversed(const ReversedCutter& cutter, CurveWorkspace& workspace, Box2D& subject_box) {
  if (cutter.compound && !host::BoxesOverlap(cutter.box, subject_box)) return true;
  std::vector<Handle> meeting;
  std::vector<const ReversedPath*> read;
  for (const ReversedPath& path : cutter.paths) {
    if (!host::BoxesOverlap(path.box, subject_box)) continue;
    meeting.push_back(path.path);
    read.push_back(&path);
  }
  return meeting.empty() || CutStep(meeting, workspace, subject_box, read);
}

bool CutWithCutter(const Cutter& cutter, CurveWorkspace& workspace, Box2D& subject_box) {
  return cutter.read ? CutWithReversed(*cutter.read, workspace, subject_box)
                     : CutWithCutter(cutter.copy, workspace, subject_box);
}

/// The subject's contours of one island cut by the whole cutter and stored. Open paths are
/// stored again as they are.
bool DifferenceIsland(Handle result, const std::vector<Handle>& paths, const Cutter& cutter,
                      CurveWorkspace& workspace) {
  workspace.FreeCurveSlots();
  for (Handle path : paths) {
    if (!IsClosedContour(path) && !StoreCoordPath(result, EntityToBezierPoints(path))) return false;
  }
  if (!LoadOperand(paths, PieceTag::kSubject, false, workspace)) return false;
  Box2D subject_box = BoxOfSlots(workspace, 0);
  const bool done =
      CutWithCutter(cutter, workspace, subject_box) && StoreCurveSlots(workspace, result);
  workspace.FreeCurveSlots();
  return done;
}

/// The islands of a compound of paths: each outer contour with the contours inside it.
template <class PerIsland>
bool ForEachIsland(Handle compound, const std::vector<Handle>& children, CurveWorkspace& workspace,
                   PerIsland&& per_island) {
  if (children.size() == 1) return per_island(std::vector<Handle>{children.front()});
  for (const std::vector<Handle>& island : IslandsByNesting(
           compound, Flattenings(workspace), &workspace.nesting, &workspace.read_contours)) {
    host::SetBusyState(host::BusyState::kStep);
    if (!per_island(island)) return false;
  }
  return true;
}

bool DifferenceEntity(Handle result, Handle subject, const Cutter& cutter,
                      CurveWorkspace& workspace) {
  const EntityRecord& record = host::GetEntityRecord(subject);
  if (record.IsContainer(SubKind::kPath)) {
    return DifferenceIsland(result, {subject}, cutter, workspace);
  }
  if (record.IsContainer(SubKind::kCompound)) {
    const std::vector<Handle> children = MembersOf(record.child);
    if (children.empty()) return true;
    if (std::all_of(children.begin(), children.end(), IsPlainPath)) {
      return ForEachIsland(subject, children, workspace, [&](const std::vector<Handle>& paths) {
        return DifferenceIsland(result, paths, cutter, workspace);
      });
    }
    for (Handle child : children) {
      host::SetBusyState(host::BusyState::kStep);
      const bool done = IsPlainPath(child) ? DifferenceIsland(result, {child}, cutter, workspace)
                                           : DifferenceEntity(result, child, cutter, workspace);
      if (!done) return false;
    }
    return true;
  }
  host::ClearEntityList(kConvertedSubject);
  if (!host::CopyEntityAsPaths(subject, kConvertedSubject)) return false;
  for (Handle converted : MembersOf(kConvertedSubject)) {
    if (!DifferenceEntity(result, converted, cutter, workspace)) return false;
  }
  host::ClearEntityList(kConvertedSubject);
  return true;
}

// ------------------------------------------------------------------------------------------
// Intersect

bool IntersectStep(Handle result, const std::vector<Handle>& subject_paths,
                   const std::vector<Handle>& other_paths, CurveWorkspace& workspace) {
  workspace.FreeCurveSlots();
  bool done = LoadOperand(subject_paths, PieceTag::kSubject, false, workspace);
  const std::size_t first = workspace.slots.size();
  done = done && LoadOperand(other_paths, PieceTag::kCutter, false, workspace);
  if (done && workspace.slots.size() > first) {
    done = Succeeded(IntersectPieces(workspace, BoxOfSlots(workspace, first))) &&
           StoreCurveSlots(workspace, result);
  }
  workspace.FreeCurveSlots();
  return done;
}

bool IntersectWithOther(Handle result, const std::vector<Handle>& subject_paths, Handle other,
                        CurveWorkspace& workspace, const Box2D& subject_box) {
  const EntityRecord& record = host::GetEntityRecord(other);
  if (record.IsContainer(SubKind::kPath)) {
    if (!host::BoxesOverlap(record.box(), subject_box)) return true;
    return IntersectStep(result, subject_paths, {other}, workspace);
  }
  if (record.IsContainer(SubKind::kCompound)) {
    const std::vector<Handle> children = MembersOf(record.child);
    bool any_other = false;
    for (Handle child : children) {
      if (IsPlainPath(child)) continue;
      any_other = true;
      const EntityRecord& child_record = host::GetEntityRecord(child);
      if ((!child_record.IsContainer(SubKind::kCompound) ||
           host::BoxesOverlap(child_record.box(), subject_box)) &&
          !IntersectWithOther(result, subject_paths, child, workspace, subject_box)) {
        return false;
      }
    }
    std::vector<Handle> meeting;
    for (Handle child : children) {
      if (!IsPlainPath(child) ||
          !host::BoxesOverlap(host::GetEntityRecord(child).box(), subject_box)) {
        continue;
      }
      if (any_other) {
        if (!IntersectStep(result, subject_paths, {child}, workspace)) return false;
      } else {
        meeting.push_back(child);
      }
    }
    return meeting.empty() || IntersectStep(result, subject_paths, meeting, workspace);
  }
  const std::optional<host::PathBuild> converted =
      host::BeginPathEntity(kConvertedSubject, SubKind::kCompound, 0);
  if (!converted || !host::CopyEntityAsPaths(other, converted->object)) return false;
  bool done = true;
  for (Handle child : MembersOf(converted->head)) {
    if (!done) break;
    if (host::BoxesOverlap(host::GetEntityRecord(child).box(), subject_box)) {
      done = IntersectWithOther(result, subject_paths, child, workspace, subject_box);
    }
  }
  return host::DiscardEntity(converted->object) && done;
}

Box2D BoxOfPaths(const std::vector<Handle>& paths) {
  Box2D box;
  for (Handle path : paths) host::ExtendBBox(host::GetEntityRecord(path).box(), box);
  return box;
}

bool IntersectEntity(Handle result, Handle subject, Handle other, CurveWorkspace& workspace) {
  const EntityRecord& record = host::GetEntityRecord(subject);
  auto per_island = [&](const std::vector<Handle>& paths) {
    return IntersectWithOther(result, paths, other, workspace, BoxOfPaths(paths));
  };
  if (record.IsContainer(SubKind::kPath)) return per_island({subject});
  if (record.IsContainer(SubKind::kCompound)) {
    const std::vector<Handle> children = MembersOf(record.child);
    if (children.empty()) return true;
    if (std::all_of(children.begin(), children.end(), IsPlainPath)) {
      return ForEachIsland(subject, children, workspace, per_island);
    }
    for (Handle child : children) {
      host::SetBusyState(host::BusyState::kStep);
      const bool done = IsPlainPath(child) ? per_island({child})
                                           : IntersectEntity(result, child, other, workspace);
      if (!done) return false;
    }
    return true;
  }
  const std::optional<host::PathBuild> converted =
      host::BeginPathEntity(kConvertedSubject, SubKind::kCompound, 0);
  if (!converted || !host::CopyEntityAsPaths(subject, converted->object)) return false;
  bool done = true;
  for (Handle child : MembersOf(converted->head)) {
    if (done) done = IntersectEntity(result, child, other, workspace);
  }
  return host::DiscardEntity(converted->object) && done;
}

// ------------------------------------------------------------------------------------------

/// Deletes an operand, a group with its members.
bool DeleteOperand(Handle object) {
  if (host::GetEntityRecord(object).kind == host::EntityKind::kGroup) {
    return host::DeleteGroupEntity(object);
  }
  return host::DeleteEntity(object);
}

/// The frame of both commands: a worker failure rolls the change back and leaves the operands
/// selected.
constexpr host::FrameSteps kKeepSelectionOnFailure{true, true, true, false};

bool SelectionIsTwo() {
  if (Bound().state->selection_count == 2) return true;
  host::ShowMessageNumber(host::Message::kSelectTwoObjects);
  return false;
}

/// Finishes the result (or deletes it when it is empty) and deletes the operands.
bool FinishResult(Handle result, const std::vector<Handle>& operands) {
  const bool has_pieces = host::CountChain(host::GetEntityRecord(result).child) > 0;
  if (!(has_pieces ? host::FinishEntity(result) : host::DeleteEntity(result))) return false;
  for (Handle operand : operands) {
    if (!DeleteOperand(operand)) return false;
  }
  // Only a kept cutter is still there to lose its node marks.
  host::ClearSelection();
  return true;
}

void ClearScratchLists() {
  for (Handle list : {kCutterCopyList, kConvertedSubject, kConvertedCutterList}) {
    host::ClearEntityList(list);
  }
}

}  // namespace

}  // namespace tormid::cutting

SARVELLO_EXPORT int HDH_Difference(host::DifferenceParams* params) {
  return host::RunRoutine([&] {
    return host::RunDifferenceDialog(tormid::Bound().state->frame_window, params->keep_cutter)
               ? host::kDoneResult
               : host::kNotDoneResult;
  });
}

SARVELLO_EXPORT int HF_Difference(host::FuncStatus* status, host::DifferenceParams* params) {
  using namespace tormid::cutting;
  return tormid::RunCommand(status, [&] {
    if (!SelectionIsTwo()) return host::NothingDone(*status);
    host::CommandFrame frame(*status, host::FailurePolicy::kAbortChange, kKeepSelectionOnFailure);
    const Handle subject = host::GetSelectionSlot(0);
    const Handle cutter = host::GetSelectionSlot(1);
    host::ClearEntityList(kCutterCopyList);
    Cutter against{ReadCutterReversed(cutter)};
    if (!against.read) {
      const std::optional<host::PathBuild> cutter_copy =
          host::BeginPathEntity(kCutterCopyList, SubKind::kCompound, 0);
      if (!cutter_copy || !CopyCutterReversed(cutter_copy->object, cutter) ||
          !host::FinishEntity(cutter_copy->object)) {
        ClearScratchLists();
        return frame.Failed();
      }
      against.copy = cutter_copy->object;
    }
    const std::optional<host::PathBuild> result =
        host::BeginPathEntity(host::GetEntityLayer(subject), SubKind::kCompound, 0);
    if (!result) return frame.Failed();
    CurveWorkspace workspace;
    workspace.trace = &TraceLine;
    std::vector<Handle> operands{subject};
    if (params->keep_cutter == 0) operands.push_back(cutter);
    const bool done = DifferenceEntity(result->object, subject, against, workspace) &&
                      FinishResult(result->object, operands);
    ClearScratchLists();
    return done ? frame.Done() : frame.Failed();
  });
}

SARVELLO_EXPORT int HF_Intersect(host::FuncStatus* status) {
  using namespace tormid::cutting;
  return tormid::RunCommand(status, [&] {
    if (!SelectionIsTwo()) return host::NothingDone(*status);
    const Handle subject = host::GetSelectionSlot(0);
    const Handle other = host::GetSelectionSlot(1);
    if (host::GetEntityLayer(subject) != host::GetEntityLayer(other)) {
      host::ShowErrorNumber(host::ErrorMessage::kDifferentLayers);
      return host::NothingDone(*status);
    }
    host::CommandFrame frame(*status, host::FailurePolicy::kAbortChange, kKeepSelectionOnFailure);
    const std::optional<host::PathBuild> result =
        host::BeginPathEntity(host::GetEntityLayer(subject), SubKind::kCompound, 0);
    if (!result) return frame.Failed();
    CurveWorkspace workspace;
    workspace.trace = &TraceLine;
    const bool done = IntersectEntity(result->object, subject, other, workspace) &&
                      FinishResult(result->object, {subject, other});
    ClearScratchLists();
    return done ? frame.Done() : frame.Failed();
  });
}
