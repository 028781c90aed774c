#pragma once
// The last span stages before path construction. RebuildSpans splits curved spans at vertices
// that the refit made sharp and, with the corner cap, makes line spans curves;
// MergeCurvedSpans joins neighbouring curves and moves a span boundary by one vertex where the
// boundary vertex, seen from the curve, is still a curve vertex.

#include <cstdint>
#include <vector>

#include "kelvra/kernel/code.h"
#include "kelvra/tracing/fitting/span_record.h"
#include "kelvra/tracing/fitting/vertex_classes.h"
#include "kelvra/tracing/fitting/vertex_list.h"

namespace kelvra {

/// Splits curved spans at vertices sharper than 45 degrees beside an edge longer than 0.6 of the
/// span's mean edge (a piece of one edge becomes a line span); with `limit_corners` every span
/// of more than one edge becomes curved. Every curved span gets its weight again.
/// kUndecided when the list lacks lengths, angles or codes.
Code RebuildSpans(double tolerance, const VertexList& list, bool limit_corners, int noise_class,
                  std::vector<SpanRecord>& spans);

/// Whether enough of the spans are curved for joining to be worth it; never below 10 vertices.
bool CurvedShareEnough(const std::vector<SpanRecord>& spans, std::int32_t n);

/// Joins neighbouring curved spans and shifts boundaries towards the curves. Empty spans are
/// dropped; a closed list that became one curve keeps one curved span whose first vertex equals
/// its last. `options` gives the classifier's noise level, curve join, tolerance and noise class.
void MergeCurvedSpans(const ClassOptions& options, const VertexList& list,
                      std::vector<SpanRecord>& spans);

}  // namespace kelvra
