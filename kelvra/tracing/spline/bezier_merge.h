#pragma once
// Merging runs of neighbouring Bezier pieces of a spline chain into single cubics.
//
// A run of up to 8 pieces becomes one cubic that keeps the run's end points and end tangents,
// passes through the run's middle joint and stays near samples of the pieces it replaces. The
// samples are measured by the distance to the cubic's whole algebraic curve.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/primitives/vectors.h"

namespace kelvra {

using host::Cubic;
using host::Point2D;

/// The most pieces that one cubic replaces.
inline constexpr std::int32_t kMostMergedPieces = 8;

/// Walks the chain (3N + 1 points, knots u0 .. uN) from its start and replaces each run that
/// merges by one cubic, in place. A chain of one piece, or one where nothing merges, is left as
/// it is. Point 0 never changes; the chain never grows.
void MergeBezierPieces(std::vector<Point2D>& points, std::span<const double> knots,
                       double tolerance);

enum class MergeVerdict : std::int16_t {
  kAccepted = 10,
  kRejected = 15,
  kKnotOutside = -4,  // the middle knot's parameter lies outside 0 .. 1
};

/// The samples of a growing run: two per piece, with the distance each may keep from the
/// candidate. Kept while the run grows, so that each longer attempt adds only its last piece's.
inline constexpr std::size_t kMostMergeSamples = 2 * static_cast<std::size_t>(kMostMergedPieces);
struct MergeSamples {
  std::array<Point2D, kMostMergeSamples> points{};
  std::array<double, kMostMergeSamples> tolerances{};
};

struct MergeFit {
  MergeVerdict verdict = MergeVerdict::kRejected;
  Cubic candidate;
};

/// The cubic for a run of `pieces` (2 .. 8) pieces: `run` from its first point (3 pieces + 1
/// points), `knots` from its first joint, `start` and `end` the run's tangents as UnitDirection
/// measures them from its first point to the second (forward) and from its last point to the
/// one before (pointing back into the curve).
MergeFit MergeFitTest(std::span<const Point2D> run, std::span<const double> knots,
                      std::int32_t pieces, const UnitDirectionResult& start,
                      const UnitDirectionResult& end, double tolerance, MergeSamples& samples);

/// The distance estimate from `sample` to the implicit curve of the cubic, and whether it lies
/// within `tolerance`. The estimate is the same at every scale. Where the curve's gradient
/// vanishes (in units of the cubic's size) the estimate is the distance to the start on each
/// axis summed, and the sample fails.
struct ImplicitDistance {
  bool within = false;
  double distance = 0.0;
};
ImplicitDistance ImplicitDistanceTest(const Cubic& candidate, Point2D sample, double tolerance);

/// How near a sample of a piece from `first` to `last` must lie: a share of the tolerance for
/// short pieces (at most a fifth of the chord), the whole tolerance from 40 tolerances on.
double SampleTolerance(Point2D first, Point2D last, double tolerance);

enum class HandleEnd : std::int16_t { kStart = 110, kEnd = 111 };

/// True when the piece's handle at that end makes less than 70 degrees with its chord; a chord
/// or handle of no length counts as 90 degrees.
bool HandleAngleOk(const Cubic& piece, HandleEnd end);

}  // namespace kelvra
