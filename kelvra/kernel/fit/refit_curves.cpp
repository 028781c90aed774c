#include "kelvra/kernel/fit/refit_curves.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <new>
#include <span>

#include "host/geometry.h"
#include "kelvra/kernel/fit/arc_bracket.h"
#include "kelvra/kernel/fit/cubic_deviation.h"
#include "kelvra/kernel/fit/cubic_through_point.h"
#include "kelvra/kernel/fit/run_clearance.h"
#include "kelvra/kernel/nearest/nearest_arc.h"
#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/path/path_lifetime.h"
#include "kelvra/kernel/path/path_segments.h"

namespace kelvra {

namespace {

/// An element whose share of the run exceeds this is checked at four samples, others at two.
constexpr double kLongSpan = 0.8;
constexpr int kLongSamples = 4;
constexpr int kShortSamples = 2;
/// Samples keep off the run's very ends.
constexpr double kFirstSample = 0.01;
constexpr double kLastSample = 0.99;

/// Coordinates below this size square to finite numbers, so a distance measured between finite
/// points and elements of such coordinates is never NaN.
constexpr double kModerate = 1e150;

constexpr double kQuarter = 0.25;
/// Angles below this size add to finite angles.
constexpr double kSummableAngle = 1e300;

bool IsModerate(Point2D p) { return std::fabs(p.x) < kModerate && std::fabs(p.y) < kModerate; }

bool IsModerate(const Cubic& cubic) {
  return IsModerate(cubic.p0) && IsModerate(cubic.p1) && IsModerate(cubic.p2) &&
         IsModerate(cubic.p3);
}

/// Whether every element of the run is moderate: its search box, which holds its nodes, and an
/// arc's centre and radius.
bool AllModerate(std::span<const Segment> run, std::span<const NearestSearchEntry> search) {
  for (std::size_t i = 0; i < run.size(); ++i) {
    if (!IsModerate(search[i].box.min) || !IsModerate(search[i].box.max)) return false;
    const Arc* arc = run[i].arc();
    if (arc && !(IsModerate(arc->centre) && std::fabs(arc->radius) < kModerate)) return false;
  }
  return true;
}

/// Whether every element's search box is moderate: told from the elements themselves where
/// they surely are, else from the boxes, which are made for it.
bool RunModerate(const ElementFitTable& table, FitRun range, std::span<const Segment> run) {
  return SearchBoxesSurelyWithin(run, kModerate) || AllModerate(run, table.SearchEntries(range));
}

/// True when the whole cubic, not only its samples, lies within the tolerance of the run: a
/// cubic that passes at the samples can still swing away between them. This is
/// DistanceStaysWithin of the distance to the run, with one more way to settle it before the
/// worst sample is refined: where the arc that answers at the worst sample holds the cubic
/// within the tolerance between it and both its neighbours. The distance to the run is never
/// more than that to one of its elements, so no point that the refinement would measure can
/// lie beyond the tolerance, and it would answer yes too.
Result<bool> CubicStaysNearRun(const Cubic& cubic, const ElementFitTable& table, FitRun range,
                               std::span<const NearestSearchEntry> directions,
                               const std::vector<double>& params, double tolerance) {
  using namespace deviation_detail;
  const std::span<const Segment> run =
      std::span<const Segment>(table.segments)
          .subspan(static_cast<std::size_t>(range.first), static_cast<std::size_t>(range.size()));
  const bool measurable = IsModerate(cubic) && RunModerate(table, range, run);
  // A cubic proved within the tolerance everywhere passes every sample and every refinement.
  // The proof reads only the run's directions; the boxes, and the measure that reads them, wait
  // for the samples. A run from the table holds no cubic, so that measure cannot fail where the
  // proof holds.
  CubicHold hold;
  if (measurable) {
    hold = RunHoldsCubic(cubic, run, directions, params, tolerance);
    if (hold.holds) return true;
  }
  const std::span<const NearestSearchEntry> search = table.SearchEntries(range);
  const Result<RunDistance> distance = RunDistance::Of(run, search);
  if (!distance) return distance.code();
  std::int32_t last_nearest = 0;
  const auto measure = [&](Point2D point) { return (*distance)(point, last_nearest); };
  std::array<double, kSamples + 1> values{};
  std::array<std::int32_t, kSamples + 1> answered{};
  // Where no distance can be NaN, the worst sample lies beyond the tolerance as soon as one
  // does, and the answer is no whatever the rest; so the samples are measured from the middle
  // of the piece that the proof could not bound, where a cubic that strays is likeliest to show
  // it. Each distance, and the element that answers it, is the full scan's whatever the element
  // measured first, so the order changes none of them.
  for (const int sample : SamplesOutwardFrom(measurable ? 0.5 * (hold.from + hold.to) : 0.0)) {
    const auto i = static_cast<std::size_t>(sample);
    values[i] = measure(SamplePoint(cubic, sample));
    answered[i] = last_nearest;
    if (measurable && values[i] > tolerance) return false;
  }
  const EvenSamples found =
      SampleEvenly([&](int i) { return values[static_cast<std::size_t>(i)]; });
  // A NaN sample fails the refinement too.
  if (!(found.largest <= tolerance)) return false;
  const auto element = static_cast<std::size_t>(answered[static_cast<std::size_t>(found.worst)]);
  if (const Arc* arc = run[element].arc()) {
    if (ArcHoldsCubicBetweenSamples(cubic, *arc, search[element], std::max(found.worst - 1, 0),
                                    std::min(found.worst + 1, kSamples), tolerance)) {
      return true;
    }
  }
  return RefinedStaysWithin(
      cubic, [&](double t) { return measure(cubic.At(t)); }, found, tolerance,
      table.RunLeap(range));
}

/// The directions of a run's elements for a walk, each made when the walk first reaches it.
class RunDirections final : public WalkEntrySource {
 public:
  RunDirections(const ElementFitTable& table, std::int32_t first) : table_(table), first_(first) {}
  const NearestSearchEntry& operator()(std::size_t i) const override {
    return table_.DirectionEntry(first_ + static_cast<std::int32_t>(i));
  }

 private:
  const ElementFitTable& table_;
  std::int32_t first_;
};

/// True when every sample of the cubic lies within the tolerance of the run.
Result<bool> CubicFollowsRun(const Cubic& cubic, const ElementFitTable& table, FitRun run,
                             RunParameters& parameters, double tolerance) {
  const host::PowerBasis basis = host::CopyCubic(cubic);
  const auto first = static_cast<std::size_t>(run.first);
  const auto size = static_cast<std::size_t>(run.size());
  const std::span<const Segment> segments =
      std::span<const Segment>(table.segments).subspan(first, size);
  // Most runs turned down are turned down at their first sample, whose walk reaches few of the
  // run's elements: it takes their entries as it reaches them, and the rest are made after it.
  const RunDirections reached(table, run.first);
  std::span<const NearestSearchEntry> directions;
  // The parameters are worked out as the samples reach them, and all of them for the measure
  // along the whole cubic.
  double to = 0.0;
  for (std::int32_t i = 0; i < run.size(); ++i) {
    const double from = to;
    to = RunParameterAt(table, run, parameters, i + 1);
    const double span = to - from;
    const int samples = span > kLongSpan ? kLongSamples : kShortSamples;
    for (int j = 1; j <= samples; ++j) {
      const double t = std::clamp(from + j * span / samples, kFirstSample, kLastSample);
      const Result<Point2D> point = EvalCubicSegment(cubic, &basis, t, EvalOrder::kPoint);
      if (!point) return point.code();
      const Result<double> distance =
          directions.empty() ? WalkedDistanceToLineArcRun(*point, segments, reached, i)
                             : WalkedDistanceToLineArcRun(*point, segments, directions, i);
      if (!distance) return distance.code();
      if (!(*distance <= tolerance)) return false;
      if (directions.empty()) directions = table.DirectionEntries(run);
    }
  }
  FillRunParameters(table, run, parameters);
  return CubicStaysNearRun(cubic, table, run, directions, parameters.params, tolerance);
}

/// Takes the next run to try: a pending one, or a fresh one grown from the walk's position.
FitRun NextRun(FitRangeStack& pending, const ElementFitTable& table, std::int32_t position) {
  if (pending.empty()) return FindFitRange(table, position);
  const FitRun run = pending.PopFitRange();
  // A lone element left over from splits may join a longer run now.
  if (pending.empty() && run.size() == 1 && !table.is_last(run.last)) {
    return FindFitRange(table, run.first);
  }
  return run;
}

}  // namespace

bool SearchBoxesSurelyWithin(std::span<const Segment> run, double limit) {
  const auto within = [limit](Point2D p) {
    return std::fabs(p.x) < limit && std::fabs(p.y) < limit;
  };
  // The circle's points that an arc's box takes are its centre plus the radius times a cosine
  // and a sine, none beyond the centre's coordinates plus the radius, rounding and all, when
  // both keep below a quarter of the limit, and its angles, with their sums, are finite.
  const double quarter = limit * kQuarter;
  return std::all_of(run.begin(), run.end(), [&](const Segment& element) {
    if (element.is_cubic() || !within(element.start()) || !within(element.end())) return false;
    const Arc* arc = element.arc();
    return !arc || (std::fabs(arc->start_angle) < kSummableAngle &&
                    std::fabs(arc->sweep) < kSummableAngle && std::fabs(arc->centre.x) < quarter &&
                    std::fabs(arc->centre.y) < quarter && std::fabs(arc->radius) < quarter);
  });
}

namespace {

using SampleOrder = std::array<int, deviation_detail::kSamples + 1>;

/// The order of SamplesOutwardFrom from the sample `first`.
constexpr SampleOrder SamplesOutwardFromSample(int first) {
  using deviation_detail::kSamples;
  SampleOrder order{};
  std::size_t placed = 0;
  order[placed++] = first;
  for (const int start : {2, 1}) {
    for (int step = start; step <= kSamples; step += 2) {
      if (first + step <= kSamples) order[placed++] = first + step;
      if (first - step >= 0) order[placed++] = first - step;
    }
  }
  return order;
}

/// Every sample's order, worked out once by the compiler.
constexpr std::array<SampleOrder, deviation_detail::kSamples + 1> kSampleOrders = [] {
  std::array<SampleOrder, deviation_detail::kSamples + 1> orders{};
  for (int first = 0; first <= deviation_detail::kSamples; ++first) {
    orders[static_cast<std::size_t>(first)] = SamplesOutwardFromSample(first);
  }
  return orders;
}();

}  // namespace

std::array<int, deviation_detail::kSamples + 1> SamplesOutwardFrom(double centre) {
  using deviation_detail::kSamples;
  const int first = std::clamp(static_cast<int>(std::lround(centre * kSamples)), 0, kSamples);
  return kSampleOrders[static_cast<std::size_t>(first)];
}

Code FitRangeStack::PushFitRange(FitRun run) {
  if (count_ == kCapacity) {
    count_ = 0;
    return Code::kStackFull;
  }
  entries_[count_++] = run;
  return Code::kDone;
}

FitRun FitRangeStack::PopFitRange() { return entries_[--count_]; }

namespace {

/// ElementAsCurves(element) appended to `out`. An arc's radius, and its directions at the ends
/// of its circle where they belong to the very angles read, are the table's where `record` is
/// given.
void AppendElementAsCurves(const Segment& element, const ElementFitRecord* record,
                           std::vector<Segment>& out) {
  const Arc* arc = element.arc();
  if (!arc) {
    out.push_back(element);
    return;
  }
  const Point2D centre = arc->centre;
  // The table's weight of an arc is this very distance.
  const double radius = record ? record->weight : host::PointDistance(arc->start, centre);
  const double start = arc->start_angle;
  const double sweep = arc->sweep;
  // A clockwise arc is made counter-clockwise from its end, and its points read backwards.
  const double from = sweep < 0.0 ? start + sweep : start;
  const double turn = sweep < 0.0 ? -sweep : sweep;
  if (record) {
    const double first = arc->AngleAt(0.0);  // the angles that the record's directions are of
    const double last = arc->AngleAt(1.0);
    const auto direction = [&](double angle) {
      if (std::bit_cast<std::uint64_t>(angle) == std::bit_cast<std::uint64_t>(first)) {
        return record->start_direction;
      }
      if (std::bit_cast<std::uint64_t>(angle) == std::bit_cast<std::uint64_t>(last)) {
        return record->end_direction;
      }
      return host::AngleToUnitVector(angle);
    };
    if (const std::optional<Cubic> cubic = host::ArcToSingleCurve(
            centre, radius, from, turn, direction(from), direction(from + turn))) {
      // The ends are the element's own, not recomputed ones.
      out.push_back(sweep < 0.0 ? Cubic{arc->start, cubic->p2, cubic->p1, arc->end}
                                : Cubic{arc->start, cubic->p1, cubic->p2, arc->end});
      return;
    }
  }
  std::vector<Point2D> points = host::ArcToCurvePoints(centre, radius, from, turn);
  if (sweep < 0.0) std::reverse(points.begin(), points.end());
  // The first and the last entries are unused; the second is the arc's start, then three
  // points to each cubic. The ends are the element's own, not recomputed ones.
  const std::size_t cubics = (points.size() - 3) / 3;
  for (std::size_t i = 0; i < cubics; ++i) {
    const Point2D from_point = i == 0 ? arc->start : points[1 + 3 * i];
    const Point2D to_point = i + 1 == cubics ? arc->end : points[4 + 3 * i];
    out.push_back(Cubic{from_point, points[2 + 3 * i], points[3 + 3 * i], to_point});
  }
}

/// AppendRunFit of a run of several elements.
Result<bool> AppendCubicFit(const ElementFitTable& table, FitRun run, double tolerance,
                            RunParameters& parameters, std::vector<Segment>& out) {
  constexpr bool rejected = false;
  // Specks of several elements (an offset's corner can leave such) have no cubic; split
  // down, they stay the elements they are.
  if (!(RunLength(table, run) >= kShortestRun)) return rejected;
  const Point2D f = table.segment(run.first).start();
  const Point2D e = table.segment(run.last).end();

  if (const Code code = LocateRunMiddle(table, run, parameters); Failed(code)) return code;
  const Result<Point2D> middle = table.PointAt(parameters.middle_element, parameters.middle_t);
  if (!middle) return middle.code();
  const EndTangents tangents = RunEndTangents(table, run);
  const Result<std::optional<Cubic>> cubic =
      FitCubicThroughPoint(f, *middle, e, parameters.middle_u, tangents.start, tangents.end);
  if (!cubic) return cubic.code();
  if (!*cubic || !CubicShapeAccepted(**cubic)) return rejected;
  const Result<bool> follows = CubicFollowsRun(**cubic, table, run, parameters, tolerance);
  if (!follows) return follows.code();
  if (!*follows) return rejected;
  const Result<bool> keeps = CubicKeepsToItsRun(**cubic, table, run, tolerance);
  if (!keeps) return keeps.code();
  if (!*keeps) return rejected;
  out.push_back(**cubic);
  return true;
}

/// FitRunWithCubic, its curves appended to `out`: true when they were, false for no
/// acceptable cubic. Most runs are lone elements, which take none of a cubic's fitting.
Result<bool> AppendRunFit(const ElementFitTable& table, FitRun run, double tolerance,
                          RunParameters& parameters, std::vector<Segment>& out) {
  if (run.last < run.first) return Code::kBadArgument;
  if (run.size() == 1) {
    AppendElementAsCurves(table.segment(run.first), &table[run.first], out);
    return true;
  }
  return AppendCubicFit(table, run, tolerance, parameters, out);
}

}  // namespace

std::vector<Segment> ElementAsCurves(const Segment& element) {
  std::vector<Segment> curves;
  AppendElementAsCurves(element, nullptr, curves);
  return curves;
}

Result<std::optional<std::vector<Segment>>> FitRunWithCubic(const ElementFitTable& table,
                                                            FitRun run, double tolerance) {
  std::vector<Segment> fitted;
  RunParameters parameters;
  const Result<bool> accepted = AppendRunFit(table, run, tolerance, parameters, fitted);
  if (!accepted) return accepted.code();
  if (!*accepted) return std::optional<std::vector<Segment>>{};
  return std::optional{std::move(fitted)};
}

namespace {

/// What refitting a path works in, kept from path to path so that a list of them reuses its
/// room.
struct RefitWorkspace {
  ElementFitTable table;
  std::vector<Segment> out;
  RunParameters parameters;  // one buffer for every run's
};

Result<PathRecord> RefitPath(bool keep_boxes, double tolerance, const PathRecord& path,
                             RefitWorkspace& workspace) try {
  if (PathIsInvalid(path)) return Code::kBadArgument;
  ElementFitTable& table = workspace.table;
  if (const Code code = BuildElementFitTable(path, table); Failed(code)) return code;
  if (table.count() > 1 && !(RunLength(table, {0, table.count() - 1}) >= kShortestRun)) {
    return Code::kUndecided;
  }
  // Most runs become one curve, and a lone element one to four.
  std::vector<Segment>& out = workspace.out;
  out.clear();
  out.reserve(static_cast<std::size_t>(table.count()));

  FitRangeStack pending;
  std::int32_t position = 0;
  FitRun run = NextRun(pending, table, position);
  for (;;) {
    const Result<bool> fitted = AppendRunFit(table, run, tolerance, workspace.parameters, out);
    if (!fitted) return fitted.code();
    if (!*fitted) {
      // Rejected: the part after the sharpest joint waits, the part up to it is tried next.
      const std::int32_t joint = SharpestJoint(table, run);
      (void)pending.PushFitRange({joint + 1, run.last});
      run.last = joint;
      continue;
    }
    position = run.last + 1;
    if (pending.empty() && table.is_last(run.last)) break;
    if (pending.empty() && position >= table.count()) break;
    run = NextRun(pending, table, position);
  }
  Result<PathRecord> written = WritePath(out);
  if (!written) return written.code();
  if (!keep_boxes) {
    written->element_boxes.clear();
    written->box = Box2D{};
  }
  return written;
} catch (const std::bad_alloc&) {
  return Code::kOutOfMemory;
}

}  // namespace

Result<PathRecord> RefitCurvesInPath(bool keep_boxes, double tolerance, const PathRecord& path) {
  RefitWorkspace workspace;
  return RefitPath(keep_boxes, tolerance, path, workspace);
}

Code RefitCurvesInRegions(bool keep_boxes, double tolerance, RegionList& list) {
  RefitWorkspace workspace;
  for (RegionRecord* region : list) {
    for (ContourRecord* contour : region->contours) {
      if (!contour->path) return Code::kBadArgument;
      Result<PathRecord> refitted = RefitPath(keep_boxes, tolerance, *contour->path, workspace);
      if (!refitted) return refitted.code();
      *contour->path = std::move(*refitted);
    }
  }
  return Code::kDone;
}

}  // namespace kelvra
