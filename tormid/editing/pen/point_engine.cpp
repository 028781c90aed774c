// The point-by-point drawing engine.

#include "tormid/editing/pen/point_engine.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "host/entities.h"
#include "host/entity_buffer.h"
#include "host/geometry.h"
#include "host/guards.h"
#include "host/messages.h"
#include "host/path_builder.h"
#include "host/path_queries.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/tool_context.h"
#include "host/view.h"
#include "host/windowing.h"
#include "tormid/editing/hit_testing.h"
#include "tormid/editing/nodes/node_frame.h"
#include "tormid/editing/pen/section_redraw.h"

namespace tormid::pen {

using host::DigitizeButtonMap;
using host::DigitizeRecord;
using host::FuncStatus;
using host::Handle;
using host::Point2D;
using host::StatusWord;

namespace {

constexpr int kPromptFirstPoint = 64;
// Passed to MessageBeep for every signal: one beep tells the user that a section redraw has begun,
// two beeps that a request was refused.
constexpr int kPlainBeep = -1;
constexpr int kRedrawMode = 5;
constexpr int kTabKey = 9;
// Entry 1 of the button map is the point entry and only buttons are matched against it. The key
// search starts at entry 2, so no key can give a point.
constexpr std::size_t kFirstPointEntry = 1;
constexpr std::size_t kFirstKeyEntry = 2;
constexpr std::size_t kLastActionEntry = 9;
/// Points this close to the previous one are the same click, with the puck.
constexpr double kPuckTolerance = 0.0001;
/// A step shorter than this has no direction.
constexpr double kNoLength = 1e-8;
/// The first curve of a chain is nearly straight: its control points lie this share of the
/// chord from its ends, turned this far off the chord.
constexpr double kStraightHandleShare = 0.005;
// An angle in radians, applied with opposite signs at the two ends, so that both control points
// land on the same side of the chord.
constexpr double kStraightHandleTurn = 0.005;
// Replaces the share of the chord as handle length when the chord is no longer than kNoLength, so
// the handles do not shrink to nothing.
constexpr double kNoChordHandle = 0.0001;
constexpr double kHalfTurn = std::numbers::pi;
constexpr double kQuarterTurn = std::numbers::pi / 2.0;
/// The scratch list that holds a section's piece while it is drawn.
constexpr Handle kPieceList = host::lists::kLastScratch;

/// The state words kept with every step.
struct StateWords {
  // Undo puts these three back from the removed step, so they hold the settings the step was made
  // with, not those that followed it.
  std::int16_t smooth_join = 0;
  std::int16_t mode_a = 0;
  std::int16_t corner = 0;
};

/// What the drawing state was after a step, for an undo back to it.
struct StepState {
  std::array<Point2D, 3> last_points{};
  Point2D reference;
  Point2D direction;
  double lowest_angle = 0.0;
  double highest_angle = 0.0;
  NodeKind drawn = NodeKind::kStart;  // the kind it drew, also after it became a marker
};

// One undo entry. `words` is what held before the step, `after` is the geometry once it was done.
// Undo therefore reads `words` from the entry it removes and `after` from the entry that becomes
// the top.
struct Step {
  NodeKind kind = NodeKind::kStart;
  int node_count = 0;
  Handle last_node = host::kNoHandle;
  StateWords words;
  StepState after;
};

// Plain rotation by an angle in radians; a quarter turn takes (1, 0) to (0, 1).
Point2D Turned(Point2D v, double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

double AngleOf(Point2D direction) {
  return host::SetNormalizedAngle(std::atan2(direction.y, direction.x));
}

void Beep() { host::MessageBeep(kPlainBeep); }
void BeepTwice() {
  Beep();
  Beep();
}

// Holds one drawing from first point to end. Run makes the path and calls Request until it gives
// kEnded. Request turns each input into an Action for Act; an accepted point goes through
// TakePoint to one of the step methods, which adds nodes, updates `state_` and pushes a Step for
// Undo. `section_path_` decides the mode: when set, `path_` is a scratch piece that EndOfInput
// works into the touched path; otherwise `path_` is the new path itself. Every way out after a
// successful start resets `change_` and sets or keeps `status_`.
class Engine {
 public:
  Engine(FuncStatus& status, const DigitizeButtonMap& map, bool digitizer)
      : status_(status), map_(map), digitizer_(digitizer) {
    state_.digitizer = digitizer ? 1 : 0;
  }
  Handle Run();

 private:
  // kEnded stops the loop in Run, which then returns `result_` as it stands, so the method that
  // gives kEnded must have settled the status and the result by then.
  enum class Outcome { kGoOn, kEnded };

  bool StartNewPath(Point2D first);
  bool StartSection(const PathPick& pick);
  Outcome Request();
  Outcome Act(Action action);
  Outcome TakePoint(Point2D point);
  Outcome Undo();
  Outcome Close();
  Outcome EndOfInput();
  Outcome Fail();

  bool LineStep(Point2D point);
  bool ArcStep(Point2D point);
  bool CurveStep(Point2D point);
  void Push(NodeKind kind, int node_count, Handle last_node, const StateWords& words);
  void ShiftPoints(Point2D point);
  void SetLineTangent(Point2D from, Point2D to);
  void RestoreFrom(const Step& step);
  void RunClosingRule();
  StateWords Words() const { return {state_.smooth_join, state_.mode_a, state_.corner}; }
  // The head's `next` is the start node and its `last` the final one. They are equal while the
  // path has just its start node, which is not yet a drawing worth keeping.
  bool HasSecondNode() const {
    const host::EntityRecord& head = host::GetEntityRecord(head_);
    return head.last != head.next;
  }
  Point2D StartPoint() const { return host::GetNodePoint(host::GetEntityRecord(head_).next); }
  void DeletePath();
  void EndSectionSelection();

  FuncStatus& status_;
  DigitizeButtonMap map_;
  bool digitizer_ = false;
  // Shared with the rubber band, which gets its address in Request. Clicked points are read from
  // its `cursor` field.
  DigitizeRecord state_;
  std::vector<Step> steps_;
  // The user's own choice of smooth join, kept apart because `state_.smooth_join` is forced to 0
  // between lines and to 1 between curves. Act brings it back when an arc or a curve is chosen
  // after a line.
  std::int16_t saved_smooth_ = 1;
  // The document-change bracket: emplaced before the first node is made and reset once the last
  // edit or deletion is done.
  std::optional<host::DocumentChangeScope> change_;
  Handle path_ = host::kNoHandle;
  Handle head_ = host::kNoHandle;
  Handle result_ = host::kNoHandle;
  // The section redraw: the closed path touched first, where, and the scratch piece.
  Handle section_path_ = host::kNoHandle;
  // Meaningful only while `section_path_` is set.
  PathPlace section_start_;
};

Handle Engine::Run() {
  host::ShowPrompt(kPromptFirstPoint);
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  if (!digitizer_) tool.SetFlag56();
  const Point2D first = host::GetUserPoint(status_);
  if (status_.status != StatusWord::kPoint) return host::kNoHandle;

  if (!digitizer_) {
    // Only the mouse can begin a section redraw; with the puck, a first point on a closed path
    // starts a new path like any other. An open path under the mouse also leads to a new path.
    if (const std::optional<PathPick> pick = IsThisPointOnAPath(first, host::kNoHandle);
        pick && host::IsClosedPath(pick->path)) {
      Beep();
      host::AddToSelection(pick->path);
      host::ToggleSelectionMarks(pick->path);
      if (!StartSection(*pick)) {
        // Undoes the two selection calls above in reverse order. The marks call is a toggle, so it
        // must run exactly once more here.
        host::ToggleSelectionMarks(pick->path);
        host::RemoveFromSelection(pick->path);
        status_.status = StatusWord::kNothingDone;
        return host::kNoHandle;
      }
    } else if (!StartNewPath(first)) {
      return host::kNoHandle;
    }
  } else if (!StartNewPath(first)) {
    return host::kNoHandle;
  }
  while (Request() == Outcome::kGoOn) {
  }
  return result_;
}

bool Engine::StartNewPath(Point2D first) {
  change_.emplace(host::FailurePolicy::kCloseChange);
  host::RefreshStatusInfo();
  const std::optional<host::PathBuild> build = host::BeginPathEntity(
      host::GetHostState().current_list, host::SubKind::kPath, host::GetHostState().fill_word);
  // If the first node cannot be added, the path object already exists and is deleted while the
  // bracket is still open.
  if (!build || !host::AddFirstNode(build->head, first)) {
    if (build) host::DeleteEntity(build->object);
    change_.reset();
    status_.status = StatusWord::kNothingDone;
    return false;
  }
  path_ = build->object;
  head_ = build->head;
  // No earlier points exist yet, so all three slots hold the first one. The step methods can then
  // read them without a special case.
  state_.last_points = {first, first, first};
  state_.previous_kind = static_cast<std::int16_t>(NodeKind::kStart);
  state_.current_kind = static_cast<std::int16_t>(NodeKind::kLine);
  state_.smooth_join = 1;
  // The bottom entry of the stack. Its `last_node` is the start node, which tells Undo where to
  // stop deleting when the first real step is taken back.
  Push(NodeKind::kStart, 1, host::GetEntityRecord(head_).next, Words());
  return true;
}

bool Engine::StartSection(const PathPick& pick) {
  // Done before the bracket opens, so a segment that cannot be used leaves the document untouched.
  const std::optional<SectionStart> start = PrepareSection(pick.path, pick.place);
  if (!start) return false;
  change_.emplace(host::FailurePolicy::kCloseChange);
  const std::optional<host::PathBuild> build =
      host::BeginPathEntity(kPieceList, host::SubKind::kPath, 0);
  if (!build || !host::AddFirstNode(build->head, start->touch.point)) {
    change_.reset();
    return false;
  }
  section_path_ = pick.path;
  section_start_ = start->touch;
  path_ = build->object;
  head_ = build->head;
  const Point2D at = start->touch.point;
  state_.section = 1;
  // There is no drawn point before the touch, so one is made up by stepping back along the path's
  // own direction. The first curve is then fitted as if it came out of the existing segment.
  state_.last_points = {at - start->direction, at - start->direction, at};
  state_.reference = at;
  state_.direction = start->direction;
  const double angle = AngleOf(start->direction);
  state_.lowest_angle = host::SetNormalizedAngle(angle - kQuarterTurn);
  state_.highest_angle = host::SetNormalizedAngle(angle + kQuarterTurn);
  state_.previous_kind = static_cast<std::int16_t>(start->kind);
  state_.current_kind = static_cast<std::int16_t>(start->kind);
  state_.smooth_join = 1;
  // Pushed as kCompacted rather than kStart, so that Undo refuses to go past it instead of
  // deleting the piece and ending.
  Push(NodeKind::kCompacted, 1, host::GetEntityRecord(head_).next, Words());
  // Push has just stored kCompacted as the drawn kind. The touched segment's kind must replace it,
  // or an undo back to here would restore a previous kind of 0.
  steps_.back().after.drawn = start->kind;
  return true;
}

Engine::Outcome Engine::Request() {
  const auto previous = static_cast<NodeKind>(state_.previous_kind);
  const auto current = static_cast<NodeKind>(state_.current_kind);
  // Two lines never join smoothly and two curves do by default. This runs before every input, so
  // it also corrects the join after a step or an undo has changed the previous kind.
  if (previous == NodeKind::kLine && current == NodeKind::kLine) state_.smooth_join = 0;
  if (previous == NodeKind::kCurve && current == NodeKind::kCurve) state_.smooth_join = 1;
  host::SetDrawPathMode(state_.current_kind, state_.mode_a, state_.smooth_join, state_.corner);

  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  tool.SetRubberBand(&host::RubDigitize, &state_);
  if (!digitizer_) tool.SetFlag56();
  tool.SetFlag4();
  tool.SetFlag40();
  tool.AcceptTab();
  tool.SetFlag30();
  host::RefreshStatusInfo();
  // The returned point is dropped; TakePoint gets `state_.cursor` instead. Only the status, and
  // the key in `event`, are used from this call.
  host::GetUserPoint(status_);

  if (status_.status == StatusWord::kPoint) {
    if (!digitizer_) return Act(Action::kPoint);
    const Action action = ActionForButton(map_, host::GetDigitizerButton());
    if (action == Action::kEnd) {
      // The puck reports its end button as a point, so the status is changed first: EndOfInput
      // replaces a section only when it finds kEnded.
      status_.status = StatusWord::kEnded;
      return EndOfInput();
    }
    return Act(action);
  }
  if (status_.status == StatusWord::kKey) return Act(ActionForKey(map_, status_.event));
  return EndOfInput();
}

// Carries out one action. A case that leaves the switch by `break` is a refusal: it beeps twice
// and the drawing goes on unchanged.
Engine::Outcome Engine::Act(Action action) {
  const auto previous = static_cast<NodeKind>(state_.previous_kind);
  const auto set_kind = [&](NodeKind kind) {
    state_.current_kind = static_cast<std::int16_t>(kind);
  };
  switch (action) {
    case Action::kPoint:
      return TakePoint(state_.cursor);
    case Action::kArc:
      set_kind(NodeKind::kArc);
      if (previous == NodeKind::kLine) state_.smooth_join = saved_smooth_;
      return Outcome::kGoOn;
    case Action::kCurve:
      // With an arc's middle point already taken, the kind cannot change until the arc is finished
      // or Undo drops that point.
      if (state_.middle_pending) break;
      set_kind(NodeKind::kCurve);
      if (previous == NodeKind::kLine) state_.smooth_join = saved_smooth_;
      return Outcome::kGoOn;
    case Action::kLine:
      if (state_.middle_pending) break;
      set_kind(NodeKind::kLine);
      if (previous == NodeKind::kLine) state_.smooth_join = 0;
      return Outcome::kGoOn;
    case Action::kUndo:
      return Undo();
    case Action::kCorner:
      if (state_.middle_pending) break;
      state_.corner = state_.corner != 0 ? 0 : 1;
      return Outcome::kGoOn;
    case Action::kClose:
      // A section's piece has to end on the touched path, not on its own start, so closing is
      // refused.
      if (section_path_ != host::kNoHandle) break;
      return Close();
    case Action::kModeA:
      state_.mode_a = state_.mode_a != 0 ? 0 : 1;
      return Outcome::kGoOn;
    // Between two lines or two curves the join is fixed and Tab changes nothing. Otherwise it
    // flips the saved choice and applies it at once.
    case Action::kTab: {
      const auto current = static_cast<NodeKind>(state_.current_kind);
      if (previous == NodeKind::kLine && current == NodeKind::kLine) {
        state_.smooth_join = 0;
      } else if (previous == NodeKind::kCurve && current == NodeKind::kCurve) {
        state_.smooth_join = 1;
      } else {
        saved_smooth_ = saved_smooth_ != 0 ? 0 : 1;
        state_.smooth_join = saved_smooth_;
      }
      return Outcome::kGoOn;
    }
    case Action::kEnd:
    case Action::kIgnored:
      return Outcome::kGoOn;
  }
  BeepTwice();
  return Outcome::kGoOn;
}

// Turns a point into a step: repeated clicks are dropped, a click on the start node is snapped to
// it, then the current kind picks the step method. A step that fails ends the whole drawing
// through Fail.
Engine::Outcome Engine::TakePoint(Point2D point) {
  const double tolerance = digitizer_ ? kPuckTolerance : host::GetViewRecord().near_tolerance;
  // While an arc waits for its end, the point to compare with is its middle, so a double click on
  // the middle does not become the end point.
  const Point2D previous = state_.middle_pending ? state_.middle : state_.last_points[2];
  if (host::ArePointsNear(point, previous, tolerance)) return Outcome::kGoOn;

  bool closing = false;
  if (section_path_ == host::kNoHandle && HasSecondNode()) {
    const host::ViewRecord& view = host::GetViewRecord();
    if (host::HitTestPoint(point, StartPoint(), view.near_tolerance, view.hit_tolerance).hit !=
        host::HitResult::kMiss) {
      // Taking the start node's exact position makes the last node coincide with it, so the path
      // closes without a gap.
      point = StartPoint();
      closing = true;
    }
  }
  const auto kind = static_cast<NodeKind>(state_.current_kind);
  // The first of an arc's two clicks is only remembered: no node and no step are made, so Undo
  // just clears the flag.
  if (kind == NodeKind::kArc && !state_.middle_pending && !closing) {
    state_.middle_pending = true;
    state_.middle = point;
    return Outcome::kGoOn;
  }

  bool added = false;
  if (kind == NodeKind::kArc && state_.middle_pending) {
    added = ArcStep(point);
  } else if (kind == NodeKind::kCurve) {
    added = CurveStep(point);
  } else {
    // A close onto the start in arc mode with no middle point is a straight step.
    added = LineStep(point);
  }
  if (!added) return Fail();
  host::FinishEntity(path_);
  if (!closing) return Outcome::kGoOn;
  // Needs the direction that the closing step has just left in `state_`, so it must run after the
  // step.
  RunClosingRule();
  status_.status = StatusWord::kDone;
  return EndOfInput();
}

// Records a finished step. The geometry is copied from `state_`, so callers update that first,
// while `words` must be taken before the step alters them.
void Engine::Push(NodeKind kind, int node_count, Handle last_node, const StateWords& words) {
  if (steps_.size() == static_cast<std::size_t>(kStepStackSize)) {
    // With 29 entries, 15 go and 14 stay; the oldest of those becomes the marker and the new step
    // is the fifteenth. The nodes of the dropped steps remain in the path.
    steps_.erase(steps_.begin(), steps_.begin() + kCompactionDrop);
    steps_.front().kind = NodeKind::kCompacted;
  }
  Step step;
  step.kind = kind;
  step.node_count = node_count;
  step.last_node = last_node;
  step.words = words;
  // Filled by position, so this list must follow the field order of StepState.
  step.after = {state_.last_points,  state_.reference,     state_.direction,
                state_.lowest_angle, state_.highest_angle, kind};
  steps_.push_back(step);
}

void Engine::ShiftPoints(Point2D point) {
  state_.last_points = {state_.last_points[1], state_.last_points[2], point};
}

void Engine::SetLineTangent(Point2D from, Point2D to) {
  state_.reference = from;
  state_.direction = host::DirectionVector(from, to);
  const double angle = AngleOf(state_.direction);
  state_.lowest_angle = host::SetNormalizedAngle(angle - kQuarterTurn);
  state_.highest_angle = host::SetNormalizedAngle(angle + kQuarterTurn);
}

// Adds a straight segment. It also serves ArcStep when no arc can be made, which is why it clears
// the pending middle point.
bool Engine::LineStep(Point2D point) {
  const Point2D from = state_.last_points[2];
  if (host::PointDistance(from, point) <= kNoLength) return false;
  // Taken before `corner` is cleared below, so undoing the line gives the corner setting back.
  const StateWords words = Words();
  if (!host::AddLineNode(head_, point)) return false;
  state_.corner = 0;
  state_.middle_pending = false;
  ShiftPoints(point);
  SetLineTangent(from, point);
  state_.previous_kind = static_cast<std::int16_t>(NodeKind::kLine);
  Push(NodeKind::kLine, 1, host::GetEntityRecord(head_).last, words);
  return true;
}

bool Engine::ArcStep(Point2D point) {
  const Point2D from = state_.last_points[2];
  const std::optional<host::CircleArc> arc =
      host::CircleThroughThreePoints(from, state_.middle, point);
  // Without a circle through the three points the middle one is ignored and a straight segment is
  // drawn to the end point.
  if (!arc) return LineStep(point);
  std::vector<Point2D> points =
      host::ArcToCurvePoints(arc->centre, arc->radius, arc->start, arc->sweep);
  if (points.size() < 6) return LineStep(point);
  // The list may run from the end to the start. It has one spare slot at each end, so for nine
  // entries the reversal swaps slots 1 and 7, the two end points.
  if (!host::IsSamePoint(points[1], from)) std::reverse(points.begin(), points.end());
  // Slot 1 is the start and each piece takes three more: two control points and an end. Nine
  // entries give (9 - 3) / 3 = 2 pieces, ending in slots 4 and 7.
  const std::size_t pieces = (points.size() - 3) / 3;
  points[1] = from;
  // Puts the clicked point itself in the last slot, so rounding in the circle calculation cannot
  // move the path's end.
  points[3 * pieces + 1] = point;
  const StateWords words = Words();
  for (std::size_t i = 0; i < pieces; ++i) {
    if (!host::AddCurveNode(head_, points[3 * i + 2], points[3 * i + 3], points[3 * i + 4])) {
      return false;
    }
  }
  const Point2D control = points[3 * pieces];
  state_.middle_pending = false;
  ShiftPoints(point);
  state_.reference = control;
  state_.direction = host::DirectionVector(control, point);
  const double tangent = AngleOf(state_.direction);
  // Unlike lines and curves, whose limits lie a quarter turn either side of the tangent, an arc's
  // limits run from the tangent to half a turn past it.
  state_.lowest_angle = tangent;
  state_.highest_angle = host::SetNormalizedAngle(tangent + kHalfTurn);
  state_.previous_kind = static_cast<std::int16_t>(NodeKind::kArc);
  Push(NodeKind::kArc, static_cast<int>(pieces), host::GetEntityRecord(head_).last, words);
  return true;
}

// Adds one curve and may first reshape the curve before it, since a smooth tangent there depends
// on the point that follows. The new curve's own end is provisional in the same way, until the
// next curve step refits it.
bool Engine::CurveStep(Point2D point) {
  // A reference into the stack: it must not be used after the Push below, which can move or erase
  // entries.
  const Step& top = steps_.back();
  const std::array<Point2D, 3> last = state_.last_points;
  const bool collinear = host::ArePointsCollinear(last[1], last[2], point);
  const bool smooth = state_.smooth_join != 0 && state_.corner == 0;

  // A smooth join to the curve before: its end tangent follows the curve through the points.
  if (top.kind == NodeKind::kCurve && top.after.drawn == NodeKind::kCurve && smooth && !collinear &&
      nodes::IsCurveNode(top.last_node)) {
    const std::array<Point2D, 3> fitted = host::PointsToNodeArray(last[0], last[1], last[2], point);
    host::Cubic before = host::GetCurveNodePoints(top.last_node);
    before.p2 = fitted[1];
    // The start handle is refitted only if that curve was made with neither a smooth join nor a
    // corner. Changing it otherwise would break the join or corner at its start.
    if (top.words.smooth_join == 0 && top.words.corner == 0) before.p1 = fitted[0];
    if (!nodes::SetCurveNode(top.last_node, before)) return false;
  }

  const Point2D from = last[2];
  host::Cubic curve{from, from, point, point};
  const bool first_curve = top.kind == NodeKind::kStart || top.after.drawn == NodeKind::kStart;
  if (first_curve || collinear) {
    const double chord = host::PointDistance(from, point);
    // For a chord from (0, 0) to (200, 0) the reach is 0.005 * 200 = 1, which puts the control
    // points near (1, 0.005) and (199, 0.005).
    const double reach = chord <= kNoLength ? kNoChordHandle : kStraightHandleShare * chord;
    const Point2D along = host::DirectionVector(from, point);
    curve.p1 = from + Turned(along, kStraightHandleTurn) * reach;
    curve.p2 = point - Turned(along, -kStraightHandleTurn) * reach;
    // A later curve in line with the points before it still leaves along the previous end tangent
    // when the join is smooth.
    if (!first_curve && state_.smooth_join != 0) curve.p1 = from + state_.direction * reach;
  } else {
    // The next point is not known yet, so the end point is given twice.
    const std::array<Point2D, 3> fitted = host::PointsToNodeArray(last[1], from, point, point);
    // A corner puts the first control point on the start itself, so the previous direction has no
    // influence on how the curve leaves.
    curve.p1 = state_.corner != 0 ? from : fitted[0];
    curve.p2 = fitted[1];
  }
  const StateWords words = Words();
  if (!host::AddCurveNode(head_, curve.p1, curve.p2, point)) return false;
  state_.middle_pending = false;
  ShiftPoints(point);
  state_.reference = curve.p2;
  state_.direction = host::DirectionVector(curve.p2, point);
  const double angle = AngleOf(state_.direction);
  state_.lowest_angle = host::SetNormalizedAngle(angle - kQuarterTurn);
  state_.highest_angle = host::SetNormalizedAngle(angle + kQuarterTurn);
  state_.previous_kind = static_cast<std::int16_t>(NodeKind::kCurve);
  Push(NodeKind::kCurve, 1, host::GetEntityRecord(head_).last, words);
  return true;
}

// Makes the join at the start node smooth after a closing curve. It does nothing if the last step
// was not a curve, the join is not smooth, or the path's first segment is a line.
void Engine::RunClosingRule() {
  if (static_cast<NodeKind>(state_.current_kind) != NodeKind::kCurve || state_.smooth_join == 0) {
    return;
  }
  const Handle start = host::GetEntityRecord(head_).next;
  const Handle second = nodes::NextNode(start);
  if (!nodes::IsCurveNode(second)) return;
  if (host::LoadEntity(start)) {
    host::EntityBuffer().flags |= host::entity_flag::kSmooth;
    host::ReplaceEntity(start);
  }
  host::Cubic first = host::GetCurveNodePoints(second);
  const double reach = host::PointDistance(first.p0, first.p1);
  // Only the direction of the first handle changes, not its length: from (0, 0) with a handle at
  // (3, 4), the reach is 5, and a closing direction of (1, 0) moves it to (5, 0).
  first.p1 = first.p0 + state_.direction * reach;
  nodes::SetCurveNode(second, first);
  host::FinishEntity(path_);
}

// Restores geometry only. `current_kind` is left alone, so the kind the user has chosen stays in
// force after an undo.
void Engine::RestoreFrom(const Step& step) {
  state_.last_points = step.after.last_points;
  state_.reference = step.after.reference;
  state_.direction = step.after.direction;
  state_.lowest_angle = step.after.lowest_angle;
  state_.highest_angle = step.after.highest_angle;
  // Uses `drawn`, not `kind`, because a compacted entry has lost its real kind there.
  state_.previous_kind = static_cast<std::int16_t>(step.after.drawn);
}

// Takes back the latest thing done: a pending middle point first, otherwise a whole step. On a new
// path with only its start node left, it deletes the path and ends the input.
Engine::Outcome Engine::Undo() {
  if (state_.middle_pending) {
    state_.middle_pending = false;
    return Outcome::kGoOn;
  }
  if (steps_.size() == 1) {
    // Nothing to undo. A start marker left by a compaction (or a section's start) stays: the
    // steps before it can no longer be taken back one by one, and the path is kept.
    if (steps_.front().kind != NodeKind::kStart) {
      BeepTwice();
      return Outcome::kGoOn;
    }
    const host::Box2D box = host::GetEntityBox(path_);
    DeletePath();
    change_.reset();
    host::RedrawWorldBox(box, kRedrawMode);
    status_.status = StatusWord::kNothingDone;
    return Outcome::kEnded;
  }
  // A copy, because the entry's settings are still needed after it is popped.
  const Step removed = steps_.back();
  steps_.pop_back();
  const Handle keep = steps_.back().last_node;
  // Deleting from the end keeps the work to the nodes removed; the path is finished again at
  // the next step or when the bracket closes.
  for (Handle node = host::GetEntityRecord(head_).last; node != keep && node != host::kNoHandle;) {
    // Read before the deletion, since the link back is lost with the node. Working back to `keep`
    // removes all the nodes of an arc that took several.
    const Handle before = nodes::PreviousNode(node);
    if (!host::DeleteEntity(node)) return Fail();
    node = before;
  }
  RestoreFrom(steps_.back());
  state_.smooth_join = removed.words.smooth_join;
  state_.mode_a = removed.words.mode_a;
  state_.corner = removed.words.corner;
  return Outcome::kGoOn;
}

// Closes on request with a straight segment, whatever kind is current, so no closing rule follows.
// A path with only its start node is deleted, and the status is still kDone.
Engine::Outcome Engine::Close() {
  if (!HasSecondNode()) {
    DeletePath();
    change_.reset();
    status_.status = StatusWord::kDone;
    return Outcome::kEnded;
  }
  if (!host::AddLineNode(head_, StartPoint())) return Fail();
  host::FinishEntity(path_);
  change_.reset();
  host::RedrawWorldBox(host::GetEntityBox(path_), kRedrawMode);
  status_.status = StatusWord::kDone;
  result_ = path_;
  return Outcome::kEnded;
}

Engine::Outcome Engine::EndOfInput() {
  if (section_path_ != host::kNoHandle) {
    const Point2D last = host::GetNodePoint(host::GetEntityRecord(head_).last);
    const std::optional<PathPick> end = IsThisPointOnAPath(last, section_path_);
    // ReplaceSection changes the path, so it stands last: it runs only after a regular end, with
    // the piece's last node on the touched path and at least one segment drawn.
    const bool replaced = status_.status == StatusWord::kEnded && end && HasSecondNode() &&
                          ReplaceSection(section_path_, section_start_, end->place, path_);
    // The piece lives in this list and ReplaceSection reads it, so it can be emptied only now.
    host::ClearEntityList(kPieceList);
    change_.reset();
    host::RedrawWorldBox(host::GetEntityBox(section_path_), kRedrawMode);
    if (!replaced) EndSectionSelection();
    status_.status = replaced ? StatusWord::kDone : StatusWord::kNothingDone;
    return Outcome::kEnded;
  }
  if (!HasSecondNode()) {
    // A lone start node is not a path, so it is removed and the result stays 0.
    DeletePath();
  } else {
    result_ = path_;
  }
  change_.reset();
  // Only a regular end becomes kDone. Another status reaches the caller as it is, while the path
  // drawn so far is kept and returned.
  if (status_.status == StatusWord::kEnded) status_.status = StatusWord::kDone;
  host::RefreshStatusInfo();
  if (result_ != host::kNoHandle) host::RedrawWorldBox(host::GetEntityBox(result_), kRedrawMode);
  return Outcome::kEnded;
}

// Gives up the whole drawing, not just the failed step, which may have added some of its nodes
// already. In a section redraw only the scratch piece is cleared.
Engine::Outcome Engine::Fail() {
  if (section_path_ != host::kNoHandle) {
    EndSectionSelection();
    host::ClearEntityList(kPieceList);
  } else {
    DeletePath();
  }
  change_.reset();
  result_ = host::kNoHandle;
  status_.status = StatusWord::kNothingDone;
  return Outcome::kEnded;
}

void Engine::DeletePath() {
  host::DeleteEntity(path_);
  path_ = host::kNoHandle;
}

void Engine::EndSectionSelection() {
  host::ToggleSelectionMarks(section_path_);
  host::RemoveFromSelection(section_path_);
}

}  // namespace

Action ActionForKey(const DigitizeButtonMap& map, int key) {
  for (std::size_t entry = kFirstKeyEntry; entry <= kLastActionEntry; ++entry) {
    // An entry's number is also the value of its Action, so entry 5 gives kUndo; the map's order
    // and the enum must stay in step. A 0 in the map means no key is assigned and matches nothing.
    if (map[entry].key != 0 && map[entry].key == key) return static_cast<Action>(entry);
  }
  return key == kTabKey ? Action::kTab : Action::kIgnored;
}

Action ActionForButton(const DigitizeButtonMap& map, int button) {
  for (std::size_t entry = kFirstPointEntry; entry <= kLastActionEntry; ++entry) {
    if (map[entry].button != 0 && map[entry].button == button) {
      // Entry 1 has no Action of the same value, as kPoint is 0, so it is translated by hand.
      return entry == kFirstPointEntry ? Action::kPoint : static_cast<Action>(entry);
    }
  }
  return Action::kIgnored;
}

Handle DrawPointByPoint(FuncStatus& status, const host::DigitizeParams* params, bool digitizer) {
  // The engine keeps its own copy of the map, but refers to the caller's `status` throughout.
  Engine engine(status, params != nullptr ? params->buttons : host::kDefaultDigitizeButtons,
                digitizer);
  return engine.Run();
}

}  // namespace tormid::pen
