/*
 * Reads and edits the node lists of paths through the host's entity records and runs the input
 * steps that node commands share. Edits pass through the host's entity buffer: a node is loaded,
 * changed there, written back and updated, so no other entity may be loaded in between. The node
 * edits do not touch the path's own record; RefreshPath has to follow them. The input helpers call
 * Init on the tool context before setting bands and flags, then ask for a point and report the
 * outcome through the status word.
 */
#include "tormid/editing/nodes/node_frame.h"

#include <algorithm>
#include <cmath>

#include "host/entities.h"
#include "host/entity_buffer.h"
#include "host/geometry.h"
#include "host/layers.h"
#include "host/message_numbers.h"
#include "host/messages.h"
#include "host/path_builder.h"
#include "host/path_queries.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/tool_context.h"
#include "host/view.h"
#include "tormid/editing/curve_node_box.h"

namespace tormid::nodes {

using host::EntityKind;
using host::EntityRecord;
using host::FuncStatus;
using host::Handle;
using host::Point2D;
using host::StatusWord;

namespace {

// Cleared in the buffer before a node is created, so that flags left there by LoadNodeAs cannot
// pass to the new node. CreateLineNodeAfter sets the closing flag again on request, after the
// clearing.
constexpr std::uint16_t kCreatedClearBits = host::entity_flag::kSmooth |
                                            host::entity_flag::kSmoothClosingJoin |
                                            host::entity_flag::kClosing;

const EntityRecord& Read(Handle handle) { return host::GetEntityRecord(handle); }

/// Loads a node, lets `edit` change the buffer and writes it back.
template <class Edit>
bool EditNode(Handle node, Edit&& edit) {
  // The three host calls depend on each other in this order. False can also mean that the node was
  // already replaced, since UpdateNode runs last.
  if (!host::LoadEntity(node)) return false;
  edit(host::EntityBuffer());
  if (!host::ReplaceEntity(node)) return false;
  return host::UpdateNode(node);
}

}  // namespace

// The path's child is the head record; the start node follows it, and the head's last field names
// the final node. The result is a snapshot, so read it again after adding nodes or changing a
// closing flag.
PathNodes NodesOf(Handle path) {
  PathNodes nodes;
  nodes.head = Read(path).child;
  nodes.start = Read(nodes.head).next;
  nodes.last = Read(nodes.head).last;
  nodes.closed = HasClosingFlag(nodes.last);
  return nodes;
}

Handle NextNode(Handle node) { return Read(node).next; }

Handle PreviousNode(Handle node) {
  const Handle previous = Read(node).previous;
  // Whatever precedes the start node is not itself a node, so the test keeps callers from taking
  // it for a vertex.
  return Read(previous).IsNode() ? previous : host::kNoHandle;
}

bool IsLineNode(Handle node) { return Read(node).kind == EntityKind::kLineNode; }
bool IsCurveNode(Handle node) { return Read(node).kind == EntityKind::kCurveNode; }
bool IsMarked(Handle node) { return host::TestNodeCodeFlag(Read(node).code); }
bool HasClosingFlag(Handle node) { return Read(node).Has(host::entity_flag::kClosing); }

bool SetNodeMark(Handle node, bool marked) {
  return EditNode(node, [&](EntityRecord& buffer) {
    if (marked) {
      buffer.code |= host::node_code::kMark;
    } else {
      // The complement is computed as an int; the cast narrows the mask to eight bits again, and
      // the other code bits survive.
      buffer.code &= static_cast<std::uint8_t>(~host::node_code::kMark);
    }
  });
}

bool SetClosingFlag(Handle node, bool closing) {
  // A flag that is already right costs no load or replace and counts as success.
  if (HasClosingFlag(node) == closing) return true;
  return EditNode(node, [&](EntityRecord& buffer) {
    if (closing) {
      buffer.flags |= host::entity_flag::kClosing;
    } else {
      buffer.flags &= static_cast<std::uint16_t>(~host::entity_flag::kClosing);
    }
  });
}

bool SetNodePoint(Handle node, Point2D point) {
  return EditNode(node, [&](EntityRecord& buffer) {
    buffer.x0 = point.x;
    buffer.y0 = point.y;
  });
}

bool SetCurveNode(Handle node, const host::Cubic& curve) {
  return EditNode(node, [&](EntityRecord& buffer) { WriteCurveNode(buffer, curve); });
}

Handle CreateLineNodeAfter(Handle head, Handle after, Point2D point, bool closing) {
  host::LoadNodeAs(head, EntityKind::kLineNode, host::node_code::kLine);
  EntityRecord& buffer = host::EntityBuffer();
  buffer.x0 = buffer.x1 = point.x;
  buffer.y0 = buffer.y1 = point.y;
  buffer.flags &= static_cast<std::uint16_t>(~kCreatedClearBits);
  if (closing) buffer.flags |= host::entity_flag::kClosing;
  const Handle made = host::CreateEntityFromBuffer(head, after);
  if (made == host::kNoHandle || !host::UpdateNode(made)) return host::kNoHandle;
  return made;
}

Handle CreateCurveNodeAfter(Handle head, Handle after, const host::Cubic& curve) {
  host::LoadNodeAs(head, EntityKind::kCurveNode, host::node_code::kCurve);
  EntityRecord& buffer = host::EntityBuffer();
  WriteCurveNode(buffer, curve);
  buffer.flags &= static_cast<std::uint16_t>(~kCreatedClearBits);
  const Handle made = host::CreateEntityFromBuffer(head, after);
  if (made == host::kNoHandle || !host::UpdateNode(made)) return host::kNoHandle;
  return made;
}

bool RefreshPath(Handle path) {
  if (!host::LoadEntity(path)) return false;
  if (!host::BeginReplaceGroup(path)) return false;
  return host::FinishEntity(path);
}

// Projects the point onto the segment and splits at the parameter found there, so both halves meet
// on the curve even when `point` lies off it. With t = 0.25 the first half covers the first
// quarter of the parameter range. The document is not changed; writing the halves back is left to
// the caller.
CurveSplit SplitCurveNodeAt(Handle node, Point2D point) {
  const host::Cubic curve = host::GetCurveNodePoints(node);
  const double t = host::NearestPointOnCurve(curve, point).t;
  const auto [first, second] = host::SplitCubic(curve, t);
  return {first, second};
}

std::optional<PathPlace> NearestPlaceOnPath(Point2D point, Handle path) {
  std::optional<PathPlace> nearest;
  // Starting from the tolerance makes it the outer limit of the search as well as the first value
  // to beat.
  double best = host::GetViewRecord().near_tolerance;
  for (Handle node : host::Members(Read(path).child)) {
    const EntityRecord& record = Read(node);
    Point2D on;
    if (record.kind == EntityKind::kStartNode) {
      on = record.first();
    } else if (record.kind == EntityKind::kLineNode) {
      const host::Cubic chord = host::GetCurveNodePoints(node);
      const Point2D along = chord.p3 - chord.p0;
      const double length_squared = host::VectorLengthSquared(along);
      double s = 0.0;
      // A line of zero length would divide by zero; s stays 0 and the segment's start is used.
      // Otherwise s is the clamped projection: for a chord from (0,0) to (10,0) and the point
      // (13,4), 130 / 100 = 1.3 becomes 1, which gives (10,0) at distance 5.
      if (length_squared > 0.0) {
        s = std::clamp(host::Dot2D(point - chord.p0, along) / length_squared, 0.0, 1.0);
      }
      // The end is taken as stored because p0 + along can miss p3 by a rounding error, which would
      // upset the tie at the vertex shared with the next segment.
      on = s == 1.0 ? chord.p3 : chord.p0 + along * s;
    } else if (record.kind == EntityKind::kCurveNode) {
      on = host::NearestPointOnCurve(host::GetCurveNodePoints(node), point).point;
    } else {
      continue;
    }
    const double distance = host::PointDistance(point, on);
    // The second test admits a first hit lying exactly at the tolerance. With a tolerance of 5,
    // distances 5, 5, 3, 3 in path order select the first and then the third segment; equal later
    // ones never replace an earlier one.
    if (distance < best || (!nearest && distance <= best)) {
      best = distance;
      nearest = PathPlace{on, node};
    }
  }
  return nearest;
}

std::optional<PathPick> PickPointOnPath(FuncStatus& status, int prompt, bool say_miss) {
  for (;;) {
    host::ShowPrompt(prompt);
    host::GetToolContext().Init();
    const Point2D point = host::GetUserPoint(status);
    if (status.status != StatusWord::kPoint) return std::nullopt;
    if (std::optional<PathPick> pick = IsThisPointOnAPath(point, host::kNoHandle)) return pick;
    if (say_miss) host::ShowErrorNumber(host::ErrorMessage::kNoPathAtPoint);
  }
}

void MakeOnlySelection(Handle path) {
  // Both tests are needed, since a count of 1 may belong to another object. Returning here also
  // avoids toggling marks that are already shown.
  if (host::GetHostState().selection_count == 1 && host::IsInSelection(path)) return;
  host::HideSelectionMarks();
  host::ClearSelection();
  host::AddToSelection(path);
  host::ToggleSelectionMarks(path);
}

TemporarySelection::TemporarySelection(Handle path, bool keep_selected)
    : keep_selected_(keep_selected) {
  Take(path);
}

void TemporarySelection::Take(Handle path) {
  path_ = path;
  // Remembered before the path is added, because End decides by it. A path already selected gets
  // no second toggle, which would take its marks away.
  was_selected_ = host::IsInSelection(path);
  if (!was_selected_) {
    host::AddToSelection(path);
    host::ToggleSelectionMarks(path);
  }
}

void TemporarySelection::MoveTo(Handle path) {
  // End has to come first: Take overwrites the handle and the earlier state that End needs to
  // restore the old path.
  End();
  Take(path);
}

void TemporarySelection::End() {
  // Makes End repeatable, so the destructor does nothing after an explicit call. was_selected()
  // keeps its answer afterwards.
  if (path_ == host::kNoHandle) return;
  if (!(keep_selected_ && was_selected_)) {
    host::RemoveFromSelection(path_);
    host::ToggleSelectionMarks(path_);
  }
  path_ = host::kNoHandle;
}

void ReleaseWait(FuncStatus& status) {
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  tool.SetFlag2();
  // The wait works on a copy, so the word it ends with never reaches the caller's status.
  FuncStatus wait = status;
  static_cast<void>(host::GetUserPoint(wait));
}

Point2D AskClickOrEnd(FuncStatus& status, int prompt, host::RubberBandFn band, void* record,
                      bool accept_tab) {
  host::ShowPrompt(prompt);
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  // The band receives a bare pointer, so the record must stay alive until GetUserPoint returns.
  tool.SetRubberBand(band, record);
  tool.SetFlag30();
  if (accept_tab) tool.AcceptTab();
  tool.SetFlag44();
  return host::GetUserPoint(status);
}

bool DragWithBand(FuncStatus& status, int prompt, host::RubberBandFn band, void* record,
                  host::RubberBandFn readout, void* readout_data) {
  host::ShowPrompt(prompt);
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  tool.SetRubberBand(band, record);
  if (readout != nullptr) tool.SetReadout(readout, readout_data);
  tool.SetFlag2();
  static_cast<void>(host::GetUserPoint(status));
  return status.status == StatusWord::kPoint;
}

bool AdjustByDrags(FuncStatus& status, const DragAdjustment& steps,
                   const std::function<void(Point2D)>& pick) {
  for (;;) {
    const Point2D point = AskClickOrEnd(status, steps.pick_prompt, steps.pick_band, steps.record);
    if (status.status == StatusWord::kEnded) return true;
    if (status.status != StatusWord::kPoint) return false;
    // Runs before the drag starts, so that the callback can note in the record which part moves
    // before the drag band draws from it.
    pick(point);
    if (!DragWithBand(status, steps.drag_prompt, steps.drag_band, steps.record, steps.readout,
                      steps.readout_data)) {
      // Input that ends during a drag counts as a failure too; only an end at the pick prompt
      // accepts the construction.
      return false;
    }
  }
}

// Collects the handles before anything is cut, so a caller can change the layers' lists while
// going through the result. A cut may leave later handles stale, which is why KnifeMeetsBox tests
// the entity again.
std::vector<Handle> PathsOfUsableLayers(bool closed_only) {
  std::vector<Handle> paths;
  for (Handle layer = host::GetFirstLayer(); layer != host::kNoHandle;
       layer = host::GetEntityRecord(layer).next) {
    if (host::GetLayerState(layer) == host::ColorState::kHidden) continue;
    for (Handle object : host::Members(layer)) {
      if (host::IsPathEntity(object) && (!closed_only || host::IsClosedPath(object))) {
        paths.push_back(object);
      }
    }
  }
  return paths;
}

bool KnifeMeetsBox(const host::KnifeLineRecord& knife, Handle path) {
  return host::IsPathEntity(path) &&
         host::LineMeetsBox(knife.first, knife.second, host::GetEntityBox(path));
}

std::optional<host::KnifeLineRecord> ReadKnifeLine(FuncStatus& status, Point2D first) {
  host::KnifeLineRecord knife;
  knife.first = first;
  host::ShowPrompt(kPromptKnifeEnd);
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  tool.SetRubberBand(&host::RubLine, &knife.first);
  tool.SetFlag4();
  tool.SetFlag2();
  if (status.IsClick()) {
    knife.second = first;  // a click rises where it was pressed
  } else {
    knife.second = host::GetUserPoint(status);
    if (status.status != StatusWord::kPoint) return std::nullopt;
  }
  const double tolerance = host::GetViewRecord().near_tolerance;
  // A difference beyond the tolerance in either coordinate makes it a drag. With a tolerance of 3,
  // (10,10) to (10,20) returns at once, while (10,10) to (12,11) goes on to the stepwise
  // construction, as a click always does.
  if (!host::IsNearlyEqual(knife.first.x, knife.second.x, tolerance) ||
      !host::IsNearlyEqual(knife.first.y, knife.second.y, tolerance)) {
    return knife;
  }
  // A click without a drag: the second end, then the ends moved one drag at a time.
  host::ShowPrompt(kPromptSecondPoint);
  tool.Init();
  tool.SetRubberBand(&host::RubPathPick, &knife.first);
  knife.second = host::GetUserPoint(status);
  if (status.status != StatusWord::kPoint) return std::nullopt;
  const DragAdjustment steps{.record = &knife,
                             .pick_band = &host::RubBreakPath,
                             .drag_band = &host::RubBreakPath1,
                             .readout = &host::ReadoutBreakPath,
                             .readout_data = &knife};
  const bool ended = AdjustByDrags(status, steps, [&](Point2D point) {
    // The end with the smaller value is chosen, and a tie goes to 1.0: values of 9 for the first
    // end and 4 for the second give 2.0.
    knife.moving_end =
        host::PointPairValue(point, knife.first) > host::PointPairValue(point, knife.second) ? 2.0
                                                                                             : 1.0;
  });
  if (!ended) return std::nullopt;
  // Ending the input is how the user accepts the line, so the kEnded left by AdjustByDrags is
  // replaced.
  status.status = StatusWord::kDone;
  return knife;
}

bool OrderSectionPoints(PathSection& section) {
  bool swap = false;
  if (section.first_node == section.second_node) {
    const int order = host::OrderPointsOnNode(section.first, section.second, section.first_node);
    // Any answer but 1 or 2 means the order is unknown; the section is then returned unchanged.
    if (order != 1 && order != 2) return false;
    swap = order == 2;
  } else {
    const Handle earlier =
        host::FindNodeHandle(section.path, section.first_node, section.second_node);
    // An answer that is neither of the two nodes decides nothing, so it is refused rather than
    // read as "no swap".
    if (earlier != section.first_node && earlier != section.second_node) return false;
    swap = earlier == section.second_node;
  }
  // Points and nodes are swapped together, which keeps each point with the node whose segment
  // holds it.
  if (swap) {
    std::swap(section.first, section.second);
    std::swap(section.first_node, section.second_node);
  }
  return true;
}

BatchWalk::BatchWalk() { busy_.emplace(); }

void BatchWalk::Begin(Handle path) {
  // The change opens only here, so a walk that processes no path opens none and redraws nothing.
  // The first path also sets the box, so Add must come after Begin or its box would be lost.
  if (!change_) {
    change_.emplace(host::FailurePolicy::kCloseChange);
    box_ = host::GetEntityBox(path);
  } else {
    host::ExtendBBox(host::GetEntityBox(path), box_);
  }
  host::BusyScope::Step();
}

void BatchWalk::Add(Handle path) {
  // The command may have removed the path, and then there is no box to add; the one taken by Begin
  // still covers the old place.
  if (host::IsPathEntity(path)) host::ExtendBBox(host::GetEntityBox(path), box_);
}

void BatchWalk::Finish() {
  if (finished_) return;
  // Set first so that the destructor's call does nothing after an explicit Finish. The change
  // closes before the redraw and the busy state ends last; change_ stays engaged, so processed()
  // still answers correctly afterwards.
  finished_ = true;
  if (change_) {
    change_->Close();
    host::RedrawWorldBox(box_, kRedrawMode);
  }
  busy_.reset();
}

int EndWith(FuncStatus& status, StatusWord word, int result) {
  status.status = word;
  return result;
}

}  // namespace tormid::nodes
