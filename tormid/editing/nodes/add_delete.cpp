// Adding a node where the user clicks on a path, and deleting nodes so that their two segments
// merge into one: the marked nodes of the selected paths at once, or the clicked node.

#include "tormid/editing/nodes/add_delete.h"

#include <vector>

#include "host/entities.h"
#include "host/export.h"
#include "host/geometry.h"
#include "host/path_queries.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/view.h"
#include "host/windowing.h"
#include "tormid/editing/nodes/node_frame.h"
#include "tormid/exchange/command_frame.h"

namespace tormid::nodes {

using host::FuncStatus;
using host::Handle;
using host::Point2D;
using host::StatusWord;

namespace {

// Splits and merges segments by rewriting neighbouring nodes: a segment belongs to the node at its
// end and starts at the previous node's point. AddPoint hands the picked place to
// InsertNodeAtPoint; the delete command tries DeleteMarkedNodes first and falls back to
// DeleteClickedNode when no selected path has marks. Both deletions go through DeleteNodeMerging,
// which chooses the case by the node's position and returns where a walk must go on. Old points,
// marks and flags are read before a node is overwritten or deleted, because the merged segment is
// built from them.
constexpr int kPlainBeep = -1;

Point2D CurveControl1(Handle node) { return host::GetCurveNodePoints(node).p1; }

/// Gives `node` the mark exactly when `other` carries one.
bool TakeMarkOf(Handle node, Handle other) {
  // When the marks already agree nothing is written, so false means that SetNodeMark itself
  // failed.
  if (IsMarked(node) == IsMarked(other)) return true;
  return SetNodeMark(node, IsMarked(other));
}

/// Where the walk over marked nodes goes on after a merge into `kept`: `kept` itself when the
/// deleted neighbour was marked (it inherits the mark and is tested again), else its successor.
Handle ContinueAt(Handle kept, bool neighbour_marked) {
  return neighbour_marked ? kept : NextNode(kept);
}

// Needs a node with neighbours on both sides. The later node N survives, except when a curve is
// followed by a line: there B survives, so that the merged segment stays a curve.
std::optional<Handle> DeleteInnerNode(Handle b) {
  const Handle n = NextNode(b);
  const Point2D previous = host::GetNodePoint(PreviousNode(b));
  const bool n_marked = IsMarked(n);
  if (IsLineNode(b) && IsLineNode(n)) {
    if (!host::DeleteEntity(b)) return std::nullopt;
    return n;
  }
  if (IsLineNode(b) && IsCurveNode(n)) {
    const host::Cubic old = host::GetCurveNodePoints(n);
    if (!host::DeleteEntity(b)) return std::nullopt;
    // The straight part has no control point, so its start stands in for one: with previous (0,0),
    // old.p2 (8,4) and old.p3 (10,0) the merged curve is (0,0), (0,0), (8,4), (10,0).
    if (!SetCurveNode(n, {previous, previous, old.p2, old.p3})) return std::nullopt;
    return n;
  }
  if (IsCurveNode(b) && IsLineNode(n)) {
    const Point2D end = host::GetNodePoint(n);
    const bool closing = HasClosingFlag(n);
    // The mirror case: B keeps its first control, and N's end serves as both second control and
    // end point.
    if (!SetCurveNode(b, {previous, CurveControl1(b), end, end})) return std::nullopt;
    // The merged node ends where N ended, so it takes over N's closure.
    if (!SetClosingFlag(b, closing)) return std::nullopt;
    if (!TakeMarkOf(b, n)) return std::nullopt;
    if (!host::DeleteEntity(n)) return std::nullopt;
    return ContinueAt(b, n_marked);
  }
  if (IsCurveNode(b) && IsCurveNode(n)) {
    const host::Cubic old = host::GetCurveNodePoints(n);
    // The merged curve leaves like B's segment and arrives like N's. The two controls beside B are
    // dropped, so the outline between the outer nodes may change.
    if (!SetCurveNode(n, {previous, CurveControl1(b), old.p2, old.p3})) return std::nullopt;
    if (!host::DeleteEntity(b)) return std::nullopt;
    return ContinueAt(n, n_marked);
  }
  return std::nullopt;
}

/// The start node of a closed path: the start moves to the next node's end, and the closing
/// segment is bent to end there.
std::optional<Handle> DeleteClosedStart(const PathNodes& nodes) {
  const Handle s = nodes.start;
  const Handle n1 = NextNode(s);
  const bool n1_marked = IsMarked(n1);
  const host::Cubic first = host::GetCurveNodePoints(n1);
  const Point2D q = first.p3;
  // The control before the new end comes from the removed first segment; a straight one has none,
  // so its end point q is used instead.
  const Point2D control = IsCurveNode(n1) ? first.p2 : q;
  if (!SetNodePoint(s, q) || !TakeMarkOf(s, n1) || !host::DeleteEntity(n1)) return std::nullopt;
  const Handle next = ContinueAt(s, n1_marked);
  // The last node is looked up again after the deletion, through the head's owner, rather than
  // taken from the older `nodes`.
  const Handle last = NodesOf(host::GetEntityRecord(nodes.head).owner).last;
  if (IsCurveNode(last)) {
    const host::Cubic old = host::GetCurveNodePoints(last);
    // Only the arriving half changes. In a triangle with vertices A, B, C, deleting A puts the
    // start on B and makes the closing segment run from C to B.
    if (!SetCurveNode(last, {old.p0, old.p1, control, q})) return std::nullopt;
  } else if (!SetNodePoint(last, q)) {
    return std::nullopt;
  }
  // The start now carries the mark for this shared vertex, so one left on the last node would be a
  // second mark for the same point.
  if (IsMarked(last) && !SetNodeMark(last, false)) return std::nullopt;
  return next;
}

}  // namespace

bool InsertNodeAtPoint(Handle head, Handle node, Point2D point) {
  // A start node has no predecessor and thus no segment to split, so it is refused before a
  // document change is opened.
  const Handle before = PreviousNode(node);
  if (before == host::kNoHandle) return false;
  if (IsLineNode(node)) {
    const host::DocumentChangeScope change(host::FailurePolicy::kCloseChange);
    // The new node takes the first part and `node` keeps its own end: splitting (0,0)-(10,0) at
    // (4,0) adds a node at (4,0) and leaves the one at (10,0) untouched.
    return CreateLineNodeAfter(head, before, point) != host::kNoHandle;
  }
  if (!IsCurveNode(node)) return false;
  CurveSplit split = SplitCurveNodeAt(node, point);
  // Both halves must meet in exactly the same point, so the second is made to start where the
  // first ends.
  split.second.p0 = split.first.p3;
  const host::DocumentChangeScope change(host::FailurePolicy::kCloseChange);
  if (CreateCurveNodeAfter(head, before, split.first) == host::kNoHandle) return false;
  return SetCurveNode(node, split.second);
}

std::optional<Handle> DeleteNodeMerging(Handle path, Handle b, bool refresh) {
  const PathNodes nodes = NodesOf(path);
  // With only one segment, or a single node, there is nothing to merge with, so the whole path
  // goes. It leaves the selection first, while its handle is still valid.
  if (NextNode(nodes.start) == nodes.last || (b == nodes.start && b == nodes.last)) {
    host::RemoveFromSelection(path);
    if (!host::DeleteEntity(path)) return std::nullopt;
    return host::kNoHandle;
  }
  std::optional<Handle> next;
  if (b != nodes.start && b != nodes.last) {
    next = DeleteInnerNode(b);
  } else if (nodes.closed) {
    // Nothing is deleted here, and the returned zero ends a walk; the shared vertex is deleted
    // through the start node.
    if (b == nodes.last) return host::kNoHandle;  // the closing node is the start's own vertex
    next = DeleteClosedStart(nodes);
  } else if (b == nodes.start) {
    const Handle n1 = NextNode(b);
    const bool n1_marked = IsMarked(n1);
    // An open path loses its first segment: the start jumps to the next node's point and takes its
    // mark, then that node is deleted.
    if (SetNodePoint(b, host::GetNodePoint(n1)) && TakeMarkOf(b, n1) && host::DeleteEntity(n1)) {
      next = ContinueAt(b, n1_marked);
    }
  } else if (host::DeleteEntity(b)) {
    next = host::kNoHandle;
  }
  if (!next) return std::nullopt;
  if (refresh && !RefreshPath(path)) return std::nullopt;
  return next;
}

namespace {

int AddPoint(FuncStatus& status) {
  const std::optional<PathPick> pick = PickPointOnPath(status, kPromptAddNode, true);
  if (!pick) return host::kNotDoneResult;
  MakeOnlySelection(pick->path);
  // A node already lies within reach of the click, so a second one on the same spot is refused
  // with a beep, yet the command counts as done.
  if (host::FindNodeNearPoint(pick->place.point, pick->place.node) != host::kNoHandle) {
    host::MessageBeep(kPlainBeep);
    return EndWith(status, StatusWord::kDone, host::kDoneResult);
  }
  if (!InsertNodeAtPoint(NodesOf(pick->path).head, pick->place.node, pick->place.point)) {
    return EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
  }
  RefreshPath(pick->path);
  host::RedrawWorldBox(host::GetEntityBox(pick->path), kRedrawMode);
  return EndWith(status, StatusWord::kDone, host::kDoneResult);
}

/// The marked nodes of every selected path; none when no selected path has any.
std::optional<int> DeleteMarkedNodes(FuncStatus& status) {
  // The handles are copied first because the loop removes paths from the selection, which would
  // disturb reading it slot by slot.
  std::vector<Handle> selected;
  const std::uint32_t count = host::GetHostState().selection_count;
  selected.reserve(count);
  for (std::uint32_t slot = 0; slot < count; ++slot) {
    selected.push_back(host::GetSelectionSlot(slot));
  }
  BatchWalk walk;
  for (Handle path : selected) {
    if (!host::IsPathEntity(path) || !host::HasMarkedNodes(path)) continue;
    walk.Begin(path);
    Handle node = NodesOf(path).start;
    while (node != host::kNoHandle) {
      if (!IsMarked(node)) {
        node = NextNode(node);
        continue;
      }
      // In a line path A, B, C, D with B and C marked, deleting B returns C, deleting C returns D,
      // and the segment A-D remains.
      const std::optional<Handle> next = DeleteNodeMerging(path, node, false);
      if (!next) {
        walk.Finish();
        host::ClearSelection();
        return EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
      }
      node = *next;
    }
    // Nothing between the deletions reads the box: one refresh a path.
    if (host::IsPathEntity(path) && !RefreshPath(path)) {
      walk.Finish();
      host::ClearSelection();
      return EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
    }
    host::RemoveFromSelection(path);
    walk.Add(path);
  }
  // No path had marks, and the empty result tells the caller to ask for a click instead.
  if (!walk.processed()) return std::nullopt;
  walk.Finish();
  return EndWith(status, StatusWord::kNothingDone, host::kDoneResult);
}

int DeleteClickedNode(FuncStatus& status) {
  const std::optional<PathPick> pick = PickPointOnPath(status, kPromptDeleteNode, true);
  if (!pick) return host::kNotDoneResult;
  MakeOnlySelection(pick->path);
  const Handle node = host::FindNodeNearPoint(pick->place.point, pick->place.node);
  if (node == host::kNoHandle) {
    host::MessageBeep(kPlainBeep);
    return EndWith(status, StatusWord::kDone, host::kDoneResult);
  }
  // The box is read before the deletion, since afterwards the path may no longer exist.
  const host::Box2D box = host::GetEntityBox(pick->path);
  std::optional<Handle> next;
  {
    const host::DocumentChangeScope change(host::FailurePolicy::kCloseChange);
    next = DeleteNodeMerging(pick->path, node, true);
  }
  if (!next) return EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
  host::RedrawWorldBox(box, kRedrawMode);
  return EndWith(status, StatusWord::kDone, host::kDoneResult);
}

}  // namespace

}  // namespace tormid::nodes

SARVELLO_EXPORT int HF_AddPoint(host::FuncStatus* status) {
  return tormid::RunCommand(status, [&] { return tormid::nodes::AddPoint(*status); });
}

SARVELLO_EXPORT int HF_DeletePoint(host::FuncStatus* status) {
  return tormid::RunCommand(status, [&] {
    if (host::GetHostState().selection_count > 0) {
      // A failed deletion also yields a value, so it ends the command here and does not go on to
      // the click.
      if (const std::optional<int> result = tormid::nodes::DeleteMarkedNodes(*status)) {
        return *result;
      }
    }
    return tormid::nodes::DeleteClickedNode(*status);
  });
}
