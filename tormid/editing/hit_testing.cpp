/*
 * Finds what lies under a point by giving each candidate object a HitCode and ranking the codes.
 * FindObject walks the selection, the layers and then at most one extra list, and asks an
 * ObjectTest, which sends each kind to an outline, box or container test and comes back to itself
 * for the members of containers. A hit ends the search at once, while near and inside answers wait
 * in Candidates until the lists are done. The path functions make a second, finer walk over one
 * path's nodes, and the polygon test at the end serves the slanted marquee.
 */
#include "tormid/editing/hit_testing.h"

#include <cmath>

#include "host/entities.h"
#include "host/geometry.h"
#include "host/layers.h"
#include "host/path_queries.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/text.h"
#include "tormid/editing/region_inside.h"

namespace tormid {

namespace {

using host::EntityKind;
using host::EntityRecord;
using host::Handle;
using host::HitResult;
using host::Point2D;
using host::SubKind;

constexpr double kZeroAngle = 1e-8;
/// The scratch list that an ellipse is converted into for its test.
constexpr Handle kEllipseScratch = 27;

/// Turns the point by minus the angle about the centre, unless the angle is zero.
Point2D Unrotated(Point2D point, Point2D centre, double angle) {
  // Turning by minus the angle lays the figure straight, so later tests can use upright boxes:
  // with angle 90 degrees about (0, 0), the point (0, 2) becomes (2, 0).
  if (host::IsNearlyEqual(angle, 0.0, kZeroAngle)) return point;
  const Point2D turn = host::AngleToUnitVector(-angle);
  const Point2D offset = point - centre;
  return centre +
         Point2D{offset.x * turn.x - offset.y * turn.y, offset.x * turn.y + offset.y * turn.x};
}

/// One search: the point, its tolerances, and the outline tests that write the running
/// distance on a near report.
class ObjectTest {
 public:
  ObjectTest(Point2D point, Tolerances tolerances) : point_(point), tolerances_(tolerances) {}

  // Callers read the running distance only after a near answer. With inside false, closed paths,
  // rectangles and panel frames stay silent about their interior; a text answers inside either
  // way.
  HitCode Test(Handle object, bool inside, double& running) const {
    const EntityRecord& record = host::GetEntityRecord(object);
    switch (record.kind) {
      case EntityKind::kLine:
        return Outline(host::IntersectSegmentCurve(record.first(), record.second(), point_,
                                                   tolerances_.near, tolerances_.hit),
                       running);
      case EntityKind::kEllipse:
        return Ellipse(object, record, inside, running);
      case EntityKind::kArc:
        return Arc(record, running);
      case EntityKind::kRectangle:
        return RotatedBox(CentredBox(record), record.angle, inside, running);
      case EntityKind::kStartNode:
        return Outline(
            host::HitTestPoint(point_, record.first(), tolerances_.near, tolerances_.hit), running);
      case EntityKind::kLineNode:
        return Outline(
            host::IntersectSegmentCurve(host::GetNodePoint(record.previous), record.first(), point_,
                                        tolerances_.near, tolerances_.hit),
            running);
      case EntityKind::kCurveNode:
        return CurveNode(record, running);
      case EntityKind::kContainer:
        return Container(object, record, inside, running);
      case EntityKind::kPanel:
        if (const auto frame = host::GetRotatedFrame(object)) {
          return RotatedBox(FrameBox(*frame), frame->angle, inside, running);
        }
        return HitCode::kNothing;
      default:
        return HitCode::kNothing;
    }
  }

  /// The members of a list: a hit stops the walk; a near member lowers the parent's running
  /// distance and the walk starts afresh for the next member.
  HitCode TestChildren(Handle list, bool inside, double& running) const {
    HitCode code = HitCode::kNothing;
    // Each member measures into its own value, so a farther member cannot raise the parent's
    // distance: with running at 0.05, members at 0.08 and 0.03 leave 0.05 and then 0.03. The code
    // is that of the last member that answered, so inside after near gives inside.
    double own = tolerances_.near;
    for (Handle member : host::Members(list)) {
      switch (Test(member, inside, own)) {
        case HitCode::kHit:
          return HitCode::kHit;
        case HitCode::kNear:
          code = HitCode::kNear;
          if (running > own) running = own;
          own = tolerances_.near;
          break;
        case HitCode::kInside:
          code = HitCode::kInside;
          break;
        case HitCode::kNothing:
          break;
      }
    }
    return code;
  }

 private:
  static host::Box2D CentredBox(const EntityRecord& record) {
    const Point2D centre = record.first();
    const Point2D half = record.second();
    return {centre - half, centre + half};
  }
  static host::Box2D FrameBox(const host::Frame& frame) {
    return {frame.centre - frame.half_sizes, frame.centre + frame.half_sizes};
  }

  HitCode Outline(host::PointHit found, double& running) const {
    switch (found.hit) {
      case HitResult::kHit:
        return HitCode::kHit;
      case HitResult::kNear:
        // The distance replaces the running value even when it is larger; comparing it with the
        // best so far is left to the callers.
        running = found.distance;
        return HitCode::kNear;
      case HitResult::kMiss:
        break;
    }
    return HitCode::kNothing;
  }

  HitCode Ellipse(Handle object, const EntityRecord& record, bool inside, double& running) const {
    const Point2D centre = record.first();
    const Point2D offset = Unrotated(point_, centre, record.angle) - centre;
    const double rx = record.x1 + tolerances_.near;
    const double ry = record.y1 + tolerances_.near;
    // A cheap rejection against the ellipse with both half sizes grown by the near tolerance: half
    // sizes 2 and 1 with tolerance 0.5 let an offset of (2.4, 0) through, since 5.76 / 6.25 is
    // below 1.
    if (offset.x * offset.x / (rx * rx) + offset.y * offset.y / (ry * ry) - 1.0 > 0.0) {
      return HitCode::kNothing;
    }
    // The scratch list is reused, so it is emptied first, or left-over members would be tested
    // too, and again afterwards whether or not the copy succeeded.
    host::ClearEntityList(kEllipseScratch);
    HitCode code = HitCode::kNothing;
    if (host::CopyEntityAsPaths(object, kEllipseScratch)) {
      code = TestChildren(kEllipseScratch, inside, running);
    }
    host::ClearEntityList(kEllipseScratch);
    return code;
  }

  HitCode Arc(const EntityRecord& record, double& running) const {
    const auto* arc = record.As<host::ArcDetail>();
    if (arc == nullptr || !record.box().Grown(tolerances_.near).Contains(point_)) {
      return HitCode::kNothing;
    }
    return Outline(host::HitTestArc(arc->centre, arc->radius, arc->start, arc->sweep, point_,
                                    tolerances_.near, tolerances_.hit),
                   running);
  }

  HitCode CurveNode(const EntityRecord& record, double& running) const {
    const auto* control = record.As<host::CurveControl>();
    if (control == nullptr || !record.box().Grown(tolerances_.near).Contains(point_)) {
      return HitCode::kNothing;
    }
    const host::Cubic curve{host::GetNodePoint(record.previous), control->control1,
                            control->control2, control->end};
    const double distance = host::NearestPointOnCurve(curve, point_).distance;
    return Outline({Classify(distance), distance}, running);
  }

  HitCode Container(Handle object, const EntityRecord& record, bool inside, double& running) const {
    switch (record.sub_kind()) {
      case SubKind::kText:
        return PathText(object, running);
      case SubKind::kPanelLayout:
        if (const auto frame = host::GetPanelLayoutFrame(object)) {
          return RotatedBox(FrameBox(*frame), frame->angle, inside, running);
        }
        return HitCode::kNothing;
      default:
        break;
    }
    if (!record.box().Grown(tolerances_.near).Contains(point_)) return HitCode::kNothing;
    const HitCode code = TestChildren(record.child, inside, running);
    // The interior counts only when no member answered, and only for a closed path, since an open
    // one has no inside.
    if (code == HitCode::kNothing && inside && record.sub_kind() == SubKind::kPath &&
        host::IsClosedPath(object) && IsInsideOrOnOutline(object, point_)) {
      return HitCode::kInside;
    }
    return code;
  }

  /// A text by its frame first; then on its baseline, or inside its band or frame.
  HitCode PathText(Handle object, double& running) const {
    const std::optional<host::PathTextFrame> text = host::GetPathTextFrame(object);
    if (!text) return HitCode::kNothing;
    // Inside is asked for whatever the caller wants, since with false a point well within the
    // frame would give kNothing and the text would be missed. The frame only lets the point in;
    // the baseline then decides between hit, near and inside.
    const HitCode code = RotatedBox(FrameBox(text->frame), text->frame.angle, true, running);
    if (code == HitCode::kNothing) return code;
    if (const std::optional<host::ArcTextBand> band = host::GetArcTextBand(object)) {
      const host::PointHit on_baseline =
          host::HitTestArc(band->centre, band->baseline_radius, band->start, band->sweep, point_,
                           tolerances_.near, tolerances_.hit);
      if (on_baseline.hit != HitResult::kMiss) return Outline(on_baseline, running);
      return InBand(*band) ? HitCode::kInside : HitCode::kNothing;
    }
    const HitCode on_baseline =
        Outline(host::IntersectSegmentCurve(text->baseline_start, text->baseline_end, point_,
                                            tolerances_.near, tolerances_.hit),
                running);
    // Straight text is found inside anywhere in its frame, the near margin included.
    return on_baseline == HitCode::kNothing ? HitCode::kInside : on_baseline;
  }

  bool InBand(const host::ArcTextBand& band) const {
    const double distance = host::PointDistance(band.centre, point_);
    if (distance < band.inner_radius || distance > band.outer_radius) return false;
    // A point for which no angle exists, as at the centre itself, lies outside the band.
    const std::optional<double> angle = host::GetLineAngle(band.centre, point_);
    return angle && host::IsAngleInSweep(*angle, band.start, band.sweep);
  }

  /// The frame's sides and inside: a hit near a side, inside (when asked) well within it.
  HitCode RotatedBox(const host::Box2D& box, double angle, bool inside, double& running) const {
    const Point2D point = Unrotated(point_, box.Centre(), angle);
    // Nested boxes sort the point. For a box from 0 to 10 with tolerances 0.5 and 0.1, at mid
    // height x = 10.05 is a hit, 9.7 is near at 0.3, 9.0 is inside and 10.6 is nothing.
    if (!box.Grown(tolerances_.near).Contains(point)) return HitCode::kNothing;
    if (box.Grown(tolerances_.hit).Contains(point) &&
        !box.Grown(-tolerances_.hit).Contains(point)) {
      return HitCode::kHit;
    }
    if (box.Grown(-tolerances_.near).Contains(point)) {
      return inside ? HitCode::kInside : HitCode::kNothing;
    }
    const Point2D corners[] = {
        box.min, {box.min.x, box.max.y}, box.max, {box.max.x, box.min.y}, box.min};
    // The first side in order that reports near gives the distance. Off a corner of the box above,
    // (10.4, 10.4) is about 0.57 away and no side reports it; the answer is still near and running
    // keeps its value.
    for (int side = 0; side < 4; ++side) {
      const host::PointHit found = host::IntersectSegmentCurve(
          corners[side], corners[side + 1], point, tolerances_.near, tolerances_.hit);
      if (found.hit == HitResult::kNear) {
        running = found.distance;
        break;
      }
    }
    return HitCode::kNear;
  }

  HitResult Classify(double distance) const {
    return distance <= tolerances_.hit    ? HitResult::kHit
           : distance <= tolerances_.near ? HitResult::kNear
                                          : HitResult::kMiss;
  }

  Point2D point_;
  Tolerances tolerances_;
};

/// The candidates of one search beside its hit.
struct Candidates {
  Handle near = host::kNoHandle;
  double best = 0.0;  // the best near distance
  Handle inside = host::kNoHandle;
};

/// Tests the objects of a list as the layers are tested: the running distance starts at the
/// near tolerance and is not reset between them. Gives the object hit, if any.
Handle SearchList(const ObjectTest& test, Handle list, Tolerances tolerances,
                  Candidates& candidates) {
  double running = tolerances.near;
  for (Handle object : host::Members(list)) {
    // Inside is not asked for here, so kInside can come only from a text, by itself or as a member
    // of a container.
    switch (test.Test(object, false, running)) {
      case HitCode::kHit:
        return object;
      case HitCode::kNear:
        // Best starts at the near tolerance and the test is strict: a distance exactly at the
        // tolerance is not recorded, and of two equal distances the earlier object stays.
        if (running < candidates.best) {
          candidates.best = running;
          candidates.near = object;
        }
        break;
      case HitCode::kInside:
        candidates.inside = object;
        break;
      case HitCode::kNothing:
        break;
    }
  }
  return host::kNoHandle;
}

Handle FindObject(Point2D point, Tolerances tolerances, bool with_inside) {
  const ObjectTest test(point, tolerances);
  Candidates candidates;
  candidates.best = tolerances.near;
  // Only a hit or an inside answer counts for the selection; a selected object that is merely near
  // gets no precedence and has to win through its list below.
  for (Handle selected : host::SelectedObjects()) {
    double running = tolerances.near;
    const HitCode code = test.Test(selected, true, running);
    if (code == HitCode::kHit) return selected;
    if (code == HitCode::kInside) candidates.inside = selected;
  }
  for (Handle layer = host::GetFirstLayer(); layer != host::kNoHandle;
       layer = host::GetEntityRecord(layer).next) {
    if (host::GetLayerState(layer) == host::ColorState::kHidden) continue;
    if (Handle hit = SearchList(test, layer, tolerances, candidates)) return hit;
  }
  const host::HostState& state = host::GetHostState();
  // The registration marks and the guides exclude each other: panel view does not test the guides,
  // even unlocked ones.
  if (state.display_mode == host::DisplayMode::kPanelView) {
    if (Handle hit = SearchList(test, host::lists::kRegistrationMarks, tolerances, candidates)) {
      return hit;
    }
  } else if (!state.guides_locked) {
    if (Handle hit = SearchList(test, host::lists::kGuides, tolerances, candidates)) return hit;
  }
  if (candidates.near != host::kNoHandle) return candidates.near;
  // A text's inside answer is dropped here as well unless the caller asked for inside.
  return with_inside ? candidates.inside : host::kNoHandle;
}

}  // namespace

Tolerances ViewTolerances() {
  const host::ViewRecord& view = host::GetViewRecord();
  return {view.near_tolerance, view.hit_tolerance};
}

Handle SelectEntity(Point2D point, Tolerances tolerances, PickSwitches switches) {
  const Handle found = FindObject(point, tolerances, switches.inside);
  if (found != host::kNoHandle && switches.group && host::GetEntityRecord(found).group != 0) {
    return host::GetGroupOfMember(found);
  }
  return found;
}

std::optional<PathPlace> ClosestPointOnThePath(Point2D point, Handle path) {
  const Tolerances tolerances = ViewTolerances();
  Point2D previous;
  // The previous point carries the end of one segment to the next, so each node kind that draws
  // has to advance it; a curve node without control points leaves it unchanged.
  for (Handle node : host::Members(host::GetEntityRecord(path).child)) {
    const EntityRecord& record = host::GetEntityRecord(node);
    switch (record.kind) {
      case EntityKind::kStartNode:
        if (host::ArePointsNear(point, record.first(), tolerances.near)) {
          return PathPlace{record.first(), node};
        }
        previous = record.first();
        break;
      case EntityKind::kLineNode:
        if (host::IntersectSegmentCurve(previous, record.first(), point, tolerances.near,
                                        tolerances.hit)
                .hit != HitResult::kMiss) {
          // Acceptance uses the segment, the snap its whole line: on a segment from (0, 0) to (10,
          // 0), an accepted point (10.3, 0.1) snaps to (10.3, 0), past the end.
          return PathPlace{host::ProjectPointOnLine(point, previous, record.first()), node};
        }
        previous = record.first();
        break;
      case EntityKind::kCurveNode: {
        const auto* control = record.As<host::CurveControl>();
        if (control == nullptr) break;
        // The stored box saves the nearest-point search for distant curves. This relies on the box
        // being kept in step with the segment; a stale box would hide the curve from the search.
        if (record.box().Grown(tolerances.near).Contains(point)) {
          const host::NearestPoint nearest = host::NearestPointOnCurve(
              {previous, control->control1, control->control2, control->end}, point);
          if (nearest.distance <= tolerances.near) return PathPlace{nearest.point, node};
        }
        previous = control->end;
        break;
      }
      default:
        break;
    }
  }
  return std::nullopt;
}

std::optional<PathPick> IsThisPointOnAPath(Point2D point, Handle path) {
  if (path != host::kNoHandle) {
    const std::optional<PathPlace> place = ClosestPointOnThePath(point, path);
    if (!place) return std::nullopt;
    return PathPick{path, *place};
  }
  // No switches are set, so neither a group nor a mere inside answer can come back. The search may
  // still return another kind of object, hence the check for a path; a path given by the caller is
  // not checked.
  const Handle found = SelectEntity(point, ViewTolerances(), {});
  if (found == host::kNoHandle || !host::IsPathEntity(found)) return std::nullopt;
  const std::optional<PathPlace> place = ClosestPointOnThePath(point, found);
  if (!place) return std::nullopt;
  return PathPick{found, *place};
}

bool PtInSlantExtent(const SlantExtent& extent, Point2D point, double tolerance) {
  if (!extent.box.Grown(tolerance).Contains(point)) return false;
  int crossings = 0;
  // Counts the edges to the left of the point. For corners (0, 0), (0, 4), (4, 4), (4, 0) the
  // point (1, 2) has one, so it is inside; (0, 2) counts its own edge and is inside, while (4, 2)
  // counts two and is outside.
  for (std::size_t i = 0; i < extent.corners.size(); ++i) {
    const Point2D a = extent.corners[i];
    const Point2D b = extent.corners[(i + 1) % extent.corners.size()];
    if (point.y < std::min(a.y, b.y) || point.y >= std::max(a.y, b.y)) continue;
    const EdgeCrossing crossing = GetXVal(point.y, a, b);
    constexpr double kLeftReach = 2.0;
    // Crossings more than 2 to the left of the box are ignored, which removes the far-left value
    // that GetXVal gives for a nearly horizontal edge.
    if (crossing.x > extent.box.min.x - kLeftReach && crossing.x <= point.x) ++crossings;
  }
  return crossings % 2 == 1;
}

EdgeCrossing GetXVal(double y, Point2D first, Point2D second) {
  const double dy = second.y - first.y;
  // Tested before the division below, which would otherwise be by zero or close to it. On the edge
  // from (0, 0) to (4, 2), height 1 gives 0 + 1 / 2 * 4 = 2.
  if (host::IsNearlyEqual(dy, 0.0, host::kEqualRealTolerance)) {
    return {-host::kEmptyBoxLimit, true};
  }
  return {first.x + (y - first.y) / dy * (second.x - first.x), false};
}

}  // namespace tormid
