#include "kelvra/kernel/fit/run_clearance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "host/geometry.h"
#include "kelvra/kernel/fit/cubic_deviation.h"
#include "kelvra/kernel/nearest/nearest_arc.h"

namespace kelvra {

namespace {

using deviation_detail::kSamples;
/// How far inside an arc's sweep a direction must lie to count as off it.
constexpr double kDirectionMargin = 1e-9;
/// Golden-section steps about the worst sample, which narrow its bracket to 1/100.
constexpr int kRefineSteps = 10;

/// The distance from the point to the box; 0 inside it.
double DistanceToBox(Point2D point, const Box2D& box) {
  const double dx = std::max({box.min.x - point.x, 0.0, point.x - box.max.x});
  const double dy = std::max({box.min.y - point.y, 0.0, point.y - box.max.y});
  return std::sqrt(dx * dx + dy * dy);
}

/// The first of the control points' differences from `from` that is not zero, or (0, 0).
Point2D FirstLead(Point2D from, Point2D a, Point2D b, Point2D c) {
  for (const Point2D p : {a, b, c}) {
    if (p != from) return p - from;
  }
  return {};
}

/// A line through an end of the cubic, across its end tangent; `outward` points away from the
/// cubic's side.
struct Parting {
  Point2D origin;
  Point2D outward;
  double Ahead(Point2D p) const { return host::Dot2D(p - origin, outward); }
};

/// Whether the cubic's control points, and so the whole cubic, lie on or behind the line.
bool CubicBehind(const Cubic& cubic, const Parting& line) {
  return line.Ahead(cubic.p0) <= 0.0 && line.Ahead(cubic.p1) <= 0.0 &&
         line.Ahead(cubic.p2) <= 0.0 && line.Ahead(cubic.p3) <= 0.0;
}

/// Whether the whole element lies on or ahead of the line. An arc reaches farthest behind the
/// line in the direction against `outward`; where its sweep does not hold that direction, its
/// ends are its farthest points back.
bool ElementAhead(const Segment& element, const Parting& line) {
  if (!(line.Ahead(element.start()) >= 0.0 && line.Ahead(element.end()) >= 0.0)) return false;
  const Arc* arc = element.arc();
  if (!arc) return true;
  const Point2D middle = arc->middle - arc->centre;
  const double middle_size = std::sqrt(host::Dot2D(middle, middle));
  const double outward_size = std::sqrt(host::Dot2D(line.outward, line.outward));
  if (!(middle_size > 0.0 && outward_size > 0.0)) return false;
  // The cosines of the half sweep and of the angle from the middle to the direction against.
  const double half_sweep =
      host::Dot2D(arc->start - arc->centre, middle) / (middle_size * middle_size);
  const double against = -host::Dot2D(middle, line.outward) / (middle_size * outward_size);
  return against < half_sweep - kDirectionMargin;
}

/// The elements outside the run that the cubic may come nearer than the run: those within the
/// tolerance of its control points' box and of the run's elements, that no line across the
/// cubic's end tangents parts from it.
std::vector<std::int32_t> ElementsWithinReach(const Cubic& cubic, const ElementFitTable& table,
                                              FitRun run, double tolerance) {
  std::vector<std::int32_t> found;
  if (run.size() >= table.count()) return found;
  Box2D reach = host::MinMaxOfPoints(cubic.p0, cubic.p3);
  host::ExtendBBox(cubic.p1, reach);
  host::ExtendBBox(cubic.p2, reach);
  reach = reach.Grown(tolerance);
  std::array<Parting, 2> partings{
      Parting{cubic.p3, -FirstLead(cubic.p3, cubic.p2, cubic.p1, cubic.p0)},
      Parting{cubic.p0, -FirstLead(cubic.p0, cubic.p1, cubic.p2, cubic.p3)}};
  const auto parted_end =
      std::partition(partings.begin(), partings.end(),
                     [&](const Parting& line) { return CubicBehind(cubic, line); });
  const auto lines = std::span<const Parting>(partings.begin(), parted_end);
  const std::span<const Box2D> reaches = table.Reaches();
  const std::span<const Box2D> run_reaches =
      reaches.subspan(static_cast<std::size_t>(run.first), static_cast<std::size_t>(run.size()));
  table.ForEachReachMeeting(reach, [&](std::int32_t i) {
    if (i >= run.first && i <= run.last) return;
    // The cubic lies within the tolerance of the run's elements, which hug it closer than its
    // control points do.
    const Box2D near = reaches[static_cast<std::size_t>(i)].Grown(2.0 * tolerance);
    if (std::none_of(run_reaches.begin(), run_reaches.end(),
                     [&](const Box2D& own) { return host::BoxesOverlap(near, own); })) {
      return;
    }
    const Segment& element = table.segment(i);
    if (std::any_of(lines.begin(), lines.end(),
                    [&](const Parting& line) { return ElementAhead(element, line); })) {
      return;
    }
    found.push_back(i);
  });
  return found;
}

}  // namespace

Result<bool> CubicKeepsToItsRun(const Cubic& cubic, const ElementFitTable& table, FitRun run,
                                double tolerance) {
  const std::vector<std::int32_t> others = ElementsWithinReach(cubic, table, run, tolerance);
  if (others.empty()) return true;
  const auto first = static_cast<std::size_t>(run.first);
  const auto size = static_cast<std::size_t>(run.size());
  const std::span<const Segment> segments =
      std::span<const Segment>(table.segments).subspan(first, size);
  const std::span<const NearestSearchEntry> entries = table.SearchEntries(run);
  const std::span<const Box2D> reaches = table.Reaches();
  std::vector<std::span<const NearestSearchEntry>> other_entries;
  other_entries.reserve(others.size());
  for (const std::int32_t i : others) other_entries.push_back(table.SearchEntries({i, i}));

  Code failure = Code::kDone;
  std::int32_t nearest = 0;
  const auto fail = [&](Code code) {
    failure = code;
    return std::numeric_limits<double>::quiet_NaN();
  };
  // The distance to the nearest of the others, or a bound below it beyond the tolerance.
  const auto other = [&](Point2D point) {
    double nearer = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < others.size(); ++k) {
      const auto slot = static_cast<std::size_t>(others[k]);
      const double below = DistanceToBox(point, reaches[slot]);
      if (below > tolerance) {
        nearer = std::min(nearer, below);
        continue;
      }
      std::int32_t only = 0;
      const Result<double> distance = DistanceToLineArcRun(
          point, std::span<const Segment>(table.segments).subspan(slot, 1), other_entries[k], only);
      if (!distance) return fail(distance.code());
      nearer = std::min(nearer, *distance);
    }
    return nearer;
  };
  // How much farther the point lies from the run than from the nearest element outside it, or
  // a bound above that where the others lie beyond the tolerance, which the distance to the run
  // never exceeds; NaN when a distance fails.
  const auto excess = [&](Point2D point) {
    const double apart = other(point);
    if (apart > tolerance) return tolerance - apart;
    const Result<double> own = DistanceToLineArcRun(point, segments, entries, nearest);
    return own ? *own - apart : fail(own.code());
  };

  // The ends lie on the run and, at a joint, on the neighbour too: only the inside is measured.
  double largest = -std::numeric_limits<double>::infinity();
  int worst = 1;
  for (int i = 1; i < kSamples; ++i) {
    const double value = excess(deviation_detail::SamplePoint(cubic, i));
    if (Failed(failure)) return failure;
    if (!(value < 0.0)) return false;
    if (value > largest) {
      largest = value;
      worst = i;
    }
  }
  // A crossing shows at the samples unless the other stretch comes nearer than the run only
  // between two of them: a few steps about the worst sample find such a peak.
  int steps = 0;
  const auto settled = [&](double best, double) {
    return !(std::max(largest, best) < 0.0) || ++steps > kRefineSteps;
  };
  const double low = static_cast<double>(std::max(worst - 1, 1)) / kSamples;
  const double high = static_cast<double>(std::min(worst + 1, kSamples - 1)) / kSamples;
  const double peak = deviation_detail::RefinePeak([&](double t) { return excess(cubic.At(t)); },
                                                   low, high, settled);
  if (Failed(failure)) return failure;
  return std::max(largest, peak) < 0.0;
}

}  // namespace kelvra
