/*
 * Splits path elements at a parameter and moves a path's end point. The element splits go through
 * SplitPlaceOf, which turns the element into a segment and views its codes in the path; PieceOf
 * then copies a half's points and codes into storage of its own. SplitElementSegment skips that
 * copy, so its codes stay tied to the source path. SplitCubicAt works on a bare curve and needs no
 * path. MovePathEnd builds on MoveLastElementEnd and then refreshes the path's box.
 */
#include "kelvra/kernel/path/element_split.h"

#include <algorithm>

#include "host/geometry.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/distances.h"

namespace kelvra {

namespace {

/// The piece's slots with the source element's codes.
ElementPiece MakePiece(std::span<const Point2D> points, std::span<const ElementCode> codes,
                       Box2D box) {
  return {std::vector<Point2D>(points.begin(), points.end()),
          std::vector<ElementCode>(codes.begin(), codes.end()), box};
}

/// The element's halves at t, with the element's codes for their slots.
struct SplitHalves {
  std::span<const ElementCode> codes;
  Segment head;
  Segment tail;
};

/// The element that starts at `slot`, with its codes, and where it is split: an arc's t is
/// kept within 0 ... 1.
struct SplitPlace {
  std::span<const ElementCode> codes;
  Segment segment;
  double t = 0.0;
};

SplitPlace SplitPlaceOf(const PathRecord& path, const ElementRef& element, double t) {
  // The view has one code for each point of the element, so path.codes must not be resized while
  // it is in use. An element from ElementAt fits, since that call refuses a path whose code and
  // point counts differ.
  const std::span<const ElementCode> codes =
      std::span<const ElementCode>(path.codes)
          .subspan(static_cast<std::size_t>(element.slot), element.points.size());
  const Segment segment = SegmentOf(element);
  // An arc asked to split at 1.2 is split at 1.0, while a line or cubic gets 1.2 unchanged.
  return SplitPlace{codes, segment, segment.is_arc() ? std::clamp(t, 0.0, 1.0) : t};
}

Result<SplitPlace> SplitPlaceAt(const PathRecord& path, std::int32_t slot, double t) {
  const Result<ElementRef> element = ElementAt(path, slot);
  if (!element) return element.code();
  return SplitPlaceOf(path, *element, t);
}

Result<SplitHalves> SplitHalvesAt(const PathRecord& path, std::int32_t slot, double t,
                                  Point2D point) {
  const Result<SplitPlace> place = SplitPlaceAt(path, slot, t);
  if (!place) return place.code();
  const auto [head, tail] = place->segment.SplitAt(place->t, point);
  return SplitHalves{place->codes, head, tail};
}

// Both halves take the same codes because a half has as many slots as its source. A short-form
// cubic that follows a line has codes 1, 3, 3, 2, and so do its head and its tail.
ElementPiece PieceOf(const Segment& half, std::span<const ElementCode> codes) {
  return MakePiece(SlotsOf(half).points(), codes, half.Bounds());
}

}  // namespace

Result<std::vector<Point2D>> SplitCubicAt(const Cubic& curve, std::span<double> parameters) {
  if (parameters.empty() || parameters.size() > 2) return Code::kBadArgument;
  const auto [first, second] = host::SplitCubic(curve, parameters[0]);
  std::vector<Point2D> points{first.p1, first.p2, first.p3, second.p1, second.p2};
  if (parameters.size() == 1) return points;

  // The part after the first split is a point when that split is at the end: any parameter
  // names it.
  const double rest = 1.0 - parameters[0];
  // The second parameter is rescaled to the remaining curve: 0.25 and 0.5 give (0.5 - 0.25) /
  // 0.75, or one third. It must not be below the first, or the result is negative. The caller's
  // span is changed here.
  parameters[1] = rest > 0.0 ? (parameters[1] - parameters[0]) / rest : 0.0;
  const auto [middle, last] = host::SplitCubic(second, parameters[1]);
  // Keeps c1, c2 and s1 and drops the two controls of the unsplit remainder, which the five points
  // from the second split replace, eight in all.
  points.resize(3);
  points.insert(points.end(), {middle.p1, middle.p2, middle.p3, last.p1, last.p2});
  return points;
}

Code MovePathEnd(PathRecord& path, Point2D end) {
  // The element moves first, since a path box computed before that would still reflect the old
  // end.
  if (const Code code = MoveLastElementEnd(path, end); Failed(code)) return code;
  if (path.points.size() < 2 || !path.has_element_boxes()) return Code::kDone;
  return RecomputePathBBox(path);
}

Code MoveLastElementEnd(PathRecord& path, Point2D end) {
  if (path.points.size() < 2) {
    // A single point is simply moved, and an empty path stays empty; both count as success.
    if (!path.points.empty()) path.points.back() = end;
    return Code::kDone;
  }
  // Both lookups come before the first write, so a failure leaves the path unchanged.
  const Result<std::int32_t> slot = LastElementStart(path);
  if (!slot) return Code::kBadElement;
  const Result<ElementRef> last = ElementAt(path, *slot);
  if (!last) return Code::kBadElement;
  Segment moved = SegmentOf(*last);
  if (const Arc* arc = moved.arc()) {
    // An arc's inner slots depend on its end, so the whole arc is rewritten over its old slots
    // rather than the last point alone.
    moved = arc->EndingAt(end);
    const SegmentSlots slots = SlotsOf(moved);
    std::copy(slots.points().begin(), slots.points().end(), path.points.begin() + *slot);
  } else {
    path.points.back() = end;
    moved = SegmentOf(*last);  // the element's points are the path's, its end now moved
  }
  if (!path.has_element_boxes()) return Code::kDone;
  // Element boxes are in path order, so the last one belongs to the element just moved.
  path.element_boxes.back() = moved.Bounds();
  return Code::kDone;
}

Result<ElementSplit> SplitElementAt(const PathRecord& path, std::int32_t slot, double t,
                                    Point2D point) {
  const Result<SplitHalves> halves = SplitHalvesAt(path, slot, t, point);
  if (!halves) return halves.code();
  return ElementSplit{PieceOf(halves->head, halves->codes), PieceOf(halves->tail, halves->codes)};
}

Result<ElementPiece> SplitElementPiece(const PathRecord& path, std::int32_t slot, double t,
                                       Point2D point, SplitHalf half) {
  const Result<ElementRef> element = ElementAt(path, slot);
  if (!element) return element.code();
  const SplitPieceSegment piece = SplitElementSegment(path, *element, t, point, half);
  return PieceOf(piece.segment, piece.codes);
}

SplitPieceSegment SplitElementSegment(const PathRecord& path, const ElementRef& element, double t,
                                      Point2D point, SplitHalf half) {
  const SplitPlace place = SplitPlaceOf(path, element, t);
  // An arc's other half would cost a point of its circle for nothing.
  if (const Arc* arc = place.segment.arc()) {
    const bool head = half == SplitHalf::kHead;
    return SplitPieceSegment{head ? arc->HeadAt(place.t, point) : arc->TailAt(place.t, point),
                             place.codes};
  }
  // Lines and cubics are split whole and the unwanted half is dropped.
  const auto [head, tail] = place.segment.SplitAt(place.t, point);
  return SplitPieceSegment{half == SplitHalf::kHead ? head : tail, place.codes};
}

}  // namespace kelvra
