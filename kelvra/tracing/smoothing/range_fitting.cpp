// The range fitter of path smoothing: one line or one cubic per range, split where it fails.

#include "kelvra/tracing/smoothing/range_fitting.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <span>

#include "kelvra/kernel/fit/cubic_through_point.h"
#include "kelvra/kernel/nearest/nearest_bezier.h"
#include "kelvra/kernel/nearest/nearest_segment.h"
#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/path/path_append.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/distances.h"

namespace kelvra {

namespace {

constexpr double kNoLengthSq = 1e-13;
/// 5 degrees: how far a straight range's end tangents may turn from its chord.
constexpr double kStraightTurn = 0.087266462;
/// The accuracy of the nearest points on a fitted cubic.
constexpr double kNearestAccuracy = 0.0001;
// Measured in path length, whereas kJointShare below is a share of the range's length.
constexpr double kShortestRange = 1e-8;
constexpr double kJointShare = 1e-6;

std::size_t Index(std::int32_t i) { return static_cast<std::size_t>(i); }

Segment ElementSegment(const PathRecord& path, const PathMeasures& measures, std::int32_t element) {
  const std::int32_t s = measures.start_slot(element);
  // The slots come from the measures and the points from the path, so both must belong to the same
  // path. Whatever is not a line is read as a cubic with four slots.
  if (measures.type(element) == ElementType::kLine) return Line{path.point(s), path.point(s + 1)};
  return Cubic{path.point(s), path.point(s + 1), path.point(s + 2), path.point(s + 3)};
}

/// Every element's middle and end lie within the tolerance of the shape, by `distance_sq`.
template <class DistanceSq>
Result<bool> RangeStaysNear(const PathRecord& path, const FitRange& range,
                            const PathMeasures& measures, double tolerance,
                            DistanceSq distance_sq) {
  const double allowed = tolerance * tolerance;
  for (std::int32_t e = range.first_element; e <= range.last_element; ++e) {
    const Segment segment = ElementSegment(path, measures, e);
    const Result<Point2D> middle = EvalSegment(segment, 0.5, EvalOrder::kPoint);
    if (!middle) return middle.code();
    // Starts are not tested: each is the end of the element before, and the first is the shape's
    // own start point.
    for (const Point2D p : {*middle, segment.end()}) {
      const Result<double> d = distance_sq(p);
      if (!d) return d.code();
      if (*d > allowed) return false;
    }
  }
  return true;
}

FittedElement LineElement(Point2D a, Point2D b) {
  FittedElement fit;
  fit.fitted = true;
  // The two unused points and codes are only filler; readers must go by count.
  fit.points = {a, b, {}, {}};
  fit.codes = {ElementCode::kStart, ElementCode::kLineEnd, ElementCode::kStart,
               ElementCode::kStart};
  fit.count = 2;
  return fit;
}

FittedElement CubicElement(const Cubic& c) {
  FittedElement fit;
  fit.fitted = true;
  fit.points = {c.p0, c.p1, c.p2, c.p3};
  fit.codes = {ElementCode::kStart, ElementCode::kControl, ElementCode::kControl,
               ElementCode::kCubicEnd};
  fit.count = 4;
  return fit;
}

}  // namespace

Code SectionRangeStack::Push(const FitRange& range) {
  // Waiting ranges never overlap and hold at least one element each, so a section of up to 30
  // elements cannot fill the stack beyond its capacity.
  if (count_ == kCapacity) {
    count_ = 0;
    return Code::kStackFull;
  }
  entries_[count_++] = range;
  return Code::kDone;
}

// The caller must check empty() first, since the unsigned count would wrap below zero.
FitRange SectionRangeStack::Pop() { return entries_[--count_]; }

Result<MidLength> MidLengthPosition(const PathMeasures& measures, std::int32_t first,
                                    std::int32_t last) {
  // Subtracting the length before the first element turns path-wide running lengths into lengths
  // within the range.
  const double s0 = first == 0 ? 0.0 : measures[first - 1].cumulative_length;
  const double total = measures[last].cumulative_length - s0;
  if (total < kShortestRange) return Code::kUndecided;
  double previous = 0.0;
  for (std::int32_t r = first; r <= last; ++r) {
    const double g = (measures[r].cumulative_length - s0) / total;
    // Half the length falls on a joint, so the point is the start of the next element. That one
    // exists, because the share at the end of the last element is 1. Lengths 2, 3, 5 give shares
    // 0.2 and 0.5, hence the third element at t = 0.
    if (std::fabs(g - 0.5) < kJointShare) return MidLength{r + 1, 0.0, g};
    // Interpolates inside the element that crosses the half: lengths 2, 4, 4 give shares 0.2 and
    // 0.6, so t = (0.5 - 0.2) / (0.6 - 0.2) = 0.75 on the second element.
    if (g > 0.5 && previous < 0.5) return MidLength{r, (0.5 - previous) / (g - previous), 0.5};
    previous = g;
  }
  return Code::kUndecided;
}

Result<FittedElement> FitRangeByOneElement(const PathRecord& path, const FitRange& range,
                                           const PathMeasures& measures, double tolerance) {
  if (range.last_start < range.first_slot || range.last_element < range.first_element) {
    return Code::kBadArgument;
  }
  // A single element is copied without any tolerance test. This is what ends the splitting: a
  // range that cannot be fitted is halved until single elements remain.
  if (range.first_slot == range.last_start) {
    const Segment only = ElementSegment(path, measures, range.first_element);
    if (const Line* line = only.line()) return LineElement(line->start, line->end);
    return CubicElement(*only.cubic());
  }
  const Point2D p0 = path.point(range.first_slot);
  const Point2D p3 = path.point(measures.end_slot(range.last_element));
  const Point2D chord = p3 - p0;
  // A range that comes back to its start has no chord: split it.
  if (VectorLengthSquared(chord) < kNoLengthSq) return FittedElement{};

  const Point2D start_tangent = measures[range.first_element].start_tangent;
  const Point2D end_tangent = measures[range.last_element].end_tangent;
  // Both end directions must agree with the chord before distances are measured. A range that
  // leaves its chord at a steeper angle is not made a line, even if it stays within the tolerance.
  if (std::fabs(TurnAngle(chord, start_tangent)) < kStraightTurn &&
      std::fabs(TurnAngle(chord, end_tangent)) < kStraightTurn) {
    const Line line{p0, p3};
    const Result<bool> straight =
        RangeStaysNear(path, range, measures, tolerance, [&](Point2D p) -> Result<double> {
          return NearestPointOnSegment(p, line).distance_squared;
        });
    if (!straight) return straight.code();
    if (*straight) return LineElement(p0, p3);
  }

  const Result<MidLength> middle =
      MidLengthPosition(measures, range.first_element, range.last_element);
  if (!middle) return middle.code();
  const Result<Point2D> m =
      EvalSegment(ElementSegment(path, measures, middle->element), middle->t, EvalOrder::kPoint);
  if (!m) return m.code();
  // Using the end tangents of the outer elements keeps the path's direction at both ends of the
  // range, so the joints to its neighbours do not gain a corner.
  const Result<std::optional<Cubic>> cubic =
      FitCubicThroughPoint(p0, *m, p3, middle->u, start_tangent, end_tangent);
  if (!cubic) return cubic.code();
  // No cubic, or one of unacceptable shape, is not a failure: the unfitted result tells
  // FitSectionRanges to split.
  if (!*cubic || !CubicShapeAccepted(**cubic)) return FittedElement{};
  const Cubic& curve = **cubic;
  const Result<bool> near =
      RangeStaysNear(path, range, measures, tolerance, [&](Point2D p) -> Result<double> {
        const Result<CurveNearest> nearest = NearestPointOnBezier(curve, p, kNearestAccuracy);
        if (!nearest) return nearest.code();
        return DistSquared(nearest->point, p);
      });
  if (!near) return near.code();
  if (!*near) return FittedElement{};
  return CubicElement(curve);
}

std::int32_t ChooseSplitSlot(const PathRecord& path, const FitRange& range,
                             const PathMeasures& measures, const SlotGeometry& slots) {
  const std::int32_t a = range.first_slot;
  const std::int32_t z = range.last_start;
  const std::int32_t f = measures.end_slot(range.last_element);
  // Starts one past the range's first slot and stops before its final one, so neither end is a
  // candidate. Callers pass ranges of at least two elements, as single ones have already been
  // fitted.
  std::int32_t sharpest = a + 1;
  for (std::int32_t s = a + 2; s < f; ++s) {
    // Turns are measured from the reversed incoming vector, so a smaller absolute value means a
    // sharper corner: among 3.0, 1.2 and 2.8 the slot with 1.2 wins. On a tie the earlier slot
    // stays.
    if (std::fabs(slots.turn(s)) < std::fabs(slots.turn(sharpest))) sharpest = s;
  }
  std::int32_t slot = sharpest;
  if (path.code(slot) == ElementCode::kControl) {
    // A cubic's second control stands for its end, its first for its start.
    slot = path.code(slot - 1) == ElementCode::kControl ? slot + 1 : slot - 1;
  }
  // Moving off a control can land on an end of the range, where a split would leave one half
  // empty. With cubics starting at slots 0, 3 and 6 and ending at 9, control 1 leads to 0 and then
  // to 3, and control 8 leads to 9 and then to 6.
  if (slot == a) slot = measures.end_slot(range.first_element);
  if (slot == f) slot = z;
  // The slot is now an inner joint, so an element starts there, and the one before it closes the
  // left half.
  return measures.element_at[Index(slot)] - 1;
}

Code FitSectionRanges(const PathRecord& path, double tolerance, const FitRange& section,
                      const PathMeasures& measures, const SlotGeometry& slots, PathRecord& output) {
  SectionRangeStack stack;
  if (const Code code = stack.Push(section); Failed(code)) return code;
  while (!stack.empty()) {
    const FitRange range = stack.Pop();
    const Result<FittedElement> fit = FitRangeByOneElement(path, range, measures, tolerance);
    if (!fit) return fit.code();
    if (fit->fitted) {
      const auto count = Index(fit->count);
      // The first point is the output's last.
      const Code code = AppendElementToPath(output, std::span(fit->points).subspan(1, count - 1),
                                            std::span(fit->codes).subspan(1, count - 1), {}, 1);
      if (Failed(code)) return code;
      continue;
    }
    const std::int32_t m = ChooseSplitSlot(path, range, measures, slots);
    const std::int32_t sm = measures.start_slot(m);
    // If three cubics start at slots 0, 3 and 6 and the split follows element 0, the right range
    // is {3, 1, 6, 2} and the left {0, 0, 0, 0}.
    const FitRange right{measures.end_slot(m), m + 1, range.last_start, range.last_element};
    const FitRange left{range.first_slot, range.first_element, sm, m};
    // Pushed first so that the left half is popped first. Elements are appended without their
    // start point, so the output must grow strictly in path order.
    if (const Code code = stack.Push(right); Failed(code)) return code;
    if (const Code code = stack.Push(left); Failed(code)) return code;
  }
  return Code::kDone;
}

}  // namespace kelvra
