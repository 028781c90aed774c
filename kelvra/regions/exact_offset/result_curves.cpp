#include "kelvra/regions/exact_offset/result_curves.h"

#include <cmath>

#include "host/geometry.h"
#include "kelvra/regions/exact_offset/offset_fitting.h"

namespace kelvra {

namespace {

/// A loop whose ends are closer than this is closed on its start.
constexpr double kLoopClosesWithin = 1e-6;

/// +1 or -1 for an arc by the sign of its radius; a line does not turn.
int TurnOf(const OffsetElement& element) {
  if (!element.is_arc()) return 0;
  return element.radius > 0.0 ? 1 : -1;
}

double SweepOf(const OffsetElement& element) {
  return element.is_arc() ? std::fabs(element.sweep) : 0.0;
}

double LengthOf(const OffsetElement& element) {
  if (element.is_arc()) return std::fabs(element.radius * element.sweep);
  return host::PointDistance(element.start, element.end);
}

/// Appends the cubics of one arc exactly as the host draws arcs.
void AppendArcCubics(const OffsetElement& arc, std::vector<Cubic>& cubics) {
  const std::vector<Point2D> points =
      host::ArcToCurvePoints(arc.centre, std::fabs(arc.radius), arc.start_angle, arc.sweep);
  // Entry 1 is the start; then control, control, end for each cubic; the last is unused.
  Point2D from = points[1];
  for (std::size_t entry = 2; entry + 2 < points.size(); entry += 3) {
    cubics.push_back({from, points[entry], points[entry + 1], points[entry + 2]});
    from = points[entry + 2];
  }
}

/// Fits the run's elements from the first on, as few at a time as the fit needs.
void FitRun(std::span<const OffsetElement> results, const MergeRun& run, double tolerance,
            std::vector<Cubic>& cubics) {
  const std::span<const OffsetElement> elements = results.subspan(run.first, run.count);
  const std::span<const double> lengths(run.lengths);
  std::size_t s = 0;
  while (s < run.count) {
    std::size_t k = run.count - s;
    BezierFit fit = OFP_ArcToBezierAndMerge(elements.subspan(s), lengths.subspan(s), k, tolerance);
    while (!fit.accepted && k > 1) {
      k /= 2;
      fit = OFP_ArcToBezierAndMerge(elements.subspan(s), lengths.subspan(s), k, tolerance);
    }
    if (k == 1 && elements[s].is_arc()) {
      AppendArcCubics(elements[s], cubics);
    } else {
      // A single line always fits, as its straight cubic.
      cubics.push_back({fit.points[0], fit.points[1], fit.points[2], fit.points[3]});
    }
    s += k;
  }
}

void CloseOnStart(CubicLoop& loop) {
  if (loop.cubics.empty()) return;
  const Point2D start = loop.cubics.front().p0;
  Cubic& last = loop.cubics.back();
  if (host::PointDistance(last.p3, start) < kLoopClosesWithin) last.p3 = start;
}

}  // namespace

MergeRun NextMergeRun(std::span<const OffsetElement> results, std::size_t first) {
  MergeRun run;
  run.first = first;
  run.count = 1;
  run.lengths = {0.0, LengthOf(results[first])};
  int sense = TurnOf(results[first]);
  double sweep = SweepOf(results[first]);
  for (std::size_t next = first + 1; next < results.size(); ++next) {
    const OffsetElement& previous = results[next - 1];
    const OffsetElement& element = results[next];
    if (previous.ends_run || run.count >= kLongestMergeRun) break;
    if (!ElementsJoinSmoothly(previous, element)) break;
    const int turn = TurnOf(element);
    if (turn != 0 && sense != 0 && turn != sense) break;
    if (sweep + SweepOf(element) > kLargestRunSweep) break;
    if (sense == 0) sense = turn;
    sweep += SweepOf(element);
    run.lengths.push_back(run.lengths.back() + LengthOf(element));
    ++run.count;
  }
  run.ends_loop = results[first + run.count - 1].ends_run;
  return run;
}

std::vector<CubicLoop> FitResultLoops(std::span<const OffsetElement> results, double tolerance) {
  std::vector<CubicLoop> loops;
  CubicLoop loop;
  std::size_t at = 0;
  while (at < results.size()) {
    const MergeRun run = NextMergeRun(results, at);
    FitRun(results, run, tolerance, loop.cubics);
    at += run.count;
    if (run.ends_loop) {
      CloseOnStart(loop);
      loops.push_back(std::move(loop));
      loop = CubicLoop{};
    }
  }
  if (!loop.cubics.empty()) loops.push_back(std::move(loop));
  return loops;
}

}  // namespace kelvra
