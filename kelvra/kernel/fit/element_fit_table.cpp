#include "kelvra/kernel/fit/element_fit_table.h"

#include <algorithm>
#include <cmath>

#include "kelvra/kernel/nearest/nearest_arc.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/path/path_lifetime.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/tolerances.h"

namespace kelvra {

namespace {

constexpr std::int32_t kLongestRun = 30;
/// The total turning of a run, tangent turns at the joints and the arcs' sweeps: 0.6 pi.
constexpr double kLargestRunTurn = 1.884955592;
/// A joint may turn by 15 degrees, scaled by the run's length over its two elements' lengths,
/// and by at most 30 degrees; 30 when the two elements have no length.
constexpr double kJointTurnBase = 0.26179938;
constexpr double kJointTurnCap = 0.523598775;
/// The middle of a run by length, and how near an element end it may fall to be that end.
constexpr double kHalf = 0.5;
constexpr double kAtJoint = 1e-6;
constexpr double kSnapToStart = 0.25;
constexpr double kSnapToEnd = 0.75;
/// Neighbouring tangents within 20 degrees are averaged into the run's end tangents.
constexpr double kSmoothingTurn = 0.34906585;

/// A leap is never negative: this marks one not yet worked out.
constexpr double kUnmadeLeap = -1.0;

/// Below this many elements, walking every reach for each run costs less than indexing them.
constexpr std::size_t kIndexedReaches = 1024;

/// An arc bulges beyond the box of its ends and middle by at most r (1 - cos(sweep / 4)), which
/// is at most r sweep^2 / 32.
constexpr double kBulgeShare = 1.0 / 32.0;

/// The unit tangent there, or (0, 0) when the element and all within reach are points: the
/// path's own, as EvalPathAt gives it, read from the element at hand unless that has none.
Point2D TangentOrNone(const PathRecord& path, bool valid, const Segment& element, std::int32_t slot,
                      double t) {
  if (!valid) return Point2D{};
  if (const Result<Point2D> own = EvalSegment(element, t, EvalOrder::kTangent)) return *own;
  return EvalPathAt(path, slot, t, EvalOrder::kTangent).value_or(Point2D{});
}

struct ElementTangents {
  Point2D start;
  Point2D end;
  bool same = false;  // the end's is the start's, copied
};

/// TangentOrNone at both ends. A line's own direction does not depend on where it is read.
ElementTangents TangentsOrNone(const PathRecord& path, bool valid, const Segment& element,
                               std::int32_t slot) {
  if (valid && element.is_line()) {
    if (const Result<Point2D> own = EvalSegment(element, 0.0, EvalOrder::kTangent)) {
      return {*own, *own, true};
    }
  }
  return {TangentOrNone(path, valid, element, slot, 0.0),
          TangentOrNone(path, valid, element, slot, 1.0)};
}

/// The direction of a tangent, as TurnAngle reads it.
double DirectionOf(Point2D tangent) { return Atan2Guarded(tangent.y, tangent.x, 0.0); }

/// TurnAngle from the tangent of direction `from` to that of direction `to`.
double TurnBetween(double from, double to) { return AngleToMinusPiToPi(WrapAngle2Pi(to - from)); }

enum class Turning { kNone, kPositive, kNegative };

Turning TurningOf(const Segment& element) {
  const Arc* arc = element.arc();
  if (!arc) return Turning::kNone;
  // A sweep of 0 counts as negative.
  return arc->sweep > 0.0 ? Turning::kPositive : Turning::kNegative;
}

/// How far an arc turns; 0 for a line.
double SweepOf(const Segment& element) {
  const Arc* arc = element.arc();
  return arc ? std::fabs(arc->sweep) : 0.0;
}

}  // namespace

Result<ElementFitTable> BuildElementFitTable(const PathRecord& path) {
  // The end tangents are the path's own, which look past elements that are points.
  const Result<std::vector<ElementRef>> elements = ListElements(path);
  if (!elements) return Code::kBadElement;
  ElementFitTable table;
  table.segments.reserve(elements->size());
  table.records.reserve(elements->size());
  for (const ElementRef& element : *elements) table.segments.push_back(SegmentOf(element));
  const bool valid = !PathIsInvalid(path);
  double cumulative = 0.0;
  // The turn at each joint is worked out from the directions of the tangents either side; a
  // line's two tangents are one, and so is their direction.
  double previous_end_direction = 0.0;
  for (std::size_t i = 0; i < table.segments.size(); ++i) {
    const Segment& segment = table.segments[i];
    ElementFitRecord record;
    if (const Line* line = segment.line()) {
      record.length = BZ_Distptpt(line->start, line->end);
      record.weight = record.length * kHalf;
    } else if (const Arc* arc = segment.arc()) {
      const double radius = host::PointDistance(arc->start, arc->centre);
      record.length = std::fabs(arc->sweep) * radius;
      record.weight = radius;
    } else {
      return Code::kBadElement;
    }
    cumulative += record.length;
    record.cumulative_length = cumulative;
    const ElementTangents tangents = TangentsOrNone(path, valid, segment, (*elements)[i].slot);
    record.start_tangent = tangents.start;
    record.end_tangent = tangents.end;
    const double start_direction = DirectionOf(tangents.start);
    if (i > 0) {
      table.records.back().turn = std::fabs(TurnBetween(previous_end_direction, start_direction));
    }
    previous_end_direction = tangents.same ? start_direction : DirectionOf(tangents.end);
    table.records.push_back(record);
  }
  return table;
}

std::span<const NearestSearchEntry> ElementFitTable::SearchEntries(FitRun run) const {
  return Entries(run, Made::kAll);
}

std::span<const NearestSearchEntry> ElementFitTable::DirectionEntries(FitRun run) const {
  return Entries(run, Made::kDirections);
}

void ElementFitTable::PrepareEntries() const {
  if (search_.size() != segments.size()) {
    search_.assign(segments.size(), NearestSearchEntry{});
    made_.assign(segments.size(), Made::kNothing);
  }
}

const NearestSearchEntry& ElementFitTable::DirectionEntry(std::int32_t i) const {
  PrepareEntries();
  const auto slot = static_cast<std::size_t>(i);
  if (made_[slot] == Made::kNothing) {
    search_[slot] = MakeArcDirectionEntry(segments[slot]);
    made_[slot] = Made::kDirections;
  }
  return search_[slot];
}

std::span<const NearestSearchEntry> ElementFitTable::Entries(FitRun run, Made wanted) const {
  PrepareEntries();
  const auto first = static_cast<std::size_t>(run.first);
  const auto size = static_cast<std::size_t>(run.size());
  for (std::size_t i = first; i < first + size; ++i) {
    if (made_[i] >= wanted) continue;
    if (made_[i] == Made::kNothing) search_[i] = MakeArcDirectionEntry(segments[i]);
    if (wanted == Made::kAll) search_[i].box = NearestSearchBox(segments[i]);
    made_[i] = wanted;
  }
  return std::span<const NearestSearchEntry>(search_).subspan(first, size);
}

double ElementFitTable::RunLeap(FitRun run) const {
  if (leaps_.size() != segments.size()) leaps_.assign(segments.size(), kUnmadeLeap);
  double leap = 0.0;
  const auto first = static_cast<std::size_t>(run.first);
  const auto size = static_cast<std::size_t>(run.size());
  for (std::size_t i = first; i < first + size; ++i) {
    if (leaps_[i] == kUnmadeLeap) leaps_[i] = DistanceLeap(segments[i]);
    leap = std::max(leap, leaps_[i]);
  }
  return leap;
}

host::Box2D ReachOf(const Segment& element) {
  if (const Line* line = element.line()) return host::MinMaxOfPoints(line->start, line->end);
  const Arc& arc = *element.arc();
  const double sweep = std::fabs(arc.sweep);
  if (!(sweep <= kPi)) return host::Box2D{arc.centre, arc.centre}.Grown(arc.radius);
  host::Box2D box = host::MinMaxOfPoints(arc.start, arc.end);
  host::ExtendBBox(arc.middle, box);
  return box.Grown(arc.radius * sweep * sweep * kBulgeShare);
}

std::span<const host::Box2D> ElementFitTable::Reaches() const {
  if (reaches_.size() != segments.size()) {
    reaches_.resize(segments.size());
    std::transform(segments.begin(), segments.end(), reaches_.begin(), ReachOf);
  }
  return reaches_;
}

const BoxIndex* ElementFitTable::ReachIndex() const {
  if (!reach_index_ && !reaches_unindexed_) {
    const std::span<const host::Box2D> reaches = Reaches();
    // The index orders boxes by their centres, which a NaN would leave in no order.
    const auto finite = [](const host::Box2D& box) {
      return std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.max.x) &&
             std::isfinite(box.max.y);
    };
    if (reaches.size() > kIndexedReaches && std::all_of(reaches.begin(), reaches.end(), finite)) {
      reach_index_.emplace(std::vector<host::Box2D>(reaches.begin(), reaches.end()));
    } else {
      reaches_unindexed_ = true;
    }
  }
  return reach_index_ ? &*reach_index_ : nullptr;
}

FitRun FindFitRange(const ElementFitTable& table, std::int32_t first) {
  FitRun run{first, first};
  const Segment& start = table.segment(first);
  Turning direction = TurningOf(start);
  double turning = SweepOf(start);
  double previous_length = table[first].length;
  double run_length = previous_length;
  while (!table.is_last(run.last) && run.size() < kLongestRun) {
    const std::int32_t next = run.last + 1;
    const Segment& element = table.segment(next);
    const double joint_turn = table[run.last].turn;
    turning += joint_turn;
    const Turning next_direction = TurningOf(element);
    if (element.is_arc()) turning += SweepOf(element);
    if (turning > kLargestRunTurn) break;

    const double length = table[next].length;
    run_length += length;
    const double pair = previous_length + length;
    const double limit = pair < kShortestRun
                             ? kJointTurnCap
                             : std::min(kJointTurnBase * run_length / pair, kJointTurnCap);
    if (joint_turn >= limit) break;
    const bool against = next_direction != Turning::kNone && direction != Turning::kNone &&
                         next_direction != direction;
    if (against) break;

    run.last = next;
    if (direction == Turning::kNone) direction = next_direction;
    previous_length = length;
  }
  return run;
}

std::int32_t SharpestJoint(const ElementFitTable& table, FitRun run) {
  std::int32_t sharpest = run.first;
  double greatest = 0.0;
  for (std::int32_t i = run.first; i < run.last; ++i) {
    const double weighted = (table[i].weight + table[i + 1].weight) * table[i].turn;
    if (weighted > greatest) {
      greatest = weighted;
      sharpest = i;
    }
  }
  return sharpest;
}

double RunLength(const ElementFitTable& table, FitRun run) {
  const double base = run.first > 0 ? table[run.first - 1].cumulative_length : 0.0;
  return table[run.last].cumulative_length - base;
}

Result<RunParameters> ParametrizeRun(const ElementFitTable& table, FitRun run) {
  RunParameters result;
  if (const Code code = ParametrizeRun(table, run, result); Failed(code)) return code;
  return result;
}

Code ParametrizeRun(const ElementFitTable& table, FitRun run, RunParameters& result) {
  if (const Code code = LocateRunMiddle(table, run, result); Failed(code)) return code;
  FillRunParameters(table, run, result);
  return Code::kDone;
}

double RunParameterAt(const ElementFitTable& table, FitRun run, const RunParameters& parameters,
                      std::int32_t k) {
  if (k == 0) return 0.0;
  return (table[run.first + k - 1].cumulative_length - parameters.base) / parameters.total;
}

void FillRunParameters(const ElementFitTable& table, FitRun run, RunParameters& parameters) {
  std::vector<double>& params = parameters.params;
  params.clear();
  params.reserve(static_cast<std::size_t>(run.size()) + 1);
  for (std::int32_t k = 0; k <= run.size(); ++k) {
    params.push_back(RunParameterAt(table, run, parameters, k));
  }
}

Code LocateRunMiddle(const ElementFitTable& table, FitRun run, RunParameters& result) {
  result.base = run.first > 0 ? table[run.first - 1].cumulative_length : 0.0;
  result.total = RunLength(table, run);
  if (!(result.total >= kShortestRun)) return Code::kUndecided;
  // The middle is the first parameter that reaches it, or falls within an element that ends past
  // it; only the parameters up to it are worked out.
  double previous = 0.0;
  for (std::int32_t k = 1; k <= run.size(); ++k) {
    const std::int32_t element = run.first + k - 1;
    const double here = RunParameterAt(table, run, result, k);
    if (std::fabs(here - kHalf) < kAtJoint) {
      result.middle_element = element + 1;
      result.middle_t = 0.0;
      result.middle_u = here;
      return Code::kDone;
    }
    if (previous < kHalf && kHalf < here) {
      const double f = (kHalf - previous) / (here - previous);
      result.middle_element = element;
      if (f < kSnapToStart) {
        result.middle_t = 0.0;
        result.middle_u = previous;
      } else if (f >= kSnapToEnd) {
        result.middle_t = 1.0;
        result.middle_u = here;
      } else {
        result.middle_t = kHalf;
        result.middle_u = (previous + here) * kHalf;
      }
      return Code::kDone;
    }
    previous = here;
  }
  return Code::kUndecided;
}

EndTangents RunEndTangents(const ElementFitTable& table, FitRun run) {
  // The turn kept for a joint is |TurnAngle| between the very tangents averaged here, read
  // either way round (the turn is odd in its two directions' difference), and TurnBelow answers
  // that turn below the limit, by a cosine only where the cosine is clear of it.
  EndTangents tangents{table[run.first].start_tangent, table[run.last].end_tangent};
  if (run.first > 0 && table[run.first - 1].turn < kSmoothingTurn) {
    tangents.start = (table[run.first - 1].end_tangent + tangents.start) * kHalf;
  }
  if (!table.is_last(run.last) && table[run.last].turn < kSmoothingTurn) {
    tangents.end = (table[run.last + 1].start_tangent + tangents.end) * kHalf;
  }
  return tangents;
}

}  // namespace kelvra
