// Silhouette points of a contour seen from a viewpoint or along a direction, and their insertion
// as nodes of the contour.

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "kelvra/effects/shadows/shadow_extrusion.h"
#include "kelvra/kernel/path/element_split.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/kernel/trace.h"

namespace kelvra {

namespace {

/// The bisection stops when its bracket points are this close (squared), or after this many
/// halvings, whichever comes first.
constexpr double kBracketCloseSq = kPointsMeetSq;
constexpr int kMostHalvings = 200;
/// Where a cubic's ends face the same way, its middle is looked at in this many even steps as
/// well as at the parameter in proportion to its handles.
constexpr int kWiggleSteps = 8;
/// Points this close to an element's ends are snapped onto its nodes.
constexpr double kNodeSnap = 0.0001;
/// A quadratic whose leading term is this small against the others is taken as linear.
constexpr double kFlatQuadratic = 1e-12;

/// -1 when the contour's normal (T.y, -T.x) at (slot, t) faces away from the viewpoint or
/// against the sweep, else +1.
Result<int> SideAt(const PathRecord& path, std::int32_t slot, double t, const Viewpoint& view) {
  const Result<Point2D> point = EvalPathAt(path, slot, t, EvalOrder::kPoint);
  if (!point) return point.code();
  const Result<Point2D> tangent = EvalPathAt(path, slot, t, EvalOrder::kTangent);
  if (!tangent) return tangent.code();
  const Point2D normal{tangent->y, -tangent->x};
  const Point2D towards = view.parallel ? view.direction : view.point - *point;
  return Dot2D(normal, towards) <= 0.0 ? -1 : 1;
}

std::int16_t TransitionFrom(int side_before) { return side_before <= 0 ? 1 : -1; }

/// Halves [lo, hi] of the cubic at `slot` until the side changes between its bracket points;
/// the point is appended at the bracket's lo end.
Code SearchSideChange(const PathRecord& path, std::int32_t slot, double lo, double hi, int from,
                      const Viewpoint& view, ExtremePoints& points) {
  Result<Point2D> lo_point = EvalPathAt(path, slot, lo, EvalOrder::kPoint);
  Result<Point2D> hi_point = EvalPathAt(path, slot, hi, EvalOrder::kPoint);
  if (!lo_point || !hi_point) return lo_point ? hi_point.code() : lo_point.code();
  for (int halving = 0; halving < kMostHalvings; ++halving) {
    const Point2D d = *hi_point - *lo_point;
    if (Dot2D(d, d) <= kBracketCloseSq) break;
    const double mid = (lo + hi) * 0.5;
    const Result<int> side = SideAt(path, slot, mid, view);
    if (!side) return side.code();
    Result<Point2D> mid_point = EvalPathAt(path, slot, mid, EvalOrder::kPoint);
    if (!mid_point) return mid_point.code();
    if (*side == from) {
      lo = mid;
      lo_point = mid_point;
    } else {
      hi = mid;
      hi_point = mid_point;
    }
  }
  points.push_back({*lo_point, TransitionFrom(from), slot, lo});
  return Code::kDone;
}

/// Where the two ends of a cubic lie on one side, its middle may still turn the other way: the
/// parameter in proportion to the two handles' lengths is tested.
Code SearchCubic(const PathRecord& path, const ElementRef& element, int a, int b,
                 const Viewpoint& view, ExtremePoints& points) {
  if (a != b) return SearchSideChange(path, element.slot, 0.0, 1.0, a, view, points);
  const double l1 = std::hypot(element.points[1].x - element.points[0].x,
                               element.points[1].y - element.points[0].y);
  const double l2 = std::hypot(element.points[3].x - element.points[2].x,
                               element.points[3].y - element.points[2].y);
  double t_star = l1 + l2 > 0.0 ? l1 / (l1 + l2) : 0.5;
  Result<int> middle = SideAt(path, element.slot, t_star, view);
  if (!middle) return middle.code();
  // A wiggle whose turn lies away from that parameter is found at one of a few even steps.
  for (int step = 1; *middle == b && step < kWiggleSteps; ++step) {
    t_star = static_cast<double>(step) / kWiggleSteps;
    middle = SideAt(path, element.slot, t_star, view);
    if (!middle) return middle.code();
  }
  if (*middle == b) return Code::kDone;
  if (const Code code = SearchSideChange(path, element.slot, 0.0, t_star, a, view, points);
      Failed(code)) {
    return code;
  }
  return SearchSideChange(path, element.slot, t_star, 1.0, -a, view, points);
}

/// The roots of k2 t^2 + k1 t + k0 strictly inside 0 ... 1, in order; none for a polynomial
/// that keeps its sign.
std::vector<double> QuadraticRootsInside(double k2, double k1, double k0) {
  std::vector<double> roots;
  auto keep = [&](double t) {
    if (t > 0.0 && t < 1.0) roots.push_back(t);
  };
  if (std::fabs(k2) <= kFlatQuadratic * (std::fabs(k1) + std::fabs(k0))) {
    if (k1 != 0.0) keep(-k0 / k1);
    return roots;
  }
  const double disc = k1 * k1 - 4.0 * k2 * k0;
  if (disc <= 0.0) return roots;
  // The stable pair: no difference of nearly equal terms.
  const double q = -0.5 * (k1 + std::copysign(std::sqrt(disc), k1));
  keep(q / k2);
  if (q != 0.0) keep(k0 / q);
  std::sort(roots.begin(), roots.end());
  return roots;
}

/// Seen along a direction, a cubic's side can change only where its derivative, a quadratic,
/// runs along the direction: twice at most, and possibly twice where both ends lie on one side
/// and the middle does too. The derivative's roots part the cubic into stretches of one side
/// each; every change between neighbouring stretches is placed by the bisection.
Code SearchCubicAlongSweep(const PathRecord& path, const ElementRef& element, int a, int b,
                           const Viewpoint& view, ExtremePoints& points) {
  const Point2D d = view.direction;
  auto across = [d](Point2D v) { return v.y * d.x - v.x * d.y; };
  const double first = across(element.points[1] - element.points[0]);
  const double second = across(element.points[2] - element.points[1]);
  const double third = across(element.points[3] - element.points[2]);
  std::vector<double> cuts{0.0};
  for (const double t :
       QuadraticRootsInside(first - 2.0 * second + third, 2.0 * (second - first), first)) {
    cuts.push_back(t);
  }
  cuts.push_back(1.0);
  int side = a;
  double last_inside = 0.0;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const double middle = 0.5 * (cuts[i] + cuts[i + 1]);
    const Result<int> here = SideAt(path, element.slot, middle, view);
    if (!here) return here.code();
    if (*here != side) {
      if (const Code code =
              SearchSideChange(path, element.slot, last_inside, middle, side, view, points);
          Failed(code)) {
        return code;
      }
      side = *here;
    }
    last_inside = middle;
  }
  if (b != side) return SearchSideChange(path, element.slot, last_inside, 1.0, side, view, points);
  return Code::kDone;
}

}  // namespace

Code SilhouettePoints(const PathRecord& contour, const Viewpoint& view, ExtremePoints& points) {
  Result<std::vector<ElementRef>> elements = ListElements(contour);
  if (!elements) return elements.code();
  if (elements->empty()) return Code::kDone;
  const Result<int> last = SideAt(contour, elements->back().slot, 1.0, view);
  if (!last) return last.code();
  int running = *last;
  for (const ElementRef& element : *elements) {
    const Result<int> a = SideAt(contour, element.slot, 0.0, view);
    const Result<int> b = SideAt(contour, element.slot, 1.0, view);
    if (!a || !b) return a ? b.code() : a.code();
    if (*a != running)
      points.push_back({element.start(), TransitionFrom(running), element.slot, 0.0});
    running = *b;
    if (element.type != ElementType::kCubic) continue;  // a line keeps its side throughout
    const Code code = view.parallel ? SearchCubicAlongSweep(contour, element, *a, *b, view, points)
                                    : SearchCubic(contour, element, *a, *b, view, points);
    if (Failed(code)) return code;
  }
  return Code::kDone;
}

namespace {

bool IsInterior(double t) { return t >= kNodeSnap && t <= 1.0 - kNodeSnap; }

void AppendSlot(PathRecord& path, Point2D point, ElementCode code) {
  path.points.push_back(point);
  path.codes.push_back(code);
}

/// Appends the element's slots after its start, split at the given interior parameters; returns
/// the slots of the new nodes in order.
Result<std::vector<std::int32_t>> AppendSplitElement(const ElementRef& element,
                                                     std::span<ExtremePoint*> inside,
                                                     PathRecord& out) {
  std::vector<std::int32_t> nodes;
  if (inside.empty() && element.type == ElementType::kArc) {
    const ElementCode arc_codes[] = {ElementCode::kArcMiddle, ElementCode::kArcCentre,
                                     ElementCode::kArcAngles, ElementCode::kArcEnd};
    for (std::size_t i = 0; i < std::size(arc_codes); ++i) {
      AppendSlot(out, element.points[i + 1], arc_codes[i]);
    }
    return nodes;
  }
  if (element.type == ElementType::kLine) {
    for (ExtremePoint* p : inside) {
      AppendSlot(out, p->point, ElementCode::kLineEnd);
      nodes.push_back(out.slot_count() - 1);
    }
    AppendSlot(out, element.end(), ElementCode::kLineEnd);
    return nodes;
  }
  if (element.type != ElementType::kCubic) return Code::kBadArgument;
  std::vector<double> parameters;
  for (const ExtremePoint* p : inside) parameters.push_back(p->t);
  if (parameters.size() > 2) parameters.resize(2);
  if (parameters.size() == 2) Trace("two points on same seg.");
  std::vector<Point2D> pieces = {element.points[1], element.points[2]};
  if (!parameters.empty()) {
    Result<std::vector<Point2D>> split = SplitCubicAt(element.cubic(), parameters);
    if (!split) return split.code();
    pieces = std::move(*split);
  }
  pieces.push_back(element.end());
  const std::vector<Point2D>* split = &pieces;
  for (std::size_t i = 0; i < split->size(); i += 3) {
    AppendSlot(out, (*split)[i], ElementCode::kControl);
    AppendSlot(out, (*split)[i + 1], ElementCode::kControl);
    AppendSlot(out, (*split)[i + 2], ElementCode::kCubicEnd);
    if (i + 3 < split->size()) nodes.push_back(out.slot_count() - 1);
  }
  return nodes;
}

}  // namespace

Code InsertSplitPoints(ExtremePoints& points, PathRecord& contour) {
  Result<std::vector<ElementRef>> elements = ListElements(contour);
  if (!elements) return elements.code();
  PathRecord out;
  out.points.push_back(contour.points.front());
  out.codes.push_back(ElementCode::kStart);
  // Points are grouped by their old element first: rewritten points address new slots.
  std::vector<std::vector<ExtremePoint*>> on_element(elements->size());
  for (ExtremePoint& p : points) {
    for (std::size_t e = 0; e < elements->size(); ++e) {
      if ((*elements)[e].slot == p.slot) on_element[e].push_back(&p);
    }
  }
  for (std::size_t e = 0; e < elements->size(); ++e) {
    const ElementRef& element = (*elements)[e];
    const std::int32_t new_start = out.slot_count() - 1;
    std::vector<ExtremePoint*> inside;
    std::vector<ExtremePoint*> at_ends;
    for (ExtremePoint* p : on_element[e]) (IsInterior(p->t) ? inside : at_ends).push_back(p);
    Result<std::vector<std::int32_t>> nodes = AppendSplitElement(element, inside, out);
    if (!nodes) return nodes.code();
    for (std::size_t i = 0; i < inside.size(); ++i) {
      // A third point on one cubic is not split; it stays on the last piece's start.
      const std::int32_t node = (*nodes)[std::min(i, nodes->size() - 1)];
      *inside[i] = {out.point(node), inside[i]->transition, node, 0.0};
    }
    const std::int32_t last_start = nodes->empty() ? new_start : nodes->back();
    for (ExtremePoint* p : at_ends) {
      if (p->t > 1.0 - kNodeSnap) {
        *p = {out.points.back(), p->transition, last_start, 1.0};
      } else {
        *p = {out.point(new_start), p->transition, new_start, 0.0};
      }
    }
  }
  out.element_count = 0;
  Result<std::vector<ElementRef>> counted = ListElements(out);
  if (!counted) return counted.code();
  out.element_count = static_cast<std::int32_t>(counted->size());
  out.element_boxes.assign(counted->size(), Box2D::Empty());
  if (const Code code = ComputeElementBBoxes(out); Failed(code)) return code;
  if (const Code code = RecomputePathBBox(out); Failed(code)) return code;
  contour = std::move(out);
  return Code::kDone;
}

}  // namespace kelvra
