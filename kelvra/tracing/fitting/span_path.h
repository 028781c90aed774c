#pragma once
// Path construction: a fitted vertex list in drawing coordinates, cut into spans, becomes one
// path of lines and cubics. A curved span becomes a chain of cubics through the spline stage; a
// line span lines, or lines with a small corner-smoothing cubic at each inner vertex (curve join
// on); a straight span one line or one gently bent cubic. Where two spans meet the path either
// keeps a sharp corner at the shared vertex or leaves the first span up to three pixels before
// it and joins the next by a short corner cubic.
//
// Every size derives from one pixel of the traced image, 1 / n drawing units: the reach of a
// junction is three pixels and an edge up to ten pixels long counts as short beside a corner.
// A closed list gives a closed path, ending exactly on its start point.

#include <cstdint>
#include <span>

#include "host/geometry_types.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"
#include "kelvra/tracing/fitting/span_record.h"
#include "kelvra/tracing/vertex_pair.h"

namespace kelvra {

using host::Point2D;

struct SpanPathInput {
  double pixels_per_unit = 300.0;     // n, above 0
  std::span<const SpanRecord> spans;  // end angles written
  std::span<const VertexPair> pairs;  // per vertex: its angle, the length of its edge
  std::span<const Point2D> points;    // the vertices
  bool closed = true;
  int curve_join = 0;
};

/// The path of the spans. `tolerance` (drawing units) bounds the spline pieces' bulge and
/// their merging. kUndecided for a span kind that cannot meet its neighbour, kBadArgument for an
/// open list that starts with a straight span or for no spans; failures of the spline stage
/// pass through.
Result<PathRecord> BuildSpanPath(const SpanPathInput& input, double tolerance);

/// The entry point of a smooth junction on the edge p -> q at the fraction f, and its handle a
/// third further on, both shifted a little sideways away from the turn towards r.
struct EntryPoint {
  Point2D point;
  Point2D handle;
};
EntryPoint OffsetEntryPoint(Point2D p, Point2D q, Point2D r, double f, double pixel);

/// Pulls the control points of each cubic of a chain (3m + 1 points) back towards its chord
/// where they stray further than the chord's length allows: 0.3 of a short chord, up to 4/3 of
/// `tolerance` beside a long one.
void LimitControlBulge(std::span<Point2D> chain, double tolerance);

/// The distance of p from the line through a and b; from a when they meet.
double PointLineDistance(Point2D p, Point2D a, Point2D b);

}  // namespace kelvra
