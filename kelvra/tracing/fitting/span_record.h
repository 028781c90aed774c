#pragma once
// The pieces into which vertex classification cuts a vertex list. Each span starts at the last
// vertex of the span before it; in a closed list the last span ends at the first vertex of the
// first, and a span may wrap (last below first). A span whose first vertex equals its last is
// empty, except as the only span of a closed list, where it runs all the way round.

#include <cstdint>

namespace kelvra {

/// B breaks the outline (a corner is kept), C lies on a curve, T is one end of a short edge that
/// cuts a corner between two long edges.
enum class VertexClass : std::int16_t { kNone = 0, kBreak = 1, kCurve = 2, kCut = 3 };

enum class SpanKind : std::int16_t {
  kCurved = 10,    // a break vertex followed by a run of curve vertices
  kLine = 20,      // between break and cut vertices, not a curve
  kStraight = 30,  // the short edge between two cut vertices
};

struct SpanRecord {
  SpanKind kind = SpanKind::kLine;
  std::int32_t first = 0;
  std::int32_t last = 0;
  double end_angle = 0.0;  // the vertex angle at the last vertex
  double weight = 0.0;     // handed to the spline stage
  double mean_edge = 0.0;  // of curved and straight spans

  bool empty() const { return first == last; }
};

}  // namespace kelvra
