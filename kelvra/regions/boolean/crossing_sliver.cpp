#include "kelvra/regions/boolean/crossing_sliver.h"

#include <array>
#include <optional>

#include "kelvra/kernel/intersect/path_intersection.h"
#include "kelvra/kernel/nearest/near_segment.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/primitives/distances.h"

namespace kelvra {

namespace {

/// The part of a closed path from one position onwards to another, round the closing point
/// where the second lies behind the first.
struct Stretch {
  const PathRecord& path;
  PathPosition from;
  PathPosition to;
};

/// The first slot of the element after the one at `slot` round a closed path whose last
/// element starts at `last`, and of the one before it.
Result<std::int32_t> ElementAfter(const PathRecord& path, std::int32_t slot, std::int32_t last) {
  return slot == last ? 0 : NextElementStart(path, slot);
}
Result<std::int32_t> ElementBefore(const PathRecord& path, std::int32_t slot, std::int32_t last) {
  return slot == 0 ? last : PreviousElementStart(path, slot);
}

/// Calls `visit(element, t_from, t_to)` for each element of the stretch in turn, with the part
/// of it that the stretch covers, until `visit` answers false. kBadElement where the elements
/// do not lead round to the stretch's end.
template <class Visit>
Result<bool> ForEachPart(const Stretch& stretch, Visit visit) {
  const Result<std::int32_t> last = LastElementStart(stretch.path);
  if (!last.ok()) return last.code();
  std::int32_t slot = stretch.from.slot;
  double from_t = stretch.from.t;
  // Whether the walk has come round to the element it began on.
  bool round = false;
  for (;;) {
    const Result<ElementRef> element = ElementAt(stretch.path, slot);
    if (!element.ok()) return element.code();
    const bool ends_here = slot == stretch.to.slot && (round || stretch.to.t >= from_t);
    const Result<bool> more = visit(*element, from_t, ends_here ? stretch.to.t : 1.0);
    if (!more.ok() || !*more || ends_here) return more;
    const Result<std::int32_t> next = ElementAfter(stretch.path, slot, *last);
    if (!next.ok()) return next.code();
    slot = *next;
    from_t = 0.0;
    if (slot == stretch.from.slot) {
      if (round) return Code::kBadElement;
      round = true;
    }
  }
}

/// Whether the point lies within `tolerance` of an element of the stretch.
Result<bool> NearStretch(const Stretch& stretch, Point2D point, double tolerance) {
  bool near = false;
  const Result<bool> walked =
      ForEachPart(stretch, [&](const ElementRef& element, double, double) -> Result<bool> {
        const Result<bool> close = NearSegment(SegmentOf(element), point, tolerance);
        if (!close.ok()) return close.code();
        near = *close;
        return !near;
      });
  if (!walked.ok()) return walked.code();
  return near;
}

/// The first sampled point of `stretch` farther than `tolerance` from `other`, if any.
Result<std::optional<Point2D>> FirstSampleApart(const Stretch& stretch, const Stretch& other,
                                                double tolerance) {
  std::optional<Point2D> apart;
  const Result<bool> walked = ForEachPart(
      stretch, [&](const ElementRef& element, double from_t, double to_t) -> Result<bool> {
        constexpr int kPieces = kSliverSamplesBetween + 1;
        for (int i = 0; i <= kPieces && !apart; ++i) {
          const double t = from_t + (to_t - from_t) * i / kPieces;
          const Result<Point2D> point =
              EvalPathAt(stretch.path, element.slot, t, EvalOrder::kPoint);
          if (!point.ok()) return point.code();
          const Result<bool> close = NearStretch(other, *point, tolerance);
          if (!close.ok()) return close.code();
          if (!*close) apart = *point;
        }
        return !apart;
      });
  if (!walked.ok()) return walked.code();
  return apart;
}

/// Whether every sampled point of `stretch` lies within `tolerance` of `other`.
Result<bool> StretchRunsNear(const Stretch& stretch, const Stretch& other, double tolerance) {
  const Result<std::optional<Point2D>> apart = FirstSampleApart(stretch, other, tolerance);
  if (!apart.ok()) return apart.code();
  return !apart->has_value();
}

/// Whether the two stretches run within `tolerance` of each other all along.
Result<bool> StretchesRunTogether(const Stretch& a, const Stretch& b, double tolerance) {
  const Result<bool> b_near = StretchRunsNear(b, a, tolerance);
  if (!b_near.ok() || !*b_near) return b_near;
  return StretchRunsNear(a, b, tolerance);
}

/// The whole of a closed path, as a stretch from its start round to its end.
Result<Stretch> WholePath(const PathRecord& path) {
  const Result<std::int32_t> last = LastElementStart(path);
  if (!last.ok()) return last.code();
  return Stretch{path, {0, 0.0}, {*last, 1.0}};
}

/// The first two nodes of a closed path on from a crossing at `at`, away from a sliver that
/// lies behind it (`onward`) or ahead of it: the end of the element that holds the crossing
/// and the far end of the element beyond.
Result<std::array<Point2D, 2>> NodesBeyond(const PathRecord& path, PathPosition at, bool onward) {
  const Result<std::int32_t> last = LastElementStart(path);
  if (!last.ok()) return last.code();
  const Result<ElementRef> holding = ElementAt(path, at.slot);
  if (!holding.ok()) return holding.code();
  const Result<std::int32_t> slot =
      onward ? ElementAfter(path, at.slot, *last) : ElementBefore(path, at.slot, *last);
  if (!slot.ok()) return slot.code();
  const Result<ElementRef> beyond = ElementAt(path, *slot);
  if (!beyond.ok()) return beyond.code();
  if (onward) return std::array{holding->end(), beyond->end()};
  return std::array{holding->start(), beyond->start()};
}

/// Whether the path, followed from a crossing away from the sliver, leaves the other path:
/// one of its next two nodes lies farther than `tolerance` from it. A copy, or a path of lines
/// through the other's points, runs on with its nodes on the other.
Result<bool> LeavesBeyond(const PathRecord& path, PathPosition at, bool onward,
                          const Stretch& other, double tolerance) {
  const Result<std::array<Point2D, 2>> nodes = NodesBeyond(path, at, onward);
  if (!nodes.ok()) return nodes.code();
  for (const Point2D node : *nodes) {
    const Result<bool> near = NearStretch(other, node, tolerance);
    if (!near.ok()) return near.code();
    if (!*near) return true;
  }
  return false;
}

/// Whether the stretch's path leaves the other path beyond both its ends: backwards from its
/// start and onwards from its end.
Result<bool> LeavesAtBothEnds(const Stretch& stretch, const PathRecord& other, double tolerance) {
  const Result<Stretch> whole = WholePath(other);
  if (!whole.ok()) return whole.code();
  const Result<bool> at_start = LeavesBeyond(stretch.path, stretch.from, false, *whole, tolerance);
  if (!at_start.ok() || !*at_start) return at_start;
  return LeavesBeyond(stretch.path, stretch.to, true, *whole, tolerance);
}

/// Whether the contours open at both ends of the stretches between two crossings, each
/// leaving the other beyond them, as a loop does that strays out of an outline's side and
/// comes back: copies that run together on past the crossings only swap sides there.
Result<bool> OpensAtBothEnds(const Stretch& a, const Stretch& b, double tolerance) {
  const Result<bool> a_leaves = LeavesAtBothEnds(a, b.path, tolerance);
  if (!a_leaves.ok() || !*a_leaves) return a_leaves;
  return LeavesAtBothEnds(b, a.path, tolerance);
}

/// Whether two stretches that run together lie apart somewhere, a sampled point of one farther
/// than the path search's tolerance from the other: outlines that share a stretch lie on each
/// other, and the search gives the stretch's two ends.
Result<bool> LieApart(const Stretch& a, const Stretch& b) {
  const Result<bool> on_each_other = StretchesRunTogether(a, b, kPathIntersectionTolerance);
  if (!on_each_other.ok()) return on_each_other.code();
  return !*on_each_other;
}

/// Whether the stretches bound a sliver: they run together, and one longer than kSliverReach
/// also opens at both ends and lies apart somewhere. The cheap test of the ends goes first.
Result<bool> BoundASliver(const Stretch& a, const Stretch& b, bool long_sliver, double tolerance) {
  if (long_sliver) {
    const Result<bool> opens = OpensAtBothEnds(a, b, tolerance);
    if (!opens.ok() || !*opens) return opens;
  }
  const Result<bool> together = StretchesRunTogether(a, b, tolerance);
  if (!together.ok() || !*together || !long_sliver) return together;
  return LieApart(a, b);
}

}  // namespace

Result<std::optional<Point2D>> FirstPointApart(const PathRecord& piece, const PathRecord& other,
                                               double tolerance) {
  const Result<Stretch> whole = WholePath(piece);
  if (!whole.ok()) return whole.code();
  const Result<Stretch> whole_other = WholePath(other);
  if (!whole_other.ok()) return whole_other.code();
  return FirstSampleApart(*whole, *whole_other, tolerance);
}

Result<SliverRun> SliverBetween(const CrossingRecord& first, const CrossingRecord& second,
                                double tolerance) {
  const PathRecord& path_a = *first.contour_a->path;
  const PathRecord& path_b = *first.contour_b->path;
  if (!PathEndsMeet(path_a) || !PathEndsMeet(path_b)) return SliverRun::kNone;
  const bool long_sliver = DistSquared(first.point, second.point) > kSliverReach * kSliverReach;
  const Stretch on_a{path_a, first.position_a(), second.position_a()};
  const Stretch forward{path_b, first.position_b(), second.position_b()};
  const Stretch backward{path_b, second.position_b(), first.position_b()};
  for (const SliverRun run : {SliverRun::kForward, SliverRun::kBackward}) {
    const Result<bool> sliver =
        BoundASliver(on_a, run == SliverRun::kForward ? forward : backward, long_sliver, tolerance);
    if (!sliver.ok()) return sliver.code();
    if (*sliver) return run;
  }
  return SliverRun::kNone;
}

}  // namespace kelvra
