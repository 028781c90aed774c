#pragma once
// Vertex classification: every vertex of a reduced list becomes a break (B), curve (C) or cut
// (T) vertex by a decision tree on its neighbouring edges, angles, direction codes and turn
// senses; a table of four-vertex rules repairs class sequences that later stages cannot use; and
// a walk over the classes cuts the list into curved, line and straight spans.

#include <cstdint>
#include <vector>

#include "kelvra/kernel/result.h"
#include "kelvra/tracing/fitting/span_record.h"
#include "kelvra/tracing/fitting/vertex_list.h"

namespace kelvra {

/// What the classifier reads besides the list.
struct ClassOptions {
  bool straight_only = false;
  int noise_level = 2;  // 0 .. 3
  int curve_join = 0;   // only 1 makes cut vertices
  double tolerance = 1.0;
  int noise_class = 1;  // 1 .. 3
  bool closed = true;
};

/// |d| for |d| <= 4, else 8 - |d|: how many eighth turns lie between two direction codes that
/// differ by d.
int DirectionDistance(int difference);

/// The class of vertex i when the vertex before it has class `previous`.
VertexClass ClassifyVertex(const ClassOptions& options, const VertexList& list,
                           VertexClass previous, std::int32_t i);

/// Repairs the class sequence in place (the four-vertex rules), pass after pass until none
/// applies.
void ApplyClassRules(std::vector<VertexClass>& classes, bool closed);

/// Where the span walk of a closed list starts: a break vertex with a break on one side and a
/// curve on the other when there is one, else the best of the weaker neighbourhoods, else 0.
std::int32_t FindSpanStart(const std::vector<VertexClass>& classes);

struct SpanShape {
  double weight = 0.0;  // 0.2 .. 2.5
  double mean_edge = 0.0;
};
/// The weight of a curved or straight span from `first` to `last` (taken round the list when it
/// wraps): its mean turning between direction codes and its mean edge against the tolerance.
SpanShape SpanWeight(const VertexList& list, double tolerance, std::int32_t first,
                     std::int32_t last, int noise_class);

/// Classifies every vertex and cuts the list into spans. kUndecided when the list lacks its
/// lengths, angles, codes or senses; kBadElement when the classes break a span rule (the spans
/// found so far are lost with it).
Result<std::vector<SpanRecord>> ClassifyVertices(const ClassOptions& options,
                                                 const VertexList& list);

}  // namespace kelvra
