/*
 * Turns mouse gestures on a path into edits of its nodes, one document change per gesture. A drag
 * fills a record from the path, hands the record's address to a rubber band and waits in
 * GetUserPoint; the change is opened only once a point has arrived, so an abandoned gesture leaves
 * the document untouched. Segment drags write back the positions held in the record, while the
 * handle drag passes the release point to ApplyNodeReshape. The path's box is measured before the
 * nodes are written, because the final redraw covers both the old and the new shape.
 */
#include "tormid/editing/nodes/reshape_drags.h"

#include <cmath>
#include <optional>

#include "host/entities.h"
#include "host/entity_buffer.h"
#include "host/geometry.h"
#include "host/guards.h"
#include "host/messages.h"
#include "host/path_builder.h"
#include "host/path_queries.h"
#include "host/point_input.h"
#include "host/state.h"
#include "host/tool_context.h"
#include "host/view.h"
#include "host/windowing.h"
#include "tormid/editing/nodes/node_frame.h"

namespace tormid {

namespace {

using host::ClientPoint;
using host::Cubic;
using host::CurveDragRecord;
using host::EntityKind;
using host::FuncStatus;
using host::Handle;
using host::NodeDragRecord;
using host::Point2D;
using host::SegmentDragRecord;
using host::StatusWord;
using HandleSlot = NodeDragRecord::HandleSlot;
using Wrap = SegmentDragRecord::Wrap;
namespace nodes = tormid::nodes;

constexpr int kControlPointPrompt = 55;
constexpr int kDrawSelected = 2;
/// A control point this close to its end is no arm.
constexpr double kArmLength = 1e-8;
// The square of kArmLength, 1e-8 times 1e-8, so ArmDirection can test a squared length before it
// takes a root. Change both together, or the arm flags and the directions in DragCurveSegment stop
// agreeing.
constexpr double kArmLengthSquared = 1e-16;

EntityKind KindOf(Handle node) { return host::GetEntityRecord(node).kind; }

// Accepts kNoHandle, so callers can pass the neighbour after an open path's last node unchecked.
void DrawSelected(Handle node) {
  if (node != host::kNoHandle) host::DrawEntity(node, kDrawSelected, 0, 1);
}

/// A segment as the drag record keeps its neighbour before: a curve's own cubic, else the node's
/// point four times.
Cubic SegmentBefore(Handle node) {
  // Either way p3 is the point where the segment ends, and CommitLineDrag relies on this when it
  // reads previous.p3 without asking for the kind.
  if (KindOf(node) == EntityKind::kCurveNode) return host::GetCurveNodePoints(node);
  const Point2D point = host::GetNodePoint(node);
  return {point, point, point, point};
}

/// The line drag's record and the two neighbours it rewrites.
struct LineDrag {
  SegmentDragRecord record;
  Handle previous = host::kNoHandle;
  Handle next = host::kNoHandle;
};

// Collects what moves with a line segment: its end, the segment before it and the one after it. On
// a closed path the start and last nodes share one vertex, so a neighbour may have to be looked up
// across that seam, and wrap notes on which side. Gives nothing when the node before is not a
// start, line or curve node.
std::optional<LineDrag> ReadLineDrag(Handle path, Handle node, Point2D grab) {
  const nodes::PathNodes path_nodes = nodes::NodesOf(path);
  LineDrag drag;
  SegmentDragRecord& record = drag.record;
  record.closed = path_nodes.closed;
  drag.previous = nodes::PreviousNode(node);
  // The first segment of a closed path begins at the start node, but the segment that really runs
  // into that vertex ends at the last node. Taking the last node as previous lets its control
  // points be kept; CommitLineDrag then moves the start node separately.
  if (path_nodes.closed && drag.previous == path_nodes.start && node != path_nodes.last) {
    drag.previous = path_nodes.last;
    record.wrap = Wrap::kFromClosingPoint;
  }
  record.previous_kind = KindOf(drag.previous);
  if (record.previous_kind != EntityKind::kStartNode &&
      record.previous_kind != EntityKind::kLineNode &&
      record.previous_kind != EntityKind::kCurveNode) {
    return std::nullopt;
  }
  record.previous = SegmentBefore(drag.previous);
  record.end = host::GetNodePoint(node);
  drag.next = nodes::NextNode(node);
  // The closing segment ends at the shared vertex, so the segment after it is the one that follows
  // the start node, not a node behind the last one.
  if (path_nodes.closed && node == path_nodes.last) {
    record.wrap = Wrap::kToClosingPoint;
    drag.next = nodes::NextNode(path_nodes.start);
  }
  // Holds when the path has a single segment, and replaces a kToClosingPoint set just above.
  if (nodes::NextNode(path_nodes.start) == path_nodes.last) record.wrap = Wrap::kFromClosingPoint;
  // An open path's last segment has no follower; the next fields then keep their initial values.
  if (drag.next != host::kNoHandle) {
    record.next_kind = KindOf(drag.next);
    const Cubic after = record.next_kind == EntityKind::kCurveNode
                            ? host::GetCurveNodePoints(drag.next)
                            : SegmentBefore(drag.next);
    record.next_control1 = after.p1;
    record.next_control2 = after.p2;
    record.next_end = after.p3;
  }
  record.grab = grab;
  return drag;
}

/// Writes the moved line segment back: its two nodes, the boxes of curves beside it, and the
/// start node where the segment meets a closed path's closing vertex.
bool CommitLineDrag(Handle node, const LineDrag& drag, Handle start) {
  // Needs an open document change and a record the rubber band has already moved. It stops at the
  // first write the host refuses and leaves ending the change to the caller's scope.
  const SegmentDragRecord& record = drag.record;
  if (!nodes::SetNodePoint(node, record.end)) return false;
  const bool previous_written = record.previous_kind == EntityKind::kCurveNode
                                    ? nodes::SetCurveNode(drag.previous, record.previous)
                                    : nodes::SetNodePoint(drag.previous, record.previous.p3);
  if (!previous_written) return false;
  // A curve's cubic holds its own start point, so it must be written again to begin at the moved
  // end. Its control points and far end go back as they were read. A following line gets no write.
  if (record.next_kind == EntityKind::kCurveNode &&
      !nodes::SetCurveNode(
          drag.next, {record.end, record.next_control1, record.next_control2, record.next_end})) {
    return false;
  }
  // When previous is the start node itself, it has just been written above, hence the extra test.
  if (record.closed && record.wrap == Wrap::kFromClosingPoint && drag.previous != start &&
      !nodes::SetNodePoint(start, record.previous.p3)) {
    return false;
  }
  if (record.closed && record.wrap == Wrap::kToClosingPoint && drag.next != host::kNoHandle &&
      !nodes::SetNodePoint(start, record.end)) {
    return false;
  }
  return true;
}

// Runs one line drag from reading the record to writing it back. The tool holds the address of
// drag->record during the input, so drag must stay alive and in place until GetUserPoint returns.
bool DragLineSegment(Handle path, Handle node, Point2D grab, FuncStatus& status) {
  std::optional<LineDrag> drag = ReadLineDrag(path, node, grab);
  if (!drag) return false;
  host::DrawNodeMarker(drag->previous);
  host::DrawNodeMarker(node);
  DrawSelected(drag->previous);
  DrawSelected(node);
  DrawSelected(drag->next);
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  tool.SetRubberBand(&host::RubCurveSketch4, &drag->record);
  tool.SetFlag2();
  // The returned point is dropped because CommitLineDrag takes the new positions from the record.
  static_cast<void>(host::GetUserPoint(status));
  if (status.status != StatusWord::kPoint) return false;
  // Opened after the input, so waiting for the user holds no change open. A return before Close
  // leaves the ending to the scope and its kCloseChange policy.
  host::DocumentChangeScope change(host::FailurePolicy::kCloseChange);
  if (!CommitLineDrag(node, *drag, nodes::NodesOf(path).start)) return false;
  if (!host::LoadEntity(path) || !host::BeginReplaceGroup(path)) return false;
  change.Close();
  return true;
}

/// The unit direction of an arm, or the raw difference when it is too short to have one.
Point2D ArmDirection(Point2D arm) {
  // For an arm of (3, 4) the squared length is 25 and the result is (0.6, 0.8). A zero arm comes
  // back as it is, which avoids a division by zero.
  const double length_squared = host::VectorLengthSquared(arm);
  return length_squared > kArmLengthSquared ? arm / std::sqrt(length_squared) : arm;
}

// Bends one curve while its two ends stay put. The arm flags and directions are taken once, from
// the curve as it was before the drag, with each arm measured from its own end: p0 to p1 and p3 to
// p2.
bool DragCurveSegment(Handle path, Handle node, Point2D grab, FuncStatus& status) {
  CurveDragRecord record;
  record.grab = grab;
  record.curve = host::GetCurveNodePoints(node);
  const Cubic& curve = record.curve;
  record.arm1 = !host::ArePointsNear(curve.p1, curve.p0, kArmLength);
  record.arm2 = !host::ArePointsNear(curve.p2, curve.p3, kArmLength);
  record.direction1 = ArmDirection(curve.p1 - curve.p0);
  record.direction2 = ArmDirection(curve.p2 - curve.p3);
  host::DrawHandleMark(host::WorldToScreen(curve.p0));
  host::DrawHandleMark(host::WorldToScreen(curve.p3));
  DrawSelected(node);
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  tool.SetRubberBand(&host::RubCurveSketch3, &record);
  tool.SetFlag2();
  static_cast<void>(host::GetUserPoint(status));
  if (status.status != StatusWord::kPoint) return false;
  host::DocumentChangeScope change(host::FailurePolicy::kCloseChange);
  // Starts from the stored curve and takes over only control points that have an arm, so the ends
  // and any control point lying on its end are written back exactly as stored.
  Cubic bent = host::GetCurveNodePoints(node);
  if (record.arm1) bent.p1 = record.curve.p1;
  if (record.arm2) bent.p2 = record.curve.p2;
  if (!nodes::SetCurveNode(node, bent) || !host::BeginReplaceGroup(path)) return false;
  change.Close();
  return true;
}

/// Redraws the union of a path's box before a change and after it.
void RedrawChanged(Handle path, host::Box2D before) {
  // The box is a by-value copy, so extending it does not alter the caller's.
  host::ExtendBBox(host::GetEntityBox(path), before);
  host::RedrawWorldBox(before, nodes::kRedrawMode);
}

/// The node's place in its path, counted from 1; 0 when it is not there.
int IndexInPath(Handle path, Handle node) {
  int index = 0;
  for (Handle at : host::Members(path)) {
    ++index;
    if (at == node) return index;
  }
  return 0;
}

/// Hands a click back to the host at the point: press and release after a click, release and
/// press after a drag.
void RepostClick(Point2D at, bool dragged) {
  const ClientPoint client = host::WorldToScreen(at);
  // Rounds to the nearest pixel instead of cutting off, so 99.6 becomes 100.
  const long position = host::MousePointParam(std::lround(client.x), std::lround(client.y));
  const int window = host::GetHostState().client_window;
  host::PostMessage(window, dragged ? host::kWmLButtonUp : host::kWmLButtonDown, 0, position);
  host::PostMessage(window, dragged ? host::kWmLButtonDown : host::kWmLButtonUp, 0, position);
}

/// How the opposite arm follows, and which lines become curves, by the kinds on either side of
/// the node and Ctrl. False when the node has no handle to move.
bool ChooseArms(NodeDragRecord& record, bool ctrl) {
  // Works on the kinds either side of the node and may overwrite them, so callers that need the
  // original kind must save it first. With keep_opposite the other arm stays, with mirror_opposite
  // it mirrors; with neither it turns along at a fixed length.
  constexpr EntityKind kStart = EntityKind::kStartNode;
  constexpr EntityKind kLine = EntityKind::kLineNode;
  constexpr EntityKind kCurve = EntityKind::kCurveNode;
  constexpr EntityKind kNone = EntityKind::kNone;
  const EntityKind before = record.kind;
  const EntityKind after = record.next_kind;
  if (before == kCurve && after == kCurve) {
    // A node is smooth when both control points lie on one line through it. Smooth: neither flag
    // is set, and Ctrl sets keep_opposite. Corner: keep_opposite is set, and Ctrl sets
    // mirror_opposite instead.
    const bool corner =
        !host::ArePointsCollinear(record.current.p2, record.current.p3, record.next.p1);
    record.keep_opposite = ctrl ? !corner : corner;
    record.mirror_opposite = ctrl && corner;
    return true;
  }
  if ((before == kLine || before == kStart) && after == kCurve) {
    record.keep_opposite = !ctrl;
    record.mirror_opposite = ctrl;
    // Ctrl gives the straight side an arm too, so it is treated as a curve from here on.
    if (ctrl) record.kind = kCurve;
    return true;
  }
  if (before == kCurve && (after == kLine || after == kNone)) {
    record.keep_opposite = !ctrl;
    record.mirror_opposite = ctrl;
    if (ctrl) record.next_kind = kCurve;
    return true;
  }
  // Two straight sides have no handle unless Ctrl creates them. A start node with nothing after it
  // is left out, as there is no segment to bend.
  const bool lines = (before == kLine || before == kStart) && (after == kLine || after == kNone) &&
                     !(before == kStart && after == kNone);
  if (!ctrl || !lines) return false;
  record.mirror_opposite = true;
  // Puts the far control point on the segment's far end, so the new curve has no arm there. This
  // overwrites the line's end point in current.p1.
  if (before == kLine) record.current.p1 = record.current.p0;
  if (after == kLine) record.next.p1 = record.next.p0;
  record.kind = kCurve;
  record.next_kind = kCurve;
  return true;
}

/// The handle under the click: the one before the node, else the one after it.
HandleSlot HandleAt(const NodeDragRecord& record, EntityKind node_kind, Point2D click) {
  // Tests in screen coordinates, so the hit area does not depend on the zoom. It reads the kinds
  // as ChooseArms left them, so a line just turned into a curve can be hit as well.
  const ClientPoint at = host::WorldToScreen(click);
  const auto hit = [&](Point2D handle) {
    return host::IsScreenPointInside(at, host::WorldToScreen(handle));
  };
  if (record.kind == EntityKind::kCurveNode && hit(record.current.p2)) return HandleSlot::kBefore;
  if (record.next_kind == EntityKind::kCurveNode && hit(record.next.p1)) {
    return HandleSlot::kAfter;
  }
  if (node_kind == EntityKind::kStartNode && hit(record.next.p1)) return HandleSlot::kAfter;
  return HandleSlot::kNone;
}

}  // namespace

// Picks the drag by the kind of node that ends the segment. Finishing, redrawing and setting the
// status happen only after a successful drag.
int DragSegment(Handle path, Handle node, ClientPoint grab, FuncStatus& status) {
  const host::Box2D before = host::GetEntityBox(path);
  const Point2D at = host::ScreenToWorld(grab);
  bool reshaped = false;
  switch (KindOf(node)) {
    case EntityKind::kLineNode:
      reshaped = DragLineSegment(path, node, at, status);
      break;
    case EntityKind::kCurveNode:
      reshaped = DragCurveSegment(path, node, at, status);
      break;
    default:
      return host::kNotDoneResult;
  }
  if (!reshaped) return host::kNotDoneResult;
  host::FinishEntity(path);
  RedrawChanged(path, before);
  status.status = StatusWord::kDone;
  return host::kDoneResult;
}

// Takes two inputs: the first must land on a control handle, the second says where that handle
// goes. Between them ChooseArms settles how the opposite arm behaves.
int ReshapeAtHandle(Handle path, FuncStatus& status) {
  host::ShowPrompt(kControlPointPrompt);
  const Handle node = host::GetHostState().current_node;
  const int index = IndexInPath(path, node);
  if (index == 0) {
    host::TraceText("Cannot find gLEReshape_curve_index!");
    return host::kNotDoneResult;
  }
  NodeDragRecord record;
  record.node = node;
  record.index = index;
  record.path = path;
  host::LoadReshapeRecord(record);
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  tool.SetRubberBand(&host::RubCurveSketch2, &record);
  host::PreparePickInput();
  const Point2D click = host::GetUserPoint(status);
  // Tells RepostClick in which order to send press and release if the click is handed back.
  const bool dragged = status.IsDrag();
  host::TraceText("graggingFlag = %d", dragged ? 1 : 0);
  if (status.status != StatusWord::kPoint) return host::kNotDoneResult;
  // Kind and anchor must be read before ChooseArms: a line keeps its end in current.p1, and with
  // Ctrl that field can be overwritten and the kind changed to a curve.
  const EntityKind kind = record.kind;
  const Point2D anchor = kind == EntityKind::kStartNode  ? host::GetNodePoint(node)
                         : kind == EntityKind::kLineNode ? record.current.p1
                                                         : record.current.p3;
  const bool ctrl = host::GetKeyState(host::VirtualKey::kControl);
  if (!ChooseArms(record, ctrl)) {
    host::TraceText("POINT 1");
    RepostClick(click, dragged);
    return host::kDoneResult;
  }
  record.handle = HandleAt(record, kind, click);
  if (record.handle == HandleSlot::kNone) {
    host::TraceText("Point 2");
    RepostClick(click, dragged);
    return host::kDoneResult;
  }
  // Both flags are clear only for a smooth node without Ctrl. The lever is then the length of the
  // arm opposite the grabbed one: with next.p0 at (0, 0) and next.p1 at (0, 5), dragging the
  // handle before the node gives 5.
  if (!record.keep_opposite && !record.mirror_opposite) {
    record.lever = record.handle == HandleSlot::kBefore
                       ? host::PointDistance(record.next.p0, record.next.p1)
                       : host::PointDistance(record.current.p2, record.current.p3);
  }
  host::DrawHandleMark(host::WorldToScreen(anchor));
  DrawSelected(node);
  DrawSelected(record.next_node);
  tool.Init();
  tool.SetRubberBand(&host::RubCurveSketch1, &record);
  tool.SetFlag2();
  tool.SetReadout(&host::ReadoutLine, &record.next.p0);
  const Point2D to = host::GetUserPoint(status);
  if (status.status != StatusWord::kPoint) {
    host::DrawHandleMark(host::WorldToScreen(anchor));
    DrawSelected(node);
    DrawSelected(record.next_node);
    return host::kNotDoneResult;
  }
  const host::Box2D before = host::GetEntityBox(path);
  host::DocumentChangeScope change(host::FailurePolicy::kCloseChange);
  if (!host::ApplyNodeReshape(node, record.next_node, to, record, nodes::NodesOf(path).head) ||
      !host::BeginReplaceGroup(path)) {
    return host::kNotDoneResult;
  }
  change.Close();
  host::FinishEntity(path);
  RedrawChanged(path, before);
  // Posts a press and release at the node's own position, so the host receives a click on that
  // node again after the reshape.
  RepostClick(anchor, false);
  host::TraceText("Point 6");
  status.status = StatusWord::kDone;
  return host::kDoneResult;
}

}  // namespace tormid
