/*
 * Cuts a path in two at a position, joins two paths end to end, and combines both steps to move
 * the start of a closed path to a chosen point. A cut first looks for cases that need no split: a
 * tiny path, either end of the path, or a node between elements. Only then is an element divided.
 * Points, codes and element boxes are sliced in parallel, so each half must receive matching
 * ranges of all three. Both storage forms pass through the same code, which differs only in how
 * many slots a shared node takes.
 */
#include "kelvra/kernel/path/cut_join.h"

#include <cmath>
#include <vector>

#include "kelvra/kernel/path/element_split.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/path/path_lifetime.h"
#include "kelvra/kernel/path/path_measure.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/tolerances.h"

namespace kelvra {

namespace {

constexpr double kOnSlotDistance = 5e-9;

// In the long form every element has a start slot of its own, so a node between two elements takes
// two slots. In the short form the end slot of one element is also the start of the next.
bool IsLongForm(const PathRecord& path) { return path.code(0) != ElementCode::kStart; }

/// The element boxes of a path, computed when it was kept without them.
Result<std::vector<Box2D>> BoxesOf(const PathRecord& path) {
  if (path.has_element_boxes()) return path.element_boxes;
  // The path is const, so the boxes are worked out on a copy and moved out of it.
  PathRecord copy = path;
  if (const Code code = ComputeElementBBoxes(copy); Failed(code)) return code;
  return std::move(copy.element_boxes);
}

// Takes the half-open range from..to, so an equal pair gives an empty vector.
template <class T>
std::vector<T> Slice(const std::vector<T>& values, std::int32_t from, std::int32_t to) {
  return {values.begin() + from, values.begin() + to};
}

/// A path of these slots and boxes, its box from the boxes.
PathRecord Assemble(std::vector<Point2D> points, std::vector<ElementCode> codes,
                    std::vector<Box2D> boxes, bool long_form) {
  PathRecord path;
  path.points = std::move(points);
  path.codes = std::move(codes);
  path.element_count = static_cast<std::int32_t>(boxes.size());
  path.element_boxes = std::move(boxes);
  // A slice may begin with the code that ended the preceding element, so the first code is
  // rewritten as a start. The long form picks it by the code in slot 1, so at least two slots are
  // required.
  path.codes.front() =
      long_form ? LongStartCodeTable[static_cast<std::size_t>(path.codes[1])] : ElementCode::kStart;
  RecomputePathBBox(path);
  return path;
}

// For a cut at an end of the path: one half is a path of a single element at `at`, in the source's
// form, and the other is the source unchanged. `zero_first` tells which half comes first.
Result<PathHalves> ZeroAndWhole(const PathRecord& path, Point2D at, ElementCode type_code,
                                bool zero_first) {
  Result<PathRecord> zero = MakeElementPath(at, type_code, IsLongForm(path));
  if (!zero) return zero.code();
  if (zero_first) return PathHalves{std::move(*zero), path};
  return PathHalves{path, std::move(*zero)};
}

/// Both parts when the cut falls on the node at `slot`, the first slot of element `number`.
PathHalves CutAtNode(const PathRecord& path, const std::vector<Box2D>& boxes, std::int32_t slot,
                     std::int32_t number) {
  const bool long_form = IsLongForm(path);
  // In the short form both halves need the shared slot. Two lines in slots 0..2 cut at slot 1 give
  // slots 0..1 and 1..2; in the long form, slots 0..3 cut at slot 2 give 0..1 and 2..3.
  const std::int32_t before_end = long_form ? slot : slot + 1;
  const std::int32_t n = path.slot_count();
  const auto elements = static_cast<std::int32_t>(boxes.size());
  return {Assemble(Slice(path.points, 0, before_end), Slice(path.codes, 0, before_end),
                   Slice(boxes, 0, number), long_form),
          Assemble(Slice(path.points, slot, n), Slice(path.codes, slot, n),
                   Slice(boxes, number, elements), long_form)};
}

/// Both parts when the cut splits element `number`, which starts at `slot`.
Result<PathHalves> CutInside(const PathRecord& path, const std::vector<Box2D>& boxes,
                             const ElementRef& element, std::int32_t number, double t,
                             Point2D point) {
  const Result<ElementSplit> split = SplitElementAt(path, element.slot, t, point);
  if (!split) return split.code();
  const bool long_form = IsLongForm(path);
  const auto elements = static_cast<std::int32_t>(boxes.size());
  const std::int32_t n = path.slot_count();
  const std::int32_t last = element.last_slot();

  // The source's start slot of the element stays, so the head is appended from its second point
  // on. The cut point ends this half and also begins the other.
  std::vector<Point2D> before_points = Slice(path.points, 0, element.slot + 1);
  std::vector<ElementCode> before_codes = Slice(path.codes, 0, element.slot + 1);
  before_points.insert(before_points.end(), split->head.points.begin() + 1,
                       split->head.points.end());
  before_codes.insert(before_codes.end(), split->head.codes.begin() + 1, split->head.codes.end());
  std::vector<Box2D> before_boxes = Slice(boxes, 0, number);
  before_boxes.push_back(split->head.box);

  // The tail up to its end, which is the source's own end slot of the element.
  std::vector<Point2D> after_points(split->tail.points.begin(), split->tail.points.end() - 1);
  std::vector<ElementCode> after_codes(split->tail.codes.begin(), split->tail.codes.end() - 1);
  after_points.insert(after_points.end(), path.points.begin() + last, path.points.begin() + n);
  after_codes.insert(after_codes.end(), path.codes.begin() + last, path.codes.begin() + n);
  std::vector<Box2D> after_boxes{split->tail.box};
  // The split element's own box is left out, since the head and tail boxes replace it.
  after_boxes.insert(after_boxes.end(), boxes.begin() + number + 1, boxes.begin() + elements);

  return PathHalves{
      Assemble(std::move(before_points), std::move(before_codes), std::move(before_boxes),
               long_form),
      Assemble(std::move(after_points), std::move(after_codes), std::move(after_boxes), long_form)};
}

/// A tiny path whose ends meet goes nowhere and may be left out of a join. One whose ends lie
/// farther apart, although tiny by the sum of its squared steps, bridges that distance: without
/// it the joined path would stop short of where it must end.
bool AddsNothing(const PathRecord& path) {
  const Result<bool> tiny = PathIsTiny(path);
  // When the measure fails the path counts as adding something, so a join keeps it.
  return tiny.ok() && *tiny && DistSquared(path.points.front(), path.points.back()) < kPointsMeetSq;
}

}  // namespace

Result<PathHalves> ExtractSubPaths(const PathRecord& path, PathPosition at, Point2D point) {
  if (PathIsInvalid(path) || at.slot < 0 || at.slot >= path.slot_count() ||
      at.t < -kPositionTolerance || at.t > 1.0 + kPositionTolerance) {
    return Code::kBadArgument;
  }
  const std::int32_t n = path.slot_count();
  if (n < 2) return Code::kBadArgument;
  const Point2D first = path.point(0);
  const Point2D last_point = path.point(n - 1);
  const Result<bool> tiny = PathIsTiny(path);
  if (!tiny) return tiny.code();
  // Too small to divide: both halves become the same single-element path at the first point.
  if (*tiny) {
    Result<PathHalves> halves = ZeroAndWhole(path, first, path.code(1), true);
    if (halves) halves->after = halves->before;
    return halves;
  }

  const bool near_start = std::fabs(at.t) < kPositionTolerance;
  const bool near_end = std::fabs(at.t - 1.0) < kPositionTolerance;
  // The parameter alone does not settle it, because on a long element a small t can still lie well
  // away from the node; the point itself must be there too.
  if (at.slot == 0 && near_start && BZ_Distptpt(point, first) < kOnSlotDistance) {
    return ZeroAndWhole(path, first, path.code(1), true);
  }
  const Result<std::int32_t> last = LastElementStart(path);
  if (!last) return last.code();
  // The path's end can be given in two ways: t near 1 on the last element, or t near 0 on the last
  // slot.
  if (((at.slot == *last && near_end) || (at.slot == n - 1 && near_start)) &&
      BZ_Distptpt(point, last_point) < kOnSlotDistance) {
    return ZeroAndWhole(path, last_point, path.code(n - 1), false);
  }

  const Result<ElementInfo> info = ElementAtSlot(path, at.slot);
  if (!info) return info.code() == Code::kUndecided ? Code::kBadArgument : info.code();
  const Result<ElementRef> element = ElementAt(path, at.slot);
  if (!element) return element.code();
  const Result<std::vector<Box2D>> boxes = BoxesOf(path);
  if (!boxes) return boxes.code();

  if (near_start && BZ_Distptpt(point, element->start()) < kOnSlotDistance) {
    return CutAtNode(path, *boxes, at.slot, info->number);
  }
  const Result<std::int32_t> next = NextElementStart(path, at.slot);
  if (!next) return next.code();
  // The end of this element is the start of the next, hence the next slot and number + 1. Without
  // a following element there is no node to cut at.
  if (near_end && *next < n && BZ_Distptpt(point, path.point(*next)) < kOnSlotDistance) {
    return CutAtNode(path, *boxes, *next, info->number + 1);
  }
  // The position check lets t stray slightly outside 0..1, so it is brought back before the split.
  return CutInside(path, *boxes, *element, info->number, std::clamp(at.t, 0.0, 1.0), point);
}

Result<PathRecord> JoinPaths(const PathRecord* a, const PathRecord* b) {
  const bool a_invalid = PathIsInvalid(a);
  const bool b_invalid = PathIsInvalid(b);
  if (a_invalid && b_invalid) return Code::kBadArgument;
  if (a_invalid) return *b;
  if (b_invalid) return *a;
  // Tested before pieces that add nothing are dropped, so even those must meet their neighbour. An
  // invalid partner has already been passed over without this test.
  if (DistSquared(a->points.back(), b->points.front()) >= kPointsMeetSq) return Code::kBadArgument;

  const bool a_adds_nothing = AddsNothing(*a);
  const bool b_adds_nothing = AddsNothing(*b);
  if (a_adds_nothing && b_adds_nothing) {
    // One of them must still be returned; a line is preferred when a is one.
    return a->code(1) == ElementCode::kLineEnd ? *a : *b;
  }
  if (a_adds_nothing) return *b;
  if (b_adds_nothing) return *a;

  const Result<std::vector<Box2D>> a_boxes = BoxesOf(*a);
  if (!a_boxes) return a_boxes.code();
  const Result<std::vector<Box2D>> b_boxes = BoxesOf(*b);
  if (!b_boxes) return b_boxes.code();
  // The form is read from a alone, so b has to be in the same form. Short paths of 3 and 2 slots
  // join into 4, with a's last point standing for the shared node; long ones of 4 and 2 slots join
  // into 6.
  const bool long_form = IsLongForm(*a);
  // In the short form the shared point is written once.
  const std::size_t skip = long_form ? 0 : 1;
  PathRecord joined;
  joined.points = a->points;
  joined.points.insert(joined.points.end(), b->points.begin() + static_cast<std::ptrdiff_t>(skip),
                       b->points.end());
  joined.codes = a->codes;
  joined.codes.insert(joined.codes.end(), b->codes.begin() + static_cast<std::ptrdiff_t>(skip),
                      b->codes.end());
  joined.element_boxes = *a_boxes;
  joined.element_boxes.insert(joined.element_boxes.end(), b_boxes->begin(), b_boxes->end());
  joined.element_count = a->element_count + b->element_count;
  joined.box = a->box;
  ExtendBBox(b->box, joined.box);
  return joined;
}

// The part after the cut goes first, so the source's end must meet its start; an open path gives
// kBadArgument from JoinPaths. A closed path A B C D A cut at M between B and C becomes M C D A B
// M.
Result<PathRecord> CutPathBetween(const PathRecord& path, PathPosition at, Point2D point) {
  const Result<PathHalves> halves = ExtractSubPaths(path, at, point);
  if (!halves) return halves.code();
  return JoinPaths(&halves->after, &halves->before);
}

}  // namespace kelvra
