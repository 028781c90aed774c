#include "tormid/editing/nodes/straighten_runs.h"

#include <optional>

#include "host/command_frame.h"
#include "host/entities.h"
#include "host/entity_buffer.h"
#include "host/geometry.h"
#include "host/guards.h"
#include "host/messages.h"
#include "host/params/node_editing.h"
#include "host/path_builder.h"
#include "host/path_queries.h"
#include "host/selection.h"
#include "host/view.h"

namespace tormid {

namespace {

using host::EntityKind;
using host::EntityRecord;
using host::Handle;
using host::Point2D;
namespace flag = host::entity_flag;

constexpr int kRedrawMode = 5;
/// A path needs this many segments before its closing vertex can merge, so that a segment is
/// left on either side of it.
constexpr std::size_t kClosingMergeSegments = 3;

const EntityRecord& Node(Handle node) { return host::GetEntityRecord(node); }
bool IsMarked(Handle node) { return host::TestNodeCodeFlag(Node(node).code); }

/// Replaces a node by a marked line node at `end` in its place, the closing flag set when
/// `closing`; gives the new node, 0 when the host refuses.
Handle ReplaceByMarkedLine(Handle path, Handle node, Point2D end, bool closing) {
  if (!host::LoadEntity(node)) return host::kNoHandle;
  EntityRecord& line = host::EntityBuffer();
  line.kind = EntityKind::kLineNode;
  line.code = host::node_code::kLine | host::node_code::kMark;
  line.flags &=
      static_cast<std::uint16_t>(~(flag::kSmooth | flag::kSmoothClosingJoin | flag::kClosing));
  if (closing) line.flags |= flag::kClosing;
  line.x0 = line.x1 = end.x;
  line.y0 = line.y1 = end.y;
  line.detail = std::monostate{};
  const Handle made = host::CreateEntityFromBuffer(path, node);
  if (made == host::kNoHandle || !host::DeleteEntity(node)) return host::kNoHandle;
  return made;
}

/// Merges the node into its successor when both segments are straight and in line; gives where
/// the walk goes on (0 at the end), or none when the host refused a change.
std::optional<Handle> MergeStep(Handle path, Handle node, double angle) {
  const Handle successor = Node(node).next;
  if (!IsMarked(successor)) return Node(successor).next;
  const std::optional<Point2D> end = host::GetSegmentPointAt(node, angle);
  const std::optional<Point2D> next_end = host::GetSegmentPointAt(successor, angle);
  if (!next_end) return Node(successor).next;
  if (!end ||
      !host::CornerNodeGeometry(host::GetNodePoint(Node(node).previous), *end, *next_end, angle)) {
    return successor;
  }
  if (!host::DeleteEntity(node)) return std::nullopt;
  if (Node(successor).kind != EntityKind::kCurveNode) return successor;
  const Handle line =
      ReplaceByMarkedLine(path, successor, *next_end, Node(successor).Has(flag::kClosing));
  if (line == host::kNoHandle) return std::nullopt;
  return line;
}

/// The merge across a closed path's closing vertex: the second node goes, and the start and
/// the last node meet at its point.
bool MergeClosingVertex(Handle path, Handle last, double angle) {
  const EntityRecord& head = Node(Node(path).child);
  const Handle start = head.next;
  const Handle second = Node(start).next;
  if (host::CountChain(path) < kClosingMergeSegments + 1 || !IsMarked(second)) return true;
  const std::optional<Point2D> end = host::GetSegmentPointAt(last, angle);
  const std::optional<Point2D> next_end = host::GetSegmentPointAt(second, angle);
  if (!end || !next_end ||
      !host::CornerNodeGeometry(host::GetNodePoint(Node(last).previous), *end, *next_end, angle)) {
    return true;
  }
  if (!host::DeleteEntity(second) || !host::LoadEntity(start)) return false;
  host::EntityBuffer().x0 = next_end->x;
  host::EntityBuffer().y0 = next_end->y;
  if (!host::ReplaceEntity(start)) return false;
  if (Node(last).kind == EntityKind::kCurveNode) {
    return ReplaceByMarkedLine(path, last, *next_end, true) != host::kNoHandle;
  }
  if (!host::LoadEntity(last)) return false;
  host::EntityBuffer().x0 = next_end->x;
  host::EntityBuffer().y0 = next_end->y;
  return host::ReplaceEntity(last);
}

}  // namespace

bool MergeMarkedNodes(Handle path, double angle) {
  const Handle start = Node(Node(path).child).next;
  Handle node = Node(start).next;
  while (node != host::kNoHandle) {
    if (!IsMarked(node)) {
      node = Node(node).next;
      continue;
    }
    if (Node(node).next == host::kNoHandle) {
      if (Node(node).Has(flag::kClosing) && !MergeClosingVertex(path, node, angle)) return false;
      break;
    }
    const std::optional<Handle> next = MergeStep(path, node, angle);
    if (!next) return false;
    node = *next;
  }
  return host::LoadEntity(path) && host::BeginReplaceGroup(path) && host::FinishEntity(path);
}

int CurveToLine(host::FuncStatus& status, host::CurveToLineParams& params) {
  params.angle = kStraightRunDegrees;
  const double angle = host::DegreesToRadians(kStraightRunDegrees);
  if (host::SelectedObjects().begin() == host::SelectedObjects().end()) {
    host::ShowErrorNumber(host::ErrorMessage::kNothingSelected);
    return host::NothingDone(status);
  }
  host::SetBusyState(host::BusyState::kStart);
  std::optional<host::DocumentChangeScope> change;
  host::Box2D box;
  for (Handle object : host::SelectedObjects()) {
    if (!host::IsPathEntity(object) || !host::HasMarkedNodes(object)) continue;
    if (!change) change.emplace(host::FailurePolicy::kCloseChange);
    host::ExtendBBox(host::GetEntityBox(object), box);
    host::SetBusyState(host::BusyState::kStep);
    const bool merged = MergeMarkedNodes(object, angle);
    host::ExtendBBox(host::GetEntityBox(object), box);
    if (!merged) {
      change->Close();
      host::RedrawWorldBox(box, kRedrawMode);
      host::SetBusyState(host::BusyState::kEnd);
      return host::NothingDone(status);
    }
  }
  if (change) {
    change->Close();
    host::RedrawWorldBox(box, kRedrawMode);
  }
  host::SetBusyState(host::BusyState::kEnd);
  return host::Done(status);
}

}  // namespace tormid
