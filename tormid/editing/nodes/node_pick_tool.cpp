/*
 * Handles one gesture of the node pick tool, from the point to the finished selection or move.
 * CurveSketch narrows the selection to paths, reads the point, finds the object there and lets
 * ToggleGesture or SelectGesture update the selection. Only then does DragOnPath, ClickOnPath or a
 * marquee act, because the moves work on the selection and current node as those steps left them.
 * Node moves share the host's entity buffer, so each node is written back before the next is
 * loaded. A false or not-done answer from a helper ends the command as not done.
 */
#include "tormid/editing/nodes/node_pick_tool.h"

#include <optional>
#include <vector>

#include "host/command_frame.h"
#include "host/entities.h"
#include "host/entity_buffer.h"
#include "host/geometry.h"
#include "host/guards.h"
#include "host/messages.h"
#include "host/path_builder.h"
#include "host/path_queries.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/tool_context.h"
#include "host/view.h"
#include "host/windowing.h"
#include "tormid/editing/curve_node_box.h"
#include "tormid/editing/hit_testing.h"
#include "tormid/editing/marquee.h"
#include "tormid/editing/nodes/reshape_drags.h"

namespace tormid {

namespace {

using host::EntityHit;
using host::EntityKind;
using host::EntityRecord;
using host::FuncStatus;
using host::Handle;
using host::Point2D;
using host::StatusWord;

constexpr int kPickPrompt = 7;
constexpr int kNodeDragPrompt = 54;
constexpr int kRedrawMode = 5;
constexpr int kNodeTestMode = 1;
constexpr int kToggleTestMode = 0;

int HitTest(Handle object, host::ClientPoint client, int mode) {
  return host::HitTestEntity(object, client, mode);
}

/// Keeps only paths in the selection, in their order, in one pass; the node marks of the paths
/// stay.
void KeepOnlyPaths() {
  // Compacts in place: kept never passes slot, so no unread entry is overwritten. For A, X, B with
  // X not a path, B moves to slot 1 and the count becomes 2.
  const std::uint32_t count = host::GetHostState().selection_count;
  std::uint32_t kept = 0;
  for (std::uint32_t slot = 0; slot < count; ++slot) {
    const Handle object = host::GetSelectionSlot(slot);
    if (!host::IsPathEntity(object)) {
      // The marks are toggled off here because the object's slot is about to be reused or cut off.
      host::ToggleSelectionMarks(object);
      continue;
    }
    host::SetSelectionSlot(kept++, object);
  }
  host::SetSelectionCount(kept);
}

// Makes no call to clear node marks, unlike the whole-path branch of SelectGesture.
void SelectAlone(Handle object) {
  host::HideSelectionMarks();
  host::ClearSelection();
  host::AddToSelection(object);
  host::ToggleSelectionMarks(object);
}

/// The first selected object that a drag which found nothing under it still touches.
Handle SelectedUnderDrag(host::ClientPoint client) {
  for (Handle object : host::SelectedObjects()) {
    if (HitTest(object, client, kNodeTestMode) != static_cast<int>(EntityHit::kMiss)) {
      return object;
    }
  }
  return host::kNoHandle;
}

/// A gesture with the toggle switch: a path or one of its nodes joins or leaves.
void ToggleGesture(Handle object, Point2D point, host::ClientPoint client,
                   const FuncStatus& status) {
  // The from-centre flag acts as the whole-path switch in this tool.
  const bool whole = status.Has(host::status_flag::kFromCentre);
  if (host::IsInSelection(object)) {
    // A selected path leaves when the whole-path switch is on, or when the gesture misses its
    // nodes and none is marked. While nodes are marked, a gesture on the body goes to
    // PickNodeAtPoint instead, so the path stays selected.
    if ((HitTest(object, client, kToggleTestMode) != static_cast<int>(EntityHit::kNode) &&
         !host::HasMarkedNodes(object)) ||
        whole) {
      host::ToggleSelectionMarks(object);
      host::RemoveFromSelection(object);
    } else {
      host::PickNodeAtPoint(object, point);
    }
    return;
  }
  host::AddToSelection(object);
  // Node marks go before the selection marks are drawn, so the path appears without marked nodes.
  // A node pick comes after, on a path that is already selected and shown.
  if (whole) host::ClearNodeMarks(object);
  host::ToggleSelectionMarks(object);
  if (!whole) host::PickNodeAtPoint(object, point);
}

/// A gesture without the toggle switch: what becomes selected.
void SelectGesture(Handle object, Point2D point, const FuncStatus& status) {
  if (object == host::kNoHandle) {
    host::HideSelectionMarks();
    host::ClearSelection();
    return;
  }
  const bool selected = host::IsInSelection(object);
  if (status.Has(host::status_flag::kFromCentre)) {
    // A drag on a path that is already selected falls through unchanged, so a selection of several
    // paths can be moved together.
    if (!selected || status.IsClick()) {
      host::HideSelectionMarks();
      host::ClearSelection();
      host::AddToSelection(object);
      host::ClearNodeMarks(object);
      host::ToggleSelectionMarks(object);
    }
    return;
  }
  if (!selected) {
    SelectAlone(object);
    return;
  }
  const std::optional<PathPlace> snapped = ClosestPointOnThePath(point, object);
  const bool on_node =
      snapped && host::FindNodeNearPoint(snapped->point, snapped->node) != host::kNoHandle;
  // A drag on the body of a selected path keeps the whole selection for the move that may follow;
  // a click, or a drag from a node, reduces it to this path.
  if (status.IsClick() || on_node) SelectAlone(object);
}

/// A drag that starts on a path: its node, the segment under it, or the selection.
bool DragOnPath(Handle object, Point2D point, host::ClientPoint client, FuncStatus& status) {
  // A frame handle is no node: on a path the node tool treats it as the body.
  if (HitTest(object, client, kNodeTestMode) != static_cast<int>(EntityHit::kNode)) {
    if (host::DragMovesSelection()) return MoveSelectionFrom(point, status);
    const std::optional<PathPlace> place = ClosestPointOnThePath(point, object);
    // With no place to take hold of there is nothing to drag; the gesture still counts as handled.
    if (!place) return true;
    return DragSegment(object, place->node, host::WorldToScreen(place->point), status) !=
           host::kNotDoneResult;
  }
  return DragCurrentNode(object, status) != host::kNotDoneResult;
}

/// A click on a node of a path, without the toggle or whole-path switch, goes on to the
/// reshape of one of the node's control handles.
bool ClickOnPath(Handle object, host::ClientPoint client, FuncStatus& status) {
  if (status.Has(host::status_flag::kToggle) || status.Has(host::status_flag::kFromCentre) ||
      HitTest(object, client, kNodeTestMode) != static_cast<int>(EntityHit::kNode)) {
    // True means that no reshape is due, and CurveSketch then ends as done.
    return true;
  }
  return ReshapeAtHandle(object, status) != host::kNotDoneResult;
}

/// Moves a node record's point (a start or line node) or end (a curve, whose second control
/// point follows) to `to`; gives the offset.
Point2D MoveNodeInBuffer(Point2D to) {
  EntityRecord& node = host::EntityBuffer();
  if (auto* curve = node.As<host::CurveControl>()) {
    const Point2D offset = to - curve->end;
    curve->end = to;
    // Moving the second control point by the same offset keeps the handle's length and direction:
    // when the end goes from (10,0) to (12,1), a control at (8,3) goes to (10,4). The handle on
    // the node's other side belongs to the next segment and is left to ShiftFirstControl.
    curve->control2 += offset;
    return offset;
  }
  const Point2D offset = to - node.first();
  node.x0 = to.x;
  node.y0 = to.y;
  return offset;
}

/// Brings a curve node's box in the buffer up to date with its segment from `from`.
void RefreshBufferCurveBox(Point2D from) { RefreshCurveBox(host::EntityBuffer(), from); }

bool MoveNode(Handle node, Point2D to, Point2D& offset) {
  if (!host::LoadEntity(node)) return false;
  offset = MoveNodeInBuffer(to);
  const Handle previous = host::GetEntityRecord(node).previous;
  // A curve's box depends on where its segment starts, which is the previous node's point and is
  // not in this record.
  if (previous != host::kNoHandle) RefreshBufferCurveBox(host::GetNodePoint(previous));
  return host::ReplaceEntity(node);
}

bool ShiftFirstControl(Handle node, Point2D offset, Point2D from) {
  // With no next node, or a next node that is not a curve, there is no control point to shift, and
  // that is success. The dereference of As below relies on this kind test.
  if (node == host::kNoHandle || host::GetEntityRecord(node).kind != EntityKind::kCurveNode) {
    return true;
  }
  if (!host::LoadEntity(node)) return false;
  host::EntityBuffer().As<host::CurveControl>()->control1 += offset;
  RefreshBufferCurveBox(from);
  return host::ReplaceEntity(node);
}

}  // namespace

int DragCurrentNode(Handle path, FuncStatus& status) {
  Handle node = host::GetHostState().current_node;
  const EntityRecord& head = host::GetEntityRecord(host::GetEntityRecord(path).child);
  Handle start = host::kNoHandle;
  Handle next = host::GetEntityRecord(node).next;
  // A closed path's start and last node are one vertex, whichever of the two was hit.
  if ((node == head.next || node == head.last) && host::IsClosedPath(path)) {
    // For a closed path with nodes S, A, B, L, a hit on S or L gives node L, start S and next A,
    // so both ends of the vertex move and the segment into A follows.
    start = head.next;
    node = head.last;
    next = host::GetEntityRecord(start).next;
  }
  // The readout and the band hold this variable's address, so it has to live until the drag ends.
  Point2D from = host::GetNodePoint(node);
  host::ShowPrompt(kNodeDragPrompt);
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  tool.SetReadout(&host::ReadoutLine, &from);
  tool.SetRubberBand(&host::RubCurveSketch, &from);
  tool.SetFlag2();
  const Point2D to = host::GetUserPoint(status);
  // Input that ends otherwise changes nothing and still gives the done result; here not done is
  // kept for edits the host refuses.
  if (status.status != StatusWord::kPoint) return host::kDoneResult;
  // Taken before the move, so the redraw covers the old place as well as the new one.
  host::Box2D box = host::GetEntityBox(path);
  host::DocumentChangeScope change(host::FailurePolicy::kCloseChange);
  Point2D offset;
  if (!MoveNode(node, to, offset)) return host::kNotDoneResult;
  // This call sets offset again from the start node's own shift, and that value then moves the
  // next segment's first control.
  if (start != host::kNoHandle && !MoveNode(start, to, offset)) return host::kNotDoneResult;
  if (!ShiftFirstControl(next, offset, to)) return host::kNotDoneResult;
  if (!host::BeginReplaceGroup(path)) return host::kNotDoneResult;
  change.Close();
  host::FinishEntity(path);
  host::ExtendBBox(host::GetEntityBox(path), box);
  host::RedrawWorldBox(box, kRedrawMode);
  status.status = StatusWord::kDone;
  return host::kDoneResult;
}

bool MoveSelectionFrom(Point2D anchor, FuncStatus& status) {
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  tool.SetFlag2();
  tool.SetFlag60();
  tool.SetRubberBand(&host::RubCurveSketchPick, &anchor);
  tool.SetReadout(&host::ReadoutLine, &anchor);
  const Point2D released = host::GetUserPoint(status);
  if (status.status != StatusWord::kPoint) return false;
  // A release at the anchor is a finished gesture without a move, so MoveSelection is not called
  // with a zero offset.
  if (host::IsSamePoint(released, anchor)) return true;
  return host::MoveSelection(released - anchor);
}

int CurveSketch(FuncStatus& status) {
  KeepOnlyPaths();
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  host::ShowPrompt(kPickPrompt);
  if (status.IsDrag()) {
    host::PeekMessage();
    tool.SetFlag44();
  }
  const Point2D point = host::GetUserPoint(status);
  if (status.status != StatusWord::kPoint) return host::kNotDoneResult;
  const host::ClientPoint client = host::WorldToScreen(point);
  Handle object = SelectEntity(point, ViewTolerances(), {true, false});
  // Only a drag gets this second search; a click that finds nothing stays a click on empty space.
  if (status.IsDrag() && object == host::kNoHandle) object = SelectedUnderDrag(client);
  if (object != host::kNoHandle && !host::IsPathEntity(object)) {
    // A click on something other than a path empties the selection and ends. A drag from it
    // continues as if it began on empty space and leads to a marquee.
    if (status.IsClick()) {
      host::HideSelectionMarks();
      host::ClearSelection();
      return host::Done(status);
    }
    object = host::kNoHandle;
  }
  if (status.Has(host::status_flag::kToggle) && object != host::kNoHandle) {
    ToggleGesture(object, point, client, status);
  } else if (!status.Has(host::status_flag::kToggle)) {
    // With the toggle switch on and nothing under the point neither branch runs, so the selection
    // is still there when a marquee starts.
    SelectGesture(object, point, status);
  }
  if (object != host::kNoHandle) {
    const bool handled = status.IsDrag() ? DragOnPath(object, point, client, status)
                                         : ClickOnPath(object, client, status);
    if (!handled) return host::kNotDoneResult;
  } else if (status.IsDrag()) {
    const bool marked = host::GetKeyState(host::VirtualKey::kControl)
                            ? SelectEntitiesInSlant(point, status, {true, false, false})
                            : SelectEntitiesInBox(point, status, {true, false, true});
    if (!marked) return host::kNotDoneResult;
  }
  return host::Done(status);
}

}  // namespace tormid
