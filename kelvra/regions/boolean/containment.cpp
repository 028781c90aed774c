#include "kelvra/regions/boolean/containment.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "host/geometry.h"
#include "kelvra/kernel/intersect/arc_intersection.h"
#include "kelvra/kernel/intersect/curve_intersection.h"
#include "kelvra/kernel/intersect/path_intersection.h"
#include "kelvra/kernel/nearest/near_segment.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/path/path_lifetime.h"
#include "kelvra/kernel/path/path_measure.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/lines.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/kernel/primitives/vectors.h"
#include "kelvra/kernel/segment/segment.h"
#include "kelvra/regions/boolean/contour_crossings.h"
#include "kelvra/regions/boolean/crossing_classification.h"

namespace kelvra {

namespace {

/// The cubic tolerance of the ray test.
constexpr double kRayCurveTolerance = 1e-6;
/// Control points farther than this from a ray's line (inches) keep their cubic off the ray.
constexpr double kRayMissMargin = 1e-3;
/// The index of a contour's elements passes over those whose box, grown by this part of its
/// size and by this much (inches), keeps clear of a ray's line.
constexpr double kRayLineMargin = 1e-3;
/// Crossings of the cross test whose positions agree this closely are one.
constexpr double kCrossTestParameter = 0.001;

/// Whether a line's or a cubic's control points all lie beyond `margin` of the point on one
/// side. Their hull holds the segment, so with a margin of twice the reach no box that the
/// segment's exact bounds give, rounding and all, can reach the point.
bool HullClearOf(const ElementRef& element, Point2D point, double margin) {
  if (element.type == ElementType::kArc) return false;
  Box2D hull{element.points.front(), element.points.front()};
  // A coordinate that is not finite would decide nothing here: the sum carries it to the end.
  double sum = 0.0;
  for (const Point2D p : element.points) {
    hull.min.x = std::min(hull.min.x, p.x);
    hull.min.y = std::min(hull.min.y, p.y);
    hull.max.x = std::max(hull.max.x, p.x);
    hull.max.y = std::max(hull.max.y, p.y);
    sum += p.x + p.y;
  }
  return (hull.min.x - margin > point.x || hull.max.x + margin < point.x ||
          hull.min.y - margin > point.y || hull.max.y + margin < point.y) &&
         std::isfinite(sum);
}

/// Whether the point lies beyond `margin` of an element's box on one side. The box holds the
/// element, so with a margin of twice the reach the element's exact bounds, rounding and all,
/// cannot reach the point either. An arc's control points do not hold it: its box decides.
bool BoxClearOf(const Box2D& box, Point2D point, double margin) {
  return box.min.x - margin > point.x || box.max.x + margin < point.x ||
         box.min.y - margin > point.y || box.max.y + margin < point.y;
}

Point2D PointAtAngle(Point2D from, double angle, double distance) {
  return {from.x + distance * std::cos(angle), from.y + distance * std::sin(angle)};
}

struct Ray {
  Point2D start;  // the point moved back by the back-off
  Point2D end;
  Box2D box;
  double point_t = 0.0;      // where the point itself lies along the ray
  double miss_margin = 0.0;  // how far beside the ray's line a control point keeps clear of it
};

/// What one ray found.
enum class Cast { kCounted, kAmbiguous, kOnContour };

bool OnNode(double t) { return t > 1.0 - kRayNodeWindow || t < kRayNodeWindow; }

/// Whether the ray passes through the point's contour within twice the back-off.
bool TooNearPoint(const Ray& ray, double ray_t) { return ray_t < 2.0 * ray.point_t; }

/// The crossings of the ray with curved elements (arcs, cubics): a crossing at the point puts
/// the point on the contour; one at a node, or where the element runs along the ray, makes the
/// cast ambiguous.
template <class Tangent>
Cast CheckCurvedHits(const Ray& ray, const std::vector<Hit>& hits, Tangent tangent_at) {
  for (const Hit& hit : hits) {
    if (TooNearPoint(ray, hit.t_a)) return Cast::kOnContour;
    if (OnNode(hit.t_b)) return Cast::kAmbiguous;
  }
  for (const Hit& hit : hits) {
    const Result<Point2D> tangent = tangent_at(hit.t_b);
    if (!tangent.ok()) return Cast::kAmbiguous;
    if (DirectionsParallel(true, *tangent, ray.end - ray.start).relation != Parallelism::kNot) {
      return Cast::kAmbiguous;
    }
  }
  return Cast::kCounted;
}

/// Whether the cubic's control points all lie on one side of the ray's line, well clear of it,
/// so that the curve, inside their hull, cannot meet the ray.
bool HullBesideRay(const Ray& ray, const Cubic& curve) {
  const Point2D along = ray.end - ray.start;
  const double margin = ray.miss_margin;
  bool all_left = true;
  bool all_right = true;
  for (const Point2D p : {curve.p0, curve.p1, curve.p2, curve.p3}) {
    const double side = Cross2D(along, p - ray.start);
    all_left = all_left && side > margin;
    all_right = all_right && side < -margin;
  }
  return all_left || all_right;
}

/// How far, as a part of the curve, a clear crossing keeps from the curve's ends: ten times the
/// node window of the full test.
constexpr double kClearEndPart = 10.0 * kRayNodeWindow;
/// The least squared sine of the angle between a clear crossing's tangent and the ray (about
/// six degrees), far above the parallel tolerance of the full test.
constexpr double kClearSineSq = 0.01;

/// Whether the cubic surely crosses the ray once, well inside both and at a clear angle, so
/// that it counts one crossing without the search. The control points' distances from the
/// ray's line rise strictly from one side of it to the other, so the curve crosses the line
/// once, with a slope no less than the least rise; the points lie along the ray between the
/// tested point's surroundings and the ray's end, and so does the crossing, inside their hull.
bool CrossesOnceClearly(const Ray& ray, const Cubic& curve) {
  const Point2D along = ray.end - ray.start;
  const double length_sq = Dot2D(along, along);
  if (!(length_sq > 0.0)) return false;
  const std::array<Point2D, 4> points{curve.p0, curve.p1, curve.p2, curve.p3};
  std::array<double, 4> side{};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point2D from_start = points[i] - ray.start;
    const double at = Dot2D(along, from_start) / length_sq;
    if (!(at > 4.0 * ray.point_t && at < 1.0 - kClearEndPart)) return false;
    side[i] = Cross2D(along, from_start);
  }
  const double sense = side[3] > side[0] ? 1.0 : -1.0;
  double least_rise = std::numeric_limits<double>::infinity();
  double most_rise = 0.0;
  double longest_step_sq = 0.0;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const double rise = sense * (side[i + 1] - side[i]);
    least_rise = std::min(least_rise, rise);
    most_rise = std::max(most_rise, rise);
    const Point2D step = points[i + 1] - points[i];
    longest_step_sq = std::max(longest_step_sq, Dot2D(step, step));
  }
  if (!(least_rise > 0.0)) return false;
  // The distance moves by at most three times the largest rise over a unit of the parameter,
  // so ends this far from the line keep the crossing clear of them.
  const double end_clearance = kClearEndPart * 3.0 * most_rise;
  if (!(sense * side[0] < -end_clearance && sense * side[3] > end_clearance)) return false;
  const double sine_sq = least_rise * least_rise / (length_sq * longest_step_sq);
  return sine_sq > kClearSineSq;
}

/// The least length of a cubic's longest control step, as a part of its largest coordinate,
/// for its halves to settle its crossings: the split rounds the halves' points by a few units in
/// the last place of the coordinates, a millionth of the margins that the hull and clear
/// crossing tests keep at that size.
constexpr double kHalvesLeastStepPart = 1e-9;

/// Whether the cubic is large enough against its coordinates for its halves to settle it.
bool LargeForItsPlace(const Cubic& curve) {
  double largest = 0.0;
  double longest_step_sq = 0.0;
  const std::array<Point2D, 4> points{curve.p0, curve.p1, curve.p2, curve.p3};
  for (std::size_t i = 0; i < points.size(); ++i) {
    largest = std::max({largest, std::fabs(points[i].x), std::fabs(points[i].y)});
    if (i == 0) continue;
    const Point2D step = points[i] - points[i - 1];
    longest_step_sq = std::max(longest_step_sq, Dot2D(step, step));
  }
  const double least = kHalvesLeastStepPart * largest;
  return std::isfinite(largest) && longest_step_sq > least * least;
}

/// Whether the cubic crosses the ray once clearly as its halves show it: one half lies beside the
/// ray's line as HullBesideRay asks, and the other crosses it once clearly, well inside that half
/// and so well inside the curve, as CrossesOnceClearly asks. Each half's control points hold that
/// half, so the curve counts one crossing, as the search would find, where its whole control
/// polygon reaches back over the line.
bool CrossesOnceByHalves(const Ray& ray, const Cubic& curve) {
  if (!LargeForItsPlace(curve)) return false;
  constexpr double kHalfway = 0.5;
  const auto [first, second] = host::SplitCubic(curve, kHalfway);
  return (HullBesideRay(ray, first) && CrossesOnceClearly(ray, second)) ||
         (HullBesideRay(ray, second) && CrossesOnceClearly(ray, first));
}

/// Whether a box, grown by a margin far above the tolerances of the element crossings, reaches
/// the ray's line: an element whose exact box does not lies wholly to one side of it and
/// cannot meet it, touch it or run along it.
bool NearRayLine(const Ray& ray, const Box2D& box) {
  const double half_width = 0.5 * box.Width() + kRayLineMargin * (box.Width() + box.Height());
  const double half_height = 0.5 * box.Height() + kRayLineMargin * (box.Width() + box.Height());
  const Point2D along = ray.end - ray.start;
  const Point2D centre{0.5 * (box.min.x + box.max.x), 0.5 * (box.min.y + box.max.y)};
  const double side = Cross2D(along, centre - ray.start);
  const double reach = std::fabs(along.y) * (half_width + kRayLineMargin) +
                       std::fabs(along.x) * (half_height + kRayLineMargin);
  return std::fabs(side) <= reach;
}

struct ElementCount {
  Cast cast = Cast::kCounted;
  int crossings = 0;
};

Result<ElementCount> CrossElement(const Ray& ray, const ElementRef& element) {
  switch (element.type) {
    case ElementType::kLine: {
      // A line's exact box is that of its ends: one that keeps clear of the ray's line counts
      // nothing, as the index passes it over.
      if (!NearRayLine(ray, MinMaxOfPoints(element.start(), element.end()))) return ElementCount{};
      const LineIntersection meet =
          IntersectLines(ray.start, ray.end, element.start(), element.end());
      if (meet.kind == LineMeeting::kCollinear) return ElementCount{Cast::kAmbiguous, 0};
      if (meet.kind != LineMeeting::kCrossing) return ElementCount{};
      const double tr = meet.t_first, te = meet.t_second;
      if (te > 1.0 + kRayElementWindow || te < -kRayElementWindow || tr < 0) return ElementCount{};
      if (TooNearPoint(ray, tr)) return ElementCount{Cast::kOnContour, 0};
      if (OnNode(te)) return ElementCount{Cast::kAmbiguous, 0};
      return ElementCount{Cast::kCounted, 1};
    }
    case ElementType::kArc: {
      const Segment arc = SegmentOf(element);
      const ArcHits found = IntersectLineArc({ray.start, ray.end}, *arc.arc());
      const Cast cast = CheckCurvedHits(
          ray, found.hits, [&](double t) { return EvalSegment(arc, t, EvalOrder::kTangent); });
      return ElementCount{cast, static_cast<int>(found.hits.size())};
    }
    case ElementType::kCubic: {
      const Cubic curve = element.cubic();
      if (HullBesideRay(ray, curve)) return ElementCount{};
      if (CrossesOnceClearly(ray, curve)) return ElementCount{Cast::kCounted, 1};
      if (CrossesOnceByHalves(ray, curve)) return ElementCount{Cast::kCounted, 1};
      const Result<Hits> found =
          IntersectLineCurve({ray.start, ray.end}, curve, kRayCurveTolerance, Progress{});
      if (IsDegenerateApart(found)) return ElementCount{};
      if (!found.ok()) return found.code();
      if (found->size() > static_cast<std::size_t>(kRayCubicCrossingLimit)) {
        return ElementCount{Cast::kAmbiguous, 0};
      }
      const Cast cast = CheckCurvedHits(ray, found->hits, [&](double t) {
        return EvalCubicSegment(curve, nullptr, t, EvalOrder::kTangent);
      });
      return ElementCount{cast, static_cast<int>(found->size())};
    }
  }
  return Code::kBadElement;
}

/// Tries `visit(i)` on the listed elements in order, passing over each run whose box `near`
/// refuses, until one answers false or fails; whether none did. `near` must refuse only a box
/// that holds no element worth the visit.
template <class Near, class Visit>
Result<bool> ForEachInRuns(const ContourElements::Listed& in, Near near, Visit visit) {
  constexpr std::size_t kRun = ContourElements::kRunLength;
  const std::size_t count = in.elements.size();
  for (std::size_t first = 0; first < count; first += kRun) {
    if (!in.run_boxes.empty() && !near(in.run_boxes[first / kRun])) continue;
    for (std::size_t i = first; i < std::min(first + kRun, count); ++i) {
      const Result<bool> more = visit(i);
      if (!more.ok() || !*more) return more;
    }
  }
  return true;
}

/// One ray against every element of every contour of the ring.
Result<ElementCount> CastRay(ContourElements& ring, const Ray& ray) {
  ElementCount total;
  const ContourRecord* contour = ring.first();
  std::size_t index = 0;
  do {
    const Result<const ContourElements::Listed*> listed = ring.Contour(index++, *contour->path);
    if (!listed.ok()) return listed.code();
    const ContourElements::Listed& in = **listed;
    auto cross = [&](std::size_t i) -> Result<bool> {
      if (!host::BoxesOverlap(in.boxes[i], ray.box)) return true;
      const Result<ElementCount> one = CrossElement(ray, in.elements[i]);
      if (!one.ok()) return one.code();
      if (one->cast != Cast::kCounted) {
        total = *one;
        return false;
      }
      total.crossings += one->crossings;
      return true;
    };
    if (in.index) {
      // The index gives, in order, the elements that lie near enough to the ray's line to
      // meet it: any other counts nothing and is passed over.
      std::vector<std::int32_t>& found = ring.found();
      in.index->QueryWhere([&](const Box2D& box) { return NearRayLine(ray, box); }, found);
      for (const std::int32_t i : found) {
        const Result<bool> more = cross(static_cast<std::size_t>(i));
        if (!more.ok()) return more.code();
        if (!*more) return total;
      }
    } else {
      // A run whose box misses the ray's box holds no element whose box meets it.
      const Result<bool> more = ForEachInRuns(
          in, [&](const Box2D& run) { return host::BoxesOverlap(run, ray.box); }, cross);
      if (!more.ok()) return more.code();
      if (!*more) return total;
    }
    contour = static_cast<const ContourRecord*>(contour->next);
  } while (contour != ring.first());
  return total;
}

bool FiniteBox(const Box2D& b) {
  return !b.IsEmpty() && std::isfinite(b.min.x) && std::isfinite(b.min.y) &&
         std::isfinite(b.max.x) && std::isfinite(b.max.y);
}

}  // namespace

namespace {

/// Contours of fewer elements than this are read element by element.
constexpr std::size_t kFewestInRuns = 2 * ContourElements::kRunLength;

/// The box of each run of boxes (Listed::run_boxes): the least and the greatest of each side
/// of its boxes. A box that misses it, or keeps clear of it on one side, keeps clear of each of
/// them on that side, even of an empty one; a run with a coordinate that is not finite, where
/// the comparisons would drop it, stands as the whole plane and passes nothing over.
std::vector<Box2D> RunBoxes(std::span<const Box2D> boxes) {
  constexpr std::size_t kRun = ContourElements::kRunLength;
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  constexpr Box2D kWholePlane{{-kInfinity, -kInfinity}, {kInfinity, kInfinity}};
  std::vector<Box2D> runs;
  runs.reserve((boxes.size() + kRun - 1) / kRun);
  for (std::size_t first = 0; first < boxes.size(); first += kRun) {
    Box2D run = boxes[first];
    // A coordinate that is not finite carries through the sum to its end.
    double sum = 0.0;
    for (std::size_t i = first; i < std::min(first + kRun, boxes.size()); ++i) {
      const Box2D& box = boxes[i];
      sum += (box.min.x + box.max.x) + (box.min.y + box.max.y);
      run.min = {std::min(run.min.x, box.min.x), std::min(run.min.y, box.min.y)};
      run.max = {std::max(run.max.x, box.max.x), std::max(run.max.y, box.max.y)};
    }
    runs.push_back(std::isfinite(sum) ? run : kWholePlane);
  }
  return runs;
}

}  // namespace

Result<const ContourElements::Listed*> ContourElements::Contour(std::size_t index,
                                                                const PathRecord& path) {
  if (index < listed_count_) {
    Listed& listed = index == 0 ? first_listed_ : more_listed_[index - 1];
    if (!listed.index_tried && casts_ >= kIndexAfterCasts) {
      // Over the exact boxes: a stored box only decides, as for the plain list, which
      // elements are tried. Only where every box is finite does the index stand in for it.
      listed.index_tried = true;
      std::vector<Box2D> exact;
      exact.reserve(listed.elements.size());
      for (const ElementRef& element : listed.elements) exact.push_back(ElementBox(element));
      if (std::all_of(listed.boxes.begin(), listed.boxes.end(), FiniteBox) &&
          std::all_of(exact.begin(), exact.end(), FiniteBox)) {
        listed.index.emplace(std::move(exact));
      }
    }
    return &listed;
  }
  std::vector<ElementRef> elements;
  elements.reserve(static_cast<std::size_t>(std::max(path.element_count, 0)));
  const Code walked =
      VisitElements(path, [&elements](const ElementRef& element) { elements.push_back(element); });
  if (Failed(walked)) return walked;
  if (listed_count_ == 1) {
    // The ring's other contours will be listed too: room for them all, so that the lists
    // already made are not moved as more come.
    std::size_t others = 0;
    for (const ListNode* contour = first_->next; contour != first_; contour = contour->next) {
      ++others;
    }
    more_listed_.reserve(others);
  }
  Listed& listed = listed_count_++ == 0 ? first_listed_ : more_listed_.emplace_back();
  listed.elements = std::move(elements);
  if (path.has_element_boxes() && path.element_boxes.size() == listed.elements.size()) {
    listed.boxes = path.element_boxes;
  } else {
    listed.own_boxes.reserve(listed.elements.size());
    for (const ElementRef& element : listed.elements) {
      listed.own_boxes.push_back(ElementBox(element));
    }
    listed.boxes = listed.own_boxes;
  }
  if (listed.boxes.size() >= kFewestInRuns) listed.run_boxes = RunBoxes(listed.boxes);
  return &listed;
}

namespace {

/// Whether the point lies nearer than `reach` to one of the contours, whose elements `ring`
/// lists (when it is their ring) and keeps for the ray test. Most points lie near none, so a
/// segment is bounded and measured only where its control points come near.
Result<bool> NearContours(ContourElements& ring, const ContourList& contours, Point2D point,
                          double reach) {
  const double hull_margin = 2.0 * reach;
  bool in_ring = !contours.empty() && ring.first() == contours.front();
  std::size_t index = 0;
  for (const ContourRecord* contour : contours) {
    if (!contour->path) {
      // The ring's places no longer follow the list.
      in_ring = false;
      continue;
    }
    const PathRecord& path = *contour->path;
    std::optional<Result<std::vector<ElementRef>>> own;
    const std::vector<ElementRef>* elements = nullptr;
    std::span<const Box2D> boxes;  // each listed element's box, where the ring has them
    const BoxIndex* indexed = nullptr;
    const ContourElements::Listed* from_ring = nullptr;
    if (in_ring) {
      const Result<const ContourElements::Listed*> listed = ring.Contour(index++, path);
      if (listed.ok()) {
        from_ring = *listed;
        elements = &(*listed)->elements;
        boxes = (*listed)->boxes;
        if ((*listed)->index) indexed = &*(*listed)->index;
      }
      in_ring = listed.ok();
    }
    auto near_element = [&](std::size_t i) -> std::optional<Result<bool>> {
      const ElementRef& element = (*elements)[i];
      if (!boxes.empty() && BoxClearOf(boxes[i], point, hull_margin)) return std::nullopt;
      if (HullClearOf(element, point, hull_margin)) return std::nullopt;
      const Result<bool> near = NearSegment(SegmentOf(element), point, reach);
      if (!near.ok() || *near) return near;
      return std::nullopt;
    };
    if (indexed) {
      // The index, over the elements' exact boxes, passes over those that keep farther than
      // the hull margin from the point, and more, which cannot come within the reach: the
      // others are tried in order as the plain walk tries them.
      const Box2D around = Box2D{point, point}.Grown(2.0 * hull_margin);
      std::vector<std::int32_t>& found = ring.found();
      indexed->Query(around, found);
      for (const std::int32_t i : found) {
        if (std::optional<Result<bool>> near = near_element(static_cast<std::size_t>(i))) {
          return *near;
        }
      }
      continue;
    }
    if (!elements) {
      const Result<std::vector<ElementRef>>& listed = own.emplace(ListElements(path));
      if (listed.ok()) elements = &*listed;
    }
    if (!elements) {
      // The walk of the segments ends early where the codes form no element.
      for (const Segment& segment : path.segments()) {
        const Result<bool> near = NearSegment(segment, point, reach);
        if (!near.ok() || *near) return near;
      }
      continue;
    }
    if (from_ring) {
      // A run whose box keeps clear of the point holds only elements whose boxes do.
      std::optional<Result<bool>> near;
      const Result<bool> searched = ForEachInRuns(
          *from_ring, [&](const Box2D& run) { return !BoxClearOf(run, point, hull_margin); },
          [&](std::size_t i) -> Result<bool> {
            near = near_element(i);
            return !near.has_value();
          });
      if (near) return *near;
      if (!searched.ok()) return searched.code();
      continue;
    }
    for (std::size_t i = 0; i < elements->size(); ++i) {
      if (std::optional<Result<bool>> near = near_element(i)) return *near;
    }
  }
  return false;
}

}  // namespace

Result<Containment> PointInContours(const ContourRecord* first, const Box2D& box, Point2D point) {
  ContourElements ring(first);
  return PointInContours(ring, box, point);
}

Result<Containment> PointInContours(ContourElements& ring, const Box2D& box, Point2D point) {
  // A point on the contour where it bounds the box, as the middle of a curve at its extreme
  // is, may come out of its evaluation a rounding beyond the box's edge: only a point farther
  // out than the ray's reach for the contour round it is surely outside.
  const double margin = kOnContourReach;
  if (point.x > box.max.x + margin || point.y > box.max.y + margin ||
      point.x < box.min.x - margin || point.y < box.min.y - margin) {
    return Containment::kOutside;
  }
  const ContourRecord* first = ring.first();
  if (!first) return Containment::kOutside;
  ring.CountCast();
  const double reach = kRayLengthFactor * BZ_Distptpt(box.min, box.max);
  const double point_t = kRayBackOff / (kRayBackOff + reach);
  double angle = kFirstRayAngle, step = kFirstRayStep;
  const double limit = kFirstRayAngle + kTwoPi;
  while (angle < limit) {
    Ray ray;
    ray.end = PointAtAngle(point, angle, reach);
    ray.start = PointAtAngle(ray.end, angle + kPi, reach + kRayBackOff);
    ray.box = MinMaxOfPoints(ray.start, ray.end);
    ray.point_t = point_t;
    const Point2D along = ray.end - ray.start;
    ray.miss_margin = kRayMissMargin * std::hypot(along.x, along.y);
    const Result<ElementCount> cast = CastRay(ring, ray);
    if (!cast.ok()) return cast.code();
    if (cast->cast == Cast::kOnContour) return Containment::kOnContour;
    if (cast->cast == Cast::kCounted) {
      return cast->crossings % 2 == 1 ? Containment::kInside : Containment::kOutside;
    }
    angle += step;
    step += kRayStepGrowth;
  }
  return Containment::kOnContour;
}

Result<Containment> PointInContours(const ContourList& contours, const Box2D& box, Point2D point) {
  return PointInContours(contours.front(), box, point);
}

Result<Containment> PointInRegionList(Point2D point, const RegionList& regions) {
  for (const RegionRecord* region : regions) {
    const Result<Containment> in = PointInContours(region->contours, region->box, point);
    if (!in.ok() || *in == Containment::kOnContour) return in;
    if (*in == Containment::kOutside) continue;
    for (const RegionRecord* hole : region->children) {
      const Result<Containment> in_hole = PointInContours(hole->contours, hole->box, point);
      if (!in_hole.ok() || *in_hole == Containment::kOnContour) return in_hole;
      if (*in_hole == Containment::kInside) return PointInRegionList(point, hole->children);
    }
    return Containment::kInside;
  }
  return Containment::kOutside;
}

BoxRelationKind BoxRelation(const Box2D& a, const Box2D& b, double tol) {
  if (b.max.x + tol < a.min.x || b.max.y + tol < a.min.y || a.max.x + tol < b.min.x ||
      a.max.y + tol < b.min.y) {
    return BoxRelationKind::kApart;
  }
  auto within = [tol](const Box2D& inner, const Box2D& outer) {
    return outer.max.x + tol >= inner.max.x && outer.min.x - tol <= inner.min.x &&
           outer.max.y + tol >= inner.max.y && outer.min.y - tol <= inner.min.y;
  };
  if (within(a, b) || within(b, a)) return BoxRelationKind::kHolds;
  return BoxRelationKind::kOverlap;
}

namespace {

/// The crossing's neighbour along A, the one after it or the one before, among the crossings of
/// the same two contours in a list sorted along A: crossings of other contours that lie between
/// them, or whose places on another contour sort between theirs, are passed over. The crossing
/// itself where it is alone on its two contours.
const CrossingRecord* NeighbourOnItsContours(const CrossingRecord* crossing, bool after) {
  const auto step = [after](const CrossingRecord* q) {
    return after ? CrossingList::wrap_next(q) : CrossingList::wrap_prev(q);
  };
  for (const CrossingRecord* q = step(crossing); q != crossing; q = step(q)) {
    if (q->contour_a == crossing->contour_a && q->contour_b == crossing->contour_b) return q;
  }
  return crossing;
}

/// Whether both contours of the crossing are closed: closed contours cross an even number of
/// times, so one that meets another only once touches it there.
bool BothContoursClose(const CrossingRecord& crossing) {
  return PathEndsMeet(*crossing.contour_a->path) && PathEndsMeet(*crossing.contour_b->path);
}

}  // namespace

namespace {

/// The path of a region's one closed contour, when it is valid and keeps its element boxes.
const PathRecord* OnlyPathWithBoxes(const RegionRecord& region) {
  if (region.open || region.contours.empty() || region.contours.front() != region.contours.back())
    return nullptr;
  const PathRecord* path = region.contours.front()->path.get();
  return path && !PathIsInvalid(path) && path->has_element_boxes() ? path : nullptr;
}

/// How far apart two regions' element boxes keep for the crossing search to meet no pair: twice
/// its growth, so that rounding in the growth cannot bring a pair within it.
constexpr double kCrossingSearchClearance = 2.0 * kPathIntersectionTolerance;

/// Whether every element box of `path` keeps farther than `margin` from every element box of
/// `other`. Both keep element boxes, none of them empty.
bool ElementBoxesKeepClear(const PathRecord& path, const PathRecord& other, double margin) {
  Box2D reach;
  for (const Box2D& box : other.element_boxes) {
    if (box.IsEmpty()) return false;
    ExtendBBox(box, reach);
  }
  reach = reach.Grown(margin);
  // Most elements keep clear of the other's whole box; those that come near it are held to each
  // of its elements' boxes.
  for (const Box2D& box : path.element_boxes) {
    if (box.IsEmpty()) return false;
    if (!BoxesOverlap(box, reach)) continue;
    for (const Box2D& near : other.element_boxes) {
      if (BoxesOverlap(box, near.Grown(margin))) return false;
    }
  }
  return true;
}

/// The path of a list's one contour when the crossing search reads it without fault: valid,
/// with element boxes, and codes that form as many elements as it has boxes.
const PathRecord* OnlyReadablePath(const ContourList& contours) {
  if (contours.empty() || contours.front() != contours.back()) return nullptr;
  const PathRecord* path = contours.front()->path.get();
  if (!path || PathIsInvalid(path) || !path->has_element_boxes()) return nullptr;
  std::size_t count = 0;
  if (Failed(VisitElements(*path, [&count](const ElementRef&) { ++count; }))) return nullptr;
  return count == path->element_boxes.size() ? path : nullptr;
}

/// Whether the crossing search of two single contours meets no pair of elements, and so finds
/// no crossing and no fault: both read without fault, and their element boxes keep
/// kCrossingSearchClearance apart.
bool SearchMeetsNoPair(const ContourList& a, const ContourList& b) {
  const PathRecord* path_a = OnlyReadablePath(a);
  if (!path_a || a.front() == b.front()) return false;
  const PathRecord* path_b = OnlyReadablePath(b);
  return path_b && ElementBoxesKeepClear(*path_a, *path_b, kCrossingSearchClearance);
}

/// ContoursCross by the search of every pair of contours.
Result<bool> SearchContoursCross(const ContourList& a, const ContourList& b,
                                 const Progress& progress) {
  CrossingList crossings;
  for (const ContourRecord* on_a : a) {
    for (const ContourRecord* on_b : b) {
      Result<CrossingList> found = IntersectContours(on_a, on_b, progress);
      if (Failed(found.code())) return found.code();
      crossings.splice(std::move(*found));
    }
  }
  if (crossings.empty() || crossings.front() == crossings.back()) return false;
  SortCrossingList(CrossingSide::kA, crossings);
  FilterCoincidentCrossings(kCoincidentCrossingDistance, kCrossTestParameter, crossings);
  if (crossings.front() == crossings.back()) return false;
  std::int16_t pending = kNoPendingSide;
  for (const CrossingRecord* crossing : crossings) {
    const CrossingRecord* previous = NeighbourOnItsContours(crossing, false);
    if (previous == crossing && BothContoursClose(*crossing)) continue;
    const Result<Classification> c = ClassifyCrossing(
        *crossing, previous, NeighbourOnItsContours(crossing, true), kClassifyTolerance, pending);
    if (!c.ok()) return c.code();
    if (c->kind == MeetingKind::kCross) return true;
  }
  return false;
}

}  // namespace

Result<bool> ContoursCross(const ContourList& a, const ContourList& b, const Progress& progress) {
  if (SearchMeetsNoPair(a, b)) {
    // The one pair of contours counts as searched.
    progress.Step();
    return false;
  }
  return SearchContoursCross(a, b, progress);
}

bool ElementsKeepClearOf(const RegionRecord& region, const RegionRecord& other, double margin) {
  const PathRecord* path = OnlyPathWithBoxes(region);
  const PathRecord* other_path = OnlyPathWithBoxes(other);
  return path && other_path && ElementBoxesKeepClear(*path, *other_path, margin);
}

namespace {

Result<Relation> RegionRelation(const RegionRecord& a, const RegionRecord& b,
                                const Progress& progress, double box_tolerance) {
  if (a.open || b.open) return Relation::kApart;
  switch (BoxRelation(a.box, b.box, box_tolerance)) {
    case BoxRelationKind::kApart:
      return Relation::kApart;
    case BoxRelationKind::kOverlap:
      return Relation::kBoxesOverlap;
    case BoxRelationKind::kHolds:
      break;
  }
  // Copies lying on each other meet at every node, so the crossing search is the long part:
  // it is run only where the midpoints leave the pair to nest.
  const Result<Relation> midpoints = RegionInRegion(a, b, nullptr, box_tolerance);
  if (!midpoints.ok() || !MayNest(*midpoints, a, b)) return midpoints;
  // Where the midpoints found one inside the other, both contours were listed without fault;
  // then the outer one's elements that keep clear of the inner one's boxes cross nothing, and
  // the search would meet no pair.
  if (*midpoints == Relation::kInside || *midpoints == Relation::kHolds) {
    const bool a_inner = *midpoints == Relation::kInside;
    if (ElementsKeepClearOf(a_inner ? b : a, a_inner ? a : b, kCrossingSearchClearance)) {
      return midpoints;
    }
  }
  // Where that bound has failed, the crossing test's own would fail too: the search runs.
  const bool bound_tried = *midpoints == Relation::kInside || *midpoints == Relation::kHolds;
  const Result<bool> cross = bound_tried ? SearchContoursCross(a.contours, b.contours, progress)
                                         : ContoursCross(a.contours, b.contours, progress);
  if (!cross.ok()) return cross.code();
  if (*cross) return Relation::kCross;
  return midpoints;
}

}  // namespace

Result<Relation> RegionRelation(const RegionRecord& a, const RegionRecord& b,
                                const Progress& progress) {
  return RegionRelation(a, b, progress, kBoxRelationTolerance);
}

Result<Relation> TolerantRegionRelation(const RegionRecord& a, const RegionRecord& b,
                                        const Progress& progress) {
  return RegionRelation(a, b, progress, kRunTogetherBoxTolerance);
}

namespace {

/// Where a sample of one loop may lie besides near the other's contours.
enum class NearOr : bool { kNowhere, kInside };

/// Whether every element of `from`, at its ends, quarters and middle, lies within `reach` of
/// the contours of `to`, whose elements `ring` lists, or, by `near_or`, inside `to`.
Result<bool> StaysNear(const RegionRecord& from, ContourElements& ring, const RegionRecord& to,
                       double reach, NearOr near_or) {
  static constexpr std::array<double, 4> kSampled = {0.0, 0.25, 0.5, 0.75};
  for (const ContourRecord* contour : from.contours) {
    const PathRecord& path = *contour->path;
    const Result<std::vector<ElementRef>> elements = ListElements(path);
    if (!elements.ok()) return elements.code();
    for (const ElementRef& element : *elements) {
      for (const double t : kSampled) {
        const Result<Point2D> point = EvalPathAt(path, element.slot, t, EvalOrder::kPoint);
        if (!point.ok()) return point.code();
        const Result<bool> near = NearContours(ring, to.contours, *point, reach);
        if (!near.ok()) return near.code();
        if (*near) continue;
        if (near_or == NearOr::kNowhere) return false;
        const Result<Containment> in = PointInContours(ring, to.box, *point);
        if (!in.ok()) return in.code();
        if (*in != Containment::kInside) return false;
      }
    }
  }
  return true;
}

}  // namespace

bool BoxesAgree(const Box2D& a, const Box2D& b, double tolerance) {
  return std::fabs(a.min.x - b.min.x) <= tolerance && std::fabs(a.min.y - b.min.y) <= tolerance &&
         std::fabs(a.max.x - b.max.x) <= tolerance && std::fabs(a.max.y - b.max.y) <= tolerance;
}

Result<bool> RunTogether(const RegionRecord& a, const RegionRecord& b, double reach) {
  if (a.open || b.open || a.contours.empty() || b.contours.empty()) return false;
  if (!BoxesAgree(a.box, b.box, reach)) return false;
  ContourElements b_ring(b.contours.front());
  const Result<bool> a_near_b = StaysNear(a, b_ring, b, reach, NearOr::kNowhere);
  if (!a_near_b.ok() || !*a_near_b) return a_near_b;
  ContourElements a_ring(a.contours.front());
  return StaysNear(b, a_ring, a, reach, NearOr::kNowhere);
}

namespace {

/// Twice the bound below, as the lengths of cubics are estimates.
constexpr double kBodyLengthFactor = 2.0;

/// Whether the region holds a point farther than `reach` from its outline: one whose every
/// point lies that near fills no more than its outline's length times the reach, a sliver
/// whose side is only a hair's question.
bool HasBodyBeyond(const RegionRecord& region, double reach) {
  double length = 0.0;
  for (const ContourRecord* contour : region.contours) {
    if (!contour->path) continue;
    for (const Segment& segment : contour->path->segments()) length += SegmentLength(segment);
  }
  return std::fabs(region.area) > kBodyLengthFactor * length * reach;
}

/// Where the element midpoints of `from` lie to `to`, whose contours `ring` lists, read until
/// one lies inside or outside it, or all of them. A midpoint within `near_reach` of `to`'s
/// contours, where that is given, is passed over.
enum class Midpoints : bool { kUntilOneAnswers, kAll };
struct MidpointSides {
  bool inside = false;
  bool outside = false;
  bool passed_over = false;
  bool answered() const { return inside || outside; }
};

Result<MidpointSides> ReadMidpoints(const RegionRecord& from, ContourElements& ring,
                                    const RegionRecord& to, std::optional<double> near_reach,
                                    Midpoints read) {
  MidpointSides sides;
  for (const ContourRecord* contour : from.contours) {
    const PathRecord& path = *contour->path;
    const Result<std::vector<ElementRef>> elements = ListElements(path);
    if (!elements.ok()) return elements.code();
    // Each midpoint is read from its listed element as EvalPathAt reads it, in a valid path;
    // the last element is always read, and nothing is before it.
    if (PathIsInvalid(path)) return Code::kBadArgument;
    for (std::size_t i = 0; i < elements->size(); ++i) {
      const ElementRef& element = (*elements)[i];
      const Box2D box = ElementBox(element);
      const bool last = i + 1 == elements->size();
      if (!last && DistSquared(box.min, box.max) < kSampleElementMinSq) continue;
      const Result<Point2D> middle = EvalSegment(SegmentOf(element), 0.5, EvalOrder::kPoint);
      if (!middle.ok()) return middle.code();
      if (near_reach) {
        const Result<bool> near = NearContours(ring, to.contours, *middle, *near_reach);
        if (!near.ok()) return near.code();
        if (*near) {
          sides.passed_over = true;
          continue;
        }
      }
      const Result<Containment> in = PointInContours(ring, to.box, *middle);
      if (!in.ok()) return in.code();
      if (*in == Containment::kOnContour) continue;
      (*in == Containment::kInside ? sides.inside : sides.outside) = true;
      if (read == Midpoints::kUntilOneAnswers) return sides;
    }
  }
  return sides;
}

/// RegionInRegion, with the larger region's ring from `rings` where given, else B's from
/// `b_elements` where given and B is the larger, else listed for this test alone.
Result<Relation> MidpointRelation(const RegionRecord& a, const RegionRecord& b,
                                  ContourElements* b_elements, RingCache* rings,
                                  double box_tolerance) {
  if (a.open || b.open || BoxRelation(a.box, b.box, box_tolerance) != BoxRelationKind::kHolds) {
    return Relation::kApart;
  }
  const bool a_larger = std::fabs(a.area) >= std::fabs(b.area);
  const RegionRecord& larger = a_larger ? a : b;
  const RegionRecord& smaller = a_larger ? b : a;
  const Relation smaller_inside = a_larger ? Relation::kHolds : Relation::kInside;
  const auto read = [&](const MidpointSides& sides) {
    return sides.outside ? Relation::kApart : smaller_inside;
  };
  std::optional<ContourElements> own;
  ContourElements& ring = rings                     ? rings->Of(larger)
                          : !a_larger && b_elements ? *b_elements
                                                    : own.emplace(larger.contours.front());
  // Where the two run together, a midpoint may lie on either side of the other by a hair: the
  // tolerant test passes over midpoints that near at first.
  const bool tolerant = box_tolerance >= kRunTogetherBoxTolerance;
  const Result<MidpointSides> first =
      ReadMidpoints(smaller, ring, larger, tolerant ? std::optional(box_tolerance) : std::nullopt,
                    Midpoints::kUntilOneAnswers);
  if (!first.ok()) return first.code();
  if (first->answered()) return read(*first);
  if (!first->passed_over) return Relation::kCoincident;
  // Every midpoint of the smaller lies near the larger's contours: read as they lie, they say
  // on which side of it the smaller runs.
  const Result<MidpointSides> as_they_lie =
      ReadMidpoints(smaller, ring, larger, std::nullopt, Midpoints::kUntilOneAnswers);
  if (!as_they_lie.ok()) return as_they_lie.code();
  if (!as_they_lie->answered()) return Relation::kCoincident;
  if (as_they_lie->inside || !HasBodyBeyond(smaller, box_tolerance)) return read(*as_they_lie);
  // A smaller with a body that runs a hair outside the larger where it runs along it lies
  // inside it all the same where the larger stands clear out of it and nowhere clear inside it,
  // and no part of the smaller stands clear out of the larger: a copy of a shape beside the
  // shape with another welded on, that reaches beyond both.
  std::optional<ContourElements> own_smaller;
  ContourElements& smaller_ring = rings ? rings->Of(smaller)
                                  : a_larger && b_elements
                                      ? *b_elements
                                      : own_smaller.emplace(smaller.contours.front());
  const Result<MidpointSides> beyond =
      ReadMidpoints(larger, smaller_ring, smaller, box_tolerance, Midpoints::kAll);
  if (!beyond.ok()) return beyond.code();
  if (!beyond->outside || beyond->inside) return Relation::kApart;
  const Result<bool> along = StaysNear(smaller, ring, larger, box_tolerance, NearOr::kInside);
  if (!along.ok()) return along.code();
  return *along ? smaller_inside : Relation::kApart;
}

}  // namespace

Result<Relation> RegionInRegion(const RegionRecord& a, const RegionRecord& b,
                                const Progress& /*progress*/) {
  return RegionInRegion(a, b, nullptr);
}

Result<Relation> TolerantRegionInRegion(const RegionRecord& a, const RegionRecord& b,
                                        const Progress& /*progress*/) {
  return RegionInRegion(a, b, nullptr, kRunTogetherBoxTolerance);
}

Result<Relation> TolerantRegionInRegion(const RegionRecord& a, const RegionRecord& b,
                                        RingCache& rings) {
  return MidpointRelation(a, b, nullptr, &rings, kRunTogetherBoxTolerance);
}

ContourElements& RingCache::Of(const RegionRecord& region) {
  for (auto& [listed_region, ring] : rings_) {
    if (listed_region == &region) return *ring;
  }
  rings_.emplace_back(&region, std::make_unique<ContourElements>(region.contours.front()));
  return *rings_.back().second;
}

Result<Relation> RegionInRegion(const RegionRecord& a, const RegionRecord& b,
                                ContourElements* b_elements) {
  return RegionInRegion(a, b, b_elements, kBoxRelationTolerance);
}

Result<Relation> RegionInRegion(const RegionRecord& a, const RegionRecord& b,
                                ContourElements* b_elements, double box_tolerance) {
  return MidpointRelation(a, b, b_elements, nullptr, box_tolerance);
}

}  // namespace kelvra
