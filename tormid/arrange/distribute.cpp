// Distribution of the selection along an arc or along an open path: each top-level object is
// copied so that a reference point of its box lies on the line and it turns with the line
// there; the selected objects go. A text is laid letter by letter, as outline pieces.

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <optional>
#include <vector>

#include "host/command_frame.h"
#include "host/dialogs.h"
#include "host/entities.h"
#include "host/entity_buffer.h"
#include "host/export.h"
#include "host/geometry.h"
#include "host/params/arrange.h"
#include "host/path_builder.h"
#include "host/path_queries.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/text.h"
#include "host/tool_context.h"
#include "host/view.h"
#include "tormid/arrange/arrange_geometry.h"
#include "tormid/arrange/delete_selection.h"
#include "tormid/arrange/selection_walk.h"
#include "tormid/editing/hit_testing.h"
#include "tormid/exchange/command_frame.h"
#include "tormid/exchange/module.h"
#include "tormid/exports.h"

namespace tormid::arrange {

namespace {

using host::Box2D;
using host::EntityKind;
using host::EntityRecord;
using host::FuncStatus;
using host::Handle;
using host::kNoHandle;
using host::Point2D;
using host::StatusWord;
using host::SubKind;

constexpr double kSamePoint = 1e-8;
constexpr double kSmallestRadius = 1e-8;
constexpr double kSameWidth = 1e-8;
constexpr double kOutsideBase = std::numbers::pi / 2.0;
constexpr double kInsideBase = 4.71238898038469;
constexpr int kInsideFlag = 0x100;
constexpr int kAlignmentMask = 0xFF;
constexpr int kRedrawMode = 7;
/// The flags of a copied leaf: its sub-kind kept, the copy marks 0x10 and 0x20 set.
constexpr std::uint16_t kCopyMarks = 0x0030;
/// The scratch list that holds a text's outline pieces.
constexpr Handle kPieceList = host::lists::kFirstScratch + 1;

enum class Alignment : int { kTop = 0, kMiddle = 1 };
enum class ArcHandle : std::size_t { kFirstEnd = 0, kSecondEnd = 1, kTurn = 2 };

/// Where an object goes and how it turns: its reference point goes to `target`, and it turns
/// about `target` by `angle`. The spacing added between objects moves only the target.
struct Placement {
  Point2D reference;
  Point2D target;
  double angle = 0.0;
};

/// The placement of a reference point, by its x and the line's y there.
using Placer = std::function<std::optional<Placement>(Point2D reference)>;

/// Gives a leaf in the work buffer its copy marks and moves it by the placement.
void PlaceBuffer(const Placement& placement) {
  EntityRecord& buffer = host::EntityBuffer();
  buffer.flags =
      static_cast<std::uint16_t>((buffer.flags & ~host::entity_flag::kScratchMarks) | kCopyMarks);
  host::ShiftEntities(placement.target - placement.reference);
  host::RotateEntities(placement.target, placement.angle);
}

/// The baseline of a text (a text container or its run): its anchor's y; none for others.
std::optional<double> TextAnchorY(Handle object) {
  const EntityRecord& record = host::GetEntityRecord(object);
  if (record.kind == EntityKind::kTextRun) return record.y0;
  if (!record.IsContainer(SubKind::kText)) return std::nullopt;
  for (Handle member : host::Members(record.child)) {
    const EntityRecord& run = host::GetEntityRecord(member);
    if (run.kind == EntityKind::kTextRun) return run.y0;
  }
  return std::nullopt;
}

/// The one selected object when it is a text; 0 otherwise.
Handle SingleSelectedText() {
  if (host::GetHostState().selection_count != 1) return kNoHandle;
  const Handle object = host::GetSelectionSlot(0);
  return host::IsTextOnPath(object) ? object : kNoHandle;
}

/// Copies one outline piece (a compound of paths) into `list` as a compound of new paths,
/// every node placed by its reference point (the piece's box centre x plus `shift.x`, and the
/// line's y `shift.y`); with
/// `keep_fill` each path keeps the fill of the path it copies, else it is unfilled.
bool DistributePiece(Handle piece, Handle list, Point2D shift, const Placer& placer, bool keep_fill,
                     Box2D& redraw) {
  const Box2D box = host::GetEntityBox(piece);
  std::optional<Placement> placement = placer({box.Centre().x + shift.x, shift.y});
  if (!placement) return false;
  placement->reference = {box.Centre().x, shift.y};
  const std::optional<host::PathBuild> compound =
      host::BeginPathEntity(list, SubKind::kCompound, 0);
  if (!compound) return false;
  for (Handle path : host::Members(host::GetEntityRecord(piece).child)) {
    if (!host::IsPathEntity(path)) continue;
    const bool filled = keep_fill && host::GetEntityRecord(path).Has(host::entity_flag::kFilled);
    const std::optional<host::PathBuild> copy =
        host::BeginPathEntity(compound->head, SubKind::kPath, filled ? 1 : 0);
    if (!copy) return false;
    for (Handle node : host::Members(host::GetEntityRecord(path).child)) {
      if (!host::LoadEntity(node)) return false;
      PlaceBuffer(*placement);
      if (host::AddEntityFromBuffer(copy->head) == kNoHandle) return false;
    }
    if (!host::FinishEntity(copy->object)) return false;
  }
  if (!host::FinishEntity(compound->object)) return false;
  host::ExtendBBox(host::GetEntityBox(compound->object), redraw);
  return true;
}

/// Lays a text as outline pieces, each placed on its own, in one new compound in the text's
/// layer.
bool DistributeTextPieces(Handle text, Point2D shift, const Placer& placer, bool keep_fill,
                          Box2D& redraw) {
  host::ClearEntityList(kPieceList);
  const bool copied = host::CopyEntityAsPaths(text, kPieceList);
  std::optional<host::PathBuild> compound;
  if (copied) {
    compound = host::BeginPathEntity(host::GetEntityRecord(text).owner, SubKind::kCompound, 0);
  }
  bool placed = compound.has_value();
  if (placed) {
    for (Handle piece : host::Members(kPieceList)) {
      if (!host::GetEntityRecord(piece).IsContainer(SubKind::kCompound)) continue;
      if (!DistributePiece(piece, compound->head, shift, placer, keep_fill, redraw)) {
        placed = false;
        break;
      }
    }
  }
  host::ClearEntityList(kPieceList);
  return placed && host::FinishEntity(compound->object);
}

/// How the selection walk takes each top-level object's reference point: its box centre x
/// with the extra spacing of its place in the selection, and the line's y for it.
struct Reference {
  double extra_spacing = 0.0;  // added once more for each top-level object after the first
  std::function<double(Handle object, bool entered)> y;
};

/// Copies the selection placed object by object; the selection is left as it is. Texts go as
/// outline pieces. The box of every copy grows `redraw`.
bool DistributeSelection(const Reference& reference, const Placer& placer, bool keep_fill,
                         Box2D& redraw) {
  host::GetHostState().walk_word = static_cast<int>(WalkWord::kCopy);
  host::SelectionWalk walk;
  host::CopyTarget target;
  Handle copied_group = kNoHandle;
  std::optional<Placement> placement;
  std::vector<Handle> copies;
  int objects = 0;
  double extra = 0.0;
  double line_y = 0.0;
  int skipped_depth = 0;
  while (const auto item = host::NextSelectionItem(walk)) {
    if (skipped_depth > 0) {
      if (item->mode == host::WalkMode::kEnter) ++skipped_depth;
      if (item->mode == host::WalkMode::kLeave) --skipped_depth;
      continue;
    }
    if (item->mode == host::WalkMode::kLeave) {
      if (target.AtTop()) continue;
      if (copied_group != kNoHandle) {
        if (!host::EndGroupCopy(copied_group)) return false;
        copied_group = kNoHandle;
      }
      if (!host::SelectionWalkLeave(target)) return false;
      continue;
    }
    const bool entered = item->mode == host::WalkMode::kEnter;
    if (item->selected) {
      const Box2D box = host::GetEntityBox(item->handle);
      extra = reference.extra_spacing * objects++;
      line_y = reference.y(item->handle, entered);
      placement = placer({box.Centre().x + extra, line_y});
      if (!placement) return false;
      placement->reference = {box.Centre().x, line_y};
    }
    if (entered && host::IsTextOnPath(item->handle)) {
      if (!DistributeTextPieces(item->handle, {extra, line_y}, placer, keep_fill, redraw)) {
        return false;
      }
      skipped_depth = 1;
      continue;
    }
    if (!host::LoadEntity(item->handle)) return false;
    if (item->mode == host::WalkMode::kLeaf) {
      PlaceBuffer(*placement);
    } else if (host::EntityBuffer().kind != EntityKind::kGroup) {
      EntityRecord& buffer = host::EntityBuffer();
      buffer.flags = static_cast<std::uint16_t>((buffer.flags & ~host::entity_flag::kScratchMarks) |
                                                kCopyMarks);
    }
    if (!host::BeginEntityCopy(target, item->handle)) return false;
    const Handle copy = host::SelectionWalkEnter(target, item->mode);
    if (copy == kNoHandle) return false;
    if (item->selected) {
      copied_group = item->handle;
      copies.push_back(copy);
    }
  }
  host::UpdateSelectionState(0);
  for (Handle copy : copies) host::ExtendBBox(host::GetEntityBox(copy), redraw);
  return true;
}

/// Deletes the selected objects, a group with its members, and redraws the box with the old
/// selection's.
bool DeleteSelectionAndRedraw(Box2D redraw) {
  host::HideSelectionMarks();
  const Box2D selection = host::GetSelectionBox();
  if (!DeleteSelectedObjects()) return false;
  host::ClearSelection();
  host::ExtendBBox(selection, redraw);
  host::RedrawWorldBox(redraw, kRedrawMode);
  return true;
}

/// A point request; none when it ends with anything but a point.
std::optional<Point2D> AskPoint(FuncStatus& status) {
  const Point2D point = host::GetUserPoint(status);
  if (status.status != StatusWord::kPoint) return std::nullopt;
  return point;
}

// ---------------------------------------------------------------------------------------------
// Along an arc.

/// The arc and the run on it: the run's middle lies in the direction base + start, and the
/// run's width x1 - x0 maps to an angle of (x1 - x0) / radius.
struct ArcRun {
  host::ArcRunRecord run;
  double start = 0.0;
  double radius = 0.0;
  int flags = 0;
  Point2D points[2];  // the points given so far, for the bands

  Point2D centre() const { return {run.centre_x, run.centre_y}; }
  bool inside() const { return (flags & kInsideFlag) != 0; }
  double base() const { return inside() ? kInsideBase : kOutsideBase; }
  double span() const { return (run.x1 - run.x0) / radius; }
  /// The y of the boxes' line that lies on the arc.
  double LineY() const {
    const int alignment = flags & kAlignmentMask;
    if (alignment == static_cast<int>(Alignment::kTop)) return run.y1;
    if (alignment == static_cast<int>(Alignment::kMiddle)) return run.middle_y;
    return run.y0;
  }
};

/// Where a reference point at x lies on the arc, and the turn of its object.
Placement ArcPlacement(const ArcRun& arc, Point2D reference) {
  const double span = (arc.run.x1 - arc.run.x0) / arc.radius;
  const double along = arc.inside() ? (reference.x - arc.run.x0) / arc.radius
                                    : (arc.run.x1 - reference.x) / arc.radius;
  const double m = arc.start + (arc.base() - span * 0.5) + along;
  return {reference, host::PolarOffset(arc.centre(), arc.radius, m), m - arc.base()};
}

/// The arc of the centre input: the centre, a point that gives the radius (or, with a fixed
/// radius, its direction), and a point on the side the run goes to from there.
bool CentreInputArc(FuncStatus& status, const host::ArcDistributeParams& params, ArcRun& arc,
                    double width) {
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  const std::optional<Point2D> centre = AskPoint(status);
  if (!centre) return false;
  double band_data[3] = {centre->x, centre->y, params.radius};
  Point2D anchor = *centre;
  tool.Init();
  if (params.fixed_radius) {
    tool.SetRubberBand(&host::RubArcDistribute, band_data);
  } else {
    tool.SetRubberBand(&host::RubLine, &anchor);
  }
  tool.SetFlag4();
  std::optional<Point2D> rim = AskPoint(status);
  if (!rim || host::PointDistance(*centre, *rim) < kSamePoint) return false;
  if (params.fixed_radius) rim = host::PointTowards(*centre, *rim, params.radius);
  arc.run.centre_x = centre->x;
  arc.run.centre_y = centre->y;
  arc.points[0] = *centre;
  arc.points[1] = *rim;
  host::ArcBandRecord band{&arc.flags, &arc.run, arc.points};
  tool.Init();
  tool.SetRubberBand(&host::RubArcDistribute6, &band);
  const std::optional<Point2D> side = AskPoint(status);
  if (!side) return false;
  arc.radius = host::PointDistance(*centre, *rim);
  const double half_span = width / arc.radius * 0.5;
  const double m = host::GetLineAngle(*centre, *rim).value_or(0.0);
  double n = host::GetLineAngle(*centre, *side).value_or(m);
  if (n < m) n += host::kFullTurn;
  const double direction = n - m >= std::numbers::pi ? m - half_span : m + half_span;
  arc.start = direction - arc.base();
  return true;
}

/// The arc of three points on it; the run starts at the first and goes towards the second.
bool ThreePointArc(FuncStatus& status, ArcRun& arc, double width) {
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  const std::optional<Point2D> first = AskPoint(status);
  if (!first) return false;
  Point2D anchor = *first;
  tool.Init();
  tool.SetRubberBand(&host::RubLine, &anchor);
  const std::optional<Point2D> second = AskPoint(status);
  if (!second) return false;
  arc.points[0] = *first;
  arc.points[1] = *second;
  host::ArcBandRecord band{&arc.flags, &arc.run, arc.points};
  tool.Init();
  tool.SetRubberBand(&host::RubArcDistribute5, &band);
  const std::optional<Point2D> third = AskPoint(status);
  if (!third) return false;
  const std::optional<host::CircleArc> circle =
      host::CircleThroughThreePoints(*first, *second, *third);
  if (!circle || !(circle->radius > kSmallestRadius)) return false;
  arc.run.centre_x = circle->centre.x;
  arc.run.centre_y = circle->centre.y;
  arc.radius = circle->radius;
  const double half_span = width / arc.radius * 0.5;
  const double from = host::GetLineAngle(circle->centre, *first).value_or(0.0);
  // Through the three points in turn, the circle runs counter-clockwise exactly when they turn
  // to the left.
  const bool counter_clockwise = host::Cross2D(*second - *first, *third - *first) > 0.0;
  arc.start = (counter_clockwise ? from + half_span : from - half_span) - arc.base();
  return true;
}

/// The angle from one direction to another, brought into (-pi, pi].
double TurnBetween(double from, double to) {
  double turn = host::SetNormalizedAngle(to - from);
  if (turn > std::numbers::pi) turn -= host::kFullTurn;
  return turn;
}

/// Moves one end of the run to a direction: the run's width grows by the angle it gains, and
/// the other end stays.
void MoveRunEnd(ArcRun& arc, ArcHandle end, double direction) {
  const double middle = arc.start + arc.base();
  const double half = arc.span() * 0.5;
  // Outside the x0 end is the counter-clockwise one; inside the clockwise one.
  const bool counter_clockwise_end = (end == ArcHandle::kFirstEnd) != arc.inside();
  const double now = counter_clockwise_end ? middle + half : middle - half;
  const double turn = TurnBetween(now, direction);
  const double growth = counter_clockwise_end ? turn : -turn;
  arc.run.x1 += growth * arc.radius;
  arc.start += counter_clockwise_end ? growth * 0.5 : -growth * 0.5;
}

/// The handles: a click on an end and a drag stretch the run, on the middle a drag turns it;
/// `end` sets it. False when the input is cancelled.
bool EditArcRun(FuncStatus& status, ArcRun& arc) {
  host::ToolContext& tool = host::GetToolContext();
  host::ArcRunBandRecord run_band{&arc.run, &arc.start, &arc.radius, &arc.flags};
  host::ArcBandRecord band{&arc.flags, &arc.run, arc.points};
  const double pick = GetPickToleranceX(host::GetViewRecord());
  while (true) {
    tool.Init();
    tool.SetFlag30();
    tool.SetRubberBand(&host::RubArcDistribute4, &run_band);
    const Point2D click = host::GetUserPoint(status);
    if (status.status == StatusWord::kEnded) return true;
    if (status.status != StatusWord::kPoint) return false;
    const std::array<Point2D, 3> handles =
        host::ArcDistributeHandles(arc.run, arc.start, arc.radius, arc.flags);
    std::optional<std::size_t> hit;
    for (std::size_t i = 0; i < handles.size() && !hit; ++i) {
      if (host::PointDistance(click, handles[i]) <= pick) hit = i;
    }
    // A handle only moves when it is dragged; a click on it lets go where it was.
    if (!hit || !status.IsDrag()) continue;
    const auto handle = static_cast<ArcHandle>(*hit);
    tool.Init();
    tool.SetFlag2();
    tool.SetRubberBand(handle == ArcHandle::kFirstEnd    ? &host::RubArcDistribute3
                       : handle == ArcHandle::kSecondEnd ? &host::RubArcDistribute2
                                                         : &host::RubArcDistribute1,
                       &band);
    const std::optional<Point2D> to = AskPoint(status);
    if (!to) return false;
    const std::optional<double> direction = host::GetLineAngle(arc.centre(), *to);
    if (!direction) continue;
    if (handle == ArcHandle::kTurn) {
      arc.start = *direction - arc.base();
    } else {
      MoveRunEnd(arc, handle, *direction);
    }
  }
}

int ArcDistribute(FuncStatus& status, host::ArcDistributeParams& params) {
  status.status = StatusWord::kNothingDone;
  if (host::GetHostState().selection_count == 0) return host::kNotDoneResult;
  if (!host::RunArcDistributeDialog(params)) return host::kNotDoneResult;
  const bool centre_input = params.mode != 0;
  if (centre_input && params.fixed_radius && !(params.radius > kSmallestRadius)) {
    return host::kNotDoneResult;
  }
  const Box2D box = OrderedSelectionBox();
  const Handle text = SingleSelectedText();
  ArcRun arc;
  arc.run = {box.min.x, box.max.x, box.min.x, 0.0, box.min.y, box.max.y, 0.0, 0.0};
  if (text != kNoHandle) arc.run.y0 = TextAnchorY(text).value_or(box.min.y);
  arc.run.middle_y = (arc.run.y0 + arc.run.y1) * 0.5;
  arc.flags = (params.alignment & kAlignmentMask) | (params.inside ? kInsideFlag : 0);
  const double width = box.Width();
  const bool arc_given =
      centre_input ? CentreInputArc(status, params, arc, width) : ThreePointArc(status, arc, width);
  if (!arc_given || !EditArcRun(status, arc)) return host::NothingDone(status);

  const Placer placer = [&](Point2D reference) -> std::optional<Placement> {
    return ArcPlacement(arc, reference);
  };
  host::CommandFrame frame(status, host::FailurePolicy::kAbortChange, {true, false, true, true});
  Box2D redraw;
  if (text != kNoHandle) {
    Handle laid = text;
    if (std::fabs((arc.run.x1 - arc.run.x0) - width) > kSameWidth) {
      laid = host::TransformEntity(text, {box.min.x, box.min.y}, {arc.run.x1, box.min.y},
                                   {box.min.x, box.max.y}, (arc.run.x1 - arc.run.x0) / width, 1.0);
      if (laid == kNoHandle || !host::ReplaceInSelection(text, laid) || !host::DeleteEntity(text)) {
        return frame.Failed();
      }
    }
    if (!DistributeTextPieces(laid, {0.0, arc.LineY()}, placer, true, redraw)) {
      return frame.Failed();
    }
  } else {
    const std::uint32_t count = host::GetHostState().selection_count;
    Reference reference;
    if (count > 1) {
      reference.extra_spacing = ((arc.run.x1 - arc.run.x0) - width) / (count - 1.0);
    }
    const double line_y = arc.LineY();
    reference.y = [line_y](Handle, bool) { return line_y; };
    if (!DistributeSelection(reference, placer, true, redraw)) return frame.Failed();
  }
  if (!DeleteSelectionAndRedraw(redraw)) return frame.Failed();
  return frame.Done();
}

// ---------------------------------------------------------------------------------------------
// Along an open path.

int CurveDistribute(FuncStatus& status) {
  status.status = StatusWord::kNothingDone;
  if (host::GetHostState().selection_count == 0) return host::kNotDoneResult;
  const Box2D box = OrderedSelectionBox();
  const Handle text = SingleSelectedText();
  double baseline = box.min.y;
  if (text != kNoHandle) baseline = TextAnchorY(text).value_or(box.min.y);

  Handle curve = kNoHandle;
  Point2D click;
  while (true) {
    host::GetToolContext().Init();
    const std::optional<Point2D> point = AskPoint(status);
    if (!point) return host::NothingDone(status);
    curve = SelectEntity(*point, ViewTolerances(), {false, true});
    if (host::IsPathEntity(curve) && !host::IsClosedPath(curve)) {
      click = *point;
      break;
    }
  }
  const std::optional<double> clicked = host::PathLengthAtPoint(curve, click);
  if (!clicked) return host::NothingDone(status);
  const host::PathLengths lengths = host::MeasurePathLengths(curve);
  const Placer placer = [&](Point2D reference) -> std::optional<Placement> {
    const std::optional<host::PathPoint> place =
        host::PointAtPathLength(lengths, reference.x - box.min.x + *clicked);
    if (!place) return std::nullopt;
    return Placement{reference, place->point, place->angle};
  };

  host::CommandFrame frame(status, host::FailurePolicy::kAbortChange, {true, false, true, true});
  Box2D redraw;
  if (text != kNoHandle) {
    if (!DistributeTextPieces(text, {0.0, baseline}, placer, false, redraw)) {
      return frame.Failed();
    }
  } else {
    Reference reference;
    reference.y = [&baseline](Handle object, bool entered) {
      const EntityRecord& record = host::GetEntityRecord(object);
      const bool group =
          record.kind == EntityKind::kGroup ||
          (record.kind == EntityKind::kContainer && !record.IsContainer(SubKind::kPath));
      if (entered && group) {
        baseline = TextAnchorY(object).value_or(host::GetEntityBox(object).min.y);
      }
      return baseline;
    };
    if (!DistributeSelection(reference, placer, false, redraw)) return frame.Failed();
  }
  if (!DeleteSelectionAndRedraw(redraw)) return frame.Failed();
  return frame.Done();
}

}  // namespace

}  // namespace tormid::arrange

SARVELLO_EXPORT int HF_ArcDistribute(host::FuncStatus* status, host::ArcDistributeParams* params) {
  return tormid::RunCommand(status,
                            [&] { return tormid::arrange::ArcDistribute(*status, *params); });
}

SARVELLO_EXPORT int HF_CurveDistribute(host::FuncStatus* status) {
  return tormid::RunCommand(status, [&] { return tormid::arrange::CurveDistribute(*status); });
}
