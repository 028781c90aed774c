#pragma once
// Step smoothing of curved spans: inside runs of curved spans the staircase of the pixel grid
// shows as vertices that turn left and right in turn. A zig-zag (left, right, left or the
// mirror) and a step (left, right or the mirror) move their vertices a short way towards the
// chord of their neighbours, never more than 0.4 tolerances (a short step between two long
// parallel edges moves further), so that the curve fit sees a smoother polygon. Vertices are
// only moved, never added or removed; the first and the last vertex of a run stay.

#include <cstdint>
#include <span>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/tracing/fitting/span_record.h"
#include "kelvra/tracing/fitting/vertex_list.h"

namespace kelvra {

using host::Point2D;

/// How a vertex moves: 1 to 3 along its bisector by a third, 0.45 or 0.55 of the way to its
/// neighbours' chord (at most 0.4 tolerances); 4 the step between two long parallel edges.
enum class StepMove : std::int16_t { kZigZag = 1, kStep = 2, kRunEnd = 3, kShortStep = 4 };

/// The new place of vertex p between its neighbours q0 and q1, whose edges are b and c long.
Point2D ShiftVertexTowardChord(double tolerance, StepMove move, Point2D q0, Point2D p, Point2D q1,
                               double b, double c);

/// Smooths the steps of every run of curved spans. True when a pattern was acted on; the
/// attributes of the list are then out of date.
bool SmoothSpanSteps(bool straight_only, double tolerance, const VertexList& list,
                     std::vector<Point2D>& points, std::span<const SpanRecord> spans);

}  // namespace kelvra
