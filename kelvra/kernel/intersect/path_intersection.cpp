#include "kelvra/kernel/intersect/path_intersection.h"

#include <utility>

#include "host/geometry.h"
#include "kelvra/kernel/intersect/arc_intersection.h"
#include "kelvra/kernel/intersect/box_index.h"
#include "kelvra/kernel/intersect/curve_intersection.h"
#include "kelvra/kernel/intersect/line_cubic_roots.h"
#include "kelvra/kernel/intersect/segment_intersection.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/path/path_lifetime.h"

namespace kelvra {

namespace {

/// Element routines may return parameters this far outside 0..1; farther is a broken result.
constexpr double kParameterWindow = 1e-4;

/// A path's elements with their boxes, read and checked once.
struct ElementTable {
  std::vector<ElementRef> elements;
  std::vector<Box2D> boxes;
};

Result<ElementTable> ReadElements(const PathRecord& path) {
  Result<std::vector<ElementRef>> elements = ListElements(path);
  if (!elements.ok()) return elements.code();
  ElementTable table{std::move(*elements), {}};
  if (path.has_element_boxes()) {
    if (table.elements.size() != path.element_boxes.size()) return Code::kBadElement;
    table.boxes = path.element_boxes;
  } else {
    // A path kept without element boxes is valid: its boxes are made here.
    table.boxes.reserve(table.elements.size());
    for (const ElementRef& element : table.elements) table.boxes.push_back(ElementBox(element));
  }
  return table;
}

Hits Swapped(Hits hits) {
  for (Hit& hit : hits.hits) std::swap(hit.t_a, hit.t_b);
  return hits;
}

Hits FromArcHits(const ArcHits& found) {
  return {found.hits, found.hits.empty() ? HitKind::kNone : HitKind::kCrossing};
}

/// Whether a pair's result is dropped as no meeting: coincident elements are left to the
/// callers, and a degenerate curve apart from the other is no failure.

/// The hits of one element pair, t_a on the first path's element. A degenerate curve apart from
/// the other is no meeting and no failure; for the search, coincident elements are no meeting
/// either (the callers find them by other means).
Result<Hits> MeetElements(const ElementRef& a, const ElementRef& b, bool for_search) {
  constexpr double tol = kPathIntersectionTolerance;
  auto drop = [for_search](Result<Hits> found, bool coincident_too) -> Result<Hits> {
    if (IsDegenerateApart(found)) return Hits{};
    if (!found.ok()) return found;
    if (found->kind == HitKind::kDegenerate) return Hits{};
    if (for_search && coincident_too && found->kind == HitKind::kCoincident) return Hits{};
    return found;
  };
  using T = ElementType;
  if (a.type == T::kLine && b.type == T::kLine) {
    return drop(
        IntersectLineSegments({a.start(), a.end()}, {b.start(), b.end()}, Overlaps::kReport, tol),
        true);
  }
  if (a.type == T::kLine && b.type == T::kCubic) {
    Result<Hits> found = drop(IntersectLineCubicRoots(b.cubic(), a.start(), a.end(), tol), false);
    if (!found.ok()) return found;
    return Swapped(std::move(*found));
  }
  if (a.type == T::kCubic && b.type == T::kLine) {
    return drop(IntersectLineCubicRoots(a.cubic(), b.start(), b.end(), tol), false);
  }
  if (a.type == T::kCubic && b.type == T::kCubic) {
    return drop(IntersectCurves(a.cubic(), b.cubic(), tol), true);
  }
  if (a.type == T::kLine && b.type == T::kArc) {
    return FromArcHits(IntersectLineArc(a.start(), a.end(), ArcSlots::FromSlots(b.points.data())));
  }
  if (a.type == T::kArc && b.type == T::kLine) {
    return Swapped(
        FromArcHits(IntersectLineArc(b.start(), b.end(), ArcSlots::FromSlots(a.points.data()))));
  }
  if (a.type == T::kArc && b.type == T::kArc) {
    const ArcHits found =
        IntersectArcArc(ArcSlots::FromSlots(a.points.data()), ArcSlots::FromSlots(b.points.data()));
    if (for_search && found.found == CircleMeeting::kCoincide) return Hits{};
    return FromArcHits(found);
  }
  return Code::kBadElement;  // a cubic with an arc has no routine
}

bool InWindow(double t) { return t >= -kParameterWindow && t <= 1.0 + kParameterWindow; }

/// What a visit of an element pair asks of the walk.
enum class Walk { kGoOn, kStop };

/// Walks the element pairs whose boxes meet, or come within `margin` of each other, in the
/// order of a double loop over both paths, and hands each to `visit`, which answers a Walk or
/// fails; stops at a failure or at the first kStop.
template <class Visit>
Code ForEachCandidatePair(const ElementTable& a, const ElementTable& b, double margin,
                          Visit visit) {
  const BoxIndex index_b(b.boxes);
  std::vector<std::int32_t> candidates;
  for (std::size_t i = 0; i < a.elements.size(); ++i) {
    index_b.Query(margin > 0.0 ? a.boxes[i].Grown(margin) : a.boxes[i], candidates);
    for (const std::int32_t j : candidates) {
      const Result<Walk> walk = visit(a.elements[i], b.elements[static_cast<std::size_t>(j)]);
      if (!walk) return walk.code();
      if (*walk == Walk::kStop) return Code::kDone;
    }
  }
  return Code::kDone;
}

}  // namespace

Result<std::vector<PathCrossing>> IntersectPaths(const PathRecord& a, const PathRecord& b) {
  if (PathIsInvalid(a) || PathIsInvalid(b)) return Code::kBadArgument;
  std::vector<PathCrossing> crossings;
  if (!host::BoxesOverlap(a.box, b.box)) return crossings;
  const Result<ElementTable> table_a = ReadElements(a);
  if (!table_a.ok()) return table_a.code();
  const Result<ElementTable> table_b = ReadElements(b);
  if (!table_b.ok()) return table_b.code();

  // Elements that come within the tolerance of each other are met as the element routines
  // meet them: an edge that runs a hair beside the other path's edge, its box just apart,
  // still shows where it joins and leaves that edge, as it would if it lay on it.
  const Code code = ForEachCandidatePair(
      *table_a, *table_b, kPathIntersectionTolerance,
      [&](const ElementRef& ea, const ElementRef& eb) -> Result<Walk> {
        Result<Hits> found = MeetElements(ea, eb, true);
        if (!found.ok()) return found.code();
        for (const Hit& hit : found->hits) {
          if (!InWindow(hit.t_a) || !InWindow(hit.t_b)) return Code::kBadArgument;
        }
        for (Hit hit : found->hits) {
          ClampToUnit(hit.t_a);
          ClampToUnit(hit.t_b);
          crossings.push_back({{ea.slot, hit.t_a}, {eb.slot, hit.t_b}, hit.point});
        }
        return Walk::kGoOn;
      });
  if (Failed(code)) return code;
  return crossings;
}

Result<bool> PathsIntersect(const PathRecord& a, const PathRecord& b) {
  if (PathIsInvalid(a) || PathIsInvalid(b) || !host::BoxesOverlap(a.box, b.box)) return false;
  const Result<ElementTable> table_a = ReadElements(a);
  if (!table_a.ok()) return table_a.code();
  const Result<ElementTable> table_b = ReadElements(b);
  if (!table_b.ok()) return table_b.code();

  bool meet = false;
  const Code code = ForEachCandidatePair(
      *table_a, *table_b, 0.0, [&](const ElementRef& ea, const ElementRef& eb) -> Result<Walk> {
        Result<Hits> found = MeetElements(ea, eb, false);
        if (!found.ok()) return found.code();
        if (found->empty()) return Walk::kGoOn;
        meet = true;
        return Walk::kStop;
      });
  if (Failed(code)) return code;
  return meet;
}

}  // namespace kelvra
