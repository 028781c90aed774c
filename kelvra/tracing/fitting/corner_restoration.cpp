/*
 * Sweeps once over a reduced polygon and puts back corners that were clipped into one or two short
 * edges. RestoreCorners snapshots the vertices and tries the three patterns at an index in the
 * order A, B, C; the first match writes the meeting point into slot h and flags the neighbours it
 * replaces. Nothing is erased until the sweep ends, so slots stay aligned with the attributes in
 * the list. The patterns share two gates: the outer lines must meet outside both of their edges,
 * and the meeting point must lie within CornerReach of a replaced vertex.
 */
#include "kelvra/tracing/fitting/corner_restoration.h"

#include <algorithm>
#include <utility>

#include "host/geometry.h"
#include "kelvra/tracing/fitting/vertex_classes.h"

namespace kelvra {
namespace {

constexpr double kDeg100 = 1.745329252;
constexpr double kDeg150 = 2.617993878;
/// Pattern A: an edge shorter than this (in the unit of the list) is short.
constexpr double kShortEdge = 1.1;

// Holds references to the caller's locals, so it must not outlive the sweep. Tests read `copy` and
// `list`; a match writes to `points` and `deleted`.
struct Pass {
  const CornerOptions& options;
  const VertexList& list;
  const std::vector<Point2D>& copy;  // the vertices before the pass
  std::vector<Point2D>& points;
  std::vector<bool>& deleted;

  Point2D V(std::int64_t i) const { return copy[list.Index(i)]; }
  void Delete(std::int64_t i) { deleted[list.Index(i)] = true; }

  bool WithinReach(Point2D p, Point2D q, Point2D corner) const {
    return std::min(host::PointDistance(p, corner), host::PointDistance(q, corner)) <=
           CornerReach(options);
  }

  /// The corner of pattern A or C: the lines of edges h-2 and h+1 meet near v[h-1] or v[h+1].
  bool TryOuterCorner(std::int64_t h) {
    const std::optional<Point2D> m = OuterLinesMeet(V(h - 2), V(h - 1), V(h + 1), V(h + 2));
    if (!m || !WithinReach(V(h - 1), V(h + 1), *m)) return false;
    // Three vertices become one: slot h takes the corner and both neighbours are flagged.
    points[list.Index(h)] = *m;
    Delete(h - 1);
    Delete(h + 1);
    return true;
  }

  // Two consecutive edges, h-1 and h, sit between two long ones. With both of length 1, outer
  // edges of 5 and 6 pass (each above 4, sum 11 above 10), while 4.5 and 5 fail on the sum.
  bool PatternA(std::int64_t h) {
    const VertexList& v = list;
    if (!(v.L(h) < kShortEdge || v.L(h - 1) < kShortEdge)) return false;
    if (!(v.A(h) < kDeg100 && v.A(h - 1) < kDeg150 && v.A(h + 1) < kDeg150)) return false;
    if (!IsAxisCode(v.D(h - 2)) && !IsAxisCode(v.D(h + 1))) return false;
    if (!(v.L(h - 2) > 4 * v.L(h) && v.L(h + 1) > 4 * v.L(h - 1))) return false;
    if (!(v.L(h - 2) + v.L(h + 1) > 5 * (v.L(h) + v.L(h - 1)))) return false;
    return TryOuterCorner(h);
  }

  // One short edge h between two longer ones. An outer edge of only 1.5 times its length is enough
  // when the edge beyond it has the same direction code, since the two then act as one longer
  // side.
  bool PatternB(std::int64_t h) {
    const VertexList& v = list;
    if (!(v.L(h) < 1.2 * v.mean_edge)) return false;
    if (!IsAxisCode(v.D(h - 1)) && !IsAxisCode(v.D(h + 1))) return false;
    if (!(v.L(h - 1) > 2.5 * v.L(h) || (v.L(h - 1) > 1.5 * v.L(h) && v.D(h - 1) == v.D(h - 2))))
      return false;
    if (!(v.L(h + 1) > 2.5 * v.L(h) || (v.L(h + 1) > 1.5 * v.L(h) && v.D(h + 2) == v.D(h + 1))))
      return false;
    if (DirectionDistance(v.D(h - 1) - v.D(h + 1)) != 2) return false;
    const std::optional<Point2D> m = OuterLinesMeet(V(h - 1), V(h), V(h + 1), V(h + 2));
    if (!m || !WithinReach(V(h), V(h + 1), *m)) return false;
    points[list.Index(h)] = *m;
    Delete(h + 1);
    return true;
  }

  bool PatternC(std::int64_t h) {
    const VertexList& v = list;
    // The test below reads edge h-3, which on an open list would lie before the first vertex when
    // h is 2.
    if (!options.closed && h < 3) return false;
    if (options.noise_level != 2 && options.noise_level != 3) return false;
    const int s1 = static_cast<int>(v.S(h - 1));
    const int s2 = static_cast<int>(v.S(h));
    const int s3 = static_cast<int>(v.S(h + 1));
    // The three senses must all be zero or share a bit: 1, 1, 1 passes, while 1, 2, 1 and 0, 0, 1
    // both AND to 0 and fail.
    if (!((s1 == 0 && s2 == 0 && s3 == 0) || (s1 & s2 & s3) != 0)) return false;
    if (!IsAxisCode(v.D(h - 2)) || !IsAxisCode(v.D(h + 1))) return false;
    if (DirectionDistance(v.D(h - 2) - v.D(h + 1)) != 2) return false;
    const double step = v.L(h) + v.L(h - 1);
    if (!(v.L(h - 2) > 2 * step || (v.L(h - 2) > 1.5 * step && v.D(h - 3) == v.D(h - 2))))
      return false;
    if (!(v.L(h + 1) > 2 * step || (v.L(h + 1) > 1.5 * step && v.D(h + 2) == v.D(h + 1))))
      return false;
    return TryOuterCorner(h);
  }
};

}  // namespace

std::optional<Point2D> OuterLinesMeet(Point2D p1, Point2D p2, Point2D p3, Point2D p4) {
  const std::optional<host::LineCrossing> crossing = host::IntersectSegments(p1, p2, p3, p4);
  if (!crossing) return std::nullopt;
  // A parameter of exactly 0 or 1 counts as inside, so lines that meet at an edge's end restore
  // nothing.
  const auto outside = [](double t) { return t < 0.0 || t > 1.0; };
  if (!outside(crossing->t_first) || !outside(crossing->t_second)) return std::nullopt;
  return crossing->point;
}

// At tolerance 1, noise level 2 and noise class 1 the reach is 2.5 - 0.8 = 1.7, which
// limit_corners cuts to 1.2. Class 3 takes nothing off.
double CornerReach(const CornerOptions& options) {
  const double t = options.tolerance;
  double reach = options.noise_level == 3 ? t * 3.5 : options.noise_level == 2 ? t * 2.5 : t * 1.5;
  if (options.noise_class == 1) {
    reach -= t * 0.8;
  } else if (options.noise_class == 2) {
    reach -= t * 0.4;
  }
  if (options.limit_corners) reach = std::min(reach, 1.2 * t);
  return reach;
}

bool RestoreCorners(const CornerOptions& options, const VertexList& list,
                    std::vector<Point2D>& points) {
  if (!list.HasShapeAttributes()) return false;
  const std::int32_t n = list.count;
  // `points` must hold at least list.count vertices.
  const std::vector<Point2D> copy(points.begin(), points.begin() + n);
  std::vector<bool> deleted(static_cast<std::size_t>(n), false);
  Pass pass{options, list, copy, points, deleted};
  bool changed = false;
  // An open list keeps two vertices free at either end, so that h-2 and h+2 exist without
  // wrapping.
  std::int64_t h = options.closed ? 0 : 2;
  const std::int64_t end = options.closed ? n : n - 2;
  while (h < end) {
    if (pass.PatternA(h) || pass.PatternB(h) || pass.PatternC(h)) {
      changed = true;
      // Each pattern flags vertex h+1 on a match, so the sweep steps over it.
      h += 2;
    } else {
      h += 1;
    }
  }
  if (!changed) return false;
  std::vector<Point2D> kept;
  kept.reserve(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    if (!deleted[static_cast<std::size_t>(i)]) kept.push_back(points[static_cast<std::size_t>(i)]);
  }
  points = std::move(kept);
  return true;
}

}  // namespace kelvra
