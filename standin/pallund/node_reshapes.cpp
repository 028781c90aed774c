// The host's part in the node pick tool's reshapes: the bands that move a dragged segment or
// bend a curve along its arms, and the record and rewrite of a node whose control handle moves.

#include <cmath>

#include "host/entities.h"
#include "host/entity_buffer.h"
#include "host/geometry.h"
#include "host/messages.h"
#include "host/path_queries.h"
#include "host/point_input.h"
#include "host/view.h"

namespace host {

namespace {

using HandleSlot = NodeDragRecord::HandleSlot;

/// Parallel columns of the bend's two-by-two system count as one line below this share of
/// their lengths' product.
constexpr double kParallelColumns = 1e-12;

/// The two nodes that a vertex joins: the node whose segment ends there and the node whose
/// segment starts there. A closed path's start and last node are one vertex.
struct Vertex {
  Handle incoming = kNoHandle;
  Handle outgoing_from = kNoHandle;
};

Vertex VertexOf(Handle node, Handle path) {
  const EntityRecord& head = GetEntityRecord(GetEntityRecord(path).child);
  if (IsClosedPath(path) && (node == head.next || node == head.last)) {
    return {head.last, head.next};
  }
  return {node, node};
}

/// The segment that ends at a node: a curve's cubic, a line from the node before with its
/// control points on the node, a start node's point four times.
Cubic SegmentEndingAt(Handle node) {
  const EntityRecord& record = GetEntityRecord(node);
  const Point2D point = GetNodePoint(node);
  switch (record.kind) {
    case EntityKind::kCurveNode:
      return GetCurveNodePoints(node);
    case EntityKind::kLineNode:
      return {GetNodePoint(record.previous), point, point, point};
    default:
      return {point, point, point, point};
  }
}

/// The segment that starts at `from`: the next node's curve, or a line whose control points
/// lie on its far end.
Cubic SegmentStartingAt(Point2D from, Handle next) {
  if (GetEntityRecord(next).kind == EntityKind::kCurveNode) return GetCurveNodePoints(next);
  const Point2D point = GetNodePoint(next);
  return {from, point, point, point};
}

/// Gives a line or curve node the cubic's control points, end and box, as a curve node.
bool WriteCurveNode(Handle node, const Cubic& curve) {
  if (!LoadEntity(node)) return false;
  EntityRecord& buffer = EntityBuffer();
  buffer.kind = EntityKind::kCurveNode;
  buffer.code = static_cast<std::uint8_t>(node_code::kCurve | (buffer.code & node_code::kMark));
  buffer.detail = CurveControl{curve.p1, curve.p2, curve.p3};
  const Box2D box = GetCurveBox(curve);
  buffer.x0 = box.min.x;
  buffer.y0 = box.min.y;
  buffer.x1 = box.max.x;
  buffer.y1 = box.max.y;
  return ReplaceEntity(node);
}

}  // namespace

int RubCurveSketch4(ClientPoint cursor, void* segment_drag, int mode, int phase) {
  TraceText("RubCurveSketch4(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  auto* drag = static_cast<SegmentDragRecord*>(segment_drag);
  const Point2D to = ScreenToWorld(cursor);
  const Point2D offset = to - drag->grab;
  drag->previous.p3 += offset;
  drag->end += offset;
  drag->grab = to;
  return phase;
}

int RubCurveSketch3(ClientPoint cursor, void* curve_drag, int mode, int phase) {
  TraceText("RubCurveSketch3(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  auto* drag = static_cast<CurveDragRecord*>(curve_drag);
  const Point2D to = ScreenToWorld(cursor);
  const Point2D wanted = to - drag->grab;
  if (wanted == Point2D{}) return phase;
  // The curve's point at the grab's parameter t moves by the weights of the two control
  // points times their slides along the arms.
  const double t = NearestPointOnCurve(drag->curve, drag->grab).t;
  const double s = 1.0 - t;
  const Point2D first = drag->arm1 ? drag->direction1 * (3.0 * s * s * t) : Point2D{};
  const Point2D second = drag->arm2 ? drag->direction2 * (3.0 * s * t * t) : Point2D{};
  const double determinant = Cross2D(first, second);
  double slide1 = 0.0;
  double slide2 = 0.0;
  if (std::fabs(determinant) > kParallelColumns * Length(first) * Length(second) &&
      determinant != 0.0) {
    slide1 = Cross2D(wanted, second) / determinant;
    slide2 = Cross2D(first, wanted) / determinant;
  } else if (const double weight = VectorLengthSquared(first) + VectorLengthSquared(second);
             weight > 0.0) {
    // Arms in one line, or one arm: the least slides that move the point as near as they can.
    slide1 = Dot2D(first, wanted) / weight;
    slide2 = Dot2D(second, wanted) / weight;
  }
  if (drag->arm1) drag->curve.p1 += drag->direction1 * slide1;
  if (drag->arm2) drag->curve.p2 += drag->direction2 * slide2;
  drag->grab = to;
  return phase;
}

void LoadReshapeRecord(NodeDragRecord& record) {
  const Vertex vertex = VertexOf(record.node, record.path);
  record.kind = GetEntityRecord(vertex.incoming).kind;
  record.current = SegmentEndingAt(vertex.incoming);
  const Point2D point = record.current.p3;
  record.next_node = GetEntityRecord(vertex.outgoing_from).next;
  if (record.next_node == kNoHandle) {
    record.next_kind = EntityKind::kNone;
    record.next = {point, point, point, point};
    return;
  }
  record.next_kind = GetEntityRecord(record.next_node).kind;
  record.next = SegmentStartingAt(point, record.next_node);
}

bool ApplyNodeReshape(Handle node, Handle next, Point2D to, const NodeDragRecord& record,
                      Handle head) {
  Cubic current = record.current;
  Cubic after = record.next;
  const Point2D at = current.p3;
  Point2D* opposite = nullptr;
  switch (record.handle) {
    case HandleSlot::kBefore:
      current.p2 = to;
      if (record.next_kind == EntityKind::kCurveNode) opposite = &after.p1;
      break;
    case HandleSlot::kAfter:
      after.p1 = to;
      if (record.kind == EntityKind::kCurveNode) opposite = &current.p2;
      break;
    case HandleSlot::kNone:
      return false;
  }
  if (opposite != nullptr && !record.keep_opposite) {
    if (record.mirror_opposite) {
      *opposite = at + (at - to);
    } else if (const double length = PointDistance(to, at); length > 0.0) {
      *opposite = at + (at - to) * (record.lever / length);
    }
  }
  const Vertex vertex = VertexOf(node, GetEntityRecord(head).owner);
  if (record.kind == EntityKind::kCurveNode &&
      GetEntityRecord(vertex.incoming).kind != EntityKind::kStartNode &&
      !WriteCurveNode(vertex.incoming, current)) {
    return false;
  }
  if (next != kNoHandle && record.next_kind == EntityKind::kCurveNode) {
    return WriteCurveNode(next, after);
  }
  return true;
}

int RubCurveSketch1(ClientPoint cursor, void* /*node_drag*/, int mode, int phase) {
  TraceText("RubCurveSketch1(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

int RubCurveSketch2(ClientPoint cursor, void* /*node_drag*/, int mode, int phase) {
  TraceText("RubCurveSketch2(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

void PreparePickInput() { TraceText("PreparePickInput"); }

}  // namespace host
