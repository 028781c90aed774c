// Putting marked nodes onto a line that the user places and turns: whole paths moved so that
// their one marked node lands on it, or the marked nodes alone with their neighbouring control
// points, horizontally, vertically or along the perpendicular.

#include "tormid/editing/nodes/align.h"

#include <cmath>
#include <vector>

#include "host/dialogs.h"
#include "host/entities.h"
#include "host/entity_buffer.h"
#include "host/export.h"
#include "host/geometry.h"
#include "host/guards.h"
#include "host/message_numbers.h"
#include "host/messages.h"
#include "host/params/align.h"
#include "host/path_builder.h"
#include "host/path_queries.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/tool_context.h"
#include "host/view.h"
#include "tormid/editing/nodes/node_frame.h"
#include "tormid/exchange/command_frame.h"
#include "tormid/exports.h"

namespace tormid::nodes {

using host::AlignRecord;
using host::FuncStatus;
using host::Handle;
using host::Point2D;
using host::StatusWord;

namespace {

// Computes for each point the move that puts it on a line through an anchor, and applies it to
// whole paths or to single nodes. Both commands first average the marked points into the anchor,
// then let ReadAlignLine set the direction in an AlignRecord, and only then change the document.
// AlignDisplacement does the geometry for both; ShiftPathToLine applies one move to all nodes of a
// path, while ShiftMarkedNodesToLine works out a new one for each moving node. If the input ends
// without a line, nothing has been moved.
constexpr int kPromptAlignLine = 56;
constexpr int kPromptAlignMove = 57;
constexpr double kZero = 1e-8;
constexpr double kSquaredZero = 1e-16;

enum class Mode : int { kHorizontal = 0, kVertical = 1, kPerpendicular = 2 };

bool IsZero(double value) { return host::IsNearlyEqual(value, 0.0, kZero); }

}  // namespace

/// The move that brings a point onto the align line in the record's mode.
Point2D AlignDisplacement(Point2D point, const AlignRecord& line, int mode) {
  // In the examples below the anchor is (2,1) and the direction (0.6,0.8).
  const Point2D m = line.anchor;
  const Point2D d = line.direction;
  switch (static_cast<Mode>(mode)) {
    case Mode::kHorizontal:
      // A horizontal move can't reach a line that is itself horizontal, so the point stays where
      // it is. This test also keeps the division below from a divisor near zero.
      if (IsZero(d.y)) return {};
      if (IsZero(d.x)) return {m.x - point.x, 0.0};
      // The target is where the line has the point's own y: for (0,5) x is 2 + 0.6 * 4 / 0.8 = 5,
      // so the move is (5,0).
      return {m.x + d.x * (point.y - m.y) / d.y - point.x, 0.0};
    case Mode::kVertical:
      if (IsZero(d.x)) return {};
      if (IsZero(d.y)) return {0.0, m.y - point.y};
      // The same with the axes swapped: for (8,0) y is 1 + 0.8 * 6 / 0.6 = 9, so the move is
      // (0,9).
      return {0.0, m.y + d.y * (point.x - m.x) / d.x - point.y};
    case Mode::kPerpendicular: {
      const double a = point.x - m.x;
      const double b = point.y - m.y;
      const double squared = a * a + b * b;
      // A point within 1e-8 of the anchor counts as lying on the line and is not moved.
      if (!(squared > kSquaredZero) || std::sqrt(squared) == 0.0) return {};
      // The projection is right only for a direction of length 1, whereas the other modes use just
      // the ratio of its parts. For (2,6) s is 4, the foot is (4.4,4.2) and the move (2.4,-1.8).
      const double s = d.x * a + d.y * b;
      return {m.x + d.x * s - point.x, m.y + d.y * s - point.y};
    }
  }
  // A mode outside the three known values moves nothing.
  return {};
}

namespace {

/// The nodes that count for the marks: a closed path's last node is its start's vertex.
struct MarkedPoints {
  Point2D sum;
  int count = 0;
  Point2D first;
};
// Walks in path order, so `first` is the marked node nearest the start. With no marks the count is
// 0 and the points keep their initial values, so callers test the count first.
MarkedPoints ReadMarkedPoints(Handle path) {
  const PathNodes nodes = NodesOf(path);
  MarkedPoints marked;
  for (Handle node = nodes.start; node != host::kNoHandle; node = NextNode(node)) {
    // Counting the shared vertex at both ends would weigh it twice in the average.
    if (nodes.closed && node == nodes.last) break;
    if (!IsMarked(node)) continue;
    const Point2D point = host::GetNodePoint(node);
    if (marked.count == 0) marked.first = point;
    marked.sum += point;
    ++marked.count;
  }
  return marked;
}

// Selected objects that are no path are left out, so they neither count for the anchor nor stop
// the command.
std::vector<Handle> SelectedPaths() {
  std::vector<Handle> paths;
  for (Handle object : host::SelectedObjects()) {
    if (host::IsPathEntity(object)) paths.push_back(object);
  }
  return paths;
}

/// Moves a start or line node's point (a start node's pen handle too) by a displacement.
bool ShiftNodePoint(Handle node, Point2D move) {
  if (!host::LoadEntity(node)) return false;
  // LoadEntity and ReplaceEntity pass the record through this shared buffer, so no other entity
  // may be loaded between the two calls.
  host::EntityRecord& buffer = host::EntityBuffer();
  buffer.x0 += move.x;
  buffer.y0 += move.y;
  if (buffer.kind == host::EntityKind::kStartNode) {
    buffer.x1 += move.x;
    buffer.y1 += move.y;
  }
  return host::ReplaceEntity(node);
}

bool ShiftPathToLine(const AlignRecord& line, int mode, Handle path) {
  const MarkedPoints marked = ReadMarkedPoints(path);
  if (marked.count == 0) return true;
  const Point2D move = AlignDisplacement(marked.first, line, mode);
  // Both early exits count as success and come before the replace group is opened, so a path that
  // needs no move isn't rewritten.
  if (move.x == 0.0 && move.y == 0.0) return true;
  if (!host::LoadEntity(path) || !host::BeginReplaceGroup(path)) return false;
  for (Handle node = NodesOf(path).start; node != host::kNoHandle; node = NextNode(node)) {
    if (IsCurveNode(node)) {
      const host::Cubic curve = host::GetCurveNodePoints(node);
      // Every node gets the same move, so the shape is kept and a closed path's start and last
      // nodes stay together. The curve's start is passed on as read, because it is the previous
      // node's point.
      if (!SetCurveNode(node, {curve.p0, curve.p1 + move, curve.p2 + move, curve.p3 + move})) {
        return false;
      }
    } else if (!ShiftNodePoint(node, move)) {
      return false;
    }
  }
  return host::FinishEntity(path);
}

/// Moves the marked nodes with the control points beside them. A closed path's start and last
/// nodes are one vertex: a mark on either moves both, so the outline stays closed.
bool ShiftMarkedNodesToLine(const AlignRecord& line, int mode, Handle path) {
  if (!host::LoadEntity(path) || !host::BeginReplaceGroup(path)) return false;
  const PathNodes nodes = NodesOf(path);
  // Decided once, before any node is rewritten, so both ends of a closed path get the same answer.
  const bool start_vertex_marked = nodes.closed && (IsMarked(nodes.start) || IsMarked(nodes.last));
  auto moves = [&](Handle node) {
    if (nodes.closed && (node == nodes.start || node == nodes.last)) return start_vertex_marked;
    return IsMarked(node);
  };
  for (Handle node = nodes.start; node != host::kNoHandle;) {
    const Handle next = NextNode(node);
    if (!moves(node)) {
      node = next;
      continue;
    }
    // Each node gets its own move: with a vertical line at x = 5 in horizontal mode, (2,3) moves
    // by 3 and (9,4) by -4. The start and last nodes of a closed path share one point, so their
    // moves agree.
    const Point2D move = AlignDisplacement(host::GetNodePoint(node), line, mode);
    if (move.x == 0.0 && move.y == 0.0) {
      node = next;
      continue;
    }
    if (IsCurveNode(node)) {
      const host::Cubic curve = host::GetCurveNodePoints(node);
      // Only the arriving control travels with the node; the first control belongs to the previous
      // node's side and stays.
      if (!SetCurveNode(node, {curve.p0, curve.p1, curve.p2 + move, curve.p3 + move})) {
        return false;
      }
    } else if (!ShiftNodePoint(node, move)) {
      return false;
    }
    // The control on the leaving side is stored in the next node. If that node moves too, its turn
    // reads the curve afresh and so keeps this change.
    if (next != host::kNoHandle && IsCurveNode(next)) {
      const host::Cubic curve = host::GetCurveNodePoints(next);
      if (!SetCurveNode(next, {curve.p0, curve.p1 + move, curve.p2, curve.p3})) return false;
    }
    node = next;
  }
  return host::FinishEntity(path);
}

/// The line through the anchor, placed and turned by clicks until the input ends; false when
/// it ended otherwise.
bool ReadAlignLine(FuncStatus& status, AlignRecord& line) {
  // The readout is given a pointer into `line` itself, so the record must outlive the drags, and
  // the callback has to keep the readout fields in step with the anchor.
  const DragAdjustment steps{.record = &line,
                             .pick_band = &host::RubAlign1,
                             .drag_band = &host::RubAlign,
                             .pick_prompt = kPromptAlignLine,
                             .drag_prompt = kPromptAlignMove,
                             .readout = &host::ReadoutAlign,
                             .readout_data = &line.readout_anchor};
  return AdjustByDrags(status, steps, [&](Point2D point) {
    // A point within the view's near tolerance of the anchor gives no usable direction, so `away`
    // is 0 there and 1 elsewhere.
    const bool on_anchor =
        host::ArePointsNear(point, line.anchor, host::GetViewRecord().near_tolerance);
    line.away = on_anchor ? 0.0 : 1.0;
    line.readout_away = line.away;
    line.readout_anchor = line.anchor;
  });
}

int AlignPaths(FuncStatus& status, const host::NodeAlignParams& params) {
  const std::vector<Handle> paths = SelectedPaths();
  Point2D sum;
  int count = 0;
  for (Handle path : paths) {
    const MarkedPoints marked = ReadMarkedPoints(path);
    // Each selected path needs exactly one mark, because a single move carries the whole path. The
    // first path with none or several ends the command before any input is asked for.
    if (marked.count != 1) {
      host::ShowErrorNumber(host::ErrorMessage::kOneMarkedNodeEach);
      return EndWith(status, StatusWord::kDone, host::kNotDoneResult);
    }
    sum += marked.first;
    ++count;
  }
  if (count == 0) return EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
  AlignRecord line;
  // The line turns about the mean of the marked nodes: (0,0) and (4,2) give (2,1). The count was
  // tested above, so this never divides by zero.
  line.anchor = sum / count;
  // No status is set here on failure; it stays as the input loop left it.
  if (!ReadAlignLine(status, line)) return host::kNotDoneResult;
  status.status = StatusWord::kDone;
  line.away = params.mode;
  host::HideSelectionMarks();
  {
    const host::DocumentChangeScope change(host::FailurePolicy::kCloseChange);
    const host::BusyScope busy;
    for (Handle object : host::SelectedObjects()) {
      host::BusyScope::Step();
      if (host::IsPathEntity(object) && !ShiftPathToLine(line, params.mode, object)) {
        return EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
      }
    }
  }
  host::RedrawWorldBox(host::GetSelectionBox(), kRedrawMode);
  return EndWith(status, StatusWord::kDone, host::kDoneResult);
}

int AlignPoints(FuncStatus& status, const host::NodeAlignParams& params) {
  const std::vector<Handle> paths = SelectedPaths();
  Point2D sum;
  int count = 0;
  for (Handle path : paths) {
    const MarkedPoints marked = ReadMarkedPoints(path);
    // Marks are averaged node by node, so a path with three marked nodes pulls the anchor three
    // times as hard as a path with one. Paths without marks add nothing.
    sum += marked.sum;
    count += marked.count;
  }
  if (count == 0) {
    host::ShowErrorNumber(host::ErrorMessage::kNoMarkedNodes);
    return EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
  }
  AlignRecord line;
  line.anchor = sum / count;
  if (!ReadAlignLine(status, line)) return host::kNotDoneResult;
  status.status = StatusWord::kDone;
  line.away = params.mode;
  // Starts as the box before the change and grows by each path's new box, so the redraw covers
  // both the old and the new outlines.
  host::Box2D box = host::GetSelectionBox();
  {
    const host::BusyScope busy;
    const host::DocumentChangeScope change(host::FailurePolicy::kCloseChange);
    for (Handle path : paths) {
      host::BusyScope::Step();
      if (!ShiftMarkedNodesToLine(line, params.mode, path)) {
        return EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
      }
      host::ExtendBBox(host::GetEntityBox(path), box);
    }
  }
  host::RedrawWorldBox(box, kRedrawMode);
  return EndWith(status, StatusWord::kDone, host::kDoneResult);
}

}  // namespace

}  // namespace tormid::nodes

namespace {
// Shared by both dialog entry points, since the two commands take the same parameters. Leaving the
// dialog without confirming gives the not-done result.
int RunNodeAlignDialog(host::NodeAlignParams* params) {
  return host::RunRoutine([&] {
    return host::RunAlignDialog(host::GetHostState().frame_window, params->mode)
               ? host::kDoneResult
               : host::kNotDoneResult;
  });
}
}  // namespace

SARVELLO_EXPORT int HDH_AlignPaths(host::NodeAlignParams* params) {
  return RunNodeAlignDialog(params);
}

SARVELLO_EXPORT int HDH_AlignPoints(host::NodeAlignParams* params) {
  return RunNodeAlignDialog(params);
}

// `params` must point to a record whose mode is already set, as the mode is read here without
// opening the dialog.
SARVELLO_EXPORT int HF_AlignPaths(host::FuncStatus* status, host::NodeAlignParams* params) {
  return tormid::RunCommand(status, [&] { return tormid::nodes::AlignPaths(*status, *params); });
}

SARVELLO_EXPORT int HF_AlignPoints(host::FuncStatus* status, host::NodeAlignParams* params) {
  return tormid::RunCommand(status, [&] { return tormid::nodes::AlignPoints(*status, *params); });
}
