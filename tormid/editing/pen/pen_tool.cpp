// The pen tool.

#include "tormid/editing/pen/pen_tool.h"

#include <optional>

#include "host/entities.h"
#include "host/entity_buffer.h"
#include "host/export.h"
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
#include "tormid/editing/hit_testing.h"
#include "tormid/editing/nodes/node_frame.h"
#include "tormid/editing/pen/point_engine.h"
#include "tormid/exchange/command_frame.h"

namespace tormid::pen {

using host::FuncStatus;
using host::Handle;
using host::Point2D;
using host::StatusWord;

namespace {

constexpr int kPromptFirstPoint = 14;
constexpr int kPromptHandle = 15;
constexpr int kRedrawMode = 5;

/// A drag counts only when it reaches past the view's hit tolerance; a shorter one is a click.
bool DragCounts(Point2D pressed, Point2D released) {
  // The comparison is strict: a drag exactly as long as the tolerance is still a click.
  return host::PointDistance(pressed, released) > host::GetViewRecord().hit_tolerance;
}

// Reflects the handle through the node, which puts the incoming and outgoing handles on one line
// at equal lengths. A node at (10, 10) with handle (13, 11) gives (7, 9).
Point2D Mirrored(Point2D at, Point2D handle) { return at * 2.0 - handle; }

// The band works in screen coordinates, so world points are converted here. The new point starts
// on the handle.
host::DrawPathBand BandFrom(Point2D node, Point2D handle) {
  host::DrawPathBand band;
  band.last_node = host::WorldToScreen(node);
  band.handle = host::WorldToScreen(handle);
  band.new_point = band.handle;
  return band;
}

/// The release of a drag that started at `pressed`, read through one of the pen's drag bands.
/// None when the input ended otherwise.
std::optional<Point2D> ReadDragEnd(FuncStatus& status, host::RubberBandFn band_function,
                                   Point2D pressed, Point2D last_point) {
  // The tool context is given the addresses of this band and of last_point, so both must outlive
  // the GetUserPoint call below.
  host::DrawPathBand band = BandFrom(last_point, pressed);
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  tool.SetRubberBand(band_function, &band);
  tool.SetReadout(&host::ReadoutLine, &last_point);
  tool.SetFlag2();
  tool.SetFlag4();
  host::ShowPrompt(kPromptHandle);
  const Point2D released = host::GetUserPoint(status);
  if (status.status != StatusWord::kPoint) return std::nullopt;
  return released;
}

/// The handle of a drag from `pressed`, or none for a click (or a drag too short to count).
/// Fails (outer none) when the input ended otherwise.
std::optional<std::optional<Point2D>> ReadHandle(FuncStatus& status, host::RubberBandFn band,
                                                 Point2D pressed, Point2D last_point) {
  // Three outcomes must be kept apart: outer none means the input broke off, an inner none means a
  // click, and a value is the released point. Without a drag in the status no further input is
  // read, so a plain click costs the user one action.
  if (!status.IsDrag()) return std::optional<Point2D>{};
  const std::optional<Point2D> released = ReadDragEnd(status, band, pressed, last_point);
  if (!released) return std::nullopt;
  if (!DragCounts(pressed, *released)) return std::optional<Point2D>{};
  return std::optional<Point2D>{*released};
}

Handle LastNode(Handle path) { return nodes::NodesOf(path).last; }
Handle StartNode(Handle path) { return nodes::NodesOf(path).start; }

// Every edit of a path's nodes ends with this pair; the path is finished only if the refresh
// succeeded.
bool Rewrite(Handle path) { return nodes::RefreshPath(path) && host::FinishEntity(path); }

/// Gives a start or line node an outgoing handle, as a smooth node.
bool SetPenHandle(Handle node, Point2D handle) {
  // Load, change and replace work through the one shared entity buffer, so no other entity may be
  // loaded between these steps.
  if (!host::LoadEntity(node)) return false;
  host::EntityRecord& buffer = host::EntityBuffer();
  buffer.x1 = handle.x;
  buffer.y1 = handle.y;
  buffer.flags |= host::entity_flag::kSmooth;
  return host::ReplaceEntity(node);
}

/// The pen's session on one path: the change bracket of each step, and the path's last point.
class PenSession {
 public:
  explicit PenSession(FuncStatus& status) : status_(status) {}
  int Run();

 private:
  /// Continues an open path from one of its ends; false (result 0) when it cannot.
  bool ContinuePath(Handle path, Point2D pressed);
  bool StartNewPath(Point2D pressed);
  // kAgain reads another point, kEnd goes through End, kLeft means the lone first node was
  // discarded, and kFailed stops with result 0. The last two skip End.
  enum class Next { kAgain, kEnd, kLeft, kFailed };
  Next AddPoint();
  Next Join(Handle other, Point2D pressed);
  int End();

  FuncStatus& status_;
  Handle path_ = host::kNoHandle;
  // New nodes are appended through this head, so it must always belong to path_.
  Handle head_ = host::kNoHandle;
  bool new_path_ = false;
  // Together with new_path_ this tells a new path that still has only its first node, the one case
  // in which stopping removes the path.
  int points_placed_ = 0;
  // Holds the open bracket of the current step. StartNewPath leaves it filled on purpose so that
  // the first node and the second point share one change; after that it is empty between steps.
  std::optional<host::DocumentChangeScope> change_;
};

// Reads the first point, chooses between continuing and starting a path, then loops over AddPoint
// until a step says otherwise.
int PenSession::Run() {
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  host::ShowPrompt(kPromptFirstPoint);
  const Point2D first = host::GetUserPoint(status_);
  if (status_.status != StatusWord::kPoint) return host::kNotDoneResult;

  const std::optional<PathPick> pick = IsThisPointOnAPath(first, host::kNoHandle);
  // A closed path has no end to continue from, and a click on the middle of an open path starts a
  // new path there.
  const bool at_end =
      pick && !host::IsClosedPath(pick->path) &&
      (host::IsAtPathStart(pick->path, first) || host::IsAtPathEnd(pick->path, first));
  const bool started = at_end ? ContinuePath(pick->path, first) : StartNewPath(first);
  if (!started) return host::kNotDoneResult;

  while (true) {
    const Next next = AddPoint();
    if (next == Next::kFailed) return host::kNotDoneResult;
    if (next == Next::kLeft) return host::kDoneResult;
    if (next == Next::kEnd) break;
  }
  return End();
}

// Makes the clicked end the path's last node, since nodes can only be appended, then lets a drag
// reshape the handle there.
bool PenSession::ContinuePath(Handle path, Point2D pressed) {
  if (!host::IsAtPathEnd(path, pressed)) {
    // The reversal has a bracket of its own, which ends with this block, before any drag is read.
    const host::DocumentChangeScope reverse(host::FailurePolicy::kCloseChange);
    if (!host::ReversePathEntity(path)) {
      status_.status = StatusWord::kNothingDone;
      return false;
    }
  }
  path_ = path;
  head_ = nodes::NodesOf(path).head;
  const Handle last = LastNode(path);
  const Point2D at = host::GetNodePoint(last);
  const host::EntityRecord& record = host::GetEntityRecord(last);
  // These nodes have no curve to rebuild, so the dragged handle is stored on the node itself. A
  // click leaves the node as it is.
  if (record.kind == host::EntityKind::kStartNode || record.kind == host::EntityKind::kLineNode) {
    const auto handle = ReadHandle(status_, &host::RubDrawPath1, pressed, at);
    if (!handle) return false;
    if (*handle) {
      host::DocumentChangeScope change(host::FailurePolicy::kCloseChange);
      if (!SetPenHandle(last, **handle) || !Rewrite(path)) return false;
    }
    return true;
  }
  if (record.kind != host::EntityKind::kCurveNode) {
    status_.status = StatusWord::kNothingDone;
    return false;
  }
  const auto handle = ReadHandle(status_, &host::RubDrawPath, pressed, at);
  if (!handle) return false;
  const bool has_handles =
      host::GetNodeHandles(last, host::GetKeyState(host::VirtualKey::kControl)).has_value();
  // A click on a node without handles changes nothing. A click on one that has them goes on, and
  // pulls the incoming handle back into the node.
  if (!*handle && !has_handles) return true;
  // The last curve rebuilt: its second control point mirrors the handle, or sits on its end.
  const host::Cubic curve = host::GetCurveNodePoints(last);
  // For an end at (10, 0) and a drag to (12, 0) the second control point becomes (8, 0); for a
  // click it is (10, 0).
  const Point2D control2 = *handle ? Mirrored(at, **handle) : at;
  host::DocumentChangeScope change(host::FailurePolicy::kCloseChange);
  // The old last curve is deleted and an equal one with the new control point appended, so `last`
  // is a dead handle afterwards. AddPoint therefore looks up the last node afresh.
  return host::DeleteEntity(last) && host::AddCurveNode(head_, curve.p1, control2, at) &&
         Rewrite(path);
}

// The drag is read before the bracket opens, so input that breaks off here leaves the document
// untouched.
bool PenSession::StartNewPath(Point2D pressed) {
  const auto handle = ReadHandle(status_, &host::RubDrawPath1, pressed, pressed);
  if (!handle) return false;
  change_.emplace(host::FailurePolicy::kCloseChange);
  const std::optional<host::PathBuild> build = host::BeginPathEntity(
      host::GetHostState().current_list, host::SubKind::kPath, host::GetHostState().fill_word);
  if (!build || !host::AddFirstNode(build->head, pressed, handle->value_or(Point2D{}))) {
    return false;
  }
  // The members are set before the handle is stored, because StartNode looks the node up through
  // path_.
  path_ = build->object;
  head_ = build->head;
  new_path_ = true;
  if (*handle && !SetPenHandle(StartNode(path_), **handle)) return false;
  return host::FinishEntity(path_);
}

// Adds one segment to the path. The checks run in order: end of input, an end of another open
// path, the path's own start, and then an ordinary point.
PenSession::Next PenSession::AddPoint() {
  const Handle last = LastNode(path_);
  Point2D last_point = host::GetNodePoint(last);
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  tool.SetRubberBand(&host::RubLine, &last_point);
  tool.SetReadout(&host::ReadoutLine, &last_point);
  tool.SetFlag4();
  tool.SetFlag30();
  Point2D point = host::GetUserPoint(status_);
  if (status_.status != StatusWord::kPoint) {
    // Applies only to a path begun in this session: a continued path that gets no points is kept
    // and goes through End.
    if (new_path_ && points_placed_ == 0) {
      // Only the first point: the path goes without leaving an undo step.
      change_->Leave();
      change_.reset();
      host::AbortDocumentChange();
      path_ = host::kNoHandle;
      return Next::kLeft;
    }
    return Next::kEnd;
  }

  // The pen's own path is excluded, so a click on its start falls through to the closing test
  // below.
  if (const std::optional<PathPick> pick = IsThisPointOnAPath(point, host::kNoHandle);
      pick && pick->path != path_ && !host::IsClosedPath(pick->path) &&
      (host::IsAtPathStart(pick->path, point) || host::IsAtPathEnd(pick->path, point))) {
    return Join(pick->path, point);
  }

  bool closing = false;
  const Point2D start = host::GetNodePoint(StartNode(path_));
  // With only the start node there is nothing to close, so the closing test waits until a second
  // node exists.
  if (last != StartNode(path_)) {
    const host::ViewRecord& view = host::GetViewRecord();
    if (host::HitTestPoint(point, start, view.near_tolerance, view.hit_tolerance).hit !=
        host::HitResult::kMiss) {
      // Snaps to the exact start; the click need only be within tolerance, and the closing segment
      // would otherwise end slightly off it.
      point = start;
      closing = true;
    }
  }
  // Taken before the drag is read, so it is the Control key's state at this moment that counts,
  // not at the release.
  const std::optional<Point2D> handles =
      host::GetNodeHandles(last, host::GetKeyState(host::VirtualKey::kControl));
  const auto drag = ReadHandle(status_, &host::RubDrawPath, point, last_point);
  if (!drag) return Next::kEnd;

  // The bracket opened with a new path ends after its second point; each later step has its own.
  if (!change_) change_.emplace(host::FailurePolicy::kCloseChange);
  ++points_placed_;
  // Without an outgoing handle the first control point sits on the last node.
  const Point2D control1 = handles.value_or(last_point);
  bool added = false;
  // Three cases: a drag gives a curve with a mirrored handle, a click after a node with handles a
  // curve whose second control point lies on the new node, and any other click a line. From a
  // plain node at (0, 0), a press at (10, 0) dragged to (13, 4) gives control points (0, 0) and
  // (7, -4).
  if (*drag) {
    added = host::AddCurveNode(head_, control1, Mirrored(point, **drag), point);
    const Handle first_curve = nodes::NextNode(StartNode(path_));
    // Closing with a drag onto a smooth start must also turn the first curve's outgoing handle to
    // the dragged point; otherwise the two sides of the join would not line up. A start that is
    // not smooth keeps its first segment unchanged.
    if (added && closing &&
        host::GetEntityRecord(StartNode(path_)).Has(host::entity_flag::kSmooth) &&
        nodes::IsCurveNode(first_curve)) {
      const Handle closer = LastNode(path_);
      host::Cubic curve = host::GetCurveNodePoints(first_curve);
      curve.p1 = **drag;
      added = host::LoadEntity(closer);
      if (added) {
        host::EntityBuffer().flags |= host::entity_flag::kSmoothClosingJoin;
        added = host::ReplaceEntity(closer) && nodes::SetCurveNode(first_curve, curve);
      }
      // Loaded again after SetCurveNode, so that the smooth flag is added to the record with the
      // new control points and not to an older copy.
      if (added && host::LoadEntity(first_curve)) {
        host::EntityBuffer().flags |= host::entity_flag::kSmooth;
        added = host::ReplaceEntity(first_curve);
      }
    }
  } else if (handles) {
    added = host::AddCurveNode(head_, control1, point, point);
  } else {
    added = host::AddLineNode(head_, point);
  }
  if (!added || !Rewrite(path_)) return Next::kFailed;
  // Ends this step's change, so the next point opens a new one.
  change_.reset();
  if (closing) {
    status_.status = StatusWord::kDone;
    return Next::kEnd;
  }
  return Next::kAgain;
}

// Appends a segment to the clicked end of the other path, copies that path's remaining nodes
// behind it, and deletes the other path. The pen's own path survives under its handle.
PenSession::Next PenSession::Join(Handle other, Point2D pressed) {
  if (!change_) change_.emplace(host::FailurePolicy::kCloseChange);
  // The copy runs from start to end, so a path clicked at its end is reversed first. Its start
  // node must be looked up after this.
  if (!host::IsAtPathStart(other, pressed) && !host::ReversePathEntity(other)) {
    status_.status = StatusWord::kNothingDone;
    return Next::kFailed;
  }
  const Handle last = LastNode(path_);
  const Point2D last_point = host::GetNodePoint(last);
  const Handle other_start = StartNode(other);
  const Point2D join = host::GetNodePoint(other_start);
  const std::optional<Point2D> handles =
      host::GetNodeHandles(last, host::GetKeyState(host::VirtualKey::kControl));
  const auto drag = ReadHandle(status_, &host::RubDrawPath, pressed, last_point);
  if (!drag) return Next::kEnd;
  const Point2D control1 = handles.value_or(last_point);
  bool added = false;
  if (*drag) {
    added = host::AddCurveNode(head_, control1, Mirrored(join, **drag), join);
  } else if (handles) {
    added = host::AddCurveNode(head_, control1, join, join);
  } else {
    added = host::AddLineNode(head_, join);
  }
  if (!added) return Next::kFailed;
  // Read now because the other path, start node included, is gone by the end.
  const bool smooth_start = host::GetEntityRecord(other_start).Has(host::entity_flag::kSmooth);
  bool first = true;
  // Starts after the other path's start node, since the joining segment already ends there. Three
  // nodes joined to a path of four give seven.
  for (Handle node = nodes::NextNode(other_start); node != host::kNoHandle;
       node = nodes::NextNode(node)) {
    if (nodes::IsCurveNode(node)) {
      host::Cubic curve = host::GetCurveNodePoints(node);
      // Only the first copied curve touches the join, so it alone takes the dragged handle,
      // matching the mirrored one on the joining segment.
      if (first && *drag && smooth_start) curve.p1 = **drag;
      added = host::AddCurveNode(head_, curve.p1, curve.p2, curve.p3);
    } else {
      added = host::AddLineNode(head_, host::GetNodePoint(node));
    }
    if (!added) return Next::kFailed;
    first = false;
  }
  // Deleted last, because the loop reads each node from it.
  if (!host::DeleteEntity(other) || !Rewrite(path_)) return Next::kFailed;
  change_.reset();
  status_.status = StatusWord::kDone;
  return Next::kEnd;
}

int PenSession::End() {
  // Closes a bracket that is still open, as when the drag for a new path's second point broke off.
  change_.reset();
  host::RefreshStatusInfo();
  if (path_ != host::kNoHandle && host::IsPathEntity(path_)) {
    host::RedrawWorldBox(host::GetEntityBox(path_), kRedrawMode);
  }
  // Only a normal end of input becomes done; any other status reaches the caller as it is.
  if (status_.status == StatusWord::kEnded) status_.status = StatusWord::kDone;
  return host::kDoneResult;
}

}  // namespace

int DrawPath(FuncStatus& status) {
  // Alt is read once, so pressing or releasing it later does not switch the way of drawing.
  if (host::GetKeyState(host::VirtualKey::kAlt)) {
    // The engine's path handle is no result word: the drawing ran when it made a path or ended
    // normally.
    const Handle made = DrawPointByPoint(status, nullptr, /*digitizer=*/false);
    return made != host::kNoHandle || status.status == StatusWord::kDone ? host::kDoneResult
                                                                         : host::kNotDoneResult;
  }
  // Each node is a change of its own; round them all, the whole drawing is one undo step.
  const host::DocumentChangeScope whole(host::FailurePolicy::kCloseChange);
  // Declared after the outer bracket and so destroyed before it: a step's change left open by a
  // failure ends inside the whole one.
  PenSession session(status);
  return session.Run();
}

}  // namespace tormid::pen

SARVELLO_EXPORT int HF_DrawPath(host::FuncStatus* status) {
  return tormid::RunCommand(status, [&] { return tormid::pen::DrawPath(*status); });
}
