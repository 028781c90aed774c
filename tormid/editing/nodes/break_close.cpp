// Opening paths at a point, at a click or wherever a knife line crosses them, and closing the
// selected open paths.

#include "tormid/editing/nodes/break_close.h"

#include <vector>

#include "host/entities.h"
#include "host/entity_buffer.h"
#include "host/export.h"
#include "host/geometry.h"
#include "host/message_numbers.h"
#include "host/messages.h"
#include "host/path_builder.h"
#include "host/path_queries.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/tool_context.h"
#include "host/view.h"
#include "tormid/editing/curve_node_box.h"
#include "tormid/editing/nodes/node_frame.h"
#include "tormid/exchange/command_frame.h"

namespace tormid::nodes {

using host::EntityKind;
using host::FuncStatus;
using host::Handle;
using host::Point2D;
using host::StatusWord;

namespace {

bool CopyNode(Handle head, Handle node) {
  const host::EntityRecord& record = host::GetEntityRecord(node);
  if (record.kind == EntityKind::kLineNode) return host::AddLineNode(head, record.first());
  if (record.kind == EntityKind::kCurveNode) {
    const host::Cubic curve = host::GetCurveNodePoints(node);
    return host::AddCurveNode(head, curve.p1, curve.p2, curve.p3);
  }
  return false;
}

/// Copies the nodes from `from` up to, not including, `to` (0: to the end).
bool CopyNodes(Handle head, Handle from, Handle to) {
  for (Handle node = from; node != host::kNoHandle && node != to; node = NextNode(node)) {
    if (!CopyNode(head, node)) return false;
  }
  return true;
}

bool DeleteNodesAfter(Handle node) {
  for (Handle next = NextNode(node); next != host::kNoHandle;) {
    const Handle after = NextNode(next);
    if (!host::DeleteEntity(next)) return false;
    next = after;
  }
  return true;
}

}  // namespace

std::optional<Handle> BreakPathAtPoint(Point2D point, Handle path, Handle node) {
  const PathNodes nodes = NodesOf(path);
  const Point2D t_point = host::GetNodePoint(node);
  const Handle owner = host::GetEntityRecord(path).owner;
  const host::Box2D box = host::GetEntityBox(path);
  const double tolerance = host::GetViewRecord().near_tolerance;

  // The halves of the node's segment at the break point; a point near the node's own point is
  // taken onto it, so that both pieces meet there.
  host::Cubic before = host::GetCurveNodePoints(node);
  host::Cubic after{t_point, t_point, t_point, t_point};
  Point2D at = point;
  if (IsCurveNode(node)) {
    const CurveSplit split = SplitCurveNodeAt(node, point);
    at = split.first.p3;
    before = split.first;
    after = split.second;
  }
  const bool near_t = host::ArePointsNear(at, t_point, tolerance);
  if (near_t) {
    at = t_point;
    before = host::GetCurveNodePoints(node);
    after = {t_point, t_point, t_point, t_point};
  }

  if (!nodes.closed && (node == nodes.start || (node == nodes.last && near_t))) return path;

  const host::DocumentChangeScope change(host::FailurePolicy::kCloseChange);
  if (nodes.closed && (node == nodes.start || (node == nodes.last && near_t))) {
    // Opened at its start point: the last node no longer closes it.
    if (!host::LoadEntity(nodes.last)) return std::nullopt;
    host::EntityRecord& buffer = host::EntityBuffer();
    buffer.flags &= static_cast<std::uint16_t>(~host::entity_flag::kClosing);
    if (buffer.kind == EntityKind::kLineNode) {
      buffer.x0 = at.x;
      buffer.y0 = at.y;
    } else if (auto* control = buffer.As<host::CurveControl>()) {
      control->end = at;
      RefreshCurveBox(buffer, host::GetNodePoint(PreviousNode(nodes.last)));
    }
    if (!host::ReplaceEntity(nodes.last) || !RefreshPath(path)) return std::nullopt;
    host::RedrawWorldBox(box, kRedrawMode);
    return path;
  }

  const std::optional<host::PathBuild> piece =
      host::BeginPathEntity(owner, host::SubKind::kPath, host::GetEntityRecord(path).flags >> 8);
  if (!piece || !host::AddFirstNode(piece->head, at)) return std::nullopt;
  if (!near_t) {
    const bool added = IsCurveNode(node)
                           ? host::AddCurveNode(piece->head, after.p1, after.p2, after.p3)
                           : host::AddLineNode(piece->head, t_point);
    if (!added) return std::nullopt;
  }
  if (!CopyNodes(piece->head, NextNode(node), host::kNoHandle)) return std::nullopt;

  if (nodes.closed) {
    // One open path from the break point round to it again replaces the closed one.
    if (!CopyNodes(piece->head, NextNode(nodes.start), node)) return std::nullopt;
    const bool closed_at = IsCurveNode(node)
                               ? host::AddCurveNode(piece->head, before.p1, before.p2, at)
                               : host::AddLineNode(piece->head, at);
    if (!closed_at || !SetClosingFlag(host::GetEntityRecord(piece->head).last, false)) {
      return std::nullopt;
    }
    if (!host::FinishEntity(piece->object) || !host::DeleteEntity(path)) return std::nullopt;
    host::RedrawWorldBox(box, kRedrawMode);
    return piece->object;
  }

  // An open path: the new piece runs from the break point to the old end, the path itself
  // from its start to the break point.
  if (!SetClosingFlag(host::GetEntityRecord(piece->head).last, false) ||
      !host::FinishEntity(piece->object)) {
    return std::nullopt;
  }
  if (!near_t) {
    const bool cut = IsCurveNode(node) ? SetCurveNode(node, {before.p0, before.p1, before.p2, at})
                                       : SetNodePoint(node, at);
    if (!cut) return std::nullopt;
  }
  if (!DeleteNodesAfter(node) || !RefreshPath(path)) return std::nullopt;
  host::RedrawWorldBox(box, kRedrawMode);
  return piece->object;
}

bool ClosePathNodes(Handle path) {
  const PathNodes nodes = NodesOf(path);
  if (nodes.start == nodes.last) return true;
  if (NextNode(nodes.start) == nodes.last && IsLineNode(nodes.last)) return true;
  const Point2D start = host::GetNodePoint(nodes.start);
  Handle closing = nodes.last;
  if (host::ArePointsNear(start, host::GetNodePoint(nodes.last), kSamePlace)) {
    if (!host::LoadEntity(nodes.last)) return false;
    host::EntityBuffer().flags |= host::entity_flag::kClosing;
    if (!host::ReplaceEntity(nodes.last)) return false;
  } else {
    // The appended line ends on the start: the append gives it the closing flag.
    if (!host::AddLineNode(nodes.head, start)) return false;
    closing = host::GetEntityRecord(nodes.head).last;
  }
  return SetNodeMark(closing, true) && SetNodeMark(nodes.start, true) && RefreshPath(path);
}

namespace {

int KnifeCut(FuncStatus& status, const host::KnifeLineRecord& knife) {
  host::ClearSelection();
  const std::vector<Handle> paths = PathsOfUsableLayers(false);
  host::DocumentChangeScope change(host::FailurePolicy::kCloseChange);
  for (Handle path : paths) {
    if (!KnifeMeetsBox(knife, path)) continue;
    // The crossings come in path order, so each later one lies on the piece a break leaves.
    Handle current = path;
    for (Point2D crossing : host::IntersectLineWithPath(knife.first, knife.second, path)) {
      const std::optional<PathPlace> place = NearestPlaceOnPath(crossing, current);
      if (!place) continue;
      const std::optional<Handle> piece = BreakPathAtPoint(place->point, current, place->node);
      if (!piece) {
        change.Close();
        return EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
      }
      current = *piece;
    }
  }
  change.Close();
  return EndWith(status, StatusWord::kDone, host::kDoneResult);
}

int BreakPath(FuncStatus& status) {
  host::ShowPrompt(kPromptBreakPoint);
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  tool.SetFlag44();
  const Point2D point = host::GetUserPoint(status);
  if (status.status != StatusWord::kPoint) {
    host::HideSelectionMarks();
    host::ClearSelection();
    return host::kNotDoneResult;
  }
  if (const std::optional<PathPick> pick = IsThisPointOnAPath(point, host::kNoHandle)) {
    ReleaseWait(status);
    host::DrawHandleMark(host::WorldToScreen(pick->place.point));
    if (BreakPathAtPoint(pick->place.point, pick->path, pick->place.node)) {
      return EndWith(status, StatusWord::kDone, host::kDoneResult);
    }
    host::HideSelectionMarks();
    host::ClearSelection();
    return EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
  }
  const std::optional<host::KnifeLineRecord> knife = ReadKnifeLine(status, point);
  if (!knife) {
    host::HideSelectionMarks();
    host::ClearSelection();
    return host::kNotDoneResult;
  }
  return KnifeCut(status, *knife);
}

int CloseOpenPaths(FuncStatus& status) {
  const std::uint32_t count = host::GetHostState().selection_count;
  if (count == 0) {
    host::ShowErrorNumber(host::ErrorMessage::kNothingSelected);
    return EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
  }
  std::vector<Handle> selected;
  for (std::uint32_t slot = 0; slot < count; ++slot) {
    selected.push_back(host::GetSelectionSlot(slot));
  }
  bool failed = false;
  {
    BatchWalk walk;
    for (Handle path : selected) {
      if (!host::IsPathEntity(path) || host::IsClosedPath(path)) continue;
      walk.Begin(path);
      if (!ClosePathNodes(path)) failed = true;
      walk.Add(path);
    }
  }
  if (failed) return EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
  return EndWith(status, StatusWord::kDone, host::kDoneResult);
}

}  // namespace

}  // namespace tormid::nodes

SARVELLO_EXPORT int HF_BreakPath(host::FuncStatus* status) {
  return tormid::RunCommand(status, [&] { return tormid::nodes::BreakPath(*status); });
}

SARVELLO_EXPORT int HF_CloseOpenPath(host::FuncStatus* status) {
  return tormid::RunCommand(status, [&] { return tormid::nodes::CloseOpenPaths(*status); });
}
