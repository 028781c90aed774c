#include "kelvra/effects/kerning/path_gap.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "kelvra/effects/kerning/segment_gap.h"
#include "kelvra/kernel/fit/flatten_bezier.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/primitives/distances.h"

namespace kelvra {

namespace {

/// Flattening resolution of the curves that are measured.
constexpr std::int16_t kGapFlattenResolution = 4;

bool ShareHeight(const Box2D& a, const Box2D& b) {
  return a.max.y >= b.min.y && a.min.y <= b.max.y;
}

/// One path's elements, with their boxes and, once asked for, the polylines of its cubics.
class MeasuredPath {
 public:
  static Result<MeasuredPath> Of(const PathRecord& path, double tolerance) {
    Result<std::vector<ElementRef>> elements = ListElements(path);
    if (!elements) return elements.code();
    MeasuredPath measured;
    measured.tolerance_ = tolerance;
    measured.elements_ = std::move(*elements);
    for (std::size_t i = 0; i < measured.elements_.size(); ++i) {
      measured.boxes_.push_back(path.has_element_boxes() && i < path.element_boxes.size()
                                    ? path.element_boxes[i]
                                    : ElementBox(measured.elements_[i]));
    }
    measured.flattenings_.resize(measured.elements_.size());
    return measured;
  }

  std::size_t size() const { return elements_.size(); }
  const ElementRef& element(std::size_t i) const { return elements_[i]; }
  const Box2D& box(std::size_t i) const { return boxes_[i]; }
  bool is_cubic(std::size_t i) const { return elements_[i].type == ElementType::kCubic; }

  /// The polyline of cubic element i, made on first use.
  Result<const Flattening*> Polyline(std::size_t i) {
    if (!flattenings_[i]) {
      Result<Flattening> flat =
          FlattenBezier({tolerance_, kGapFlattenResolution, elements_[i].cubic()});
      if (!flat) return flat.code();
      flattenings_[i] = std::move(*flat);
    }
    return &*flattenings_[i];
  }

 private:
  double tolerance_ = 0.0;
  std::vector<ElementRef> elements_;
  std::vector<Box2D> boxes_;
  std::vector<std::optional<Flattening>> flattenings_;
};

/// A straight element is measured by its first two slots (an arc, which no document object
/// converts to, by the chord to its middle); a cubic by its polyline.
struct ElementShape {
  std::array<Point2D, 2> chord;
  const Flattening* polyline = nullptr;
  host::Cubic curve;

  std::span<const Point2D> points() const {
    return polyline ? std::span<const Point2D>(polyline->points) : std::span<const Point2D>(chord);
  }
};

Result<ElementShape> ShapeOf(MeasuredPath& path, std::size_t i) {
  const ElementRef& element = path.element(i);
  ElementShape shape{{element.points[0], element.points[1]}, nullptr, {}};
  if (path.is_cubic(i)) {
    Result<const Flattening*> polyline = path.Polyline(i);
    if (!polyline) return polyline.code();
    shape.polyline = *polyline;
    shape.curve = element.cubic();
  }
  return shape;
}

/// The point and parameter on an element for a measurement on its polyline segment: a cubic's
/// parameter is interpolated between the polyline's and the point evaluated on the curve; a
/// straight element keeps the measured point.
Result<std::pair<Point2D, double>> OnElement(const ElementShape& shape, std::size_t segment,
                                             Point2D measured, double t_segment) {
  if (!shape.polyline) return std::pair{measured, t_segment};
  const std::vector<double>& params = shape.polyline->params;
  const double t = params[segment] + t_segment * (params[segment + 1] - params[segment]);
  Result<Point2D> point = EvalCubicSegment(shape.curve, nullptr, t, EvalOrder::kPoint);
  if (!point) return point.code();
  return std::pair{*point, t};
}

/// The exact measurement of one element pair; none when it gives no gap.
Result<std::optional<PathGap>> ElementPairGap(MeasuredPath& left, std::size_t i,
                                              MeasuredPath& right, std::size_t j) {
  Result<ElementShape> a = ShapeOf(left, i);
  if (!a) return a.code();
  Result<ElementShape> b = ShapeOf(right, j);
  if (!b) return b.code();
  const std::optional<PolylineGap> found = PolylineHorizontalGap(a->points(), b->points());
  if (!found) return std::optional<PathGap>();
  Result<std::pair<Point2D, double>> on_a =
      OnElement(*a, found->left_segment, found->ends.left, found->ends.t_left);
  if (!on_a) return on_a.code();
  Result<std::pair<Point2D, double>> on_b =
      OnElement(*b, found->right_segment, found->ends.right, found->ends.t_right);
  if (!on_b) return on_b.code();
  PathGap gap;
  gap.left = on_a->first;
  gap.right = on_b->first;
  gap.on_left = {static_cast<std::int32_t>(i), on_a->second};
  gap.on_right = {static_cast<std::int32_t>(j), on_b->second};
  // Two straight elements keep the ray's horizontal distance; a curve's points were moved onto
  // the curve, so their distance is measured again.
  gap.gap = a->polyline || b->polyline ? BZ_Distptpt(gap.left, gap.right) : found->ends.gap;
  return std::optional<PathGap>(gap);
}

struct PairBound {
  std::size_t i = 0;
  std::size_t j = 0;
  double near = 0.0;  // no pair of points of the two boxes lies closer horizontally
};

}  // namespace

Result<std::optional<PathGap>> PathHorizontalGap(const PathRecord& left, const PathRecord& right,
                                                 double tolerance) {
  if (!ShareHeight(left.box, right.box)) return std::optional<PathGap>();
  Result<MeasuredPath> p = MeasuredPath::Of(left, tolerance);
  if (!p) return p.code();
  Result<MeasuredPath> q = MeasuredPath::Of(right, tolerance);
  if (!q) return q.code();

  // A pair's gap lies between its near and far bounds, so a pair whose near bound exceeds the
  // smallest far bound cannot hold the smallest gap.
  std::vector<PairBound> pairs;
  double smallest_far = kNoGapYet;
  for (std::size_t i = 0; i < p->size(); ++i) {
    const Box2D& a = p->box(i);
    for (std::size_t j = 0; j < q->size(); ++j) {
      const Box2D& b = q->box(j);
      if (!ShareHeight(a, b)) continue;
      const double near = b.min.x >= a.min.x ? b.min.x - a.max.x : a.min.x - b.max.x;
      const double far = std::max(b.max.x - a.min.x, a.max.x - b.min.x);
      smallest_far = std::min(smallest_far, far);
      pairs.push_back({i, j, near});
    }
  }

  std::optional<PathGap> best;
  for (const PairBound& pair : pairs) {
    if (pair.near > smallest_far) continue;
    Result<std::optional<PathGap>> gap = ElementPairGap(*p, pair.i, *q, pair.j);
    if (!gap) return gap.code();
    if (*gap && (!best || (*gap)->gap < best->gap)) best = *gap;
  }
  return best;
}

}  // namespace kelvra
