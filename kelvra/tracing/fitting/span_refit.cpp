/*
 * Thins out the polygon span by span and renumbers the spans to match. SpanFitLimit gives a span
 * its own limit from the turn senses, ReduceSpanVertices walks the span greedily with that limit
 * and appends the vertices it keeps to one shared list, and RefitSpans turns positions in that
 * list into the new vertex numbers. A closed list with a single span has no boundary to hold on to
 * and goes through the reduction of the whole list instead.
 */
#include "kelvra/tracing/fitting/span_refit.h"

#include <algorithm>
#include <array>

#include "kelvra/tracing/fitting/vertex_reduction.h"

namespace kelvra {
namespace {

// The number of edges the greedy walk tries at once for a span of v vertices: 4 vertices are tried
// whole, 100 give 4 + 5 = 9. The formulas meet at their limits, 5 at v = 10 and 12 near v = 200.
std::int32_t SpanStep(std::int32_t v) {
  if (v < 5) return v - 1;
  if (v < 10) return v / 2;
  if (v < 200) return static_cast<std::int32_t>(0.04 * v) + 5;
  return 12;
}

/// The greedy reduction inside one span from s to e; appends its kept vertices (modulo n) after
/// the entry that holds s, the last being e. `points` holds the n points twice over, so that a
/// span across the seam reads on past it without wrapping.
void ReduceSpanVertices(std::span<const Point2D> points, std::int32_t n, std::int32_t s0,
                        std::int32_t e0, double t, double b, std::vector<std::int32_t>& kept) {
  // A span of one edge has nothing to drop, so just its end is added.
  const std::int32_t v = WrapVertex(e0 - s0, n) + 1;
  if (v <= 2) {
    kept.push_back(WrapVertex(e0, n));
    return;
  }
  const std::int32_t step = SpanStep(v);
  const std::int64_t s = WrapVertex(s0, n);
  std::int64_t e = WrapVertex(e0, n);
  if (s >= e) e += n;

  std::int64_t first = s;
  std::int64_t before = s;  // the position of the kept vertex behind `first`
  std::int64_t end = std::min(s + step, e);
  // Set when the fit test reports a cut before the last vertex; the run is then not lengthened
  // again below.
  bool hold = false;
  while (first < e) {
    ChordFit run = ChordFitTest(points, first, end, t, b);
    while (!run.fits) {
      hold = run.cut_before_last;
      end = run.worst;
      run = ChordFitTest(points, first, end, t, b);
    }
    if (end < e && !hold) {
      // One more vertex is taken if the longer run fits with at least the same margin.
      const ChordFit longer = ChordFitTest(points, first, end + 1, t, b);
      if (longer.fits && longer.margin >= run.margin) ++end;
    }
    kept.push_back(WrapVertex(end, n));
    if (first != s) {
      const std::size_t p = kept.size() - 1;
      // The last three entries are now before, first and end. Joining the last two runs gets one
      // percent more tolerance for each vertex beyond the smallest case, up to ten: 7 positions
      // from before to end give a gap of 5 and a factor of 1.05.
      const double gap = static_cast<double>(WrapVertex(end - kept[p - 2], n) - 2);
      const double grow = 1.0 + std::min(gap / 100.0, 0.1);
      if (JoinRunsTest(points, before, first, end, t * grow, b).fits) {
        // The joint between the two runs is dropped, and before stays, so the joined run can be
        // joined again with the next.
        kept[p - 1] = kept[p];
        kept.pop_back();
      } else {
        before = first;
      }
    }
    first = end;
    end = std::min(end + step, e);
    hold = false;
  }
}

}  // namespace

double SpanFitLimit(std::span<const TurnSense> senses, std::int32_t s, std::int32_t e) {
  const std::int32_t n = static_cast<std::int32_t>(senses.size());
  // v counts both end vertices, so a full turn counts its start twice.
  const std::int32_t v = s == e ? n + 1 : WrapVertex(e - s, n) + 1;
  double rate = 0.0;
  if (v > 3) {
    std::int64_t end = e;
    if (end <= s) end += n;
    int changes = 0;
    for (std::int64_t k = s + 1; k + 1 < end; ++k) {
      if (senses[static_cast<std::size_t>(WrapVertex(k, n))] !=
          senses[static_cast<std::size_t>(WrapVertex(k + 1, n))])
        ++changes;
    }
    // There are v - 3 pairs of neighbouring inner vertices, so the rate lies between 0 and 1. With
    // 6 vertices, a bend to one side gets the limit 1.5 and a full zig-zag 1.5 + 2.0 = 3.5.
    rate = static_cast<double>(changes) / (v - 3);
  }
  if (v <= 3) return 2.2;
  if (v <= 5) return 1.8 + 1.7 * rate;
  if (v <= 9) return 1.5 + 2.0 * rate;
  if (v <= 24) return 1.3 + 2.4 * rate;
  if (v <= 49) return 1.2 + 2.6 * rate;
  return 1.1 + 2.8 * rate;
}

// Only the ends and the kind of the spans are brought up to date; end angle, weight and mean edge
// still describe the polygon before the reduction. There must be at least one turn sense for each
// point.
void RefitSpans(double tolerance, int noise_class, std::span<const TurnSense> senses,
                std::vector<SpanRecord>& spans, bool closed, std::vector<Point2D>& points) {
  const std::int32_t n = static_cast<std::int32_t>(points.size());
  if (spans.empty() || n < 2) return;
  senses = senses.first(static_cast<std::size_t>(n));
  const double t = NoiseScaledTolerance(tolerance, noise_class);
  // The points twice over: a span's positions run at most one turn past the seam.
  std::vector<Point2D> work;
  work.reserve(2 * static_cast<std::size_t>(n) + 3);
  work.assign(points.begin(), points.end());
  work.insert(work.end(), points.begin(), points.end());
  work.resize(2 * static_cast<std::size_t>(n) + 3);
  std::vector<std::int32_t> kept;
  kept.reserve(static_cast<std::size_t>(n) + 3);

  std::size_t count = 0;
  if (closed && spans.size() == 1) {
    SpanRecord& span = spans.front();
    const double limit = SpanFitLimit(senses, span.first, span.last);
    kept = SelectKeptVertices(work, n, t, limit, true).kept;
    count = kept.size();
    span.first = 0;
    span.last = 0;
  } else {
    kept.push_back(spans.front().first);
    std::int32_t previous_end = 0;
    for (SpanRecord& span : spans) {
      // The limit and the reduction need the old vertex numbers, so both come before the span is
      // renumbered.
      const double limit = SpanFitLimit(senses, span.first, span.last);
      ReduceSpanVertices(work, n, span.first, span.last, t, limit, kept);
      const std::int32_t position = static_cast<std::int32_t>(kept.size()) - 1;
      span.first = previous_end;
      span.last = position;
      // This has to be checked while last still counts upwards; once the closing span ends at 0
      // the difference would be negative.
      if (span.kind == SpanKind::kCurved && span.last - span.first < 2) span.kind = SpanKind::kLine;
      previous_end = position;
    }
    if (closed) {
      // The closing span ended on the start vertex again, so the list holds it twice; the second
      // entry is left out and the span points to vertex 0.
      spans.back().last = 0;
      count = kept.size() - 1;
    } else {
      count = kept.size();
    }
  }
  std::vector<Point2D> gathered;
  gathered.reserve(count);
  // Vertex 0 is now the start of the first span, which need not be the old vertex 0.
  for (std::size_t i = 0; i < count; ++i)
    gathered.push_back(work[static_cast<std::size_t>(kept[i])]);
  points = std::move(gathered);
}

}  // namespace kelvra
