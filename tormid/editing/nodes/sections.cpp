// Path sections: the piece builder that split and straighten share, the split of a closed
// path, the straightening of a section, the two bands that slide a section's ends along the
// path, and the split command, at two clicks or along a knife line.

#include "tormid/editing/nodes/sections.h"

#include <vector>

#include "host/entities.h"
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
#include "tormid/exchange/command_frame.h"
#include "tormid/exports.h"

namespace tormid::nodes {

using host::EntityKind;
using host::FuncStatus;
using host::Handle;
using host::Point2D;
using host::StatusWord;

namespace {

// BuildSectionPieces fills these two lists, piece A in the first and piece B in the second. The
// split and the straightening both empty them before building and again after use, so nothing may
// be kept there between commands.
constexpr Handle kListA = host::lists::kFirstScratch;
constexpr Handle kListB = host::lists::kFirstScratch + 1;
// The chord is drawn in the first style while it rests and in the second while an end is being
// dragged.
constexpr int kChordStyle = 3;
constexpr int kMovingStyle = -1;

// This is the tight test for two points being one place, used while nodes are built. Whether a
// whole section is too short to cut is judged by the view's hit tolerance in IsEmptySection.
bool Near(Point2D a, Point2D b) { return host::ArePointsNear(a, b, kSamePlace); }

// The bands share a record whose fields are all doubles, so handles travel as numbers. A double
// holds whole numbers exactly up to 2^53, and a handle in that range comes back unchanged.
double HandleValue(Handle handle) { return static_cast<double>(handle); }
Handle ValueHandle(double value) { return static_cast<Handle>(value); }

void EmptyScratchLists() {
  host::ClearEntityList(kListA);
  host::ClearEntityList(kListB);
}

bool AddCubic(Handle head, const host::Cubic& curve) {
  return host::AddCurveNode(head, curve.p1, curve.p2, curve.p3);
}

// Appends one whole node to a piece. A node stores where its segment ends, and the segment begins
// at whatever node was added before it, so nodes must be copied in path order. A node of another
// kind gives false, which makes the whole build fail.
bool CopyNode(Handle head, Handle node) {
  const host::EntityRecord& record = host::GetEntityRecord(node);
  switch (record.kind) {
    case EntityKind::kStartNode:
      return host::AddFirstNode(head, record.first());
    case EntityKind::kLineNode:
      return host::AddLineNode(head, record.first());
    case EntityKind::kCurveNode:
      return AddCubic(head, host::GetCurveNodePoints(node));
    default:
      return false;
  }
}

/// The part of a node's segment before (or after) a point on it, unless it has no length.
bool AddPartOfNode(Handle head, Handle node, Point2D point, bool before) {
  // The part before the point runs from the previous node to the point, and the part after it runs
  // from the point to the node itself. In both cases the list must already end where the part
  // begins, because just the far end is added. A part without length adds nothing and still counts
  // as success.
  if (IsLineNode(node)) {
    if (before) {
      return Near(point, host::GetNodePoint(PreviousNode(node))) || host::AddLineNode(head, point);
    }
    return Near(point, host::GetNodePoint(node)) ||
           host::AddLineNode(head, host::GetNodePoint(node));
  }
  if (IsCurveNode(node)) {
    // This is the end of the curve at which the wanted part would shrink to nothing: its start for
    // the part before the point, its end for the part after it.
    const Point2D skip = before ? host::GetNodePoint(PreviousNode(node)) : host::GetNodePoint(node);
    if (Near(point, skip)) return true;
    host::Cubic part = host::BuildNodeCurve(point, node, before);
    return AddCubic(head, part);
  }
  return true;  // a start node holds no segment
}

void DrawChord(const PathSectionRecord& record, int style) {
  const host::ClientPoint first = host::WorldToScreen(record.first);
  const host::ClientPoint second = host::WorldToScreen(record.second);
  host::SelectDrawingPen(style);
  host::DrawScreenLine(first, second);
  host::DrawHandleMark(first);
  host::DrawHandleMark(second);
}

}  // namespace

// The knife's end selector keeps its default of 0 here, and FromRecord drops it, so a section
// survives the round trip but the selector does not.
PathSectionRecord ToRecord(const PathSection& section) {
  PathSectionRecord record;
  record.first = section.first;
  record.second = section.second;
  record.first_node = HandleValue(section.first_node);
  record.second_node = HandleValue(section.second_node);
  record.path = HandleValue(section.path);
  return record;
}

PathSection FromRecord(const PathSectionRecord& record) {
  return {record.first, record.second, ValueHandle(record.first_node),
          ValueHandle(record.second_node), ValueHandle(record.path)};
}

// Walks the path once for A and, when closed, the section once more for B. Take nodes S, 1, 2, 3,
// 4 with the first end on segment 2 and the second on segment 4. A becomes S, 1, first end, second
// end, 4. B becomes first end, 2, 3, second end and back to the first end. Any failure returns
// none and may leave half-built pieces in the lists, which the caller must empty.
std::optional<SectionPieces> BuildSectionPieces(const PathSection& section, Handle list_a,
                                                Handle list_b, bool closed, int style) {
  const PathNodes nodes = NodesOf(section.path);
  const Handle node1 = section.first_node;
  const Handle node2 = section.second_node;
  const bool one_node = node1 == node2;
  // Two ends on one line segment have a chord that lies on the segment itself, so there is nothing
  // to cut off. On one curve the chord and the arc differ, and the build goes on.
  if (one_node && !IsCurveNode(node1) && node1 != nodes.start) return std::nullopt;

  const std::optional<host::PathBuild> a =
      host::BeginPathEntity(list_a, host::SubKind::kPath, style);
  if (!a) return std::nullopt;
  // Before the section, then the part of node1 up to the first end.
  for (Handle node = nodes.start; node != node1; node = NextNode(node)) {
    // Running off the end of the path means that node1 does not belong to it, and the build stops
    // instead of looping on.
    if (node == host::kNoHandle || !CopyNode(a->head, node)) return std::nullopt;
  }
  // The start node has no segment before it, and the loop above copied nothing, so piece A still
  // needs its own start node here.
  if (node1 == nodes.start) {
    if (!host::AddFirstNode(a->head, host::GetNodePoint(node1))) return std::nullopt;
  } else if (!AddPartOfNode(a->head, node1, section.first, true)) {
    return std::nullopt;
  }
  // The chord, and the rest of node2.
  const Point2D start_point = host::GetNodePoint(nodes.start);
  // A second end that falls on the start point is snapped onto it exactly, so that the outline
  // closes on the very point it began with and not a tiny distance away.
  const Point2D chord_end =
      node2 == nodes.last && Near(section.second, start_point) ? start_point : section.second;
  if (!host::AddLineNode(a->head, chord_end)) return std::nullopt;
  if (!AddPartOfNode(a->head, node2, section.second, false)) return std::nullopt;

  SectionPieces pieces{a->object, host::kNoHandle};
  if (closed) {
    // Piece A is still unfinished here and receives its remaining nodes after B is complete, so
    // the two lists must be different ones.
    const std::optional<host::PathBuild> b =
        host::BeginPathEntity(list_b, host::SubKind::kPath, style);
    if (!b || !host::AddFirstNode(b->head, section.first)) return std::nullopt;
    if (one_node) {
      // Both ends lie on the same curve, so B needs just the stretch of that curve between them,
      // with the chord as its other side.
      if (IsCurveNode(node1) &&
          !AddCubic(b->head, host::BuildCornerCurve(section.first, section.second, node1))) {
        return std::nullopt;
      }
    } else {
      if (!AddPartOfNode(b->head, node1, section.first, false)) return std::nullopt;
      // If node2 came before node1 in the path, this walk would reach the end without meeting it
      // and fail. That is why callers put the ends in path order first.
      for (Handle node = NextNode(node1); node != node2; node = NextNode(node)) {
        if (node == host::kNoHandle || !CopyNode(b->head, node)) return std::nullopt;
      }
      if (!AddPartOfNode(b->head, node2, section.second, true)) return std::nullopt;
    }
    // The chord, walked backwards from the second end to the first, closes piece B.
    if (!host::AddLineNode(b->head, section.first) || !host::FinishEntity(b->object)) {
      return std::nullopt;
    }
    pieces.b = b->object;
  }
  // After the section.
  for (Handle node = NextNode(node2); node != host::kNoHandle; node = NextNode(node)) {
    if (!CopyNode(a->head, node)) return std::nullopt;
  }
  if (!host::FinishEntity(a->object)) return std::nullopt;
  return pieces;
}

bool IsEmptySection(const PathSection& section) {
  return section.first_node == section.second_node &&
         host::ArePointsNear(section.first, section.second, host::GetViewRecord().hit_tolerance);
}

// Works in three stages: build both pieces in scratch, copy them into the path's layer, then
// delete the path. The section must already have gone through OrderSectionPoints, as both callers
// see to.
bool SplitClosedPath(const PathSection& section) {
  const Handle path = section.path;
  const int style = host::PathStyleArgument(host::GetEntityRecord(path).flags >> 8);
  const PathNodes nodes = NodesOf(path);
  // Emptying first removes leftovers of an earlier build and lets the early returns below leave
  // without any clean-up.
  EmptyScratchLists();
  if (!nodes.closed) {
    host::ShowErrorNumber(host::ErrorMessage::kPathNotClosed);
    return true;
  }
  // The builder would refuse two ends on one line and so report a failure. Here it counts as
  // nothing to do, which lets a knife cut go on to its next path.
  if (section.first_node == section.second_node && IsLineNode(section.first_node)) return true;
  const std::optional<SectionPieces> pieces =
      BuildSectionPieces(section, kListA, kListB, nodes.closed, style);
  if (!pieces) {
    EmptyScratchLists();
    return false;
  }
  const Handle owner = host::GetEntityRecord(path).owner;
  // The box is read while the path still exists, because it is needed for the redraw after the
  // path is gone.
  const host::Box2D box = host::GetEntityBox(path);
  bool done = false;
  {
    const host::DocumentChangeScope change(host::FailurePolicy::kCloseChange);
    // The path goes only when both pieces took its place.
    const Handle new_a = host::CopyEntity(pieces->a, owner, path);
    // The second piece is placed relative to the first, and is tried only when the first copy
    // succeeded.
    const Handle new_b =
        new_a != host::kNoHandle ? host::CopyEntity(pieces->b, owner, new_a) : host::kNoHandle;
    if (new_b != host::kNoHandle) {
      done = host::DeleteEntity(path);
    } else if (new_a != host::kNoHandle) {
      host::DeleteEntity(new_a);
    }
  }
  EmptyScratchLists();
  if (done) host::RedrawWorldBox(box, kRedrawMode);
  return done;
}

// Uses the same pieces as the split but keeps one of them. Two ends on one line are straight
// already and give the path back unchanged, while two ends on the start node give none.
std::optional<Handle> StraightenSection(const PathSection& section) {
  const Handle path = section.path;
  const int style = host::PathStyleArgument(host::GetEntityRecord(path).flags >> 8);
  const PathNodes nodes = NodesOf(path);
  EmptyScratchLists();
  if (section.first_node == section.second_node) {
    if (IsLineNode(section.first_node)) return path;
    if (!IsCurveNode(section.first_node)) return std::nullopt;
  }
  const std::optional<SectionPieces> pieces =
      BuildSectionPieces(section, kListA, kListB, nodes.closed, style);
  if (!pieces) {
    EmptyScratchLists();
    return std::nullopt;
  }
  Handle kept = pieces->a;
  // On a closed path either side of the chord could be the part to straighten, so the piece with
  // the longer outline stays. With A at 300 and B at 120, A is kept; with A at 90 and B at 200, B
  // is. Equal lengths keep A.
  if (nodes.closed && host::MeasurePath(pieces->a) < host::MeasurePath(pieces->b)) kept = pieces->b;
  const Handle owner = host::GetEntityRecord(path).owner;
  std::optional<Handle> result;
  {
    const host::DocumentChangeScope change(host::FailurePolicy::kCloseChange);
    // The path goes only after a good copy took its place.
    const Handle copy = host::CopyEntity(kept, owner, path);
    if (copy != host::kNoHandle && host::DeleteEntity(path)) result = copy;
  }
  EmptyScratchLists();
  return result;
}

// The bands write straight into the local record, and the result is read back from it after the
// drags. No pick step is needed, since RubLinearHandle chooses the end to move by itself.
std::optional<PathSection> AdjustSection(FuncStatus& status, PathSection section) {
  PathSectionRecord record = ToRecord(section);
  const DragAdjustment steps{
      .record = &record, .pick_band = &RubLinearHandle1, .drag_band = &RubLinearHandle};
  if (!AdjustByDrags(status, steps, [](Point2D) {})) return std::nullopt;
  return FromRecord(record);
}

namespace {

/// The two crossings of a knife with a closed path as a section; the number of crossings
/// when there are not two, or when a crossing is not found on the path.
struct SectionCrossings {
  std::size_t count = 0;
  PathSection section;
};
SectionCrossings FindSectionCrossings(const host::KnifeLineRecord& knife, Handle path) {
  const std::vector<Point2D> crossings =
      host::IntersectLineWithPath(knife.first, knife.second, path);
  SectionCrossings found{crossings.size(), {}};
  if (crossings.size() != 2) return found;
  // The crossings are bare points. The builder also needs the node whose segment holds each one,
  // and this lookup supplies it.
  const std::optional<PathPlace> first = NearestPlaceOnPath(crossings[0], path);
  const std::optional<PathPlace> second = NearestPlaceOnPath(crossings[1], path);
  if (!first || !second) {
    found.count = 1;  // a crossing the path does not hold: not a clean cut
    return found;
  }
  found.section = {crossings[0], crossings[1], first->node, second->node, path};
  return found;
}

int KnifeSplit(FuncStatus& status, const host::KnifeLineRecord& knife) {
  // The new pieces follow their path in its layer and are not visited again.
  const std::vector<Handle> paths = PathsOfUsableLayers(true);
  // One change spans all the paths the knife cuts, and each split opens its own inside it.
  host::DocumentChangeScope change(host::FailurePolicy::kCloseChange);
  for (Handle path : paths) {
    if (!KnifeMeetsBox(knife, path)) continue;
    SectionCrossings found = FindSectionCrossings(knife, path);
    if (found.count == 0) continue;
    // A path that the knife misses is passed over silently. One crossed once, or more than twice,
    // gets the message and is left whole, and the loop goes on to the next path.
    if (found.count != 2) {
      host::ShowErrorNumber(host::ErrorMessage::kKnifeMustCrossTwice);
      continue;
    }
    if (IsEmptySection(found.section)) continue;
    // A failed ordering or split ends the whole cut, and the paths after it are not tried.
    if (!OrderSectionPoints(found.section) || !SplitClosedPath(found.section)) {
      change.Close();
      return EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
    }
  }
  change.Close();
  return EndWith(status, StatusWord::kDone, host::kDoneResult);
}

int SplitPath(FuncStatus& status) {
  host::ShowPrompt(kPromptFirstPoint);
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  tool.SetFlag44();
  const Point2D point = host::GetUserPoint(status);
  if (status.status != StatusWord::kPoint) return host::kNotDoneResult;
  std::optional<PathPick> pick = IsThisPointOnAPath(point, host::kNoHandle);
  // A first point away from any path becomes the start of a knife line, and the command goes on as
  // a knife cut.
  if (!pick) {
    const std::optional<host::KnifeLineRecord> knife = ReadKnifeLine(status, point);
    if (!knife) return host::kNotDoneResult;
    return KnifeSplit(status, *knife);
  }
  ReleaseWait(status);
  std::optional<TemporarySelection> shown;
  for (;;) {
    // This is tested on every round, because a second point on another path makes that path the
    // current one, and it may be open.
    if (!host::IsClosedPath(pick->path)) {
      host::ShowErrorNumber(host::ErrorMessage::kPathNotClosed);
      return EndWith(status, StatusWord::kDone, host::kDoneResult);
    }
    if (shown) {
      shown->MoveTo(pick->path);
    } else {
      shown.emplace(pick->path, false);
    }
    // The second point: on the same path it is accepted; on another path that path is taken,
    // with this point as its first.
    std::optional<PathPick> second;
    while (!second) {
      host::ShowPrompt(kPromptSecondPoint);
      tool.Init();
      Point2D first = pick->place.point;
      // The band reads the first point through this pointer while the user moves, so the variable
      // must live until the point has been read. A click that hits no path asks again.
      tool.SetRubberBand(&host::RubPathPick, &first);
      const Point2D at = host::GetUserPoint(status);
      if (status.status != StatusWord::kPoint) return host::kNotDoneResult;
      second = IsThisPointOnAPath(at, host::kNoHandle);
    }
    if (second->path == pick->path) {
      const std::optional<PathSection> section =
          AdjustSection(status, {pick->place.point, second->place.point, pick->place.node,
                                 second->place.node, pick->path});
      shown->End();
      if (!section) return host::kNotDoneResult;
      status.status = StatusWord::kDone;
      if (IsEmptySection(*section)) return EndWith(status, StatusWord::kDone, host::kDoneResult);
      // The user may give or drag the ends in either order, so they are sorted along the path
      // before the split.
      PathSection ordered = *section;
      if (OrderSectionPoints(ordered) && SplitClosedPath(ordered)) {
        return EndWith(status, StatusWord::kDone, host::kDoneResult);
      }
      return EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
    }
    pick = second;
  }
}

}  // namespace

}  // namespace tormid::nodes

using tormid::nodes::PathSectionRecord;

// Moves one end of the section to the place on the path closest to the cursor. The end with the
// smaller PointPairValue to that place moves: with 9 to the first and 4 to the second, the second
// does, as it does on a tie. The choice is made afresh on each call. When no place is found the
// ends stay, and the chord is still drawn.
SARVELLO_EXPORT int RubLinearHandle(host::ClientPoint cursor, void* data, int /*mode*/, int phase) {
  auto& record = *static_cast<PathSectionRecord*>(data);
  const host::Point2D point = host::ScreenToWorld(cursor);
  const std::optional<tormid::PathPlace> place =
      tormid::ClosestPointOnThePath(point, static_cast<host::Handle>(record.path));
  if (place) {
    const host::Point2D w = place->point;
    if (host::PointPairValue(w, record.first) >= host::PointPairValue(w, record.second)) {
      record.second = w;
      record.second_node = static_cast<double>(place->node);
    } else {
      record.first = w;
      record.first_node = static_cast<double>(place->node);
    }
  }
  tormid::nodes::DrawChord(record, tormid::nodes::kMovingStyle);
  return phase;
}

// Draws the resting chord without changing the record, and only at the phases that call for a
// redraw.
SARVELLO_EXPORT int RubLinearHandle1(host::ClientPoint /*cursor*/, void* data, int /*mode*/,
                                     int phase) {
  if (tormid::nodes::RedrawsAtPhase(phase))
    tormid::nodes::DrawChord(*static_cast<PathSectionRecord*>(data), tormid::nodes::kChordStyle);
  return phase;
}

SARVELLO_EXPORT int HF_SplitPath(host::FuncStatus* status) {
  return tormid::RunCommand(status, [&] { return tormid::nodes::SplitPath(*status); });
}
