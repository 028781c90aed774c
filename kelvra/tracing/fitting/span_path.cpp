/*
 * Turns classified spans into one path, choosing at each junction whether neighbours meet at the
 * vertex or are cut back and bridged by a corner cubic. For each span Build copies the inner
 * vertices, sets the end point, emits the geometry and then joins the next span. That order
 * matters: the join leaves the next span's start in entry 0 and its handle and end kind in
 * members, where the next round reads them. A closed list with a single span takes its own route,
 * since its seam is also its only junction. The tolerance affects curved spans; cut sizes come
 * from the pixel size.
 */
#include "kelvra/tracing/fitting/span_path.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "host/geometry.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/tracing/fitting/vertex_list.h"
#include "kelvra/tracing/spline/bezier_merge.h"
#include "kelvra/tracing/spline/spline_stage.h"

namespace kelvra {
namespace {

constexpr double kDeg100 = 1.745329252;
constexpr double kDeg110 = 1.919862177;
/// 55 degrees: the angle range over which corner cubics widen.
constexpr double kWidening = 0.9599310452;
constexpr double kHalfPi = 1.5707963267948966;

// The kind is chosen by the span that ends at the junction; the span that follows looks only at
// whether it is smooth.
enum class Junction : std::int16_t {
  kCurveHard = 200,    // the curve ends exactly at the vertex
  kCurveSmooth = 201,  // the curve ends before it; a corner cubic joins the next span
  kLineHard = 203,
  kLineSmooth = 204,
  kStraight = 205,  // the straight span is emitted by its end point
};

bool IsSmooth(Junction j) { return j == Junction::kCurveSmooth || j == Junction::kLineSmooth; }

class SpanPathBuilder {
 public:
  // Keeps a reference to `input`, which must outlive the builder. At 300 pixels per unit a pixel
  // is 0.0033, the reach 0.01 and the short-edge bound 0.033.
  SpanPathBuilder(const SpanPathInput& input, double tolerance)
      : in_(input),
        tolerance_(tolerance),
        n_(static_cast<std::int32_t>(input.points.size())),
        pixel_(1.0 / input.pixels_per_unit),
        reach_(3.0 * pixel_),
        short_edge_(10.0 * pixel_) {}

  // Good for one call per builder, because the finished path is moved out.
  Result<PathRecord> Build() {
    if (in_.spans.empty() || n_ < 2) return Code::kBadArgument;
    if (in_.closed && in_.spans.size() == 1) {
      if (Code code = SingleClosedSpan(in_.spans.front()); Failed(code)) return code;
      return std::move(path_);
    }
    if (Code code = StartPoint(); Failed(code)) return code;
    const std::size_t count = in_.spans.size();
    for (std::size_t i = 0; i < count; ++i) {
      const SpanRecord& span = in_.spans[i];
      // Counts both end vertices, across the wrap too: with n = 10, first 8 and last 2 give 4 + 1
      // = 5. A span whose first and last vertex coincide counts 1 and is refused, which is why the
      // single closed span is handled above.
      const std::int32_t k = WrapVertex(span.last - span.first, n_) + 1;
      if (k < 2) return Code::kBadArgument;
      CopySpanPoints(span, k);
      // Nothing follows the last span of an open list, so it ends hard on its vertex and is not
      // joined.
      const bool last_open = !in_.closed && i + 1 == count;
      Junction j = Junction::kLineHard;
      if (last_open) {
        j = span.kind == SpanKind::kCurved ? Junction::kCurveHard : Junction::kLineHard;
      } else {
        std::optional<Junction> kind = JunctionKind(i);
        if (!kind) return Code::kUndecided;
        j = *kind;
      }
      SpanEndPoint(span, j, k);
      // A straight span has no branch here; SpanEndPoint has already drawn it.
      if (span.kind == SpanKind::kCurved) {
        if (Code code = FitCurvedSpan(k, span.weight); Failed(code)) return code;
      } else if (span.kind == SpanKind::kLine) {
        AppendPolylineSpan(k, points_[static_cast<std::size_t>(k - 1)], 1.0 / 3.0);
      }
      if (!last_open) JoinSpans(i, j, k);
    }
    return std::move(path_);
  }

 private:
  Point2D V(std::int64_t i) const {
    return in_.points[static_cast<std::size_t>(WrapVertex(i, n_))];
  }
  const VertexPair& Pair(std::int64_t i) const {
    return in_.pairs[static_cast<std::size_t>(WrapVertex(i, n_))];
  }
  Point2D& Entry(std::int32_t k) { return points_[static_cast<std::size_t>(k)]; }

  Point2D Current() const { return path_.points.back(); }
  void MoveTo(Point2D p) {
    path_ = PathRecord{};
    // Room for a cubic at every vertex, so that the path rarely grows.
    const std::size_t room = 3 * static_cast<std::size_t>(n_) + 4;
    path_.points.reserve(room);
    path_.codes.reserve(room);
    path_.element_boxes.reserve(static_cast<std::size_t>(n_) + 4);
    path_.points.push_back(p);
    path_.codes.push_back(ElementCode::kStart);
  }
  void LineTo(Point2D p) { AppendSegment(path_, Line{Current(), p}); }
  void CubicTo(Point2D c1, Point2D c2, Point2D p) {
    AppendSegment(path_, Cubic{Current(), c1, c2, p});
  }

  /// The fraction of an edge of length l at which a smooth junction leaves or enters it.
  double CutFraction(double l) const { return l / 3 > reach_ ? reach_ / l : 0.333; }

  std::optional<Junction> JunctionKind(std::size_t i) const {
    const SpanRecord& span = in_.spans[i];
    const SpanRecord& next = in_.spans[(i + 1) % in_.spans.size()];
    const double a = span.end_angle;
    const bool both_long =
        Pair(span.last - 1).length > short_edge_ && Pair(span.last).length > short_edge_;
    // A non-zero curve_join overrides the angle. Otherwise corners below 100 degrees stay hard and
    // those from 110 are smoothed; in between, 105 degrees with edges of 12 and 15 pixels stays
    // hard, while 12 and 8 is smoothed.
    const auto by_angle = [&](Junction hard, Junction smooth) {
      if (in_.curve_join != 0) return smooth;
      if (a < kDeg100) return hard;
      if (a >= kDeg110) return smooth;
      return both_long ? hard : smooth;
    };
    switch (span.kind) {
      case SpanKind::kCurved:
        return by_angle(Junction::kCurveHard, Junction::kCurveSmooth);
      case SpanKind::kLine:
        // Tested before by_angle, so even curve_join leaves this vertex hard.
        if (next.kind == SpanKind::kStraight) return Junction::kLineHard;
        return by_angle(Junction::kLineHard, Junction::kLineSmooth);
      case SpanKind::kStraight:
        return Junction::kStraight;
    }
    return std::nullopt;
  }

  // On a closed list the start is the far side of the junction after the last span. The final
  // JoinSpans computes the same point, so the path ends where it began.
  Code StartPoint() {
    const SpanRecord& span = in_.spans.front();
    const std::int32_t v = span.first;
    Junction j0 = Junction::kLineHard;
    if (!in_.closed) {
      if (span.kind == SpanKind::kCurved) {
        j0 = Junction::kCurveHard;
      } else if (span.kind == SpanKind::kLine) {
        j0 = Junction::kLineHard;
      } else {
        // StraightSpan reads the vertex before its first one, which an open list does not have
        // here.
        return Code::kBadArgument;
      }
    } else {
      std::optional<Junction> kind = JunctionKind(in_.spans.size() - 1);
      if (!kind) return Code::kUndecided;
      j0 = *kind;
    }
    // Sized once for the longest span, before Entry(0) is used; shorter spans use a prefix.
    points_.assign(LargestSpan(), Point2D{});
    pairs_.assign(points_.size(), VertexPair{});
    EnterSpan(span, j0, v, Entry(0), start_handle_);
    MoveTo(Entry(0));
    return Code::kDone;
  }

  /// Where a span that starts at vertex h after a junction of kind j begins, with the kind and
  /// handle of its start.
  void EnterSpan(const SpanRecord& span, Junction j, std::int64_t h, Point2D& start,
                 Point2D& handle) {
    // A hard start leaves the handle as it was.
    if (!IsSmooth(j)) {
      start = V(h);
      if (span.kind == SpanKind::kCurved) start_kind_ = SplineEndKind::kAtVertex;
      return;
    }
    if (span.kind == SpanKind::kCurved) start_kind_ = SplineEndKind::kGiven;
    // With a reach of 0.01, an edge of 0.05 is cut at 0.2 of its length, while one of 0.02 falls
    // back to 0.333. The fallback also avoids dividing by a zero length.
    const double f = CutFraction(Pair(h).length);
    if (span.kind == SpanKind::kLine) {
      start = Interpolate(V(h), V(h + 1), f);
      handle = V(h);
    } else {
      const EntryPoint entry = OffsetEntryPoint(V(h), V(h + 1), V(h + 2), f, pixel_);
      start = entry.point;
      handle = entry.handle;
    }
  }

  std::size_t LargestSpan() const {
    std::int32_t largest = 4;
    for (const SpanRecord& span : in_.spans) {
      largest = std::max(largest, WrapVertex(span.last - span.first, n_) + 1);
    }
    return static_cast<std::size_t>(largest);
  }

  // Entry 0 was set by the previous join and the last entry comes from SpanEndPoint, so only inner
  // points are copied. The pairs are copied again for every span, since the spline stage receives
  // them writable.
  void CopySpanPoints(const SpanRecord& span, std::int32_t k) {
    for (std::int32_t e = 1; e + 1 < k; ++e) Entry(e) = V(span.first + e);
    for (std::int32_t e = 0; e < k; ++e) pairs_[static_cast<std::size_t>(e)] = Pair(span.first + e);
  }

  void SpanEndPoint(const SpanRecord& span, Junction j, std::int32_t k) {
    const std::int32_t m = span.last;
    Point2D& end = Entry(k - 1);
    switch (j) {
      case Junction::kCurveHard:
        end = V(m);
        end_kind_ = SplineEndKind::kAtVertex;
        return;
      case Junction::kCurveSmooth: {
        end_kind_ = SplineEndKind::kGiven;
        // The mirror image of EnterSpan: the vertices are passed backwards from the junction into
        // the span.
        const EntryPoint entry =
            OffsetEntryPoint(V(m), V(m - 1), V(m - 2), CutFraction(Pair(m - 1).length), pixel_);
        end = entry.point;
        end_handle_ = entry.handle;
        return;
      }
      case Junction::kLineHard:
        end = V(m);
        return;
      case Junction::kLineSmooth:
        end = Interpolate(V(m), V(m - 1), CutFraction(Pair(m - 1).length));
        return;
      case Junction::kStraight:
        end = V(m);
        StraightSpan(span);
        return;
    }
  }

  /// The short edge of a cut corner: a line, or a cubic bent towards where the edges before and
  /// after it would meet.
  void StraightSpan(const SpanRecord& span) {
    const Point2D p0 = Entry(0);
    const Point2D p3 = V(span.last);
    const std::optional<host::LineCrossing> x =
        host::IntersectSegments(V(span.first - 1), V(span.first), V(span.last), V(span.last + 1));
    // t_first runs along the edge before and t_second along the edge after. Parameters 0.5 and 0.5
    // mean the lines do not meet on the outer side of the short edge, so a plain line does.
    if (x && x->t_first <= 1 && x->t_second >= 0 && (x->t_first >= -8 || x->t_second <= 8)) {
      LineTo(p3);
      return;
    }
    // Parallel or nearly parallel neighbours, such as parameters -20 and 15, give no usable
    // meeting point. The controls instead prolong the two edges by at most a pixel or 0.3 of the
    // short edge.
    if (!x || (x->t_first < -8 && x->t_second > 8)) {
      const double e = std::min(pixel_, 0.3 * Pair(span.first).length);
      const Point2D c1 = Interpolate(V(span.first - 1), p0, 1 + e / Pair(span.first - 1).length);
      const Point2D c2 = Interpolate(V(span.last + 1), p3, 1 + e / Pair(span.last).length);
      CubicTo(c1, c2, p3);
      return;
    }
    const double d = PointLineDistance(x->point, p0, p3);
    // Holds the controls within 1.25 pixels of the chord: a meeting point 10 pixels away gives g =
    // 0.125. As a cubic with both controls at one height rises to three quarters of it, the bend
    // stays below one pixel. A zero d takes the 0.5 branch and is never divided by.
    const double g = 2.5 * pixel_ >= d ? 0.5 : 1.25 * pixel_ / d;
    CubicTo(Interpolate(p0, x->point, g), Interpolate(p3, x->point, g), p3);
  }

  // Leaves the path's current point at the next span's start. At a junction that is not smooth
  // both spans use vertex h, so nothing needs drawing.
  void JoinSpans(std::size_t i, Junction j, std::int32_t k) {
    const SpanRecord& span = in_.spans[i];
    const SpanRecord& next = in_.spans[(i + 1) % in_.spans.size()];
    const std::int32_t h = span.last;
    const Point2D p0 = Entry(k - 1);
    Point2D start;
    Point2D start_handle;
    EnterSpan(next, j, h, start, start_handle);
    if (IsSmooth(j)) {
      // A line span approaches along its last edge, so the vertex itself serves as its handle.
      const Point2D end_handle = span.kind == SpanKind::kCurved ? end_handle_ : V(h);
      const std::optional<host::LineCrossing> meet =
          host::IntersectSegments(p0, end_handle, start, start_handle);
      // If the two tangents do not cross, the vertex stands in for their meeting point.
      const Point2D x = meet ? meet->point : V(h);
      const double w =
          span.end_angle > 0 ? 0.1 : 0.2 + (span.end_angle - kHalfPi) * 0.3 / kWidening;
      CubicTo(Interpolate(x, p0, w), Interpolate(x, start, w), start);
    }
    Entry(0) = start;
    start_handle_ = start_handle;
  }

  /// Lines through the entries, each inner corner cut and rounded by a small cubic when curve
  /// join is on (cut at most `cap` of the edge at the ends). Ends on `end`.
  void AppendPolylineSpan(std::int32_t k, Point2D end, double first_cap) {
    if (in_.curve_join == 0) {
      for (std::int32_t e = 1; e + 1 < k; ++e) LineTo(Entry(e));
      LineTo(end);
      return;
    }
    for (std::int32_t e = 1; e + 1 < k; ++e) {
      // Inner cuts take at most a quarter of an edge and the outermost at most first_cap. With a
      // cap of 1/3, cuts from both ends of an edge cannot overlap.
      const double cap = e == 1 || e == k - 2 ? first_cap : 0.25;
      const Point2D p = Entry(e);
      const double fi = std::min(cap, reach_ / pairs_[static_cast<std::size_t>(e - 1)].length);
      const double fo = std::min(cap, reach_ / pairs_[static_cast<std::size_t>(e)].length);
      const Point2D a = p + (Entry(e - 1) - p) * fi;
      const Point2D b = p + (Entry(e + 1) - p) * fo;
      const double r = CornerRoundness(pairs_[static_cast<std::size_t>(e)].angle);
      LineTo(a);
      CubicTo(p + (a - p) * r, p + (b - p) * r, b);
    }
    LineTo(end);
  }

  // The result places the controls between the corner (0) and the cut points (1). Up to 90 degrees
  // it is 0.1, at 117.5 degrees 0.1 + 0.5 * 0.4 = 0.3, and from 145 degrees on 0.5, so blunter
  // corners are rounded more.
  static double CornerRoundness(double angle) {
    if (angle <= kHalfPi) return 0.1;
    return std::min(0.1 + (angle - kHalfPi) * 0.4 / kWidening, 0.5);
  }

  // Relies on EnterSpan and SpanEndPoint, or SingleClosedSpan, having set the end kinds and
  // handles. `count` keeps leftovers of longer spans in the buffers out of the fit.
  Code FitCurvedSpan(std::int32_t k, double weight) {
    const std::size_t count = static_cast<std::size_t>(k);
    SplineEnds ends{start_kind_, end_kind_, start_handle_, end_handle_};
    Result<BezierChain> chain =
        SplineThroughVertices(std::span<const Point2D>(points_).first(count),
                              std::span<VertexPair>(pairs_).first(count), weight, ends);
    if (!chain) return chain.code();
    // Bulges are limited first, so that the merge works on the limited controls.
    LimitControlBulge(chain->points, 0.5 * tolerance_);
    MergeBezierPieces(chain->points, chain->knots, 0.45 * tolerance_);
    AppendCubics(chain->points);
    return Code::kDone;
  }

  void AppendCubics(std::span<const Point2D> chain) {
    // Consecutive cubics share an end point, so 7 points give two. The first point is not emitted:
    // the path must already stand there.
    for (std::size_t i = 0; i + 3 < chain.size(); i += 3)
      CubicTo(chain[i + 1], chain[i + 2], chain[i + 3]);
  }

  /// A closed list that is one span from vertex s round to s.
  Code SingleClosedSpan(const SpanRecord& span) {
    const std::int32_t s = span.first;
    points_.resize(static_cast<std::size_t>(n_) + 1);
    pairs_.resize(points_.size());
    // Vertex s fills both entry 0 and entry n, so the buffers need one more place than there are
    // vertices.
    for (std::int32_t e = 0; e <= n_; ++e) {
      Entry(e) = V(s + e);
      pairs_[static_cast<std::size_t>(e)] = Pair(s + e);
    }
    if (span.kind == SpanKind::kLine) {
      if (in_.curve_join != 1) {
        MoveTo(V(s));
        AppendPolylineSpan(n_ + 1, V(s), 1.0 / 3.0);
        return Code::kDone;
      }
      // The seam is smoothed from its own two edges, so that the path ends where it starts.
      const Point2D seam = V(s);
      const double fi = std::min(0.25, reach_ / Pair(s - 1).length);
      const double fo = std::min(0.25, reach_ / Pair(s).length);
      const Point2D a = seam + (V(s - 1) - seam) * fi;
      const Point2D b = seam + (V(s + 1) - seam) * fo;
      const double r = CornerRoundness(Pair(s).angle);
      // Starting at the incoming cut puts the seam's rounding first; the polyline then runs all
      // the way round and its last line returns to `a`.
      MoveTo(a);
      CubicTo(seam + (a - seam) * r, seam + (b - seam) * r, b);
      AppendPolylineSpan(n_ + 1, a, 1.0 / 3.0);
      return Code::kDone;
    }
    // Both handles lie on one line through the seam, parallel to the chord between its neighbours,
    // so the curve leaves in the direction in which it arrives. A zero d puts both handles on the
    // vertex.
    const Point2D d = UnitOrZero(V(s - 1) - V(s + 1));
    start_kind_ = SplineEndKind::kGiven;
    end_kind_ = SplineEndKind::kGiven;
    start_handle_ = V(s) - d * Pair(s).length / 4.0;
    end_handle_ = V(s) + d * Pair(s - 1).length / 4.0;
    MoveTo(V(s));
    return FitCurvedSpan(n_ + 1, span.weight);
  }

  const SpanPathInput& in_;
  double tolerance_;
  std::int32_t n_;
  // Must stay declared before reach_ and short_edge_: members initialise in declaration order and
  // both are computed from it.
  double pixel_;
  double reach_;
  double short_edge_;
  PathRecord path_;
  std::vector<Point2D> points_;  // the span being built; its ends are the junction points
  std::vector<VertexPair> pairs_;
  Point2D start_handle_;
  Point2D end_handle_;
  SplineEndKind start_kind_ = SplineEndKind::kAtVertex;
  SplineEndKind end_kind_ = SplineEndKind::kAtVertex;
};

}  // namespace

namespace {

/// PointLineDistance for a line whose length, host::PointDistance(a, b), is known.
double DistanceFromLine(Point2D p, Point2D a, Point2D b, double length) {
  // Too short a line has no usable direction, so the distance to its first point is taken instead
  // of dividing by almost zero.
  if (length <= host::kEqualRealTolerance) return host::PointDistance(p, a);
  return std::fabs(Cross2D(b - a, p - a)) / length;
}

}  // namespace

double PointLineDistance(Point2D p, Point2D a, Point2D b) {
  return DistanceFromLine(p, a, b, host::PointDistance(a, b));
}

// Finds a point at fraction f of edge pq and a handle a third of the way from there to q, both
// shifted sideways. The shift grows in proportion to the fraction, so both lie on one slightly
// tilted ray from p. With pixel 1, an edge of 10 and f = 0.3, e is 0.45 and g 0.533; the shifts
// are 0.27 and 0.48.
EntryPoint OffsetEntryPoint(Point2D p, Point2D q, Point2D r, double f, double pixel) {
  const Point2D pq = q - p;
  const double l = host::Length(pq);
  const Point2D d = l > 0 ? pq / l : Point2D{};
  // Edges shorter than 7 pixels get a shift in proportion to their length, so it cannot dominate
  // them.
  const double e = l >= 7 * pixel ? 0.45 * pixel : l / 17.78;
  const double g = f + (1 - f) / 3;
  const double s = 2 * f * e;
  const double h = std::fabs(f) <= 1e-8 ? s : 2 * e * g;
  const double turn = Cross2D(q - p, r - q);
  // Points away from the side to which the path turns at q: for d = (1, 0) and a positive turn it
  // is (0, -1).
  const Point2D side = turn > 0 ? Point2D{d.y, -d.x} : Point2D{-d.y, d.x};
  return {p + pq * f + side * s, p + pq * g + side * h};
}

void LimitControlBulge(std::span<Point2D> chain, double tolerance) {
  // A cubic with both controls at height h rises to 0.75 h, so controls may stand 4/3 of the
  // tolerance off the chord.
  const double t = 1.3333333333333333 * tolerance;
  for (std::size_t i = 0; i + 3 < chain.size(); i += 3) {
    const Point2D p0 = chain[i];
    const Point2D p3 = chain[i + 3];
    const double len = host::PointDistance(p0, p3);
    double limit = t;
    // Short chords get a tighter limit, which rises to t at 50 t. For t = 1, a chord of 1 allows
    // 0.3, one of 26 allows 0.6 + 24 * 0.4 / 48 = 0.8, and one of 50 or more allows 1.
    if (2 * t >= len) {
      limit = std::min(0.3 * len, 0.6 * t);
    } else if (50 * t > len) {
      limit = (0.6 + (len - 2 * t) * 0.4 / (48 * t)) * t;
    }
    const double d1 = DistanceFromLine(chain[i + 1], p0, p3, len);
    // The control slides towards its own end point, which keeps the tangent direction there and so
    // the smoothness between cubics.
    if (d1 > limit) chain[i + 1] = Interpolate(p0, chain[i + 1], limit / d1);
    const double d2 = DistanceFromLine(chain[i + 2], p0, p3, len);
    if (d2 > limit) chain[i + 2] = Interpolate(p3, chain[i + 2], limit / d2);
  }
}

Result<PathRecord> BuildSpanPath(const SpanPathInput& input, double tolerance) {
  return SpanPathBuilder(input, tolerance).Build();
}

}  // namespace kelvra
