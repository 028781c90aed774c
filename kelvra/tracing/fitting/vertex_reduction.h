#pragma once
// Vertex reduction: keeps only the vertices needed to follow a dense polygon within a tolerance.
//
// A run of points from the last kept vertex grows as long as every point of it stays near the
// chord of the run (the chord fit test); the end of the longest acceptable run is kept, and the
// vertex kept before it is dropped again when the two runs together still fit. The allowance of
// the test grows with the chord: a short chord allows a share of the tolerance, one of 50
// tolerances or more the whole tolerance. A run whose points zig-zag about the chord may deviate
// up to that allowance, a run that bends to one side only up to the allowance over `limit`.

#include <cstdint>
#include <span>
#include <vector>

#include "host/geometry_types.h"

namespace kelvra {

using host::Point2D;

struct ChordFit {
  bool fits = false;
  /// Where a failed run is to be cut (a position in the caller's numbering).
  std::int64_t worst = 0;
  double chord = 0.0;
  /// The threshold less the largest deviation.
  double margin = 0.0;
  /// The run failed and the cut lies just before its last point.
  bool cut_before_last = false;
};

/// Whether the points strictly between positions `first` and `last` fit the chord between them.
/// With `wrap` > 0 a position k stands for point k modulo wrap.
ChordFit ChordFitTest(std::span<const Point2D> points, std::int64_t first, std::int64_t last,
                      double tolerance, double limit, std::int32_t wrap = 0);

/// Whether the kept vertex at position `middle` can go, leaving one run from `before` to `end`:
/// the three vertices fit (at the tolerance grown for the run's length), and so do all the
/// points between `before` and `end`. The three alone would let a long, gentle bend be dropped
/// vertex by vertex until its chord lies far from the points it stood for.
ChordFit JoinRunsTest(std::span<const Point2D> points, std::int64_t before, std::int64_t middle,
                      std::int64_t end, double tolerance, double limit, std::int32_t wrap = 0);

struct KeptVertices {
  std::vector<std::int32_t> kept;  // indices into the points, in order
  /// chords[k]: from kept vertex k to kept vertex k + 1; the last from the last kept vertex back
  /// to the first (for an open list the distance of its two ends).
  std::vector<double> chords;
};

/// The greedy selection over n points. `points` needs room for n + 1: slot n receives the
/// closing copy (point 0 of a closed list, point n - 1 of an open one).
KeptVertices SelectKeptVertices(std::span<Point2D> points, std::int32_t n, double tolerance,
                                double limit, bool closed);

/// The tolerance of a chain of this noise class: 85 % for class 1, 93 % for class 2.
double NoiseScaledTolerance(double tolerance, int noise_class);

struct ReducedVertices {
  std::vector<Point2D> points;
  std::vector<double> lengths;  // of the edge leaving each kept point
};

/// The kept vertices of a polygon and their edge lengths. Fewer than two points come back as
/// they are.
ReducedVertices ReduceVertices(double tolerance, int noise_class, bool closed,
                               std::span<const Point2D> points);

}  // namespace kelvra
