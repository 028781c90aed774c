// The sharp corner command: a sample rectangle dragged (or built in steps) round one rounded
// corner, the corner measured, and the matching runs of marked curve nodes of the selected
// paths replaced by sharp corners.

#include "tormid/editing/nodes/sharp_corner.h"

#include <cmath>
#include <vector>

#include "host/entities.h"
#include "host/export.h"
#include "host/geometry.h"
#include "host/message_numbers.h"
#include "host/messages.h"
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

using host::Cubic;
using host::FuncStatus;
using host::Handle;
using host::Point2D;
using host::StatusWord;

namespace {

constexpr int kPromptSampleStart = 3;
constexpr int kPromptSampleEnd = 4;
constexpr int kPromptMoveCorner = 60;
constexpr int kBandStyle = -1;
// The limit is inclusive: 25 nodes in the sample are accepted, and the 26th is an error.
constexpr std::size_t kMostSampleNodes = 25;
// A run may be a little longer than the sample: a sample of length 10 allows runs up to 12.
constexpr double kRunLengthShare = 1.2;
// The turn may differ from the sample's by this much either way, so a sample of 90 degrees matches
// runs of more than 75 and up to 105.
constexpr double kWindowDegrees = 15.0;
constexpr double kFewestDegrees = 20.0;
constexpr double kMostDegrees = 160.0;
// Two segments that differ by no more than this are taken to lie in line, and are joined instead
// of getting a node between them.
constexpr double kStraightDegrees = 5.0;
constexpr double kZero = 1e-8;
// The square of the limit above, for comparing squared lengths without a square root.
constexpr double kSquaredZero = 1e-16;

double Straight() { return host::DegreesToRadians(kStraightDegrees); }

void DrawSampleRectangle(const SampleRectangle& rectangle, int style) {
  host::SelectDrawingPen(style);
  const std::array<Point2D, 4>& k = rectangle.corners;
  for (std::size_t i = 0; i < k.size(); ++i) {
    host::DrawHandleMark(host::WorldToScreen(k[i]));
    // The index wraps round, so the last corner is joined to the first and the outline closes.
    host::DrawScreenLine(host::WorldToScreen(k[i]), host::WorldToScreen(k[(i + 1) % k.size()]));
  }
}

struct SampleNode {
  Handle node = host::kNoHandle;
  Handle path = host::kNoHandle;
};

/// The nodes of the selected closed paths whose points lie in the box, in list order; an error
/// when they are of several paths or too many.
std::optional<SampleError> CollectSampleNodes(const host::Box2D& box,
                                              std::vector<SampleNode>& collected) {
  // Only selected closed paths can serve as the sample, and the box test passes over distant ones
  // before their nodes are read. The first node found fixes the path, and a node of another path
  // ends the search with an error.
  for (Handle object : host::SelectedObjects()) {
    if (!host::IsPathEntity(object) || !host::IsClosedPath(object) ||
        !host::BoxesOverlap(host::GetEntityBox(object), box)) {
      continue;
    }
    for (Handle node : host::Members(host::GetEntityRecord(object).child)) {
      if (!host::IsPointInBox(host::GetNodePoint(node), box)) continue;
      if (!collected.empty() && collected.front().path != object) return SampleError::kSeveralPaths;
      if (collected.size() == kMostSampleNodes) return SampleError::kTooManyNodes;
      collected.push_back({node, object});
    }
  }
  return std::nullopt;
}

/// A run's start and end direction: a curve's arm, or its end tangent where the arm is none.
Point2D StartDirection(const Cubic& curve) {
  const Point2D arm = curve.p1 - curve.p0;
  // A control point lying on its node gives the arm (0, 0), which has no direction, so the tangent
  // of the curve stands in for it.
  if (host::IsNearlyEqual(arm.x, 0.0, kZero) && host::IsNearlyEqual(arm.y, 0.0, kZero)) {
    return host::GetCurveEndTangent(curve, false);
  }
  return arm;
}
Point2D EndDirection(const Cubic& curve) {
  // Taken from p2 to p3, the arm points the way the path runs, as the start direction does. A
  // straight curve therefore shows a turn of 0 and not 180 degrees.
  const Point2D arm = curve.p3 - curve.p2;
  if (host::IsNearlyEqual(arm.x, 0.0, kZero) && host::IsNearlyEqual(arm.y, 0.0, kZero)) {
    return host::GetCurveEndTangent(curve, true);
  }
  return arm;
}

std::optional<Point2D> Unit(Point2D v) {
  const double squared = host::VectorLengthSquared(v);
  // A vector this short has no usable direction, and the division below would blow up.
  if (squared < kSquaredZero) return std::nullopt;
  return v / std::sqrt(squared);
}

/// A new marked line node behind `after`.
Handle InsertMarkedLine(Handle after, Point2D end) {
  // The new node carries the mark, like the nodes it stands in for. Since only curve nodes can
  // join a run, it is not taken up as part of another corner.
  const Handle line = host::InsertLineNode(after, end);
  if (line == host::kNoHandle || !SetNodeMark(line, true)) return host::kNoHandle;
  return line;
}

/// A straight curve node replaced by a marked line to the same end.
Handle ReplaceByLine(Handle curve, Point2D end) {
  // The line goes in first because the curve is the anchor that fixes its place. Once the curve is
  // deleted, the line begins where the curve began.
  const Handle line = InsertMarkedLine(curve, end);
  if (line == host::kNoHandle || !host::DeleteEntity(curve)) return host::kNoHandle;
  return line;
}

/// The run of curve nodes after `before` up to `last`, from S0 along V0 to E0 along V1.
struct Run {
  Handle first = host::kNoHandle;
  Handle before = host::kNoHandle;
  Point2D start;
  Point2D start_direction;
  Handle last = host::kNoHandle;
  Point2D end;
  Point2D end_direction;
  double length = 0.0;
  double turn = 0.0;
};

/// Replaces a run by two lines meeting where its end tangents cross, a straight neighbour
/// extended to the corner instead; gives the last node of the corner, none on failure.
std::optional<Handle> ReplaceRunBySharpCorner(const Run& run) {
  const std::optional<Point2D> v0 = Unit(run.start_direction);
  const std::optional<Point2D> v1 = Unit(run.end_direction);
  if (!v0 || !v1) return std::nullopt;
  const std::optional<host::LineCrossing> crossing =
      host::IntersectSegments(run.start, run.start + *v0, run.end, run.end + *v1);
  if (!crossing) return std::nullopt;
  const Point2D corner = crossing->point;
  const Handle q = run.before;
  // Both the node after the run and the closing flag must be read now, because the run's nodes are
  // deleted next. The flag goes with the last of them and is set again on the new last line.
  const Handle after_run = NextNode(run.last);
  const bool run_closed_path = after_run == host::kNoHandle && HasClosingFlag(run.last);
  for (Handle node = NextNode(q); node != after_run;) {
    // The successor is fetched before the deletion, since a deleted node can no longer be asked
    // for it.
    const Handle next = NextNode(node);
    if (!host::DeleteEntity(node)) return std::nullopt;
    node = next;
  }

  // Into the corner.
  Handle to_corner = host::kNoHandle;
  const Handle before_q = PreviousNode(q);
  // When the segment before the run is straight and already points at the corner, it is lengthened
  // to reach it, which saves a needless node at the run's start. A line just has its end moved,
  // and a curve is replaced by a line. Otherwise, or when that node is the path's start, a new
  // line is added.
  if (host::GetSegmentPointAt(q, Straight()) && before_q != host::kNoHandle &&
      host::CornerNodeGeometry(host::GetNodePoint(before_q), run.start, corner, Straight())) {
    if (IsLineNode(q)) {
      if (SetNodePoint(q, corner)) to_corner = q;
    } else {
      to_corner = ReplaceByLine(q, corner);
    }
  } else {
    to_corner = InsertMarkedLine(q, corner);
  }
  if (to_corner == host::kNoHandle) return std::nullopt;

  // Out of it.
  if (after_run != host::kNoHandle) {
    const std::optional<Point2D> beyond = host::GetSegmentPointAt(after_run, Straight());
    if (beyond && host::CornerNodeGeometry(corner, run.end, *beyond, Straight())) {
      // A line node stores only its end, so with the run gone this line begins at the corner by
      // itself and needs no change.
      if (IsLineNode(after_run)) return to_corner;
      const Handle line = ReplaceByLine(after_run, *beyond);
      if (line == host::kNoHandle) return std::nullopt;
      return line;
    }
  }
  // No straight neighbour follows, so a second line leads from the corner back to the run's old
  // end. It takes over the closing flag when the run had closed the path.
  const Handle line = InsertMarkedLine(to_corner, run.end);
  if (line == host::kNoHandle || (run_closed_path && !SetClosingFlag(line, true))) {
    return std::nullopt;
  }
  return line;
}

/// The closing segment and the first one of a closed path, when they lie in line, become one
/// segment across the start point, which moves back to the closing segment's start.
bool MergeClosingSegment(Handle path) {
  const PathNodes nodes = NodesOf(path);
  if (!nodes.closed) return true;
  const Handle first_segment = NextNode(nodes.start);
  const Handle before_last = PreviousNode(nodes.last);
  // The merge removes the last node, so the path needs a first segment other than the closing one.
  if (first_segment == host::kNoHandle || first_segment == nodes.last ||
      before_last == host::kNoHandle) {
    return true;
  }
  const std::optional<Point2D> a = host::GetSegmentPointAt(nodes.last, Straight());
  const std::optional<Point2D> c = host::GetSegmentPointAt(first_segment, Straight());
  const Point2D p = host::GetNodePoint(before_last);
  if (!a || !c || !host::CornerNodeGeometry(p, *a, *c, Straight())) return true;
  // The node before the last becomes the closing node, and the start point moves onto it, which
  // keeps the outline closed.
  if (!host::DeleteEntity(nodes.last) || !SetClosingFlag(before_last, true) ||
      !SetNodeMark(before_last, true) || !SetNodePoint(nodes.start, p) ||
      !SetNodeMark(nodes.start, true)) {
    return false;
  }
  // A first segment that is a line now starts at the moved point by itself. A curve would keep its
  // old shape, so it is replaced by a line.
  return !IsCurveNode(first_segment) || ReplaceByLine(first_segment, *c) != host::kNoHandle;
}

}  // namespace

// The corners go round the rectangle: (0, 0) and (4, 3) give (0, 0), (0, 3), (4, 3), (4, 0). The
// neighbour table in MoveSampleCorner depends on this order.
SampleRectangle RectangleFrom(Point2D first, Point2D second) {
  SampleRectangle rectangle;
  rectangle.corners = {first, Point2D{first.x, second.y}, second, Point2D{second.x, first.y}};
  return rectangle;
}

// Stores the corner nearest to the point as the one that RubRect will move. On a tie the lower
// index wins.
void PickSampleCorner(Point2D point, SampleRectangle& rectangle) {
  int nearest = 0;
  for (int i = 1; i < 4; ++i) {
    if (host::PointDistance(point, rectangle.corners[i]) <
        host::PointDistance(point, rectangle.corners[nearest])) {
      nearest = i;
    }
  }
  rectangle.moving = nearest;
}

void MoveSampleCorner(Point2D point, SampleRectangle& rectangle) {
  // For each corner, the neighbour that shares its x and the one that shares its y.
  constexpr std::array<std::array<std::size_t, 2>, 4> kNeighbours{{{1, 3}, {0, 2}, {3, 1}, {2, 0}}};
  // Without a valid picked corner the rectangle stays as it is.
  if (rectangle.moving < 0 || rectangle.moving > 3) return;
  const auto [same_x, same_y] = kNeighbours[static_cast<std::size_t>(rectangle.moving)];
  rectangle.corners[static_cast<std::size_t>(rectangle.moving)] = point;
  // The two neighbours follow in one coordinate each, and the opposite corner stays put. Moving
  // corner 2 of the rectangle (0, 0) to (4, 3) to (6, 5) puts corner 1 at (0, 5) and corner 3 at
  // (6, 0).
  rectangle.corners[same_x].x = point.x;
  rectangle.corners[same_y].y = point.y;
}

// Adds up the segments after `from` up to and including the one ending at `to`. It only looks
// forward, so the result is none when `to` comes earlier, is the same node, or belongs to another
// path.
std::optional<double> PathLengthBetweenNodes(Handle from, Handle to) {
  if (host::GetEntityRecord(from).owner != host::GetEntityRecord(to).owner) return std::nullopt;
  double length = 0.0;
  for (Handle node = NextNode(from); node != host::kNoHandle; node = NextNode(node)) {
    length += host::GetCurveNodeLength(node);
    if (node == to) return length;
  }
  return std::nullopt;
}

// The angle comes from the cosine alone, so left and right turns give the same value. A vector
// without length counts as no turn.
double VectorTurnAngle(Point2D v, Point2D u) {
  const double vv = host::VectorLengthSquared(v);
  const double uu = host::VectorLengthSquared(u);
  if (vv < kSquaredZero || uu < kSquaredZero) return 0.0;
  return host::AngleFromCosine(host::Dot2D(v, u) / (std::sqrt(vv) * std::sqrt(uu)));
}

// Turns the nodes inside the rectangle into the limits for matching runs. The nodes must form one
// unbroken stretch of one path, from which the length and the angle between its end tangents are
// taken.
SampleAnalysis AnalyseSampleCorner(const SampleRectangle& rectangle) {
  const host::Box2D box = host::GetPointsBox(rectangle.corners);
  std::vector<SampleNode> collected;
  if (const std::optional<SampleError> error = CollectSampleNodes(box, collected)) {
    return {std::nullopt, *error};
  }
  if (collected.size() < 2) return {std::nullopt, SampleError::kTooFewNodes};
  std::size_t breaks = 0;
  std::size_t after_break = 0;
  for (std::size_t i = 1; i < collected.size(); ++i) {
    // A break is a place where two collected nodes are not neighbours on the path.
    if (collected[i].node != NextNode(collected[i - 1].node)) {
      ++breaks;
      after_break = i;
    }
  }
  const Handle path = collected.front().path;
  const PathNodes nodes = NodesOf(path);
  // One break is allowed if the list begins with the start node, as the stretch then passes
  // through the start point. With nodes 0 to 9 and 0, 1, 8, 9 in the box, the stretch ends at 1
  // and 8, and its length is that of 0 to 1 plus 8 to 9.
  if (breaks > 1 || (breaks == 1 && collected.front().node != nodes.start)) {
    return {std::nullopt, SampleError::kNotOneRun};
  }
  Handle first_end = collected.front().node;
  Handle second_end = collected.back().node;
  double length = 0.0;
  if (breaks == 0) {
    const std::optional<double> measured = PathLengthBetweenNodes(first_end, second_end);
    if (!measured) return {std::nullopt, SampleError::kNoLength};
    length = *measured;
  } else {
    // The run wraps through the start point: its two pieces are measured apart.
    first_end = collected[after_break - 1].node;
    second_end = collected[after_break].node;
    for (auto [from, to] : {std::pair{collected.front().node, first_end},
                            std::pair{second_end, collected.back().node}}) {
      // A piece of a single node has no length to add, and PathLengthBetweenNodes would report it
      // as a failure.
      if (from == to) continue;
      const std::optional<double> measured = PathLengthBetweenNodes(from, to);
      if (!measured) return {std::nullopt, SampleError::kNoLength};
      length += *measured;
    }
  }
  if (host::IsNearlyEqual(length, 0.0, kZero)) return {std::nullopt, SampleError::kTooFewNodes};
  const std::optional<host::TangentLine> t1 =
      host::GetTangentLine(host::GetNodePoint(first_end), nodes.head, first_end, true);
  const std::optional<host::TangentLine> t2 =
      host::GetTangentLine(host::GetNodePoint(second_end), nodes.head, second_end, true);
  if (!t1 || !t2) return {std::nullopt, SampleError::kNoTangent};
  const double angle = VectorTurnAngle(t1->tangent, t2->tangent);
  // Both limits are allowed values. Written as a negated range, the test also refuses an angle
  // that is not a number.
  if (!(host::DegreesToRadians(kMostDegrees) >= angle &&
        angle >= host::DegreesToRadians(kFewestDegrees))) {
    return {std::nullopt, SampleError::kAngleOutside};
  }
  const double window = host::DegreesToRadians(kWindowDegrees);
  // The error value means nothing when a corner is present, so callers must test the corner first.
  return {SampleCorner{kRunLengthShare * length, angle - window, angle + window},
          SampleError::kTooFewNodes};
}

// Walks the path once, gathering neighbouring marked curves into a run for as long as the limits
// hold, and replaces the run if it turned far enough.
bool SharpenMatchingCorners(Handle path, const SampleCorner& corner) {
  std::optional<Run> run;
  Handle node = NextNode(NodesOf(path).start);
  while (node != host::kNoHandle) {
    if (IsMarked(node) && IsCurveNode(node)) {
      const double length = host::GetCurveNodeLength(node);
      const Cubic curve = host::GetCurveNodePoints(node);
      const Point2D ts = StartDirection(curve);
      const Point2D te = EndDirection(curve);
      const double own_turn = VectorTurnAngle(ts, te);
      // A curve that alone is too long, turns too far or is straight cannot belong to a corner,
      // and it ends any run before it.
      if (length <= corner.max_length && own_turn <= corner.high &&
          !host::IsNearlyEqual(own_turn, 0.0, kZero)) {
        if (!run) {
          run.emplace();
          run->first = node;
          run->before = PreviousNode(node);
          run->start = curve.p0;
          run->start_direction = ts;
        }
        const double turn = VectorTurnAngle(run->start_direction, te);
        // The turn must not shrink, so a curve that bends back from 60 to 40 degrees ends the run.
        // The first node of a new run passes, as length and turn start at 0 and its own values
        // were tested above, so an open run has its last node set.
        if (run->length + length <= corner.max_length && turn <= corner.high && turn >= run->turn) {
          run->turn = turn;
          run->length += length;
          run->last = node;
          run->end = curve.p3;
          run->end_direction = te;
          node = NextNode(node);
          continue;
        }
      }
    }
    // The run ends before this node.
    if (!run) {
      node = NextNode(node);
    } else if (run->turn > corner.low) {
      const std::optional<Handle> last = ReplaceRunBySharpCorner(*run);
      if (!last) return false;
      node = NextNode(*last);
    } else {
      // Too little turn: the search begins again one node after the run's start. With a length
      // limit of 12 and a lower limit of 75 degrees, take curves of length 6, 5, 5 turning 5, 45,
      // 45 degrees. The first two stop at 50 degrees, but the second and third reach 90 and are
      // replaced.
      node = NextNode(run->first);
    }
    run.reset();
  }
  if (run && run->turn > corner.low && !ReplaceRunBySharpCorner(*run)) return false;
  // The merge has to wait until the walk is over, because it deletes the last node and moves the
  // start point.
  return MergeClosingSegment(path) && RefreshPath(path);
}

namespace {

/// The sample rectangle; none when the input ended otherwise. A click (no drag) builds it in
/// steps: a second corner, then corners moved by drags until the input ends.
std::optional<SampleRectangle> ReadSampleRectangle(FuncStatus& status) {
  host::ToolContext& tool = host::GetToolContext();
  host::ShowPrompt(kPromptSampleStart);
  tool.Init();
  tool.SetFlag44();
  Point2D first = host::GetUserPoint(status);
  if (status.status != StatusWord::kPoint) return std::nullopt;
  host::ShowPrompt(kPromptSampleEnd);
  tool.Init();
  tool.SetRubberBand(&host::RubPlacePoint, &first);
  tool.SetFlag2();
  Point2D second = first;  // a click rises where it was pressed
  if (!status.IsClick()) {
    second = host::GetUserPoint(status);
    if (status.status != StatusWord::kPoint) return std::nullopt;
  }
  const double tolerance = host::GetViewRecord().near_tolerance;
  // A drag that ends almost where it began spans no useful rectangle and is treated like a click,
  // which leads to the version built in steps.
  if (!host::IsNearlyEqual(host::PointDistance(first, second), 0.0, tolerance)) {
    return RectangleFrom(first, second);
  }
  host::ShowPrompt(kPromptSecondPoint);
  tool.Init();
  tool.SetRubberBand(&host::RubPathPick, &first);
  second = host::GetUserPoint(status);
  if (status.status != StatusWord::kPoint) return std::nullopt;
  SampleRectangle rectangle = RectangleFrom(first, second);
  const DragAdjustment steps{.record = &rectangle,
                             .pick_band = &RubRect1,
                             .drag_band = &RubRect,
                             .drag_prompt = kPromptMoveCorner};
  // Each pick sets the corner to move before RubRect runs on the same rectangle.
  if (!AdjustByDrags(status, steps, [&](Point2D point) { PickSampleCorner(point, rectangle); })) {
    return std::nullopt;
  }
  status.status = StatusWord::kDone;
  return rectangle;
}

std::vector<Handle> MarkedSelectedPaths() {
  std::vector<Handle> paths;
  for (Handle object : host::SelectedObjects()) {
    if (host::IsPathEntity(object) && host::CountMarkedNodes(object) != 0) paths.push_back(object);
  }
  return paths;
}

// Selection and marks are checked before the user is asked for a rectangle, so that nobody draws
// one for nothing.
int SharpCorner(FuncStatus& status) {
  if (host::GetHostState().selection_count == 0) {
    host::ShowErrorNumber(host::ErrorMessage::kNothingSelected);
    return EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
  }
  const std::vector<Handle> paths = MarkedSelectedPaths();
  if (paths.empty()) {
    host::ShowErrorNumber(host::ErrorMessage::kNoMarkedNodes);
    return EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
  }
  const std::optional<SampleRectangle> rectangle = ReadSampleRectangle(status);
  if (!rectangle) return host::kNotDoneResult;
  // A rectangle shrunk to a point holds no sample, and the command ends as done without changing
  // anything.
  if (host::PointDistance(rectangle->corners[0], rectangle->corners[2]) <= kZero) {
    return EndWith(status, StatusWord::kDone, host::kDoneResult);
  }
  // The sample is measured before any path changes, since its own path may be among those
  // sharpened below.
  const SampleAnalysis sample = AnalyseSampleCorner(*rectangle);
  if (!sample.corner) {
    host::ShowErrorNumber(host::ErrorMessage::kUnusableSampleCorner);
    return EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
  }
  BatchWalk walk;
  for (Handle path : paths) {
    walk.Begin(path);
    // The first failure ends the command. The walk is finished on this way out too, and later
    // paths are not tried.
    if (!SharpenMatchingCorners(path, *sample.corner)) {
      walk.Finish();
      return EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
    }
    walk.Add(path);
  }
  walk.Finish();
  return EndWith(status, StatusWord::kDone, host::kDoneResult);
}

}  // namespace

}  // namespace tormid::nodes

using tormid::nodes::SampleRectangle;

// Moves the picked corner to the cursor on each call and redraws at once. The data pointer must be
// the SampleRectangle that ReadSampleRectangle put into its drag steps.
SARVELLO_EXPORT int RubRect(host::ClientPoint cursor, void* data, int /*mode*/, int phase) {
  auto& rectangle = *static_cast<SampleRectangle*>(data);
  tormid::nodes::MoveSampleCorner(host::ScreenToWorld(cursor), rectangle);
  tormid::nodes::DrawSampleRectangle(rectangle, tormid::nodes::kBandStyle);
  return phase;
}

// Shows the rectangle between drags: it ignores the cursor, changes nothing, and draws only at the
// phases that call for it.
SARVELLO_EXPORT int RubRect1(host::ClientPoint /*cursor*/, void* data, int /*mode*/, int phase) {
  if (tormid::nodes::RedrawsAtPhase(phase))
    tormid::nodes::DrawSampleRectangle(*static_cast<SampleRectangle*>(data),
                                       tormid::nodes::kBandStyle);
  return phase;
}

SARVELLO_EXPORT int HF_SharpCorner(host::FuncStatus* status) {
  return tormid::RunCommand(status, [&] { return tormid::nodes::SharpCorner(*status); });
}
