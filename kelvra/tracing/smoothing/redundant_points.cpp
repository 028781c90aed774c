// Flat cubics replaced by lines: the flatness estimate from the handles, the split of a cubic
// that is flat in two halves, and the pass over a path.

#include "kelvra/tracing/smoothing/redundant_points.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/geometry.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/primitives/lines.h"

namespace kelvra {

namespace {

/// Squared lengths below this have no direction.
constexpr double kNoLengthSq = 1e-13;
/// The deviation of a cubic from its chord per unit of the farther handle's distance.
constexpr double kSShapeDeviation = 0.444444;
constexpr double kCShapeDeviation = 0.75;
/// cos 5 degrees: how closely the handles of a long cubic must follow the chord.
constexpr double kLongCubicCosine = 0.996194698;
/// cos 45 degrees: handles bent farther than this are never split.
constexpr double kSplitCosine = 0.707106781;
/// The split parameter maps the share of the handles or the chord crossing into this range.
constexpr double kSplitScale = 0.6;
constexpr double kSplitOffset = 0.175;
/// Splits below this parameter are not tried.
constexpr double kSmallestSplit = 0.1;

bool WithinOfStart(const Cubic& c, double tolerance) {
  return host::PointDistance(c.p0, c.p1) <= tolerance &&
         host::PointDistance(c.p0, c.p2) <= tolerance;
}

struct HandleMeasures {
  double la = 0.0;  // the handle lengths
  double lb = 0.0;
  double cos_a = 0.0;  // their cosines with the chord
  double cos_b = 0.0;
  double dev = 0.0;  // the estimated deviation from the chord
  bool s_shape = false;
};

double SplitParameter(const Cubic& c, const HandleMeasures& h, double tolerance) {
  const auto [la, lb, cos_a, cos_b, dev, s_shape] = h;
  if (cos_a < kSplitCosine || cos_b < kSplitCosine || dev > 5.0 * tolerance) return 0.0;
  if (!s_shape) return la + lb > 0.001 ? lb / (la + lb) * kSplitScale + kSplitOffset : 0.5;
  const LineIntersection crossing = IntersectLines(c.p0, c.p3, c.p1, c.p2);
  return crossing.kind == LineMeeting::kCrossing ? crossing.t_first * kSplitScale + kSplitOffset
                                                 : 0.5;
}

Flatness Measure(const Cubic& c, double tolerance, bool want_split) {
  Flatness result;
  Point2D a = c.p1 - c.p0;
  if (VectorLengthSquared(a) < kNoLengthSq) a = c.p2 - c.p0;
  if (VectorLengthSquared(a) < kNoLengthSq) return {true, 0.0};
  Point2D b = c.p2 - c.p3;
  if (VectorLengthSquared(b) < kNoLengthSq) b = c.p1 - c.p3;
  if (VectorLengthSquared(b) < kNoLengthSq) return {true, 0.0};
  const Point2D u = c.p3 - c.p0;
  // A closed loop has no chord to be flat along; it is a point only when its controls are.
  if (VectorLengthSquared(u) < kNoLengthSq) return {WithinOfStart(c, tolerance), 0.0};

  const double length = host::Length(u);
  const double da = Cross2D(u, a) / length;
  const double db = Cross2D(u, b) / length;
  const double m = std::max(std::fabs(da), std::fabs(db));
  const double la = host::Length(a);
  const double lb = host::Length(b);
  const double cos_a = Dot2D(u, a) / (la * length);
  const double cos_b = -Dot2D(u, b) / (lb * length);
  const bool s_shape = da * db < 0.0;
  const double dev = (s_shape ? kSShapeDeviation : kCShapeDeviation) * m;

  if (dev <= tolerance) {
    if (length < tolerance) {
      result.flat = true;
    } else if (length < 4.0 * tolerance) {
      const double limit = 0.1987 * length / tolerance + 0.2;
      result.flat = cos_a > limit && cos_b > limit;
    } else {
      result.flat = cos_a > kLongCubicCosine && cos_b > kLongCubicCosine;
    }
  }
  if (!result.flat && want_split) {
    result.split = SplitParameter(c, {la, lb, cos_a, cos_b, dev, s_shape}, tolerance);
  }
  return result;
}

}  // namespace

Flatness CubicFlatnessTest(const Cubic& curve, double tolerance) {
  return Measure(curve, tolerance, true);
}

FlatSplit FlatCubicSplit(const Cubic& curve, double tolerance) {
  const Flatness flatness = CubicFlatnessTest(curve, tolerance);
  if (flatness.flat) return {FlatDecision::kFlat, {}};
  if (flatness.split >= kSmallestSplit) {
    const auto [first, second] = host::SplitCubic(curve, flatness.split);
    if (Measure(first, tolerance, false).flat && Measure(second, tolerance, false).flat) {
      return {FlatDecision::kFlatHalves, first.p3};
    }
  }
  return {FlatDecision::kKeep, {}};
}

Code RemoveRedundantPoints(double tolerance, PathRecord& path) {
  if (path.slot_count() <= 2 || path.element_count == 0) return Code::kDone;
  if (path.code(0) != ElementCode::kStart) return Code::kBadElement;
  Result<std::vector<ElementRef>> elements = ListElements(path);
  if (!elements) return elements.code();

  std::vector<Point2D> points{path.point(0)};
  std::vector<ElementCode> codes{ElementCode::kStart};
  points.reserve(path.points.size());
  codes.reserve(path.codes.size());
  std::int32_t element_count = 0;
  for (const ElementRef& element : *elements) {
    const FlatSplit split = element.type == ElementType::kCubic
                                ? FlatCubicSplit(element.cubic(), tolerance)
                                : FlatSplit{};
    switch (split.decision) {
      case FlatDecision::kFlatHalves:
        points.push_back(split.split_point);
        codes.push_back(ElementCode::kLineEnd);
        ++element_count;
        [[fallthrough]];
      case FlatDecision::kFlat:
        points.push_back(element.end());
        codes.push_back(ElementCode::kLineEnd);
        break;
      case FlatDecision::kKeep:
        for (std::int32_t s = element.slot + 1; s <= element.last_slot(); ++s) {
          points.push_back(path.point(s));
          codes.push_back(path.code(s));
        }
        break;
    }
    ++element_count;
  }
  const bool keep_boxes = path.has_element_boxes();
  path.points = std::move(points);
  path.codes = std::move(codes);
  path.element_count = element_count;
  if (keep_boxes) return ComputeElementBBoxes(path);
  return Code::kDone;
}

}  // namespace kelvra
