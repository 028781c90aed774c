#include "kelvra/effects/pen_fill/crossing_check.h"

#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/kernel/primitives/vectors.h"
#include "kelvra/kernel/trace.h"

namespace kelvra {

namespace {

// Parallel directions are judged tighter than crossings, sides looser.
constexpr double kParallelShare = 0.3;
constexpr double kSideFactor = 5.0;
constexpr double kLastChanceShare = 0.1;
constexpr std::int16_t kUndecidedEndSide = 0;
constexpr std::int16_t kUndecidedStartSide = 1;

bool OnLineElement(const FillCrossing& crossing) {
  const Result<ElementRef> element = ElementAt(crossing.outline_path(), crossing.on_outline.slot);
  return element.ok() && element->type == ElementType::kLine;
}

bool IsParallel(DirectionKind kind) { return kind != DirectionKind::kNotParallel; }

Result<Point2D> NearDirection(const FillCrossing& crossing, ApproachSide side) {
  return DirectionNearCrossing(*crossing.outline, crossing.on_outline, crossing.point, side);
}

/// The tangent on one side and how it lies to the line; on a curve a parallel tangent is not
/// trusted and the chord direction a short way off stands in for it.
struct SideDirection {
  Point2D tangent;
  DirectionKind relation = DirectionKind::kNotParallel;
};
Result<SideDirection> MeasureSide(const FillCrossing& crossing, Point2D tangent, Point2D line,
                                  double tolerance, ApproachSide side) {
  SideDirection measured{tangent, DirectionRelation(line, tangent, kParallelShare * tolerance)};
  if (IsParallel(measured.relation) && !OnLineElement(crossing)) {
    const Result<Point2D> near = NearDirection(crossing, side);
    if (!near.ok()) return near.code();
    measured = {*near, DirectionKind::kNotParallel};
  }
  return measured;
}

/// On which side of the line (0 below the sweep from behind the line to its direction, 1
/// above) the outline runs off it; on a curve an undecided answer is asked again with the chord
/// direction. None when still undecided.
Result<std::optional<std::int16_t>> OffLineSide(const FillCrossing& crossing, Point2D line,
                                                Point2D off_line, bool turned, ApproachSide side,
                                                double tolerance) {
  const double along = Atan2Guarded(line.y, line.x, 0.0);
  auto side_of = [&](Point2D direction, double tol) {
    return AngleBetween(along + kPi, along, Atan2Guarded(direction.y, direction.x, 0.0), tol);
  };
  std::optional<std::int16_t> found = side_of(off_line, kSideFactor * tolerance);
  if (!found && !OnLineElement(crossing)) {
    const Result<Point2D> near = NearDirection(crossing, side);
    if (!near.ok()) return near.code();
    found = side_of(turned ? -*near : *near, tolerance);
  }
  return found;
}

MeetingKind ByTurnOrder(Point2D line, Point2D in, Point2D out, double tolerance) {
  return TurnOrderTest(line, line, in, out, tolerance);
}

}  // namespace

Result<Point2D> DirectionNearCrossing(const ContourRecord& contour, PathPosition at, Point2D point,
                                      ApproachSide side) {
  Result<Point2D> found = DirectionNearPosition(*contour.path, at.slot, at.t, point, side);
  const ContourRecord* neighbour = &contour;
  while (found.code() == Code::kDegenerate) {
    neighbour =
        static_cast<const ContourRecord*>(side == SideIncoming ? neighbour->prev : neighbour->next);
    if (neighbour == &contour) break;
    if (!neighbour->path) continue;
    const PathRecord& path = *neighbour->path;
    if (side == SideIncoming) {
      const Result<std::int32_t> last = LastElementStart(path);
      if (!last.ok()) return last.code();
      found = NodeDirection(path, *last, side, path.points.back());
    } else {
      found = NodeDirection(path, 0, side, path.points.front());
    }
  }
  return found;
}

Result<MeetingKind> VC_CrossChkOnIntPt(const FillCrossing& crossing, Point2D line, double tolerance,
                                       LeftSide& left_side) {
  const PathRecord& outline = crossing.outline_path();
  const Result<Point2D> in =
      EvalPathAtSide(outline, crossing.on_outline, crossing.point, SideIncoming);
  if (!in.ok()) return in.code();
  const Result<Point2D> out =
      EvalPathAtSide(outline, crossing.on_outline, crossing.point, SideOutgoing);
  if (!out.ok()) return out.code();
  if (ByTurnOrder(line, *in, *out, tolerance) == MeetingKind::kCross) return MeetingKind::kCross;

  const Result<SideDirection> arriving = MeasureSide(crossing, *in, line, tolerance, SideIncoming);
  if (!arriving.ok()) return arriving.code();
  const Result<SideDirection> leaving = MeasureSide(crossing, *out, line, tolerance, SideOutgoing);
  if (!leaving.ok()) return leaving.code();
  const DirectionKind r_in = arriving->relation;
  const DirectionKind r_out = leaving->relation;

  // The outline runs on the line through the meeting, one way or the other.
  if (r_in == r_out && IsParallel(r_in)) return MeetingKind::kTouch;

  // The stretch along the line lies before the meeting: it ends here.
  if (r_in == DirectionKind::kSameSense || r_out == DirectionKind::kOpposite) {
    const bool from_leaving = r_in == DirectionKind::kSameSense;
    const Point2D off_line = from_leaving ? leaving->tangent : -arriving->tangent;
    const Result<std::optional<std::int16_t>> side =
        OffLineSide(crossing, line, off_line, !from_leaving,
                    from_leaving ? SideOutgoing : SideIncoming, tolerance);
    if (!side.ok()) return side.code();
    const std::int16_t end_side = side->value_or(kUndecidedEndSide);
    if (left_side) {
      const bool same_side = end_side == *left_side;
      left_side.reset();
      // Came to the line and went off it on one side: a touch.
      return same_side ? MeetingKind::kTouch : MeetingKind::kCross;
    }
    Trace("VC_CrossChkOnIntPt: warning--get out_leftside unsuccessful!");
  } else if (r_out == DirectionKind::kSameSense || r_in == DirectionKind::kOpposite) {
    // The stretch lies after the meeting: it starts here, and is decided at its end.
    const bool from_arriving = r_out == DirectionKind::kSameSense;
    const Point2D off_line = from_arriving ? -arriving->tangent : leaving->tangent;
    const Result<std::optional<std::int16_t>> side =
        OffLineSide(crossing, line, off_line, from_arriving,
                    from_arriving ? SideIncoming : SideOutgoing, tolerance);
    if (!side.ok()) return side.code();
    left_side = side->value_or(kUndecidedStartSide);
    return MeetingKind::kTouch;
  } else if (left_side) {
    Trace("VC_CrossChkOnIntPt: warning--the old leftside flag is not right!");
  }
  return ByTurnOrder(line, arriving->tangent, leaving->tangent, kLastChanceShare * tolerance);
}

}  // namespace kelvra
