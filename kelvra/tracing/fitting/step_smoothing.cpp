/*
 * Finds left-right patterns along runs of neighbouring curved spans and shifts their vertices to
 * flatten them. SmoothSpanSteps forms the runs and walks each with a StepPass, whose At tests the
 * pattern at one vertex, moves what lies inside the run and says how far to go on.
 * ShiftVertexTowardChord computes the new place. Tests and moves read the entry copy and the
 * list's attributes, so results do not depend on moves made earlier in the walk.
 */
#include "kelvra/tracing/fitting/step_smoothing.h"

#include <algorithm>
#include <optional>

#include "host/geometry.h"

namespace kelvra {
namespace {

/// Just under 175 degrees: a vertex this straight is left alone.
constexpr double kNearlyStraight = 3.054236139;

// The state of the walk over one run. Positions are not wrapped, so g < h holds even when the run
// crosses the seam.
struct StepPass {
  bool straight_only = false;
  double a = 0.0;  // tolerance
  const VertexList& v;
  const std::vector<Point2D>& copy;  // the vertices as they were on entry
  std::vector<Point2D>& points;
  std::int64_t g = 0;  // the run's first vertex
  std::int64_t h = 0;  // its last, beyond g
  bool changed = false;

  Point2D P(std::int64_t k) const { return copy[v.Index(k)]; }
  bool Inside(std::int64_t k) const { return g < k && k < h; }
  // The run goes all the way round, so h is the vertex g again. At then lets that vertex move when
  // a pattern reaches it as h, since it is no real end.
  bool Full() const { return h - g == v.count; }
  bool NextToEnd(std::int64_t k) const { return k == g + 1 || k == h - 1; }

  // Twice the distance from the vertex to the midpoint of its neighbours: for neighbours (0, 0)
  // and (2, 0) and the vertex (1, 1) it is 2.
  double Bend(std::int64_t k) const { return host::Length(P(k - 1) + P(k + 1) - P(k) * 2.0); }
  bool AxisCodesAround(std::int64_t k, int count) const {
    const bool three = IsAxisCode(v.D(k - 1)) && IsAxisCode(v.D(k)) && IsAxisCode(v.D(k + 1));
    return count == 4 ? three && IsAxisCode(v.D(k + 2)) : three;
  }

  void Move(std::int64_t k, StepMove move) {
    // A vertex touched by two patterns is overwritten, not moved twice, because each new place is
    // worked out from the entry copy.
    points[v.Index(k)] =
        ShiftVertexTowardChord(a, move, P(k - 1), P(k), P(k + 1), v.L(k - 1), v.L(k));
  }

  /// The test at vertex i; how far the walk goes on.
  std::int64_t At(std::int64_t i) {
    using enum TurnSense;
    const TurnSense s0 = v.S(i);
    const TurnSense s1 = v.S(i + 1);
    const TurnSense s2 = v.S(i + 2);
    // The zig-zag is tested before the step, as every zig-zag starts with the same two turns and
    // would be taken for a step.
    const bool alternates = (s0 == kLeft && s1 == kRight) || (s0 == kRight && s1 == kLeft);
    // Besides one short edge and three clear bends, it takes one of three signs: small bends, an
    // edge around the pattern without an axis code, or outer edges over four times their inner
    // neighbours. Large axis-parallel shapes meeting none of these are left as drawn.
    if (alternates && s2 == s0 && (v.L(i) < 4 * a || v.L(i + 1) < 4 * a) &&
        v.A(i) < kNearlyStraight && v.A(i + 1) < kNearlyStraight && v.A(i + 2) < kNearlyStraight &&
        ((Bend(i) < 2.5 * v.mean_edge && Bend(i + 1) < 2.5 * v.mean_edge &&
          Bend(i + 2) < 2.5 * v.mean_edge) ||
         !AxisCodesAround(i, 4) || (v.L(i - 1) > 4 * v.L(i) && v.L(i + 2) > 4 * v.L(i + 1)))) {
      if (Inside(i)) Move(i, NextToEnd(i) ? StepMove::kRunEnd : StepMove::kZigZag);
      if (Inside(i + 1)) Move(i + 1, StepMove::kRunEnd);
      if (Inside(i + 2) || (Full() && i + 2 == h))
        Move(i + 2, NextToEnd(i + 2) ? StepMove::kRunEnd : StepMove::kZigZag);
      changed = true;
      // The third vertex is tested again as the start of the next pattern, so a long staircase is
      // followed without a gap.
      return 2;
    }
    if (alternates && (straight_only || v.L(i) < 4 * a) && v.A(i) < kNearlyStraight &&
        v.A(i + 1) < kNearlyStraight &&
        ((Bend(i) < 2.5 * v.mean_edge && Bend(i + 1) < 2.5 * v.mean_edge) ||
         !AxisCodesAround(i, 3) || (v.L(i - 1) > 5 * v.L(i) && v.L(i + 1) > 5 * v.L(i)) ||
         (straight_only && v.L(i) < 1.8 * a))) {
      // The edges before and after the step have the same direction code and are both over 4.5
      // times its length: with a tolerance of 1, a step of 2 between edges of 10 and 12 qualifies.
      const bool short_step = v.D(i - 1) == v.D(i + 1) && v.L(i - 1) > 4.5 * v.L(i) &&
                              v.L(i + 1) > 4.5 * v.L(i) && v.L(i) < 3 * a;
      const auto move = [&](std::int64_t k) {
        if (short_step) return StepMove::kShortStep;
        return NextToEnd(k) ? StepMove::kRunEnd : StepMove::kStep;
      };
      if (Inside(i)) Move(i, move(i));
      if (Inside(i + 1) || (Full() && i + 1 == h)) Move(i + 1, move(i + 1));
      changed = true;
      return 2;
    }
    return 1;
  }
};

}  // namespace

Point2D ShiftVertexTowardChord(double a, StepMove move, Point2D q0, Point2D p, Point2D q1, double b,
                               double c) {
  const Point2D u = q0 - p;
  const Point2D v = q1 - p;
  if (move == StepMove::kShortStep) {
    // The edge vectors are added at full length, so the direction follows mainly the longer edge
    // and the step turns into a slope.
    const Point2D d = UnitOrZero(u + v);
    // With a tolerance of 1 and edges of 20 and 2, 0.15 * 20 = 3 is cut to 2.2, which stays below
    // 1.2 * 2 = 2.4, so the vertex moves 2.2.
    const double distance =
        std::min(1.2 * std::min(b, c), std::max(0.6 * a, std::min(2.2 * a, 0.15 * std::max(b, c))));
    return p + d * distance;
  }
  // Unit vectors give the bisector whatever the edge lengths. Without a crossing with the chord
  // the vertex stays where it is.
  const Point2D d = UnitOrZero(UnitOrZero(u) + UnitOrZero(v));
  const std::optional<host::LineCrossing> meet = host::IntersectSegments(p, p + d, q0, q1);
  if (!meet) return p;
  const double share = move == StepMove::kZigZag ? 0.3333333
                       : move == StepMove::kStep ? 0.45
                                                 : 0.55;
  // With a tolerance of 1 and the chord 0.6 away, a step moves 0.27; at a distance of 2 the share
  // would be 0.9 and the cap of 0.4 applies.
  const double distance = std::min(0.4 * a, share * host::PointDistance(meet->point, p));
  return p + d * distance;
}

bool SmoothSpanSteps(bool straight_only, double tolerance, const VertexList& list,
                     std::vector<Point2D>& points, std::span<const SpanRecord> spans) {
  const auto curved = [](const SpanRecord& span) { return span.kind == SpanKind::kCurved; };
  if (std::none_of(spans.begin(), spans.end(), curved)) return false;
  if (!list.HasShapeAttributes()) return false;
  const std::vector<Point2D> copy(points.begin(), points.begin() + list.count);
  bool changed = false;
  std::size_t k = 0;
  while (k < spans.size()) {
    if (!curved(spans[k])) {
      ++k;
      continue;
    }
    // A boundary between two curved spans is an inner vertex of the run and may move. Runs follow
    // the order of the vector, so a curved last span is not joined to a curved first one across
    // the seam.
    std::size_t last = k;
    while (last + 1 < spans.size() && curved(spans[last + 1])) ++last;
    StepPass pass{straight_only, tolerance, list, copy, points, spans[k].first, spans[last].last};
    while (pass.h <= pass.g) pass.h += list.count;
    // Starting one vertex early catches a pattern that begins before the run and reaches its first
    // inner vertex.
    for (std::int64_t i = pass.g - 1; i < pass.h;) i += pass.At(i);
    changed = changed || pass.changed;
    k = last + 1;
  }
  return changed;
}

}  // namespace kelvra
