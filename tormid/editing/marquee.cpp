/*
 * Lets the user drag a rectangle or a slanted band and adds the objects it takes to the selection.
 * Each entry point attaches a rubber band to the tool, waits for the release point, builds the
 * final shape and offers the objects of the usable layers to AddIfTaken with a containment, touch
 * or slant test. For paths these tests are not pure: they also flip or clear node marks and read
 * whether the path is selected, so they have to run once per object and before it is added. The
 * result tells whether a point was given, not whether anything was taken.
 */
#include "tormid/editing/marquee.h"

#include <cmath>
#include <functional>
#include <optional>

#include "host/entities.h"
#include "host/geometry.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/path_queries.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/shape_tests.h"
#include "host/state.h"
#include "host/text.h"
#include "host/tool_context.h"
#include "host/view.h"
#include "host/windowing.h"

namespace tormid {

namespace {

using host::Box2D;
using host::EntityKind;
using host::EntityRecord;
using host::Handle;
using host::Point2D;
using host::SubKind;

constexpr int kBoxPrompt = 11;
[[maybe_unused]] constexpr int kSlantPrompt = 59;
constexpr double kZeroAngle = 1e-8;
constexpr double kOverlapSlack = 1e-8;

// The box tests of the geometry module: any non-zero result meets the box, and these bits tell
// which ends of the segment lie inside it.
constexpr int kStartInside = 1;
constexpr int kEndInside = 2;

/// Flips the user's mark of a node.
void MarkNode(Handle node) {
  host::EntityRecord* record = host::EditEntityRecord(node);
  if (record == nullptr) return;
  // A flip undoes itself, so a node has to be reached only once per pass; PathTouches arranges its
  // marking for this.
  if (host::TestNodeCodeFlag(record->code)) {
    record->code = static_cast<std::uint8_t>(record->code & ~host::node_code::kMark);
  } else {
    record->code = static_cast<std::uint8_t>(record->code | host::node_code::kMark);
  }
}

int SegmentMeetsBox(const Box2D& box, Point2D start, Point2D end) {
  return BZ_LNboxintersected(box.min.x, box.min.y, box.max.x, box.max.y, start.x, start.y, end.x,
                             end.y);
}

/// Whether a side of the rectangle with these corners (in order round it) meets the box.
bool SidesMeetBox(const Box2D& box, const std::array<Point2D, 4>& corners) {
  // Only the outline counts: a rectangle from 0 to 10 is not met by a marquee from 4 to 6 in both
  // directions, which touches no side, while a rectangle that lies within the marquee is, since
  // its sides are inside.
  for (std::size_t i = 0; i < corners.size(); ++i) {
    if (SegmentMeetsBox(box, corners[i], corners[(i + 1) % corners.size()]) > 0) return true;
  }
  return false;
}

std::array<Point2D, 4> BoxCorners(const Box2D& box) {
  // Neighbours in the array share a side, which SidesMeetBox depends on; a crosswise order would
  // test the diagonals.
  return {box.min, Point2D{box.min.x, box.max.y}, box.max, Point2D{box.max.x, box.min.y}};
}

/// The corners of a frame about its centre, turned by the angle unless it is zero.
std::array<Point2D, 4> FrameCorners(Point2D centre, Point2D half, double angle) {
  std::array<Point2D, 4> corners = BoxCorners({centre - half, centre + half});
  if (host::IsNearlyEqual(angle, 0.0, kZeroAngle)) return corners;
  // Turned by plus the angle, the opposite of what hit testing does: here the frame goes to its
  // true place because the marquee stays upright.
  const Point2D turn = host::AngleToUnitVector(angle);
  for (Point2D& corner : corners) {
    const Point2D offset = corner - centre;
    corner = centre +
             Point2D{offset.x * turn.x - offset.y * turn.y, offset.x * turn.y + offset.y * turn.x};
  }
  return corners;
}

bool BoxHoldsBox(const Box2D& outer, const Box2D& inner) {
  return outer.Contains(inner.min) && outer.Contains(inner.max);
}

/// A path's box against the marquee, with a hair of slack on every side.
bool PathBoxOverlaps(const Box2D& marquee, const Box2D& path) {
  // The slack keeps boxes that only share an edge from failing by rounding: a path that begins at
  // 5.000000005 still meets a marquee that ends at 5.
  return marquee.max.x + kOverlapSlack >= path.min.x &&
         marquee.min.x - kOverlapSlack <= path.max.x &&
         marquee.max.y + kOverlapSlack >= path.min.y && marquee.min.y - kOverlapSlack <= path.max.y;
}

/// Marks nodes of one path, erasing the marks of a selected path once before the first.
class NodeMarker {
 public:
  explicit NodeMarker(Handle path) : path_(path), selected_(host::IsInSelection(path)) {}
  void Mark(Handle node) {
    // The old marks must go before the first node changes, since a later toggle would work on a
    // different set of marks. AddIfTaken toggles again at the end and so draws the new ones.
    if (!marked_ && selected_) host::ToggleSelectionMarks(path_);
    marked_ = true;
    MarkNode(node);
  }
  bool marked() const { return marked_; }

 private:
  Handle path_;
  bool selected_;
  bool marked_ = false;
};

/// What the node tools mark when the marquee takes part of a path: the nodes for which `inside`
/// holds. A path wholly inside and not yet selected is taken whole instead.
bool MarkNodesInside(Handle path, bool whole, bool whole_objects,
                     const std::function<bool(Point2D)>& inside) {
  const bool selected = host::IsInSelection(path);
  // With whole_objects the nodes are not looked at: a path partly inside is refused, one wholly
  // inside accepted.
  if (whole_objects) {
    if (whole && !selected) host::ClearNodeMarks(path);
    return whole;
  }
  if (whole && !selected) {
    host::ClearNodeMarks(path);
    return true;
  }
  NodeMarker marker(path);
  // A selected path gets here even when it is wholly inside, and its nodes are then flipped. A
  // path that crosses the marquee with no node inside gives false.
  for (Handle node : host::Members(host::GetEntityRecord(path).child)) {
    if (inside(host::GetNodePoint(node))) marker.Mark(node);
  }
  return marker.marked();
}

bool PathInside(Handle path, const EntityRecord& record, const Box2D& marquee, bool whole_objects) {
  if (!PathBoxOverlaps(marquee, record.box())) return false;
  const bool whole = BoxHoldsBox(marquee, record.box());
  return MarkNodesInside(path, whole, whole_objects,
                         [&](Point2D point) { return marquee.Contains(point); });
}

bool PathTouches(Handle path, const EntityRecord& record, const Box2D& marquee,
                 bool whole_objects) {
  if (!PathBoxOverlaps(marquee, record.box())) return false;
  const bool selected = host::IsInSelection(path);
  if (BoxHoldsBox(marquee, record.box()) && !selected) {
    host::ClearNodeMarks(path);
    return true;
  }
  NodeMarker marker(path);
  bool touched = false;
  int last_result = 0;
  Point2D start;
  Handle start_node = host::kNoHandle;
  for (Handle node : host::Members(record.child)) {
    const EntityRecord& at = host::GetEntityRecord(node);
    int result = 0;
    switch (at.kind) {
      case EntityKind::kStartNode:
        break;
      case EntityKind::kLineNode:
        result = SegmentMeetsBox(marquee, start, at.first());
        break;
      case EntityKind::kCurveNode: {
        const auto* control = at.As<host::CurveControl>();
        if (control == nullptr) return false;
        const Point2D points[] = {start, control->control1, control->control2, control->end};
        result =
            BZ_CVboxintersected(marquee.min.x, marquee.min.y, marquee.max.x, marquee.max.y, points);
        break;
      }
      default:
        return false;
    }
    if (at.kind != EntityKind::kStartNode) last_result = result;
    if (result != 0) {
      // One touched segment settles a whole-object search, so the rest is not walked.
      if (whole_objects) {
        if (!selected) host::ClearNodeMarks(path);
        return true;
      }
      touched = true;
      // Only the start of each segment is marked here; its end is the start of the next. If B of
      // A-B-C lies in the box, A-B reports bit 2 and B-C bit 1, so B is flipped once and not
      // twice, which would cancel out.
      if ((result & kStartInside) != 0) marker.Mark(start_node);
    }
    start = host::GetNodePoint(node);
    start_node = node;
  }
  const Handle last = host::GetEntityRecord(record.child).last;
  // The last node starts no segment, so the loop never marks it; the end bit of the last segment
  // decides. On a path with the closing flag it is left alone.
  if (touched && !host::GetEntityRecord(last).Has(host::entity_flag::kClosing) &&
      (last_result & kEndInside) != 0) {
    marker.Mark(last);
  }
  return touched;
}

bool IsInside(Handle object, const Box2D& marquee, bool whole_objects) {
  const EntityRecord& record = host::GetEntityRecord(object);
  switch (record.kind) {
    case EntityKind::kLine:
    case EntityKind::kArc:
      return BoxHoldsBox(marquee, MinMaxOfPoints(record.first(), record.second()));
    case EntityKind::kEllipse:
      return BoxHoldsBox(marquee,
                         host::GetEllipseBox(record.first(), record.second(), record.angle));
    case EntityKind::kRectangle:
      return BoxHoldsBox(marquee, host::GetEntityBox(object));
    case EntityKind::kGroup:
      return SidesMeetBox(marquee, BoxCorners(record.box()));
    case EntityKind::kContainer:
      break;
    default:
      return false;
  }
  switch (record.sub_kind()) {
    case SubKind::kCompound:
      return BoxHoldsBox(marquee, MinMaxOfPoints(record.first(), record.second()));
    case SubKind::kText:
      if (const auto text = host::GetPathTextFrame(object)) {
        // The two ends of the baseline decide; how far the letters rise beyond the marquee does
        // not matter.
        return marquee.Contains(text->baseline_start) && marquee.Contains(text->baseline_end);
      }
      return false;
    case SubKind::kPanelLayout:
      if (const auto frame = host::GetPanelLayoutFrame(object)) {
        return BoxHoldsBox(marquee,
                           {frame->centre - frame->half_sizes, frame->centre + frame->half_sizes});
      }
      return false;
    default:
      return PathInside(object, record, marquee, whole_objects);
  }
}

bool ArcMeetsBox(const Box2D& marquee, Point2D centre, double radius, double start, double sweep) {
  std::array<double, 2> first{};
  std::array<double, 2> second{};
  AssigAM2DBox(marquee.min.x, marquee.min.y, marquee.max.x, marquee.max.y, first.data(),
               second.data());
  return BZ_ARCboxintersected(first[0], first[1], second[0], second[1], centre.x, centre.y, radius,
                              start, sweep) > 0;
}

/// A text on an arc by its baseline arc, another by its baseline.
bool TextTouches(Handle object, const Box2D& marquee) {
  if (host::IsArcText(object)) {
    const auto band = host::GetArcTextBand(object);
    return band &&
           ArcMeetsBox(marquee, band->centre, band->baseline_radius, band->start, band->sweep);
  }
  const auto text = host::GetPathTextFrame(object);
  return text && SegmentMeetsBox(marquee, text->baseline_start, text->baseline_end) > 0;
}

bool Touches(Handle object, const Box2D& marquee, bool whole_objects) {
  const EntityRecord& record = host::GetEntityRecord(object);
  switch (record.kind) {
    case EntityKind::kLine:
      return SegmentMeetsBox(marquee, record.first(), record.second()) > 0;
    case EntityKind::kEllipse:
    case EntityKind::kRectangle:
      // An ellipse is judged by the sides of its turned frame, not by its curve, so a marquee at a
      // corner of the frame takes it.
      return SidesMeetBox(marquee, FrameCorners(record.first(), record.second(), record.angle));
    case EntityKind::kArc: {
      const auto* arc = record.As<host::ArcDetail>();
      if (arc == nullptr) return false;
      return ArcMeetsBox(marquee, arc->centre, arc->radius, arc->start, arc->sweep);
    }
    case EntityKind::kGroup:
      return SidesMeetBox(marquee, BoxCorners(record.box()));
    case EntityKind::kContainer:
      break;
    default:
      return false;
  }
  switch (record.sub_kind()) {
    case SubKind::kCompound:
      return SidesMeetBox(marquee, BoxCorners(record.box()));
    case SubKind::kText:
      return TextTouches(object, marquee);
    case SubKind::kPanelLayout:
      if (const auto frame = host::GetPanelLayoutFrame(object)) {
        return SidesMeetBox(marquee, BoxCorners({frame->centre - frame->half_sizes,
                                                 frame->centre + frame->half_sizes}));
      }
      return false;
    default:
      return PathTouches(object, record, marquee, whole_objects);
  }
}

/// Adds what passes the test, as both marquees add: a path is added before its marks are drawn,
/// another object after.
void AddIfTaken(Handle object, bool paths_only, const std::function<bool(Handle)>& passes) {
  if (host::IsPathEntity(object)) {
    // The test comes first because it asks whether the path is already selected; after
    // AddToSelection a new path would look selected and miss the branch that takes it whole.
    if (!passes(object)) return;
    host::AddToSelection(object);
    if (host::IsInSelection(object)) host::ToggleSelectionMarks(object);
  } else if (!paths_only && passes(object)) {
    host::ToggleSelectionMarks(object);
    host::AddToSelection(object);
  }
}

/// The layers that a marquee looks at, in order: all but those in state 3.
template <class Visit>
void ForUsableLayers(Visit&& visit) {
  for (Handle layer = host::GetFirstLayer(); layer != host::kNoHandle;
       layer = host::GetEntityRecord(layer).next) {
    if (host::GetLayerState(layer) != host::ColorState::kHidden) visit(layer);
  }
}

/// The corners of an object's frame, as the slant takes a text or a panel layout: the box of an
/// ellipse with the frame's centre, half sizes and angle.
Box2D SlantFrameBox(const host::Frame& frame) {
  return host::GetEllipseBox(
      frame.centre, {std::abs(frame.half_sizes.x), std::abs(frame.half_sizes.y)}, frame.angle);
}

bool IsInSlant(Handle object, const SlantExtent& slant, bool whole_objects) {
  const auto inside = [&](Point2D point) { return PtInSlantExtent(slant, point, 0.0); };
  const auto holds = [&](const Box2D& box) { return inside(box.min) && inside(box.max); };
  const EntityRecord& record = host::GetEntityRecord(object);
  switch (record.kind) {
    case EntityKind::kLine:
    case EntityKind::kArc:
      return holds(MinMaxOfPoints(record.first(), record.second()));
    case EntityKind::kEllipse:
      return holds(host::GetEllipseBox(record.first(), record.second(), record.angle));
    case EntityKind::kRectangle:
      return holds(host::GetEntityBox(object));
    case EntityKind::kContainer:
      break;
    default:
      // Groups and other unlisted kinds end here, so the slant does not take them.
      return false;
  }
  std::optional<host::Frame> frame;
  switch (record.sub_kind()) {
    case SubKind::kText:
      frame = host::GetTextGeometry(object);
      return frame && holds(SlantFrameBox(*frame));
    case SubKind::kPanelLayout:
      frame = host::GetPanelLayoutFrame(object);
      return frame && holds(SlantFrameBox(*frame));
    default:
      break;
  }
  const bool whole = holds(MinMaxOfPoints(record.first(), record.second()));
  return MarkNodesInside(object, whole, whole_objects, inside);
}

}  // namespace

SlantExtent ExtentOf(const SlantBox& band) {
  SlantExtent extent;
  // The corners stay in their order round the band, since PtInSlantExtent joins each to the next;
  // the box is only their bounds.
  extent.corners = band.corners;
  for (Point2D corner : band.corners) ExtendBBox(corner, extent.box);
  return extent;
}

bool SelectEntitiesInSlant(Point2D click, host::FuncStatus& status, MarqueeSwitches switches) {
  host::ShowPrompt(kSlantPrompt);
  SlantBox band;
  // The click is the fixed corner and has to be set before the band is attached, since
  // RubSlantBand computes the others from it. The band must stay alive while GetUserPoint runs, as
  // the tool holds its address.
  band.corners[0] = click;
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  tool.SetRubberBand(&RubSlantBand, &band);
  tool.SetFlag2();
  tool.SetFlag4();
  const Point2D released = host::GetUserPoint(status);
  if (status.status != host::StatusWord::kPoint) return false;
  // A release at the height of the click, within the hit tolerance, ends without a search but
  // still counts as a finished drag.
  if (host::IsNearlyEqual(released.y, click.y, ViewTolerances().hit)) return true;
  const SlantExtent slant = ExtentOf(band);
  ForUsableLayers([&](Handle layer) {
    for (Handle object : host::Members(layer)) {
      AddIfTaken(object, switches.paths_only,
                 [&](Handle taken) { return IsInSlant(taken, slant, switches.whole_objects); });
    }
  });
  return true;
}

int RubSlantBand(host::ClientPoint cursor, void* data, int /*mode*/, int phase) {
  auto* band = static_cast<SlantBox*>(data);
  if (band == nullptr) return 0;
  constexpr int kKeyPhase = 3;
  constexpr double kReach = 10.0;
  // Corner 0 is the click and corner 2 the cursor; 1 and 3 follow from these two and the band's
  // direction.
  auto& [p0, p1, p2, p3] = band->corners;
  p2 = host::ScreenToWorld(cursor);
  // The key is read only in this phase; in other phases the last state stands.
  if (phase == kKeyPhase) {
    band->ctrl_state = host::GetKeyState(host::VirtualKey::kControl) ? 1.0 : 0.0;
  }
  // While the Ctrl state is set, the drag defines the direction and the band folds into the line
  // from click to cursor.
  if (band->ctrl_state != 0.0) {
    band->direction = host::DirectionVector(p0, p2);
    p1 = p0;
    p3 = p2;
  } else {
    // The kept direction now fixes the sides, and both corners are feet of perpendiculars, so the
    // band is a turned rectangle: click (0, 0), cursor (4, 3) and direction (1, 0) give (4, 0) and
    // (0, 3). The reach only names a second point on the line; its length does not alter the
    // projection.
    p1 = host::ProjectPointOnLine(p2, p0, p0 + band->direction * kReach);
    p3 = host::ProjectPointOnLine(p0, p2, p2 + band->direction * kReach);
  }
  return 1;
}

bool SelectEntitiesInBox(Point2D click, host::FuncStatus& status, MarqueeSwitches switches) {
  host::ShowPrompt(kBoxPrompt);
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  tool.SetRubberBand(&host::RubMarquee, &click);
  tool.SetFlag2();
  tool.SetFlag4();
  const Point2D released = host::GetUserPoint(status);
  if (status.status != host::StatusWord::kPoint) return false;
  // The drag may go in any direction: click (5, 1) and release (2, 4) give the box from (2, 1) to
  // (5, 4).
  const Box2D marquee = host::MinMaxOfPoints(click, released);
  const auto passes = [&](Handle object) {
    return switches.containment ? IsInside(object, marquee, switches.whole_objects)
                                : Touches(object, marquee, switches.whole_objects);
  };
  const auto test_list = [&](Handle list) {
    for (Handle object : host::Members(list)) {
      // A group member is not taken by itself; its group is tested as a unit below, in drawing
      // mode only.
      if (host::GetEntityRecord(object).group != 0) continue;
      AddIfTaken(object, switches.paths_only, passes);
    }
  };
  ForUsableLayers(test_list);
  const host::HostState& state = host::GetHostState();
  if (state.display_mode == host::DisplayMode::kDrawing) {
    for (Handle group : host::Members(host::lists::kGroups)) {
      const bool taken =
          switches.containment ? IsInside(group, marquee, true) : Touches(group, marquee, true);
      if (taken && host::IsLayerWordSet(host::GetEntityRecord(group).group)) {
        host::AddToSelection(group);
        host::ToggleSelectionMarks(group);
      }
    }
    // Guides have to be both visible and unlocked, and then pass through the same test as the
    // layer objects, group check and paths_only included.
    if (!state.guides_locked && !state.guides_hidden) test_list(host::lists::kGuides);
  }
  if (state.display_mode == host::DisplayMode::kPanelView && !switches.paths_only) {
    test_list(host::lists::kRegistrationMarks);
  }
  return true;
}

}  // namespace tormid
