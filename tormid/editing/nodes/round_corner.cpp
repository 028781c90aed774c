// Rounding corners: the clicked corner, or every marked corner of the selected paths, with a
// stored or dragged radius; a batch asks what to do with a corner too sharp for the radius.

#include "tormid/editing/nodes/round_corner.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "host/dialogs.h"
#include "host/entities.h"
#include "host/export.h"
#include "host/geometry.h"
#include "host/message_numbers.h"
#include "host/messages.h"
#include "host/params/round_corner.h"
#include "host/path_queries.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/tool_context.h"
#include "host/view.h"
#include "host/windowing.h"
#include "tormid/editing/hit_testing.h"
#include "tormid/editing/nodes/node_frame.h"
#include "tormid/exchange/command_frame.h"
#include "tormid/exchange/module.h"
#include "tormid/exports.h"

namespace tormid::nodes {

using host::FilletRecord;
using host::FuncStatus;
using host::Handle;
using host::Point2D;
using host::StatusWord;

namespace {

constexpr int kPromptCorner = 49;
constexpr int kPromptRadius = 50;
constexpr int kPlainBeep = -1;
// The largest difference, in radians, at which a measured sweep still counts as the fillet's own.
constexpr double kSweepMatch = 1e-8;

enum class Mode : int { kDragged = 0, kStored = 1 };
/// The answers of the too-large question.
enum class TooLarge : std::int16_t { kStop = 0, kSkip = 1, kSkipAll = 2 };
// Must equal the number of TooLarge values and of radio buttons in TooLargeQuestionTemplate.
constexpr int kAnswerButtons = 3;

}  // namespace

// Finds the two straight legs that meet at a node, or nothing if there is no corner to round: an
// open path's end, a curve on either side, or three points in line. Fills only the points and
// handles; ComputeFilletGeometry must follow before the record can be used for a fillet.
std::optional<FilletRecord> GetCornerLegs(Handle node) {
  // A node belongs to the path's head and the head to the path, hence two steps up.
  const Handle path = host::GetEntityRecord(host::GetEntityRecord(node).owner).owner;
  const PathNodes nodes = NodesOf(path);
  Handle incoming = node;
  Handle outgoing = NextNode(node);
  // The start and last nodes of a closed path are one corner, so either of them gives the same
  // legs: in along the last segment, out along the first.
  if (node == nodes.start || node == nodes.last) {
    if (!nodes.closed) return std::nullopt;
    incoming = nodes.last;
    outgoing = NextNode(nodes.start);
  }
  if (outgoing == host::kNoHandle || !IsLineNode(incoming) || !IsLineNode(outgoing)) {
    return std::nullopt;
  }
  FilletRecord fillet;
  fillet.head = nodes.head;
  fillet.corner = node;
  fillet.before = host::GetNodePoint(PreviousNode(incoming));
  fillet.corner_point = host::GetNodePoint(incoming);
  fillet.after = host::GetNodePoint(outgoing);
  // Also protects the later divisions. Opposite legs add up to a zero vector, which has no
  // bisector, and legs folded onto each other have a half angle of zero, whose sine ShapeFillet
  // divides by.
  if (host::ArePointsCollinear(fillet.before, fillet.corner_point, fillet.after)) {
    return std::nullopt;
  }
  return fillet;
}

// Derives all that depends on the corner but not on the radius. With the corner at (0, 0), before
// at (10, 0) and after at (0, 4), the legs are (1, 0) and (0, 1), the half angle is 45 degrees,
// the shorter leg is 4, max_radius is 4 and the sweep is 90 degrees. The three points must not be
// in line.
void ComputeFilletGeometry(FilletRecord& fillet) {
  const Point2D to_before = fillet.before - fillet.corner_point;
  const Point2D to_after = fillet.after - fillet.corner_point;
  fillet.leg_in = to_before / host::Length(to_before);
  fillet.leg_out = to_after / host::Length(to_after);
  const Point2D sum = fillet.leg_in + fillet.leg_out;
  fillet.bisector = sum / host::Length(sum);
  fillet.cos_half = host::Dot2D(fillet.leg_in, fillet.bisector);
  fillet.half_angle = std::acos(fillet.cos_half);
  const double shorter = std::min(host::Length(to_before), host::Length(to_after));
  // The arc touches each leg at radius / tan(half_angle) from the corner. The largest radius is
  // the one that puts this touching point at the far end of the shorter leg.
  fillet.max_radius = std::tan(fillet.half_angle) * shorter;
  fillet.max_centre_offset = fillet.bisector * (shorter / fillet.cos_half);
  fillet.sin_half = std::sin(fillet.half_angle);
  // The radii meet the legs at right angles, so the angle at the centre and the full corner angle
  // add up to pi.
  fillet.sweep = std::numbers::pi - 2.0 * fillet.half_angle;
}

namespace {

struct FilletShape {
  Point2D tangent_in;
  Point2D tangent_out;
  std::vector<Point2D> points;  // ArcToCurvePoints' layout, running from tangent_in
};

// Places the arc for fillet.radius, which must be set along with the computed geometry. For the
// right-angled corner at (0, 0) with legs along both axes and radius 2, the centre is 2.83 away at
// (2, 2) and the tangent points are (2, 0) and (0, 2). Gives nothing when an angle from the centre
// cannot be found.
std::optional<FilletShape> ShapeFillet(const FilletRecord& fillet) {
  const double radius = fillet.radius;
  const double centre_distance = radius / fillet.sin_half;
  const double tangent_distance = fillet.cos_half * centre_distance;
  const Point2D centre = fillet.corner_point + fillet.bisector * centre_distance;
  FilletShape shape;
  shape.tangent_in = fillet.corner_point + fillet.leg_in * tangent_distance;
  shape.tangent_out = fillet.corner_point + fillet.leg_out * tangent_distance;
  const std::optional<double> a1 = host::GetLineAngle(centre, shape.tangent_in);
  const std::optional<double> a2 = host::GetLineAngle(centre, shape.tangent_out);
  if (!a1 || !a2) return std::nullopt;
  const double sweep = host::GetAngleSweep(*a1, *a2);
  // The arc is built with the fillet's own sweep, so it must start at the tangent point from which
  // that sweep leads to the other one. If going from a1 to a2 gives a different sweep, the start
  // is a2.
  const double start = std::fabs(sweep - fillet.sweep) <= kSweepMatch ? *a1 : *a2;
  shape.points = host::ArcToCurvePoints(centre, radius, start, fillet.sweep);
  // An arc begun at tangent_out runs against the path. Reversing puts tangent_in at index 1, where
  // AddFilletNodes starts reading.
  if (!host::IsSamePoint(shape.points[1], shape.tangent_in)) {
    std::reverse(shape.points.begin(), shape.points.end());
  }
  return shape;
}

/// Creates the fillet's curve nodes behind `after`; gives the last one.
Handle AddFilletNodes(Handle head, Handle after, const std::vector<Point2D>& points) {
  // The first and last entries are not used. Nine points give two curves, from entries 1 to 4 and
  // 4 to 7, each starting where the one before ended. Moving after along keeps the new nodes in
  // path order.
  Point2D from = points[1];
  for (std::size_t index = 2; index + 3 < points.size(); index += 3) {
    after = CreateCurveNodeAfter(head, after,
                                 {from, points[index], points[index + 1], points[index + 2]});
    if (after == host::kNoHandle) return host::kNoHandle;
    from = points[index + 2];
  }
  return after;
}

}  // namespace

// Replaces the corner with the arc and gives the node from which a walk can go on. An empty
// optional means a failed step, while a contained kNoHandle means that the path ends behind the
// fillet. It opens no document change itself, and a failure can come after some nodes were already
// changed, so callers need their own.
std::optional<Handle> BuildFillet(const FilletRecord& fillet) {
  const std::optional<FilletShape> shape = ShapeFillet(fillet);
  if (!shape) return std::nullopt;
  const Handle path = host::GetEntityRecord(fillet.head).owner;
  // Read before any edit; the start and last handles used below describe the path as it was.
  const PathNodes nodes = NodesOf(path);
  const bool at_start = fillet.corner == nodes.start || fillet.corner == nodes.last;
  const Handle incoming = at_start ? nodes.last : fillet.corner;
  const Handle outgoing = at_start ? NextNode(nodes.start) : NextNode(fillet.corner);

  // The incoming segment ends at the first tangent point, or goes when it would be empty.
  Handle before_fillet = incoming;
  const Handle previous = PreviousNode(incoming);
  // Happens when the radius uses up the whole incoming leg. Keeping the node would leave a line of
  // no length, so the fillet is attached to the previous node instead.
  if (host::ArePointsNear(host::GetNodePoint(previous), shape->tangent_in, kSamePlace)) {
    if (!host::DeleteEntity(incoming)) return std::nullopt;
    before_fillet = previous;
  } else if (!SetNodePoint(incoming, shape->tangent_in) || !SetNodeMark(incoming, false)) {
    return std::nullopt;
  }
  const Handle last_fillet = AddFilletNodes(fillet.head, before_fillet, shape->points);
  if (last_fillet == host::kNoHandle) return std::nullopt;
  Handle next = NextNode(last_fillet);

  if (at_start) {
    // The fillet becomes the closing segment and the start moves to its end.
    if (host::ArePointsNear(host::GetNodePoint(outgoing), shape->tangent_out, kSamePlace) &&
        !host::DeleteEntity(outgoing)) {
      return std::nullopt;
    }
    // Only a surviving incoming node still carries the closing flag; if it was deleted above,
    // there is nothing to clear.
    if (before_fillet == incoming && !SetClosingFlag(incoming, false)) return std::nullopt;
    if (!SetClosingFlag(last_fillet, true)) return std::nullopt;
    // The start node has to sit where the closing fillet ends, or the closed path would show a gap
    // at its seam.
    if (!SetNodePoint(nodes.start, shape->tangent_out) || !SetNodeMark(nodes.start, false)) {
      return std::nullopt;
    }
    return next;
  }
  if (host::ArePointsNear(host::GetNodePoint(outgoing), shape->tangent_out, kSamePlace)) {
    // Both facts have to be read before the delete, since the handle cannot be asked afterwards.
    const bool was_last = outgoing == nodes.last;
    const bool closing = HasClosingFlag(outgoing);
    if (!host::DeleteEntity(outgoing)) return std::nullopt;
    // The next node found earlier was the one just deleted, so it is looked up again.
    next = NextNode(last_fillet);
    // An open path stays open: the fillet only takes over a closure that was there.
    if (was_last && closing && !SetClosingFlag(last_fillet, true)) return std::nullopt;
  }
  return next;
}

namespace {

const host::DialogTemplate& TooLargeQuestionTemplate() {
  using host::ControlKind;
  namespace style = host::control_style;
  namespace item = host::item_control;
  constexpr int kStatic = -1;
  // Built once, on the first call, and then shared. The radio buttons follow the order of
  // TooLarge, because the chosen number is compared with those values.
  static const host::DialogTemplate dialog{
      "RCornerQuery",
      "Round Corner",
      {
          {ControlKind::kStatic, kStatic, "The radius is too large for this corner.", 0},
          {ControlKind::kRadioButton, item::kFirstRadioButton, "Stop rounding", 0},
          {ControlKind::kRadioButton, item::kFirstRadioButton + 1, "Skip this corner", 0},
          {ControlKind::kRadioButton, item::kFirstRadioButton + 2, "Skip all such corners", 0},
          {ControlKind::kButton, host::kIdCancel, "&Cancel", 0},
          {ControlKind::kButton, host::kIdOk, "&OK", style::kDefaultButton},
      }};
  return dialog;
}

/// Asks what to do with a corner too sharp for the radius; the answer is left as it was
/// unless the question is confirmed.
void AskRoundCornerQuestion(std::int16_t& answer) {
  host::TModule* module = Bound().module.get();
  // Without a module no question can be shown and the answer stays what the caller passed in.
  if (module == nullptr) return;
  host::TWindow* parent = module->GetParentObject(host::GetHostState().frame_window);
  std::array<host::ItemDataInfo, 1> items;
  // The dialog works on a copy, which is what keeps a cancelled question from changing the answer.
  std::int16_t choice = answer;
  host::InitItemDataPair(items[0], kAnswerButtons, host::ItemValueType::kShort, &choice);
  host::TKVGenericDialog dialog(parent, TooLargeQuestionTemplate(), items);
  if (module->ExecDialog(dialog) != host::kIdOk) return;
  host::ReadItemData(items[0], &choice);
  answer = choice;
}

// Gathers the handles before any editing starts. An empty list is what sends HF_RoundCorner to the
// single clicked corner.
std::vector<Handle> MarkedSelectedPaths() {
  std::vector<Handle> paths;
  for (Handle object : host::SelectedObjects()) {
    if (host::IsPathEntity(object) && host::HasMarkedNodes(object)) paths.push_back(object);
  }
  return paths;
}

/// A corner of the selected marked paths under a click, asked for until one is found.
std::optional<FilletRecord> PickBatchCorner(FuncStatus& status, const std::vector<Handle>& paths) {
  for (;;) {
    host::ShowPrompt(kPromptCorner);
    host::ToolContext& tool = host::GetToolContext();
    tool.Init();
    tool.SetFlag44();
    const Point2D point = host::GetUserPoint(status);
    if (status.status != StatusWord::kPoint) return std::nullopt;
    // The first path under the click decides. If it has no roundable corner there, later paths are
    // not tried; the beep sounds and the user is asked again.
    for (Handle path : paths) {
      const std::optional<PathPick> pick = IsThisPointOnAPath(point, path);
      if (!pick) continue;
      const Handle node = host::FindNodeNearPoint(pick->place.point, pick->place.node);
      if (node != host::kNoHandle) {
        if (std::optional<FilletRecord> fillet = GetCornerLegs(node)) return fillet;
      }
      break;
    }
    host::MessageBeep(kPlainBeep);
  }
}

/// The dragged radius; none when the input ended otherwise, 0 for a release on the corner.
std::optional<double> DragRadius(FuncStatus& status, FilletRecord& fillet) {
  // The rubber band gets the record's address and the radius is read back from it, so
  // ComputeFilletGeometry must have run on the record before.
  host::ShowPrompt(kPromptRadius);
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  tool.SetRubberBand(&host::RubRoundCorner, &fillet);
  tool.SetFlag2();
  const Point2D point = host::GetUserPoint(status);
  if (status.status != StatusWord::kPoint) return std::nullopt;
  if (host::ArePointsNear(point, fillet.corner_point, host::GetViewRecord().hit_tolerance)) {
    return 0.0;
  }
  return fillet.radius;
}

// Rounds one corner the user clicks. The clicked path becomes the only selection even when the
// node turns out not to be a roundable corner, which ends with a beep and no change.
int RoundClickedCorner(FuncStatus& status, const host::RoundCornerParams& params) {
  const std::optional<PathPick> pick = PickPointOnPath(status, kPromptCorner, true);
  if (!pick) return host::kNotDoneResult;
  MakeOnlySelection(pick->path);
  const Handle node = host::FindNodeNearPoint(pick->place.point, pick->place.node);
  std::optional<FilletRecord> fillet;
  if (node != host::kNoHandle) fillet = GetCornerLegs(node);
  if (!fillet) {
    host::MessageBeep(kPlainBeep);
    return EndWith(status, StatusWord::kDone, host::kDoneResult);
  }
  ComputeFilletGeometry(*fillet);
  if (params.mode == static_cast<std::int16_t>(Mode::kDragged)) {
    const std::optional<double> radius = DragRadius(status, *fillet);
    if (!radius) return host::kNotDoneResult;
    // A release on the corner, or a band that never gave a radius, changes nothing.
    if (*radius <= 0.0) return EndWith(status, StatusWord::kDone, host::kDoneResult);
  } else {
    ReleaseWait(status);
    // A radius equal to the maximum is accepted; BuildFillet then removes the leg it uses up.
    if (params.radius > fillet->max_radius) {
      host::ShowErrorNumber(host::ErrorMessage::kRadiusTooLarge);
      return EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
    }
    fillet->radius = params.radius;
  }
  // Holds the old outline, so the redraw also covers the tip of the corner that disappears.
  host::Box2D box = host::GetEntityBox(pick->path);
  {
    // The inner block ends the change before the new box is measured and the view redrawn.
    const host::DocumentChangeScope change(host::FailurePolicy::kCloseChange);
    if (!BuildFillet(*fillet) || !RefreshPath(pick->path)) {
      return EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
    }
  }
  host::ExtendBBox(host::GetEntityBox(pick->path), box);
  host::RedrawWorldBox(box, kRedrawMode);
  return EndWith(status, StatusWord::kDone, host::kDoneResult);
}

// Applies one radius to every marked corner of the given paths that can take it. In dragged mode
// the picked corner only serves to measure the radius; it is rounded in the walk like the others,
// and only if it is marked.
int RoundMarkedCorners(FuncStatus& status, const host::RoundCornerParams& params,
                       const std::vector<Handle>& paths) {
  double radius = params.radius;
  if (params.mode == static_cast<std::int16_t>(Mode::kDragged)) {
    std::optional<FilletRecord> fillet = PickBatchCorner(status, paths);
    if (!fillet) return host::kNotDoneResult;
    status.status = StatusWord::kDone;
    ComputeFilletGeometry(*fillet);
    const std::optional<double> dragged = DragRadius(status, *fillet);
    if (!dragged) return host::kNotDoneResult;
    if (*dragged <= 0.0) return EndWith(status, StatusWord::kDone, host::kDoneResult);
    radius = *dragged;
  } else {
    ReleaseWait(status);
  }
  // Starting with kStop means that cancelling the first question stops the run. The variable lives
  // across questions, so a later cancel repeats the last confirmed answer.
  std::int16_t answer = static_cast<std::int16_t>(TooLarge::kStop);
  bool skip_all = false;
  BatchWalk walk;
  for (Handle path : paths) {
    walk.Begin(path);
    // The walk begins behind the start node; a closed path's shared corner is handled when the
    // last node is reached.
    for (Handle node = NextNode(NodesOf(path).start); node != host::kNoHandle;) {
      std::optional<FilletRecord> fillet;
      if (IsMarked(node)) fillet = GetCornerLegs(node);
      if (!fillet) {
        node = NextNode(node);
        continue;
      }
      // Computed afresh at each corner because an earlier fillet may have shortened the leg. On a
      // square of side 10 with radius 6, the first fillet leaves 4 of the shared side, so the next
      // corner allows only 4 and counts as too sharp.
      ComputeFilletGeometry(*fillet);
      if (radius > fillet->max_radius) {
        if (!skip_all) {
          host::MessageBeep(kPlainBeep);
          AskRoundCornerQuestion(answer);
          if (answer == static_cast<std::int16_t>(TooLarge::kStop)) {
            // Earlier corners of this path may already be rounded, so it is refreshed and added to
            // the walk before the run stops.
            RefreshPath(path);
            walk.Add(path);
            walk.Finish();
            return EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
          }
          // Once set, this holds for all remaining corners and paths, and no further question
          // appears.
          skip_all = answer == static_cast<std::int16_t>(TooLarge::kSkipAll);
        }
        node = NextNode(node);
        continue;
      }
      fillet->radius = radius;
      const std::optional<Handle> next = BuildFillet(*fillet);
      if (!next) {
        walk.Finish();
        return EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
      }
      // Continues from the node BuildFillet gives, since the corner's own node may be deleted and
      // the new curve nodes need no visit.
      node = *next;
    }
    RefreshPath(path);
    // Clears the marks of skipped corners as well, so a second run does not pick them up again.
    host::ClearNodeMarks(path);
    walk.Add(path);
  }
  walk.Finish();
  return EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
}

}  // namespace

}  // namespace tormid::nodes

SARVELLO_EXPORT int HDH_RoundCorner(host::RoundCornerParams* params) {
  return host::RunRoutine([&] {
    return host::RunRoundCornerDialog(host::GetHostState().frame_window, *params)
               ? host::kDoneResult
               : host::kNotDoneResult;
  });
}

SARVELLO_EXPORT int HF_RoundCorner(host::FuncStatus* status, host::RoundCornerParams* params) {
  return tormid::RunCommand(status, [&] {
    // Marked nodes in the selection choose the batch; without them the user is asked to click a
    // corner.
    const std::vector<host::Handle> paths = tormid::nodes::MarkedSelectedPaths();
    if (paths.empty()) return tormid::nodes::RoundClickedCorner(*status, *params);
    return tormid::nodes::RoundMarkedCorners(*status, *params, paths);
  });
}
