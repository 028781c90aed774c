/*
 * Thins a polygon to the vertices whose chords stay close enough to the points they skip.
 * SelectKeptVertices walks greedily from the start: it proposes a run, shortens it until
 * ChordFitTest accepts it, may lengthen it by one point, then tries to merge it with the run
 * before through JoinRunsTest. The ends of the list are settled last, differently for closed and
 * open input. ReduceVertices does this on a padded copy, because the selection writes one slot
 * past the points.
 */
#include "kelvra/tracing/fitting/vertex_reduction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "host/geometry.h"

namespace kelvra {
namespace {

/// The second limit of the chord fit test in the plain reduction.
constexpr double kReductionLimit = 2.5;
/// Largest and second largest deviation: a lone spike above this share of the threshold fails.
constexpr double kSpikeShare = 0.7;
constexpr double kSpikeSecondShare = 0.15;
constexpr double kNearMiss = 1.2;
/// A chord at least this long has ends that differ by more than the host's equal-real tolerance.
constexpr double kDistinctEndsChord = 2.0 * host::kEqualRealTolerance;

/// The allowance for a chord of length `chord` at tolerance a.
double ChordAllowance(double chord, double a) {
  // The pieces meet without a jump. With a = 1, a chord of 1 allows 0.2, one of 2 allows 0.35, one
  // of 26 allows 0.675, and one of 50 or more allows 1.
  if (chord <= 2.0 * a) return 0.2 * chord < 0.35 * a ? 0.2 * chord : 0.35 * a;
  if (chord < 50.0 * a) return a * (0.35 + 0.65 * (chord - 2.0 * a) / (48.0 * a));
  return a;
}

// The number of points first proposed for a run: 4 for n = 9, 5 for n = 10, 12 from n = 199 on. It
// is at least 1 for n >= 2.
std::int32_t SelectionStep(std::int32_t n) {
  if (n <= 9) return n / 2;
  if (n < 200) return static_cast<std::int32_t>(0.04 * n) + 5;
  return 12;
}

}  // namespace

ChordFit ChordFitTest(std::span<const Point2D> points, std::int64_t f, std::int64_t l, double a,
                      double b, std::int32_t wrap) {
  const auto at = [&](std::int64_t k) {
    if (wrap > 0 && (k < 0 || k >= wrap)) k %= wrap;
    return points[static_cast<std::size_t>(k)];
  };
  ChordFit result;
  result.worst = f;
  const Point2D pf = at(f);
  const Point2D pl = at(l);
  const double dy = pf.y - pl.y;
  const double dx = pl.x - pf.x;
  const double k = pl.y * pf.x - pf.y * pl.x;
  result.chord = std::sqrt(dx * dx + dy * dy);
  // Neighbouring points have nothing between them, so shortening a run always ends in a fit at the
  // latest here.
  if (l < f + 2) {
    result.fits = true;
    return result;
  }
  // Both differences lie within the host's tolerance of 0 only on a chord shorter than twice
  // that tolerance, so a longer chord needs neither test.
  if (result.chord < kDistinctEndsChord && host::IsEqualReal(dy, 0.0) &&
      host::IsEqualReal(dx, 0.0)) {
    for (std::int64_t i = f + 1; i < l; ++i) {
      const Point2D p = at(i);
      if (!host::IsEqualReal(p.x - pf.x, 0.0) || !host::IsEqualReal(p.y - pf.y, 0.0)) {
        // With coinciding ends there is no line to measure from, so the run is halved instead of
        // cut at its farthest point.
        result.worst = (f + l) / 2;
        result.cut_before_last = result.worst == l - 1;
        return result;
      }
    }
    result.fits = true;
    return result;
  }
  const double chord = result.chord;
  const double allowance = ChordAllowance(chord, a);
  const double low = allowance / b;

  double largest = 0.0;
  double second = 0.0;
  double previous = 0.0;
  std::int64_t changes = 0;
  for (std::int64_t i = f + 1; i < l; ++i) {
    const Point2D p = at(i);
    // This is the signed distance from the chord times the chord length; the division waits until
    // after the loop.
    const double deviation = p.x * dy + p.y * dx + k;
    const double d = std::fabs(deviation);
    if (d >= largest) {
      second = largest;
      largest = d;
      result.worst = i;
    } else if (d >= second) {
      second = d;
    }
    if (deviation * previous < 0) ++changes;
    previous = deviation;
  }
  largest /= chord;
  second /= chord;
  const double rate =
      l > f + 2 ? static_cast<double>(changes) / static_cast<double>(l - f - 2) : 0.0;
  // Points that alternate between the sides of the chord are allowed more than a bulge to one
  // side. With a = 1, b = 2.5 and a chord of 50, the range is 0.4 to 1; 2 changes among 5 inner
  // points give a rate of 2/4 and a threshold of 0.7.
  const double threshold = low + (allowance - low) * rate;
  result.margin = threshold - largest;
  bool fits = result.margin >= 0;
  // A single inner point is exempt: its second deviation is always 0, so it would count as a
  // spike.
  if (fits && l > f + 2 && second <= kSpikeSecondShare * largest &&
      largest > kSpikeShare * threshold) {
    fits = false;
  }
  result.fits = fits;
  if (!fits) {
    // On longer runs a deviation below 2.2 times the threshold, or a spike, gives up just the last
    // point; a larger one cuts at the worst point.
    if (l - f > 4 && std::fabs(result.margin) / threshold < kNearMiss) result.worst = l - 1;
    result.cut_before_last = result.worst == l - 1;
  }
  return result;
}

ChordFit JoinRunsTest(std::span<const Point2D> points, std::int64_t before, std::int64_t middle,
                      std::int64_t end, double tolerance, double limit, std::int32_t wrap) {
  const auto at = [&](std::int64_t k) {
    if (wrap > 0 && (k < 0 || k >= wrap)) k %= wrap;
    return points[static_cast<std::size_t>(k)];
  };
  const std::array<Point2D, 3> q{at(before), at(middle), at(end)};
  // With one inner point the rate is 0, so the middle vertex must meet the strictest threshold,
  // allowance / limit, before the whole run is measured.
  const ChordFit joined = ChordFitTest(q, 0, 2, tolerance, limit);
  if (!joined.fits) return joined;
  ChordFit whole = ChordFitTest(points, before, end, tolerance, limit, wrap);
  whole.chord = joined.chord;
  return whole;
}

KeptVertices SelectKeptVertices(std::span<Point2D> points, std::int32_t n, double t, double b,
                                bool closed) {
  const auto index = [](std::int64_t i) { return static_cast<std::size_t>(i); };
  // The walk treats slot n as a last point, so `points` needs at least n + 1 entries. When closed,
  // the edge back to the start becomes an ordinary run.
  points[index(n)] = closed ? points[0] : points[index(n - 1)];
  const std::int32_t step = SelectionStep(n);

  KeptVertices result;
  std::vector<std::int32_t>& kept = result.kept;
  std::vector<double>& chords = result.chords;
  kept.assign(index(n) + 3, 0);
  chords.assign(index(n) + 3, 0.0);
  std::int32_t count = 1;
  std::int32_t first = 0;
  std::int32_t end = step;
  bool hold = false;
  while (first < n) {
    ChordFit run = ChordFitTest(points, first, end, t, b);
    while (!run.fits) {
      hold = run.cut_before_last;
      end = static_cast<std::int32_t>(run.worst);
      run = ChordFitTest(points, first, end, t, b);
    }
    // After a cut just before the last point, end + 1 is the end that has just failed, so it is
    // not tried again.
    if (end < n && !hold) {
      const ChordFit longer = ChordFitTest(points, first, end + 1, t, b);
      if (longer.fits && longer.margin >= run.margin) {
        ++end;
        run = longer;
      }
    }
    // Entry i of `chords` is the length of the edge that leaves kept[i], and every merge below has
    // to keep the two in step.
    chords[index(count - 1)] = run.chord;
    kept[index(count)] = end;
    if (first == 0) {
      ++count;
    } else {
      const std::int32_t before = kept[index(count - 2)];
      // Longer merged runs get a little more tolerance: 8 steps give 1.04, and from 17 steps on
      // the factor stays at 1.1.
      const double grow = 1.0 + std::min(static_cast<double>(end - before - 2) / 150.0, 0.1);
      const ChordFit joined =
          JoinRunsTest(points, before, kept[index(count - 1)], end, t * grow, b);
      if (joined.fits) {
        chords[index(count - 2)] = joined.chord;
        kept[index(count - 1)] = end;
      } else {
        kept[index(count)] = end;
        ++count;
      }
    }
    first = end;
    end = std::min(end + step, n);
    hold = false;
  }
  if (closed) {
    if (count >= 3) {
      // The run round the start: from the last kept vertex past the closing slot to the second.
      const ChordFit joined = JoinRunsTest(points, kept[index(count - 2)], n, n + kept[1], t, b, n);
      // A fit means vertex 0 is not needed. With n = 20, kept 0, 5, 12, 20 becomes 12, 5, and
      // chords[0] now spans from 12 round to 5.
      if (joined.fits) {
        --count;
        chords[0] = joined.chord;
        kept[0] = kept[index(count - 1)];
      }
    }
    // The entry dropped is slot n, the copy of point 0, or after a merge the vertex that has moved
    // to the front.
    --count;
  } else {
    // The closing slot copies the last point: when the last point was kept on its own before
    // it, the copy goes rather than leave an edge of no length.
    if (count >= 2 && kept[index(count - 2)] == n - 1) --count;
    // The final entry names the real last point instead of its copy, and its chord is the wrapping
    // edge between the two ends.
    kept[index(count - 1)] = n - 1;
    chords[index(count - 1)] = host::PointDistance(points[0], points[index(n - 1)]);
  }
  kept.resize(index(count));
  chords.resize(index(count));
  return result;
}

// Classes 1 and 2 tighten the tolerance, so 2.0 becomes 1.7 or 1.86; any other value leaves it
// unchanged.
double NoiseScaledTolerance(double tolerance, int noise_class) {
  if (noise_class == 2) return tolerance * 0.93;
  if (noise_class == 1) return tolerance * 0.85;
  return tolerance;
}

ReducedVertices ReduceVertices(double tolerance, int noise_class, bool closed,
                               std::span<const Point2D> points) {
  ReducedVertices result;
  const std::int32_t n = static_cast<std::int32_t>(points.size());
  if (n < 2) {
    result.points.assign(points.begin(), points.end());
    result.lengths.assign(points.size(), 0.0);
    return result;
  }
  std::vector<Point2D> work;
  work.reserve(points.size() + 3);
  work.assign(points.begin(), points.end());
  work.resize(points.size() + 3);
  KeptVertices kept = SelectKeptVertices(work, n, NoiseScaledTolerance(tolerance, noise_class),
                                         kReductionLimit, closed);
  result.points.reserve(kept.kept.size());
  for (const std::int32_t k : kept.kept) result.points.push_back(work[static_cast<std::size_t>(k)]);
  result.lengths = std::move(kept.chords);
  return result;
}

}  // namespace kelvra
