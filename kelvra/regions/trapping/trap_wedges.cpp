/*
 * Cuts thin slivers off the contours of one region list where they cross contours of another. For
 * a pair of contours the crossings are computed, sorted along the cut contour, snapped to nodes
 * and taken from the front of the list. At a crossing the cut path is restarted there, rays of
 * several blended directions are tried against it, and a hit leads to the dropped stretch and the
 * closing chord. The cut path and the list of pending crossings are shared state: whenever the
 * path is renumbered, the pending positions must be renumbered with it before the next crossing is
 * handled.
 */
#include "kelvra/regions/trapping/trap_wedges.h"

#include <cmath>
#include <optional>
#include <utility>

#include "kelvra/kernel/intersect/curve_intersection.h"
#include "kelvra/kernel/intersect/segment_intersection.h"
#include "kelvra/kernel/path/cut_join.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/vectors.h"
#include "kelvra/regions/boolean/branch_directions.h"
#include "kelvra/regions/boolean/contour_crossings.h"
#include "kelvra/regions/boolean/crossing_classification.h"
#include "kelvra/regions/region_measure.h"

namespace kelvra {

namespace {

/// The turn-order test's tolerance for a blended ray.
constexpr double kTurnTolerance = 1e-8;
/// The blends tried: the cut contour's weight u grows towards 1 while it stays below this.
constexpr double kLastBlend = 0.95;
constexpr double kFirstBlend = 0.5;
/// Parameters this near 1 are an element's end, and this near 0 its start.
constexpr double kAtElementEnd = 0.9999;
constexpr double kAtElementStart = 1e-4;
constexpr double kNearOne = 1e-4;
/// A rotation at an element's end skips to the next element when its start is this near.
constexpr double kNextStartDistance = 5e-9;

// Strict order along the path: equal positions are not before one another. The users of this test
// rely on that to decide what happens to a crossing exactly at the hit.
bool Before(PathPosition a, PathPosition b) {
  return a.slot < b.slot || (a.slot == b.slot && a.t < b.t);
}

/// The slots that the element starting at `slot` adds: 1 for a line, 3 for a cubic.
Result<std::int32_t> ElementSize(const PathRecord& path, std::int32_t slot) {
  // An element's type is read from the code of the slot after its start, so the path's last slot
  // starts no element and is refused.
  if (slot + 1 >= path.slot_count()) return Code::kBadArgument;
  const ElementCode code = path.code(slot + 1);
  if (code != ElementCode::kLineEnd && code != ElementCode::kControl) return Code::kBadArgument;
  return StepByElementType(code, 0);
}

// The crossings were computed with the cut contour first, so its place is position_a and the other
// contour's is position_b. Both sides are needed because the direction can jump at a node.
Result<CrossingDirections> DirectionsAt(const CrossingRecord& x, const PathRecord& cut,
                                        const PathRecord& other) {
  CrossingDirections d;
  const std::pair<Point2D*, ApproachSide> cut_sides[] = {{&d.c_in, SideIncoming},
                                                         {&d.c_out, SideOutgoing}};
  for (const auto& [into, side] : cut_sides) {
    Result<Point2D> v = EvalPathAtSide(cut, x.position_a(), x.point, side);
    if (!v) return v.code();
    *into = *v;
  }
  const std::pair<Point2D*, ApproachSide> other_sides[] = {{&d.k_in, SideIncoming},
                                                           {&d.k_out, SideOutgoing}};
  for (const auto& [into, side] : other_sides) {
    Result<Point2D> v = EvalPathAtSide(other, x.position_b(), x.point, side);
    if (!v) return v.code();
    *into = *v;
  }
  return d;
}

/// How far along the cut path (before it is rotated) the search for a hit may run: the stretch
/// between x and its neighbouring crossing on the wedge's side.
Result<std::int32_t> WedgeSearchSpan(WedgeSideCode side, bool first, const CrossingRecord& x,
                                     const CrossingList& rest, const PathRecord& path) {
  // All slots here are in the numbering before the rotation, which is why the caller must ask for
  // the span first.
  const Result<std::int32_t> x_size = ElementSize(path, x.slot_a);
  if (!x_size) return x_size.code();
  const std::int32_t last_slot = path.slot_count() - 1;
  if (side == WedgeSideCode::kForward) {
    // A crossing at its element's end leaves nothing of that element ahead, so the element is not
    // counted. With lines, x in slot 2 at 0.5 and the next crossing in slot 5, the span is 5 - 2 -
    // 0 + 1 = 4: the rest of element 2, then 3, 4 and 5. With x at 1.0 it is 3.
    const std::int32_t x_end = x.t_a > kAtElementEnd ? *x_size : 0;
    if (const CrossingRecord* n = rest.front()) {
      const Result<std::int32_t> n_size = ElementSize(path, n->slot_a);
      if (!n_size) return n_size.code();
      return n->slot_a - x.slot_a - x_end + *n_size;
    }
    return last_slot - x.slot_a - x_end;
  }
  const std::int32_t x_part = x.t_a > kAtElementStart ? *x_size : 0;
  // The stretch behind the first crossing wraps round the path's start to the last crossing. With
  // lines, last slot 9, that crossing in slot 7 at 0.5 and x in slot 2 at 0.5, the span is (9 - 7
  // - 0) + (2 + 1) = 5: elements 7, 8, 0, 1 and 2.
  if (first) {
    const CrossingRecord* p = rest.back();
    if (!p) return Code::kEmpty;
    const Result<std::int32_t> p_size = ElementSize(path, p->slot_a);
    if (!p_size) return p_size.code();
    const std::int32_t p_end = p->t_a > kAtElementEnd ? *p_size : 0;
    return (last_slot - p->slot_a - p_end) + (x.slot_a + x_part);
  }
  // An earlier crossing has already restarted the path, so the stretch behind x reaches back to
  // slot 0. The one slot more takes in the chord that a forward cut leaves at the path's end.
  return x.slot_a + 1 + x_part;
}

/// The path re-started at x; the crossings still in the list follow.
Code RotatePathToCrossing(const CrossingRecord& x, CrossingList& rest, PathRecord& path) {
  const std::int32_t k = x.slot_a;
  const double t0 = x.t_a;
  std::int32_t shift = k;
  // When x sits on an element's end, the restarted path begins with the following element, so
  // slots must shift by that element's start instead of by k. The distance check confirms that the
  // following element really starts at x.
  if (std::fabs(t0 - 1.0) < kNearOne) {
    const Result<std::int32_t> size = ElementSize(path, k);
    if (!size) return size.code();
    const std::int32_t next = k + *size;
    if (next < path.slot_count() - 1 &&
        host::PointDistance(path.point(next), x.point) < kNextStartDistance) {
      shift = next;
    }
  }
  Result<PathHalves> halves = ExtractSubPaths(path, x.position_a(), x.point);
  if (!halves) return halves.code();
  // The part after x comes first and the part before it last, so x is both start and end of the
  // new path. The forward search can then begin at slot 0 and the backward one at the last
  // element.
  Result<PathRecord> joined = JoinPaths(&halves->after, &halves->before);
  if (!joined) return joined.code();
  path = std::move(*joined);
  for (CrossingRecord* c : rest) {
    if (c->slot_a == k && shift == k) {
      // A crossing on the same element is re-measured on what is left of it: with t0 = 0.4, a
      // crossing at 0.7 becomes (0.7 - 0.4) / 0.6 = 0.5. The test keeps a t0 of 1 from dividing by
      // zero.
      c->t_a = 1.0 - t0 > 0.0 ? (c->t_a - t0) / (1.0 - t0) : 0.0;
    } else if (c->slot_a == k) {
      // Past the end of X's element lies the start of the next one.
      c->slot_a = shift;
      c->t_a = 0.0;
    }
    // The list is sorted along the path and x was its front, so the remaining crossings lie at or
    // after x and need no wrapping round the end. Their positions on the other contour stay as
    // they are, since that path does not change.
    c->slot_a -= shift;
  }
  return Code::kDone;
}

struct WedgeHit {
  std::int32_t slot = 0;
  // Counted on the path as rotated to the crossing, before the cut.
  PathPosition position;
  Point2D point;
};

/// Where the ray near-far meets the element at `slot`: the hit nearest the element's start
/// (forward) or end (backward), none when they do not meet cleanly.
Result<std::optional<WedgeHit>> HitOnElement(Point2D near, Point2D far, const PathRecord& path,
                                             std::int32_t slot, WedgeSideCode side) {
  const Result<ElementRef> element = ElementAt(path, slot);
  if (!element) return element.code();
  // Stands for element types that are neither line nor cubic: they make the search fail instead of
  // counting as a miss.
  Result<Hits> found = Code::kBadArgument;
  if (element->type == ElementType::kLine) {
    found = IntersectLineSegments({near, far}, {element->start(), element->end()},
                                  Overlaps::kIgnore, kRayTolerance);
  } else if (element->type == ElementType::kCubic) {
    found = IntersectLineCurve({near, far}, element->cubic(), kRayTolerance, Progress{});
  }
  if (!found) return found.code();
  if (found->kind != HitKind::kCrossing || found->empty()) return std::optional<WedgeHit>{};
  const Hit* pick = &found->hits.front();
  for (const Hit& h : found->hits) {
    // t_b is the parameter on the path's element. For hits at 0.2 and 0.7, forward takes 0.2 and
    // backward 0.7, in both cases the one reached first when walking away from the crossing.
    const bool better = side == WedgeSideCode::kForward ? h.t_b < pick->t_b : h.t_b > pick->t_b;
    if (better) pick = &h;
  }
  return std::optional<WedgeHit>{WedgeHit{slot, {slot, pick->t_b}, pick->point}};
}

/// The first element from the path's start, below the span, that the ray meets.
Result<std::optional<WedgeHit>> FindWedgeHitForward(Point2D near, Point2D far, std::int32_t span,
                                                    const PathRecord& path) {
  for (std::int32_t slot = 0; slot < span && slot < path.slot_count() - 1;) {
    Result<std::optional<WedgeHit>> hit =
        HitOnElement(near, far, path, slot, WedgeSideCode::kForward);
    // The walk ends at the first element hit, even if the ray meets a later element closer to its
    // own start: distance along the path decides, not distance along the ray.
    if (!hit || hit->has_value()) return hit;
    const Result<std::int32_t> next = NextElementStart(path, slot);
    if (!next) return next.code();
    slot = *next;
  }
  return std::optional<WedgeHit>{};
}

/// The first element from the path's end backward, down to the span, that the ray meets.
Result<std::optional<WedgeHit>> FindWedgeHitBackward(Point2D near, Point2D far, std::int32_t span,
                                                     const PathRecord& path) {
  // With 10 slots of lines and a span of 4 the lowest start is 5, so elements 8, 7, 6 and 5 are
  // tried.
  const std::int32_t lowest = std::max<std::int32_t>(0, path.slot_count() - 1 - span);
  Result<std::int32_t> slot = LastElementStart(path);
  if (!slot) return slot.code();
  while (*slot >= lowest) {
    Result<std::optional<WedgeHit>> hit =
        HitOnElement(near, far, path, *slot, WedgeSideCode::kBackward);
    if (!hit || hit->has_value()) return hit;
    if (*slot == 0) break;
    slot = PreviousElementStart(path, *slot);
    if (!slot) return slot.code();
  }
  return std::optional<WedgeHit>{};
}

/// For crossings that run through: a hit stands only where the cut path leaves it clearly on
/// the side that the reject flag names.
Result<bool> WedgeHitRejected(bool reject, Point2D d, const PathRecord& path, const WedgeHit& hit) {
  const Result<Point2D> leaving = EvalPathAtSide(path, hit.position, hit.point, SideOutgoing);
  if (!leaving) return leaving.code();
  const double q = Cross2D(*leaving, d);
  // With the flag clear the cross product must exceed the margin, with it set it must lie below
  // the negative margin. A path leaving nearly parallel to the ray, within the margin either way,
  // is rejected in both cases.
  const bool stands = (q > kHitSideMargin && !reject) || (q < -kHitSideMargin && reject);
  return !stands;
}

/// A forward hit before another crossing still to come would drop that crossing's stretch.
bool PassesALaterCrossing(const WedgeHit& hit, const CrossingList& rest) {
  for (const CrossingRecord* c : rest) {
    if (Before(c->position_a(), hit.position)) return true;
  }
  return false;
}

/// The crossings still to come, brought onto the path as it will be after the cut. A crossing
/// on the dropped stretch is removed, unless the crossing runs through: then no wedge.
Code UpdateCrossingsAfterCut(WedgeSideCode side, CrossingKind kind, const WedgeHit& hit,
                             const PathRecord& path, CrossingList& rest) {
  const PathPosition at = hit.position;
  const auto dropped = [&](const CrossingRecord& c) {
    // The hit's own position counts as dropped on both sides, so a crossing lying exactly there
    // goes with the stretch.
    return side == WedgeSideCode::kForward ? !Before(at, c.position_a())
                                           : !Before(c.position_a(), at);
  };
  // This check runs over the whole list before anything is changed, so that answering kNoWedge
  // leaves the pending crossings matching the rotated, uncut path.
  for (const CrossingRecord* c : rest) {
    if (dropped(*c) && kind == CrossingKind::kThrough) return kNoWedge;
  }
  std::int32_t shift = 0;
  // A forward cut moves the path's start to the hit, so later slots shift down. A backward cut
  // keeps the start at the crossing, and the shift stays 0.
  if (side == WedgeSideCode::kForward) {
    const Result<std::int32_t> size = ElementSize(path, at.slot);
    if (!size) return size.code();
    shift = std::fabs(at.t - 1.0) < kNearOne ? at.slot + *size : at.slot;
  }
  for (CrossingRecord* c : rest) {
    if (dropped(*c)) {
      rest.remove(c);
      continue;
    }
    if (c->slot_a == at.slot) {
      if (side == WedgeSideCode::kForward) {
        c->t_a = shift == at.slot ? (c->t_a - at.t) / (1.0 - at.t) : 0.0;
      } else {
        // Only crossings before the hit get here, so at.t is above their parameter and not 0. A
        // hit at 0.8 turns a crossing at 0.4 into 0.5 on the shortened element.
        c->t_a = c->t_a / at.t;
      }
    }
    c->slot_a -= shift;
  }
  return Code::kDone;
}

/// The rotated path cut at the hit; the part that keeps the crossing's far side stays, and a
/// chord closes it.
Code CutAndCloseAtHit(WedgeSideCode side, const WedgeHit& hit, PathRecord& path) {
  Result<PathHalves> halves = ExtractSubPaths(path, hit.position, hit.point);
  if (!halves) return halves.code();
  // On the rotated path the forward stretch runs from the start to the hit, so the later half is
  // kept. The backward stretch runs from the hit to the end, so the earlier half is kept.
  PathRecord kept =
      side == WedgeSideCode::kForward ? std::move(halves->after) : std::move(halves->before);
  if (!PathEndsMeet(kept)) {
    const Point2D first = kept.points.front();
    const Point2D last = kept.points.back();
    kept.points.push_back(first);
    kept.codes.push_back(ElementCode::kLineEnd);
    // The element count, the per-element boxes and the path's box must grow together with the
    // points and codes, or the chord would be missing from them.
    ++kept.element_count;
    const Box2D chord = MinMaxOfPoints(last, first);
    if (kept.has_element_boxes()) kept.element_boxes.push_back(chord);
    ExtendBBox(chord, kept.box);
  }
  path = std::move(kept);
  return Code::kDone;
}

// Tries the blends in turn and returns the first hit that passes the tests. A miss or a refused
// hit moves on to the next blend, while a failure ends the search; an empty answer means that no
// blend served.
Result<std::optional<WedgeHit>> SearchWedgeHit(WedgeMode mode, CrossingKind kind,
                                               const CrossingDirections& d, double width,
                                               const WedgeSideChoice& choice, std::int32_t span,
                                               Point2D origin, const CrossingList& rest,
                                               const PathRecord& path) {
  const bool short_reach = mode == WedgeMode::kTrap && kind != CrossingKind::kThrough;
  // For a width of 0.5 the ray ends 1.5 from the crossing in trap mode where the contours run
  // together, and 2.0 otherwise.
  const double reach = (short_reach ? kShortReachWidths : kLongReachWidths) * width;
  for (double s = kFirstBlend, u = kFirstBlend; u < kLastBlend; s *= 0.5, u = 1.0 - s) {
    const Result<BlendedDirection> blend = WedgeDirection(mode, kind, u, s, d);
    if (!blend) return blend.code();
    const Point2D near = origin + blend->direction * kRayStartOffset;
    const Point2D far = origin + blend->direction * reach;
    Result<std::optional<WedgeHit>> hit = choice.side == WedgeSideCode::kForward
                                              ? FindWedgeHitForward(near, far, span, path)
                                              : FindWedgeHitBackward(near, far, span, path);
    if (!hit) return hit.code();
    if (!hit->has_value()) continue;
    if (choice.side == WedgeSideCode::kForward && PassesALaterCrossing(**hit, rest)) continue;
    if (kind == CrossingKind::kThrough) {
      const Result<bool> rejected = WedgeHitRejected(choice.reject, blend->direction, path, **hit);
      if (!rejected) return rejected.code();
      if (*rejected) continue;
    }
    return hit;
  }
  return std::optional<WedgeHit>{};
}

/// The area and box of a region whose contours changed.
Code MeasureRegion(RegionRecord& region) {
  const Result<ContourMeasure> measure = ContourArea(region.contours);
  if (!measure) return measure.code();
  region.area = measure->area;
  Box2D box;
  for (const ContourRecord* contour : region.contours) {
    if (contour->path) ExtendBBox(contour->path->box, box);
  }
  region.box = box;
  return Code::kDone;
}

/// The wedges of one cut contour against every region of the other list and their holes.
Result<bool> CutWedgesOnContour(WedgeMode mode, double width, const RegionList& other,
                                ContourRecord& cut, const Progress& progress) {
  bool any = false;
  for (const RegionRecord* q : other) {
    if (const ContourRecord* own = q->contours.front()) {
      const Result<bool> cut_here = CutWedgesAtCrossings(mode, width, *own, cut, progress);
      if (!cut_here) return cut_here.code();
      any = any || *cut_here;
    }
    for (const RegionRecord* hole : q->children) {
      const ContourRecord* own = hole->contours.front();
      if (!own) continue;
      const Result<bool> cut_here = CutWedgesAtCrossings(mode, width, *own, cut, progress);
      if (!cut_here) return cut_here.code();
      any = any || *cut_here;
      // In trap mode the first hole that yields a cut ends the walk over this region's holes; the
      // next region is still tried. In spread mode the remaining holes are tried as well.
      if (*cut_here && mode == WedgeMode::kTrap) break;
    }
  }
  return any;
}

// Only the region's first contour is cut, but the measuring afterwards covers all its contours. An
// unchanged region keeps its area and box.
Code CutWedgesOfRegion(WedgeMode mode, double width, const RegionList& other, RegionRecord& region,
                       const Progress& progress) {
  ContourRecord* own = region.contours.front();
  if (!own || !own->path) return Code::kDone;
  const Result<bool> cut = CutWedgesOnContour(mode, width, other, *own, progress);
  if (!cut) return cut.code();
  return *cut ? MeasureRegion(region) : Code::kDone;
}

}  // namespace

// The incoming pair is tested first, so a crossing where both pairs are parallel counts as
// kSameIn.
CrossingKind KindOfCrossing(const CrossingDirections& d) {
  if (std::fabs(Cross2D(d.c_in, d.k_in)) <= kParallelCross) return CrossingKind::kSameIn;
  if (std::fabs(Cross2D(d.c_out, d.k_out)) <= kParallelCross) return CrossingKind::kSameOut;
  return CrossingKind::kThrough;
}

void SnapCrossingsToNodes(double parameter, double distance, const PathRecord& path,
                          CrossingList& crossings) {
  for (CrossingRecord* c : crossings) {
    const Result<ElementRef> element = ElementAt(path, c->slot_a);
    if (!element || element->type == ElementType::kArc) continue;
    const Point2D start = element->start();
    const Point2D end = element->end();
    if (c->t_a < parameter && host::PointDistance(c->point, start) < distance) {
      c->t_a = 0.0;
      c->point = start;
    } else if (std::fabs(c->t_a - 1.0) < parameter &&
               host::PointDistance(c->point, end) < distance) {
      c->t_a = 1.0;
      c->point = end;
    }
  }
}

// Which contour the growing weight u favours depends on the case: in trap mode with contours
// running together it is the other contour's direction, elsewhere the cut contour's.
Result<BlendedDirection> WedgeDirection(WedgeMode mode, CrossingKind kind, double u, double s,
                                        const CrossingDirections& d) {
  Point2D v;
  if (mode == WedgeMode::kSpread) {
    v = kind == CrossingKind::kSameOut ? d.c_in * u + d.k_in * s : d.c_out * u + d.k_out * s;
  } else if (mode == WedgeMode::kTrap) {
    switch (kind) {
      case CrossingKind::kSameIn:
        v = d.c_in * s - d.k_out * u;
        // The first blend vanishes when, at equal weights, c_in equals k_out; the outgoing
        // direction of the cut contour then replaces the incoming one.
        if (v == Point2D{}) v = d.c_out * s - d.k_out * u;
        break;
      case CrossingKind::kSameOut:
        v = d.c_out * s - d.k_in * u;
        if (v == Point2D{}) v = d.c_in * s - d.k_in * u;
        break;
      case CrossingKind::kThrough:
        v = d.c_out * u - d.k_out * s;
        break;
      default:
        return Code::kBadArgument;
    }
  } else {
    return Code::kBadArgument;
  }
  const MeetingKind turn = TurnOrderTest(d.c_in, d.c_out, v, v, kTurnTolerance);
  const Point2D reference = kind == CrossingKind::kSameIn ? d.c_out : d.c_in;
  // A blend fixes a line, and this picks which way along it the ray points, by the sign against
  // the cut contour. With c_out (1, 0) and k_out (0.8, 0.6), a trap blend at equal weights for
  // kThrough is (0.1, -0.3); if the test says kCross, the cross product -0.3 turns it to (-0.1,
  // 0.3). The turn code returned is the one found before the flip.
  if ((turn == MeetingKind::kCross && Cross2D(d.c_out, v) < 0.0) ||
      (turn == MeetingKind::kTouch && Cross2D(reference, v) < 0.0)) {
    v = -v;
  }
  if (const Code code = NormalizeVector(v); Failed(code)) return Code::kDegenerate;
  return BlendedDirection{v, static_cast<std::int16_t>(turn)};
}

// The side is settled once, from the equal-weight blend, and then holds for all the blends tried
// at the crossing.
Result<WedgeSideChoice> WedgeSide(WedgeMode mode, CrossingKind kind, const CrossingDirections& d) {
  const Result<BlendedDirection> blend = WedgeDirection(mode, kind, kFirstBlend, kFirstBlend, d);
  if (!blend) return blend.code();
  WedgeSideChoice choice;
  if (blend->turn == static_cast<std::int16_t>(MeetingKind::kCross)) {
    const double turn =
        kind == CrossingKind::kSameOut ? Cross2D(d.k_in, d.c_in) : Cross2D(d.k_out, d.c_out);
    // Spread mirrors trap: a positive turn means forward for a trap and backward for a spread.
    const bool forward = (turn > 0.0) == (mode == WedgeMode::kTrap);
    choice.side = forward ? WedgeSideCode::kForward : WedgeSideCode::kBackward;
  } else if (blend->turn == static_cast<std::int16_t>(MeetingKind::kTouch)) {
    choice.side =
        kind == CrossingKind::kSameIn ? WedgeSideCode::kForward : WedgeSideCode::kBackward;
  } else {
    return Code::kBadArgument;
  }
  if (kind == CrossingKind::kThrough) choice.reject = Cross2D(d.c_out, blend->direction) > 0.0;
  return choice;
}

// The order matters: the span needs the old numbering, the ray search needs the rotated path, and
// the crossings must be updated while the dropped elements can still be read. When no wedge is
// found the path stays rotated, and the pending crossings already match it.
Code CutTrapWedge(WedgeMode mode, CrossingKind kind, const CrossingDirections& d, double width,
                  bool first, const CrossingRecord& x, CrossingList& rest, PathRecord& path) {
  const Result<WedgeSideChoice> choice = WedgeSide(mode, kind, d);
  if (!choice) return choice.code();
  const Result<std::int32_t> span = WedgeSearchSpan(choice->side, first, x, rest, path);
  if (!span) return span.code();
  if (const Code code = RotatePathToCrossing(x, rest, path); Failed(code)) return code;
  const Result<std::optional<WedgeHit>> hit =
      SearchWedgeHit(mode, kind, d, width, *choice, *span, x.point, rest, path);
  if (!hit) return hit.code();
  if (!hit->has_value()) return kNoWedge;
  const Code updated = UpdateCrossingsAfterCut(choice->side, kind, **hit, path, rest);
  if (updated != Code::kDone) return updated;
  if (const Code code = CutAndCloseAtHit(choice->side, **hit, path); Failed(code)) return code;
  return kWedgeCut;
}

Result<bool> CutWedgesAtCrossings(WedgeMode mode, double width, const ContourRecord& other,
                                  ContourRecord& cut, const Progress& progress) {
  progress.Step();
  if (!cut.path || !other.path) return false;
  Result<CrossingList> crossings = IntersectContours(&cut, &other, progress);
  if (!crossings) return crossings.code();
  SortCrossingList(CrossingSide::kA, *crossings);
  FilterCoincidentCrossings(width, kWedgeCoincidentParameter, *crossings);
  if (const Code code = ClassifyIntersectionList(*crossings); Failed(code)) return code;
  // With two or more crossings the first one taken still has another in the list, which the
  // backward span needs as its neighbour.
  if (crossings->size() < 2) return false;
  SnapCrossingsToNodes(kSnapParameter, kSnapDistance, *cut.path, *crossings);

  bool any = false;
  bool first = true;
  while (std::unique_ptr<CrossingRecord> x = crossings->pop_front()) {
    // Taken afresh for each crossing, because earlier wedges may have rotated or cut the path; the
    // crossing's position has been carried along.
    const Result<CrossingDirections> d = DirectionsAt(*x, *cut.path, *other.path);
    if (!d) return d.code();
    const Code code =
        CutTrapWedge(mode, KindOfCrossing(*d), *d, width, first, *x, *crossings, *cut.path);
    if (Failed(code)) return code;
    any = any || code == kWedgeCut;
    first = false;
  }
  return any;
}

// Goes one level down: the regions and their direct children are cut, not the children's own
// children.
Code CutTrapWedges(WedgeMode mode, double width, const RegionList& other, RegionList& cut,
                   const Progress& progress) {
  for (RegionRecord* region : cut) {
    if (const Code code = CutWedgesOfRegion(mode, width, other, *region, progress); Failed(code)) {
      return code;
    }
    for (RegionRecord* hole : region->children) {
      if (const Code code = CutWedgesOfRegion(mode, width, other, *hole, progress); Failed(code)) {
        return code;
      }
    }
  }
  return Code::kDone;
}

}  // namespace kelvra
