// Crossings of two cubics, found by subdividing their control boxes and polished by Newton's
// method, and the area sums of segments.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "host/geometry.h"

namespace host {

namespace {

/// A piece of a cubic and the parameter range of the whole cubic that it stands for.
struct CubicPiece {
  Cubic curve;
  double t0 = 0.0;
  double t1 = 1.0;
};

/// A piece as the search visits it, its control box and its flatness taken once.
struct SearchPiece {
  CubicPiece piece;
  Box2D box;
  double size = 0.0;
  mutable int flat = -1;  // not yet taken
};

constexpr int kMaxDepth = 48;
/// Subdivision stops here, so that curves which share a stretch cannot run away.
constexpr std::size_t kMaxLeaves = 256;
constexpr int kNewtonSteps = 40;
/// A polished crossing lies this close to both curves.
constexpr double kOnBothCurves = 1e-9;
/// Two ends found on the other curve this close are one.
constexpr double kSameCrossing = 1e-7;
/// Where the curves touch, the polished points gather along the stretch where the two lie within
/// rounding of each other; this share of the curves' size makes them one.
constexpr double kSameTouch = 1e-4;
/// Curves whose unit tangents' cross product is below this meet as a touch.
constexpr double kTouchingSine = 1e-3;

inline Box2D ControlBox(const Cubic& c) {
  Box2D box = MinMaxOfPoints(c.p0, c.p1);
  ExtendBBox(c.p2, box);
  ExtendBBox(c.p3, box);
  return box;
}

double BoxSize(const Box2D& box) { return std::max(box.Width(), box.Height()); }

/// How far the control points stray from the chord.
double Flatness(const Cubic& c) {
  const Point2D chord = c.p3 - c.p0;
  const double length = Length(chord);
  if (length == 0.0) return std::max(PointDistance(c.p0, c.p1), PointDistance(c.p0, c.p2));
  return std::max(std::fabs(Cross2D(chord, c.p1 - c.p0)), std::fabs(Cross2D(chord, c.p2 - c.p0))) /
         length;
}

std::pair<CubicPiece, CubicPiece> Halves(const CubicPiece& piece) {
  auto [first, second] = piece.curve.SplitAt(0.5);
  const double middle = 0.5 * (piece.t0 + piece.t1);
  return {{first, piece.t0, middle}, {second, middle, piece.t1}};
}

struct Search {
  const Cubic& first;
  const Cubic& second;
  double flat_enough;
  double tolerance;
  std::vector<std::pair<double, double>> starts;
  std::size_t leaves = 0;

  SearchPiece Prepared(const CubicPiece& piece) const {
    SearchPiece prepared{piece, ControlBox(piece.curve)};
    prepared.size = BoxSize(prepared.box);
    prepared.box = prepared.box.Grown(tolerance);
    return prepared;
  }

  bool Flat(const SearchPiece& piece) const {
    if (piece.flat < 0) piece.flat = Flatness(piece.piece.curve) <= flat_enough ? 1 : 0;
    return piece.flat == 1;
  }

  std::pair<SearchPiece, SearchPiece> Halved(const SearchPiece& piece) const {
    auto [first_half, second_half] = Halves(piece.piece);
    return {Prepared(first_half), Prepared(second_half)};
  }

  void Leaf(const CubicPiece& a, const CubicPiece& b) {
    ++leaves;
    const std::optional<LineCrossing> crossing =
        IntersectSegments(a.curve.p0, a.curve.p3, b.curve.p0, b.curve.p3);
    double s = 0.5;
    double u = 0.5;
    if (crossing) {
      s = std::clamp(crossing->t_first, 0.0, 1.0);
      u = std::clamp(crossing->t_second, 0.0, 1.0);
    }
    starts.emplace_back(a.t0 + (a.t1 - a.t0) * s, b.t0 + (b.t1 - b.t0) * u);
  }

  void Visit(const SearchPiece& a, const SearchPiece& b, int depth) {
    if (leaves >= kMaxLeaves) return;
    if (!BoxesOverlap(a.box, b.box)) return;
    if ((Flat(a) && Flat(b) && a.size + b.size <= 100 * flat_enough) || depth >= kMaxDepth) {
      Leaf(a.piece, b.piece);
      return;
    }
    if (a.size >= b.size) {
      const auto [a0, a1] = Halved(a);
      Visit(a0, b, depth + 1);
      Visit(a1, b, depth + 1);
    } else {
      const auto [b0, b1] = Halved(b);
      Visit(a, b0, depth + 1);
      Visit(a, b1, depth + 1);
    }
  }
};

/// Newton's method on first(s) - second(u) = 0 from a start; none when it does not settle on
/// both curves inside their ranges.
std::optional<SegmentHit> Polish(const Cubic& first, const Cubic& second, double s, double u,
                                 double scale) {
  for (int step = 0; step < kNewtonSteps; ++step) {
    const Point2D f = first.At(s) - second.At(u);
    if (Length(f) <= kOnBothCurves * scale) break;
    const Point2D da = first.DerivativeAt(s);
    const Point2D db = second.DerivativeAt(u);
    const double determinant = Cross2D(db, da);
    if (std::fabs(determinant) < 1e-300) break;
    // Solve da * ds - db * du = -f.
    const double ds = Cross2D(db, f) / determinant * -1.0;
    const double du = Cross2D(da, f) / determinant * -1.0;
    s = std::clamp(s + ds, 0.0, 1.0);
    u = std::clamp(u + du, 0.0, 1.0);
  }
  const Point2D a = first.At(s);
  if (PointDistance(a, second.At(u)) > kOnBothCurves * scale) return std::nullopt;
  return SegmentHit{s, u, a};
}

void SnapEnds(const Cubic& first, const Cubic& second, SegmentHit& hit) {
  if (hit.t_second <= kEqualRealTolerance) {
    hit.t_second = 0.0;
    hit.point = second.p0;
  } else if (hit.t_second >= 1.0 - kEqualRealTolerance) {
    hit.t_second = 1.0;
    hit.point = second.p3;
  }
  if (hit.t_first <= kEqualRealTolerance) {
    hit.t_first = 0.0;
    hit.point = first.p0;
  } else if (hit.t_first >= 1.0 - kEqualRealTolerance) {
    hit.t_first = 1.0;
    hit.point = first.p3;
  }
}

void AddUnlessKnown(std::vector<SegmentHit>& hits, const SegmentHit& hit, double same) {
  for (const SegmentHit& known : hits) {
    if (PointDistance(known.point, hit.point) <= same) return;
  }
  hits.push_back(hit);
}

/// The parameter of the point of a cubic nearest to p, when p lies on it within `near`; none when
/// it lies farther. Samples rule out most points at once; Newton's method settles the rest.
std::optional<double> ParameterOnCurve(const Cubic& curve, Point2D p, double near) {
  constexpr int kSamples = 16;
  std::array<Point2D, kSamples + 1> samples;
  double step = 0.0;
  double best = 0.0;
  double best_distance = 1e300;
  for (int i = 0; i <= kSamples; ++i) {
    const double t = static_cast<double>(i) / kSamples;
    samples[static_cast<std::size_t>(i)] = curve.At(t);
    if (i > 0) {
      step = std::max(step, PointDistance(samples[static_cast<std::size_t>(i)],
                                          samples[static_cast<std::size_t>(i) - 1]));
    }
    const double distance = PointDistance(samples[static_cast<std::size_t>(i)], p);
    if (distance < best_distance) {
      best_distance = distance;
      best = t;
    }
  }
  // Between two samples the curve stays within a step of both.
  if (best_distance > 2.0 * step + near) return std::nullopt;
  double t = best;
  bool stalled = false;
  for (int iteration = 0; iteration < kNewtonSteps; ++iteration) {
    const Point2D offset = curve.At(t) - p;
    const Point2D d1 = curve.DerivativeAt(t);
    const double s = 1.0 - t;
    const Point2D d2 = (curve.p2 - curve.p1 * 2.0 + curve.p0) * (6.0 * s) +
                       (curve.p3 - curve.p2 * 2.0 + curve.p1) * (6.0 * t);
    const double slope = Dot2D(d1, d1) + Dot2D(offset, d2);
    if (slope <= 0.0) {
      stalled = true;
      break;
    }
    const double next = std::clamp(t - Dot2D(offset, d1) / slope, 0.0, 1.0);
    if (next == t) break;
    t = next;
  }
  if (PointDistance(curve.At(t), p) <= near) return t;
  if (!stalled) return std::nullopt;
  // Newton can stall where the curve turns sharply: the slow search decides.
  const NearestPoint nearest = NearestPointOnCurve(curve, p);
  if (nearest.distance <= near) return nearest.t;
  return std::nullopt;
}

/// An end of one cubic that lies on the other, found exactly so that vertices meet.
void AddEndHits(const Cubic& first, const Cubic& second, double scale,
                std::vector<SegmentHit>& hits) {
  const Box2D second_box = ControlBox(second).Grown(kEqualRealTolerance);
  for (double s : {0.0, 1.0}) {
    const Point2D end = s == 0.0 ? first.p0 : first.p3;
    if (!second_box.Contains(end)) continue;
    const std::optional<double> u = ParameterOnCurve(second, end, kOnBothCurves * scale);
    if (!u) continue;
    AddUnlessKnown(hits, {s, *u, end}, kSameCrossing);
  }
  const Box2D first_box = ControlBox(first).Grown(kEqualRealTolerance);
  for (double u : {0.0, 1.0}) {
    const Point2D end = u == 0.0 ? second.p0 : second.p3;
    if (!first_box.Contains(end)) continue;
    const std::optional<double> s = ParameterOnCurve(first, end, kOnBothCurves * scale);
    if (!s) continue;
    AddUnlessKnown(hits, {*s, u, end}, kSameCrossing);
  }
}

}  // namespace

std::vector<SegmentHit> IntersectCurveSegments(const Cubic& first, const Cubic& second,
                                               double tolerance) {
  std::vector<SegmentHit> hits;
  if (first == second) return {{0.0, 0.0, first.p0}, {1.0, 1.0, first.p3}};
  if (first == second.Reversed()) return {{0.0, 1.0, first.p0}, {1.0, 0.0, first.p3}};
  const Box2D box_a = ControlBox(first);
  const Box2D box_b = ControlBox(second);
  if (!BoxesOverlap(box_a.Grown(tolerance), box_b.Grown(tolerance))) return hits;
  const double scale = std::max(1.0, std::max(BoxSize(box_a), BoxSize(box_b)));
  hits.reserve(4);
  AddEndHits(first, second, scale, hits);
  Search search{first, second, 1e-6 * scale, tolerance, {}, 0};
  search.starts.reserve(16);
  search.Visit(search.Prepared({first, 0.0, 1.0}), search.Prepared({second, 0.0, 1.0}), 0);
  for (auto [s, u] : search.starts) {
    std::optional<SegmentHit> hit = Polish(first, second, s, u, scale);
    if (!hit) continue;
    SnapEnds(first, second, *hit);
    const Point2D da = first.DerivativeAt(hit->t_first);
    const Point2D db = second.DerivativeAt(hit->t_second);
    const double sine = std::fabs(Cross2D(da, db)) / std::max(1e-300, Length(da) * Length(db));
    AddUnlessKnown(hits, *hit,
                   sine < kTouchingSine ? kSameTouch * scale : std::max(tolerance, kSameCrossing));
  }
  return hits;
}

std::optional<std::size_t> NextCrossingByParameter(const std::vector<double>& parameters,
                                                   std::size_t first, double previous) {
  std::optional<std::size_t> best;
  for (std::size_t k = first; k < parameters.size(); ++k) {
    if (parameters[k] > previous && (!best || parameters[k] < parameters[*best])) best = k;
  }
  return best;
}

void LineSegmentMeasure(Point2D start, Point2D end, SegmentMeasureSums& sums) {
  sums.line += (end.x - start.x) * (start.y + end.y);
}

void CurveSegmentMeasure(const Cubic& curve, SegmentMeasureSums& sums) {
  // The integral of y x' over the Bernstein products, grouped by their weights.
  const double y0 = curve.p0.y;
  const double y1 = curve.p1.y;
  const double y2 = curve.p2.y;
  const double y3 = curve.p3.y;
  const double dx0 = curve.p1.x - curve.p0.x;
  const double dx1 = curve.p2.x - curve.p1.x;
  const double dx2 = curve.p3.x - curve.p2.x;
  sums.c0 += y0 * dx0 + y3 * dx2;
  sums.c1 += y1 * dx0 + y1 * dx1 + y2 * dx1 + y2 * dx2;
  sums.c2 += y0 * dx1 + y3 * dx1;
  sums.c3 += y1 * dx2 + y2 * dx0;
  sums.c4 += y0 * dx2 + y3 * dx0;
}

}  // namespace host
