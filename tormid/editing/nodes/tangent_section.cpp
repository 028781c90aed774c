#include "tormid/editing/nodes/tangent_section.h"

#include "host/entities.h"
#include "host/geometry.h"
#include "host/guards.h"
#include "host/messages.h"
#include "host/path_builder.h"
#include "host/path_queries.h"
#include "host/point_input.h"
#include "host/tool_context.h"
#include "host/view.h"
#include "tormid/editing/hit_testing.h"

namespace tormid::nodes {

using host::Cubic;
using host::FuncStatus;
using host::Handle;
using host::Point2D;
using host::StatusWord;

namespace {

bool Near(Point2D a, Point2D b) { return host::ArePointsNear(a, b, kSamePlace); }

/// The part of a curve node's segment before the point at parameter t, ending exactly there.
Cubic PartBefore(const TangentPoint& at) {
  Cubic part = host::SplitCubic(host::GetCurveNodePoints(at.node), at.t).first;
  part.p3 = at.point;
  return part;
}

/// The part after it, starting exactly there.
Cubic PartAfter(const TangentPoint& at) {
  Cubic part = host::SplitCubic(host::GetCurveNodePoints(at.node), at.t).second;
  part.p0 = at.point;
  return part;
}

/// Deletes the nodes strictly between two nodes of one list (to its end when `until` is 0).
bool DeleteBetween(Handle after, Handle until) {
  for (Handle node = NextNode(after); node != until;) {
    if (node == host::kNoHandle) return false;
    const Handle next = NextNode(node);
    if (!host::DeleteEntity(node)) return false;
    node = next;
  }
  return true;
}

}  // namespace

std::optional<TangentPoint> TangentPointAt(Point2D point, Handle node, const PathNodes& nodes) {
  const std::optional<host::TangentLine> line =
      host::GetTangentLine(point, nodes.head, node, nodes.closed);
  if (!line) return std::nullopt;
  return TangentPoint{point, node, line->tangent, line->t};
}

std::optional<TangentPoint> SlideTangentPoint(Point2D cursor, const TangentPoint& from, Handle head,
                                              bool closed) {
  const Handle path = host::GetEntityRecord(head).owner;
  const std::optional<PathPlace> place = ClosestPointOnThePath(cursor, path);
  if (!place || Near(place->point, from.point)) return std::nullopt;
  const std::optional<host::TangentLine> line =
      host::GetTangentLine(place->point, head, place->node, closed);
  if (!line) return std::nullopt;
  return TangentPoint{place->point, place->node, line->tangent, line->t};
}

std::optional<TangentPair> PickTangentPair(FuncStatus& status,
                                           std::optional<TemporarySelection>& shown,
                                           bool trace_first) {
  std::optional<PathPick> pick = PickPointOnPath(status, kPromptFirstPoint, false);
  if (!pick) return std::nullopt;
  for (;;) {
    TangentPair pair;
    pair.path = pick->path;
    pair.nodes = NodesOf(pick->path);
    const std::optional<TangentPoint> first =
        TangentPointAt(pick->place.point, pick->place.node, pair.nodes);
    if (!first) {
      if (trace_first) host::TraceText("GetTangentLine Error!");
      EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
      return std::nullopt;
    }
    pair.first = *first;
    if (shown) {
      shown->MoveTo(pair.path);
    } else {
      shown.emplace(pair.path, false);
    }
    host::CornerDisplayBlock display{first->point, first->tangent};
    std::optional<PathPick> second;
    while (!second) {
      host::ShowPrompt(kPromptSecondPoint);
      host::ToolContext& tool = host::GetToolContext();
      tool.Init();
      tool.SetRubberBand(&host::RubCorner, &display);
      const Point2D at = host::GetUserPoint(status);
      if (status.status != StatusWord::kPoint) return std::nullopt;
      second = IsThisPointOnAPath(at, host::kNoHandle);
    }
    if (second->path != pair.path) {
      pick = second;
      continue;
    }
    const std::optional<TangentPoint> end =
        TangentPointAt(second->place.point, second->place.node, pair.nodes);
    if (!end) {
      EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
      return std::nullopt;
    }
    pair.second = *end;
    return pair;
  }
}

int RebuildInOneChange(FuncStatus& status, TemporarySelection& shown, Handle path,
                       const std::function<bool()>& build) {
  status.status = StatusWord::kDone;
  shown.End();
  host::Box2D box = host::GetEntityBox(path);
  bool built = false;
  {
    const host::DocumentChangeScope change(host::FailurePolicy::kCloseChange);
    built = build();
  }
  if (!built) return EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
  host::FinishEntity(path);
  host::ExtendBBox(host::GetEntityBox(path), box);
  host::RedrawWorldBox(box, kRedrawMode);
  return host::kDoneResult;
}

std::optional<bool> ComeReversed(const TangentPoint& first, const TangentPoint& second, Handle path,
                                 bool by_parameter) {
  if (first.node == second.node) {
    if (by_parameter) return first.t > second.t;
    const int order = host::OrderPointsOnNode(first.point, second.point, first.node);
    if (order != 1 && order != 2) return std::nullopt;
    return order == 2;
  }
  const Handle earlier = host::FindNodeHandle(path, first.node, second.node);
  if (earlier != first.node && earlier != second.node) return std::nullopt;
  return earlier == second.node;
}

bool IsNothingBetween(const TangentPoint& first, const TangentPoint& second) {
  if (first.node != second.node) return false;
  return IsLineNode(first.node) ||
         host::ArePointsNear(first.point, second.point, host::GetViewRecord().near_tolerance);
}

std::optional<ForwardReplacement> ReplaceForwardPart(Handle path, const TangentPoint& first,
                                                     const TangentPoint& second,
                                                     const MakeNodes& make) {
  const PathNodes nodes = NodesOf(path);
  const bool ends_closing = nodes.closed && second.node == nodes.last;
  ForwardReplacement made;
  if (first.node == second.node) {
    // One curve holds both points: its part before the first, the new nodes, its part after
    // the second.
    const Handle node = first.node;
    if (!IsCurveNode(node)) return std::nullopt;
    const Cubic curve = host::GetCurveNodePoints(node);
    const Cubic before = PartBefore(first);
    const Cubic after = PartAfter(second);
    Handle behind = node;
    if (Near(first.point, curve.p0)) {
      behind = PreviousNode(node);
      if (!host::DeleteEntity(node)) return std::nullopt;
    } else if (!SetCurveNode(node, before)) {
      return std::nullopt;
    }
    made.last_made = make(behind);
    if (made.last_made == host::kNoHandle) return std::nullopt;
    if (!Near(second.point, curve.p3) &&
        host::InsertCurveNode(made.last_made, after.p1, after.p2, after.p3) == host::kNoHandle) {
      return std::nullopt;
    }
  } else {
    const Handle node1 = first.node;
    const Handle node2 = second.node;
    // Both cuts are read from the segments as they stand, before either changes.
    const std::optional<Cubic> before1 =
        IsCurveNode(node1) ? std::optional<Cubic>(PartBefore(first)) : std::nullopt;
    const std::optional<Cubic> after2 =
        IsCurveNode(node2) ? std::optional<Cubic>(PartAfter(second)) : std::nullopt;
    const bool at_node1 = Near(first.point, host::GetNodePoint(node1));
    if (IsLineNode(node1)) {
      if (!at_node1 && !SetNodePoint(node1, first.point)) return std::nullopt;
    } else if (before1) {
      if (!at_node1 && !SetCurveNode(node1, *before1)) return std::nullopt;
    } else if (node1 != nodes.start) {
      return std::nullopt;
    }
    made.last_made = make(node1);
    if (made.last_made == host::kNoHandle) return std::nullopt;
    if (!DeleteBetween(made.last_made, node2)) return std::nullopt;
    if (Near(second.point, host::GetNodePoint(node2))) {
      if (!host::DeleteEntity(node2)) return std::nullopt;
    } else if (IsLineNode(node2)) {
      made.kept_line = node2;
    } else if (after2) {
      if (!SetCurveNode(node2, *after2)) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  // The replaced part ran into the start point: whatever now ends there closes the path.
  if (ends_closing && !SetClosingFlag(NodesOf(path).last, true)) return std::nullopt;
  return made;
}

bool KeepForwardPart(Handle path, const TangentPoint& first, const TangentPoint& second) {
  const PathNodes nodes = NodesOf(path);
  if (first.node == second.node) {
    // One curve holds both points: it becomes the part between them, and alone.
    if (!IsCurveNode(first.node)) return false;
    Cubic part = host::BuildCornerCurve(first.point, second.point, first.node);
    part.p0 = first.point;
    for (Handle node = NextNode(nodes.start); node != host::kNoHandle;) {
      const Handle next = NextNode(node);
      if (node != first.node && !host::DeleteEntity(node)) return false;
      node = next;
    }
    return SetNodePoint(nodes.start, first.point) && SetCurveNode(first.node, part);
  }
  const Handle node1 = first.node;
  const Handle node2 = second.node;
  const std::optional<Cubic> after1 =
      IsCurveNode(node1) ? std::optional<Cubic>(PartAfter(first)) : std::nullopt;
  const std::optional<Cubic> before2 =
      IsCurveNode(node2) ? std::optional<Cubic>(PartBefore(second)) : std::nullopt;
  if (node1 != nodes.start) {
    if (!DeleteBetween(nodes.start, node1)) return false;
    if (Near(first.point, host::GetNodePoint(node1))) {
      if (!host::DeleteEntity(node1)) return false;
    } else if (after1 && !SetCurveNode(node1, *after1)) {
      return false;
    }
  }
  if (!SetNodePoint(nodes.start, first.point)) return false;
  if (!Near(second.point, host::GetNodePoint(node2))) {
    if (IsLineNode(node2)) {
      if (!SetNodePoint(node2, second.point)) return false;
    } else if (!before2 || !SetCurveNode(node2, *before2)) {
      return false;
    }
  }
  return DeleteBetween(node2, host::kNoHandle);
}

}  // namespace tormid::nodes
