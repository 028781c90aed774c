/*
 * Adjusts a span list to the current vertex list in two separate stages. RebuildSpans first
 * collects the sharp inner vertices of the curved spans, then writes a new list cut at them, and
 * finally computes weight and mean edge afresh for what is curved. MergeCurvedSpans asks the
 * vertex classifier about boundary vertices, moves boundaries in place and drops the spans this
 * empties. Both rely on neighbouring spans sharing their boundary vertex and keep it that way.
 */
#include "kelvra/tracing/fitting/span_rebuild.h"

#include <algorithm>

namespace kelvra {
namespace {

/// 45 degrees: a vertex sharper than this breaks a curve.
constexpr double kBreakAngle = 0.785398163;

/// The vertices of a curved span that break it, in order.
std::vector<std::int32_t> BreakVertices(const VertexList& list, const SpanRecord& span) {
  std::vector<std::int32_t> breaks;
  if (span.kind != SpanKind::kCurved) return breaks;
  // Positions run on past the seam so that last lies beyond first: with 10 vertices, a span from 8
  // to 1 is walked as 8 to 11 and its inner vertices 9 and 10 are reported as 9 and 0. Equal ends
  // become a full turn.
  std::int64_t last = span.last;
  while (last <= span.first) last += list.count;
  for (std::int64_t k = span.first + 1; k < last; ++k) {
    // One long edge beside the vertex is enough: at a mean edge of 10, edges of 4 and 5 leave the
    // curve whole, edges of 4 and 7 break it.
    if (list.A(k) < kBreakAngle &&
        (list.L(k) > 0.6 * span.mean_edge || list.L(k - 1) > 0.6 * span.mean_edge))
      breaks.push_back(WrapVertex(k, list.count));
  }
  return breaks;
}

// Adds the piece from previous_end to k and moves previous_end on to k, so that successive calls
// give pieces sharing their end vertices. Weight and mean edge are not set here.
void AppendSplitSpan(const VertexList& list, std::int32_t& previous_end, std::int32_t k,
                     std::vector<SpanRecord>& out) {
  SpanRecord span;
  span.kind = k == WrapVertex(previous_end + 1, list.count) ? SpanKind::kLine : SpanKind::kCurved;
  span.first = previous_end;
  span.last = k;
  span.end_angle = list.A(k);
  out.push_back(span);
  previous_end = k;
}

}  // namespace

Code RebuildSpans(double tolerance, const VertexList& list, bool limit_corners, int noise_class,
                  std::vector<SpanRecord>& spans) {
  if (list.lengths.empty() || list.angles.empty() || list.codes.empty()) return Code::kUndecided;
  if (spans.empty()) return Code::kDone;
  const std::int32_t n = list.count;
  // All breaks are found before anything is rewritten, because they are judged by the mean edge
  // the span came in with, which the last loop replaces.
  std::vector<std::vector<std::int32_t>> breaks;
  breaks.reserve(spans.size());
  bool any = false;
  for (const SpanRecord& span : spans) {
    breaks.push_back(BreakVertices(list, span));
    any = any || !breaks.back().empty();
  }
  if (any) {
    std::vector<SpanRecord> rebuilt;
    rebuilt.reserve(spans.size() + static_cast<std::size_t>(n));
    std::int32_t previous_end = spans.front().first;
    for (std::size_t i = 0; i < spans.size(); ++i) {
      if (breaks[i].empty()) {
        rebuilt.push_back(spans[i]);
        previous_end = spans[i].last;
        continue;
      }
      for (const std::int32_t k : breaks[i]) AppendSplitSpan(list, previous_end, k, rebuilt);
      AppendSplitSpan(list, previous_end, spans[i].last, rebuilt);
    }
    spans = std::move(rebuilt);
  }
  for (SpanRecord& span : spans) {
    // The wrapped difference counts edges across the seam: with 10 vertices, 8 to 1 is three
    // edges. Equal ends wrap to 0 although they mean a full turn, hence the second test.
    if (limit_corners && span.kind != SpanKind::kCurved &&
        (WrapVertex(span.last - span.first, n) > 1 || (span.first == span.last && n > 2)))
      span.kind = SpanKind::kCurved;
    if (span.kind == SpanKind::kCurved) {
      const SpanShape shape = SpanWeight(list, tolerance, span.first, span.last, noise_class);
      span.weight = shape.weight;
      span.mean_edge = shape.mean_edge;
    }
  }
  return Code::kDone;
}

bool CurvedShareEnough(const std::vector<SpanRecord>& spans, std::int32_t n) {
  if (n < 10) return false;
  // The share asked for falls as the list grows: with 40 vertices and 6 spans, 3 curved spans are
  // enough.
  const double share = n < 25 ? 0.65 : n < 35 ? 0.6 : n < 60 ? 0.5 : n < 100 ? 0.4 : 0.35;
  const auto curved = std::count_if(spans.begin(), spans.end(), [](const SpanRecord& span) {
    return span.kind == SpanKind::kCurved;
  });
  return static_cast<double>(curved) >= share * static_cast<double>(spans.size());
}

// Walks the spans with i as the span being extended and j as the one after it. Absorbed spans stay
// in the vector as empty records until the end, so indices remain valid during the walk.
void MergeCurvedSpans(const ClassOptions& options, const VertexList& list,
                      std::vector<SpanRecord>& spans) {
  const std::int64_t k = static_cast<std::int64_t>(spans.size());
  const std::int32_t n = list.count;
  if (k < 2 || !CurvedShareEnough(spans, n)) return;
  ClassOptions classify = options;
  // This switches off the classifier's rule for very short edges, which would call even a sharp
  // vertex a curve vertex.
  classify.straight_only = false;
  classify.closed = true;
  const auto next = [&](std::int64_t x) { return options.closed ? (x + 1) % k : x + 1; };
  const auto span = [&](std::int64_t x) -> SpanRecord& {
    return spans[static_cast<std::size_t>(x)];
  };
  const auto curved = [&](std::int64_t x) { return span(x).kind == SpanKind::kCurved; };

  bool changed = false;
  std::int64_t i = 0;
  std::int64_t j = 1;
  while (i < k && j < k) {
    if (curved(i)) {
      if (ClassifyVertex(classify, list, VertexClass::kCurve, span(i).last) !=
          VertexClass::kCurve) {
        // In a closed list j may have wrapped to a lower index than i; adding k then pushes i out
        // of range and ends the walk after one round.
        i = j < i ? j + k : j;
        j = next(i);
        continue;
      }
      changed = true;
      if (curved(j)) {
        // The curve takes over all of span j, which becomes empty, and i stays put so that it can
        // go on to absorb the next span.
        span(i).last = span(j).last;
        span(i).end_angle = span(j).end_angle;
        span(j).first = span(j).last;
        ++j;
        continue;
      }
      if (!span(j).empty()) {
        // The curve takes just one edge from a span of another kind. If that uses the span up, the
        // new boundary is tested against the span after it.
        span(i).last = WrapVertex(span(i).last + 1, n);
        span(i).end_angle = list.A(span(i).last);
        span(j).first = span(i).last;
      }
      if (span(j).empty()) {
        ++j;
      } else {
        i = j < i ? j + k : j;
        j = next(i);
      }
      continue;
    }
    if (span(i).kind == SpanKind::kLine && curved(j) &&
        ClassifyVertex(classify, list, VertexClass::kBreak, span(i).last) == VertexClass::kCurve) {
      // The mirror case: the line gives its last edge to the curve behind it, and a line of one
      // edge becomes empty.
      span(i).last = WrapVertex(span(i).last - 1, n);
      span(i).end_angle = list.A(span(i).last);
      span(j).first = WrapVertex(span(j).first - 1, n);
      changed = true;
    }
    ++i;
    j = next(i);
  }
  if (!changed) return;
  std::vector<SpanRecord> kept;
  kept.reserve(spans.size());
  for (const SpanRecord& s : spans) {
    if (!s.empty()) kept.push_back(s);
  }
  // When one curve has swallowed a whole ring its ends coincide too, so every record looks empty;
  // the first curved one is that ring and must survive.
  if (kept.empty()) {
    const auto first_curve = std::find_if(spans.begin(), spans.end(), [](const SpanRecord& s) {
      return s.kind == SpanKind::kCurved;
    });
    if (first_curve != spans.end()) kept.push_back(*first_curve);
  }
  spans = std::move(kept);
}

}  // namespace kelvra
