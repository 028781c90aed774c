#pragma once
// Span refit: once the spans are known, the polygon inside each span is reduced again with the
// chord fit test of the vertex reduction, span by span. Span boundaries are always kept; each
// span gets its own second limit from how many vertices it holds and how often its turn sense
// changes (a zig-zag may stray further from the chord than a bend to one side).

#include <cstdint>
#include <span>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/tracing/fitting/span_record.h"
#include "kelvra/tracing/fitting/vertex_list.h"

namespace kelvra {

using host::Point2D;

/// The second limit of the chord fit test for the span from s to e (s = e: the whole list).
double SpanFitLimit(std::span<const TurnSense> senses, std::int32_t s, std::int32_t e);

/// Reduces the points span by span, in place: `points` keeps the surviving vertices in order
/// and every span is renumbered into them. A curved span left with fewer than two edges becomes
/// a line span.
void RefitSpans(double tolerance, int noise_class, std::span<const TurnSense> senses,
                std::vector<SpanRecord>& spans, bool closed, std::vector<Point2D>& points);

}  // namespace kelvra
