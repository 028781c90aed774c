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
#include "kelvra/kernel/path/path_segments.h"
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
  const Cubic c = element.cubic();
  const double l1 = std::hypot(c.p1.x - c.p0.x, c.p1.y - c.p0.y);
  const double l2 = std::hypot(c.p3.x - c.p2.x, c.p3.y - c.p2.y);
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
  const Cubic c = element.cubic();
  const double first = across(c.p1 - c.p0);
  const double second = across(c.p2 - c.p1);
  const double third = across(c.p3 - c.p2);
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

/// Appends the element split at the given interior parameters, each piece starting where the
/// one before ends; returns the index of the segment that starts at each new node, in order.
Result<std::vector<std::size_t>> AppendSplitSegment(const Segment& element,
                                                    std::span<ExtremePoint*> inside,
                                                    std::vector<Segment>& out) {
  std::vector<std::size_t> nodes;
  if (inside.empty() && element.is_arc()) {
    out.push_back(element);
    return nodes;
  }
  const Point2D from = out.empty() ? element.start() : out.back().end();
  if (const Line* line = element.line()) {
    Point2D at = from;
    for (ExtremePoint* p : inside) {
      out.push_back(Line{at, p->point});
      at = p->point;
      nodes.push_back(out.size());
    }
    out.push_back(Line{at, line->end});
    return nodes;
  }
  const Cubic* cubic = element.cubic();
  if (!cubic) return Code::kBadArgument;
  std::vector<double> parameters;
  for (const ExtremePoint* p : inside) parameters.push_back(p->t);
  if (parameters.size() > 2) parameters.resize(2);
  if (parameters.size() == 2) Trace("two points on same seg.");
  std::vector<Point2D> pieces = {cubic->p1, cubic->p2};
  if (!parameters.empty()) {
    Result<std::vector<Point2D>> split = SplitCubicAt(*cubic, parameters);
    if (!split) return split.code();
    pieces = std::move(*split);
  }
  pieces.push_back(cubic->p3);
  Point2D at = from;
  for (std::size_t i = 0; i < pieces.size(); i += 3) {
    out.push_back(Cubic{at, pieces[i], pieces[i + 1], pieces[i + 2]});
    at = pieces[i + 2];
    if (i + 3 < pieces.size()) nodes.push_back(out.size());
  }
  return nodes;
}

/// A silhouette point moved onto a node of the rewritten contour: the start (t 0) or the end
/// (t 1) of one of its segments.
struct NodePlace {
  ExtremePoint* point = nullptr;
  std::size_t segment = 0;
  double t = 0.0;
};

}  // namespace

Code InsertSplitPoints(ExtremePoints& points, PathRecord& contour) {
  Result<std::vector<ElementRef>> elements = ListElements(contour);
  if (!elements) return elements.code();
  Result<std::vector<Segment>> segments = ReadSegments(contour);
  if (!segments) return segments.code();
  // Points are grouped by their old element first: rewritten points address new slots.
  std::vector<std::vector<ExtremePoint*>> on_element(elements->size());
  for (ExtremePoint& p : points) {
    for (std::size_t e = 0; e < elements->size(); ++e) {
      if ((*elements)[e].slot == p.slot) on_element[e].push_back(&p);
    }
  }
  std::vector<Segment> out;
  std::vector<NodePlace> places;
  for (std::size_t e = 0; e < segments->size(); ++e) {
    const std::size_t new_start = out.size();
    std::vector<ExtremePoint*> inside;
    std::vector<ExtremePoint*> at_ends;
    for (ExtremePoint* p : on_element[e]) (IsInterior(p->t) ? inside : at_ends).push_back(p);
    Result<std::vector<std::size_t>> nodes = AppendSplitSegment((*segments)[e], inside, out);
    if (!nodes) return nodes.code();
    for (std::size_t i = 0; i < inside.size(); ++i) {
      // A third point on one cubic is not split; it stays on the last piece's start.
      places.push_back({inside[i], (*nodes)[std::min(i, nodes->size() - 1)], 0.0});
    }
    const std::size_t last_start = nodes->empty() ? new_start : nodes->back();
    for (ExtremePoint* p : at_ends) {
      if (p->t > 1.0 - kNodeSnap) {
        places.push_back({p, last_start, 1.0});
      } else {
        places.push_back({p, new_start, 0.0});
      }
    }
  }
  Result<PathRecord> written = WritePath(out);
  if (!written) return written.code();
  Result<std::vector<ElementRef>> written_elements = ListElements(*written);
  if (!written_elements) return written_elements.code();
  for (const NodePlace& place : places) {
    const Segment& segment = out[place.segment];
    const Point2D node = place.t == 0.0 ? segment.start() : segment.end();
    *place.point = {node, place.point->transition, (*written_elements)[place.segment].slot,
                    place.t};
  }
  contour = std::move(*written);
  return Code::kDone;
}

}  // namespace kelvra
