#include "kelvra/regions/boolean/crossing_sliver.h"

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
    if (slot == *last) {
      slot = 0;
    } else {
      const Result<std::int32_t> next = NextElementStart(stretch.path, slot);
      if (!next.ok()) return next.code();
      slot = *next;
    }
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

/// Whether every sampled point of `stretch` lies within `tolerance` of `other`.
Result<bool> StretchRunsNear(const Stretch& stretch, const Stretch& other, double tolerance) {
  bool near = true;
  const Result<bool> walked = ForEachPart(
      stretch, [&](const ElementRef& element, double from_t, double to_t) -> Result<bool> {
        constexpr int kPieces = kSliverSamplesBetween + 1;
        for (int i = 0; i <= kPieces && near; ++i) {
          const double t = from_t + (to_t - from_t) * i / kPieces;
          const Result<Point2D> point =
              EvalPathAt(stretch.path, element.slot, t, EvalOrder::kPoint);
          if (!point.ok()) return point.code();
          const Result<bool> close = NearStretch(other, *point, tolerance);
          if (!close.ok()) return close.code();
          near = *close;
        }
        return near;
      });
  if (!walked.ok()) return walked.code();
  return near;
}

/// Whether the two stretches run within `tolerance` of each other all along.
Result<bool> StretchesRunTogether(const Stretch& a, const Stretch& b, double tolerance) {
  const Result<bool> b_near = StretchRunsNear(b, a, tolerance);
  if (!b_near.ok() || !*b_near) return b_near;
  return StretchRunsNear(a, b, tolerance);
}

}  // namespace

Result<SliverRun> SliverBetween(const CrossingRecord& first, const CrossingRecord& second,
                                double tolerance) {
  const PathRecord& path_a = *first.contour_a->path;
  const PathRecord& path_b = *first.contour_b->path;
  if (DistSquared(first.point, second.point) > kSliverReach * kSliverReach) return SliverRun::kNone;
  if (!PathEndsMeet(path_a) || !PathEndsMeet(path_b)) return SliverRun::kNone;
  const Stretch on_a{path_a, first.position_a(), second.position_a()};
  const Stretch forward{path_b, first.position_b(), second.position_b()};
  const Stretch backward{path_b, second.position_b(), first.position_b()};
  for (const SliverRun run : {SliverRun::kForward, SliverRun::kBackward}) {
    const Result<bool> together =
        StretchesRunTogether(on_a, run == SliverRun::kForward ? forward : backward, tolerance);
    if (!together.ok()) return together.code();
    if (*together) return run;
  }
  return SliverRun::kNone;
}

}  // namespace kelvra
