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
/// path's own, as EvalPathAt gives it, from the element's own where it has one.
Point2D TangentOrNone(const PathRecord& path, std::int32_t slot, double t,
                      const Result<Point2D>& own) {
  if (own) return *own;
  return EvalPathAt(path, slot, t, EvalOrder::kTangent).value_or(Point2D{});
}

/// The arc's point of its circle in a direction from its centre, as Arc::At makes it.
Point2D CirclePoint(const Arc& arc, Point2D direction) {
  return arc.centre + direction * arc.radius;
}

struct ElementTangents {
  Point2D start;
  Point2D end;
};

/// TangentOrNone at both ends. A line's own direction does not depend on where it is read; an
/// arc's comes from its circle's points at its ends, which the record keeps.
ElementTangents TangentsOrNone(const PathRecord& path, bool valid, const Segment& element,
                               std::int32_t slot, ElementFitRecord& record) {
  if (const Arc* arc = element.arc()) {
    // As Arc::At reads them at 0 and 1.
    record.start_direction = host::AngleToUnitVector(arc->AngleAt(0.0));
    record.end_direction = host::AngleToUnitVector(arc->AngleAt(1.0));
    if (!valid) return {};
    return {TangentOrNone(path, slot, 0.0,
                          ArcTangentAt(*arc, CirclePoint(*arc, record.start_direction))),
            TangentOrNone(path, slot, 1.0,
                          ArcTangentAt(*arc, CirclePoint(*arc, record.end_direction)))};
  }
  if (!valid) return {};
  const Line& line = *element.line();
  const Result<Point2D> own = EvalLineSegment(line, 0.0, EvalOrder::kTangent);
  if (own) return {*own, *own};
  return {TangentOrNone(path, slot, 0.0, own), TangentOrNone(path, slot, 1.0, own)};
}

/// The direction of a tangent, as TurnAngle reads it.
double DirectionOf(Point2D tangent) { return Atan2Guarded(tangent.y, tangent.x, 0.0); }

/// TurnAngle from the tangent of direction `from` to that of direction `to`.
double TurnBetween(double from, double to) { return AngleToMinusPiToPi(WrapAngle2Pi(to - from)); }

/// |TurnAngle| from one tangent to the next, by their directions.
double ExactTurn(Point2D from, Point2D to) {
  return std::fabs(TurnBetween(DirectionOf(from), DirectionOf(to)));
}

/// Tangents whose squared length lies this near 1 are bounded by their products.
constexpr double kUnitSlack = 1e-9;
/// Far beyond the rounding of the products, of the quotient below and of TurnAngle's arc
/// tangents and wrap, each a few units in the last place of numbers below 2 pi.
constexpr double kTurnSlack = 1e-12;
/// Tangents whose dot product is at least this turn by less than 60 degrees.
constexpr double kClearCosine = 0.5;

/// Bounds on ExactTurn(from, to) without arc tangents. The angle phi between two tangents of
/// near unit length that turn by less than 60 degrees lies between its sine, the cross product
/// over the lengths, and its tangent, the cross product over the dot product; TurnAngle differs
/// from phi by its own rounding. Other tangents, (0, 0) among them, have their turn worked out
/// at once: sharper joints are few, and are read near the limits.
TurnBounds BoundTurn(Point2D from, Point2D to) {
  // Equal tangents share their direction, and turn by exactly 0: most joints of a smooth
  // outline meet so.
  if (from == to) return {0.0, 0.0};
  const auto near_unit = [](Point2D v) { return std::fabs(host::Dot2D(v, v) - 1.0) <= kUnitSlack; };
  const double cosine = host::Dot2D(from, to);
  if (!near_unit(from) || !near_unit(to) || !(cosine >= kClearCosine)) {
    const double turn = ExactTurn(from, to);
    return {turn, turn};
  }
  const double sine = std::fabs(host::Cross2D(from, to));
  // The lengths' product lies within 2 kUnitSlack of 1.
  const double low = sine * (1.0 - 2.0 * kUnitSlack) - kTurnSlack;
  const double high = (sine + kTurnSlack) / (cosine - kTurnSlack) + kTurnSlack;
  return {std::max(low, 0.0), high};
}

/// A turn is never negative: this marks one not yet worked out.
constexpr double kUnmadeTurn = -1.0;

/// Whether the joint's turn lies below the limit, told by its bounds where they are clear of it.
bool JointTurnsBelow(const ElementFitTable& table, std::int32_t i, double limit) {
  const TurnBounds& bounds = table[i].turn;
  if (bounds.high < limit) return true;
  if (bounds.low >= limit) return false;
  return table.Turn(i) < limit;
}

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

Code BuildElementFitTable(const PathRecord& path, ElementFitTable& table) {
  table.Clear();
  // The end tangents are the path's own, which look past elements that are points.
  const bool valid = !PathIsInvalid(path);
  bool lines_and_arcs = true;
  double cumulative = 0.0;
  const Code walked = VisitElements(path, [&](const ElementRef& element) {
    if (!lines_and_arcs) return;
    const Segment& segment = table.segments.emplace_back(SegmentOf(element));
    // Made in place: a cubic fails the whole table, which is then not read.
    ElementFitRecord& record = table.records.emplace_back();
    if (const Line* line = segment.line()) {
      record.length = BZ_Distptpt(line->start, line->end);
      record.weight = record.length * kHalf;
    } else if (const Arc* arc = segment.arc()) {
      // The arc read from the record holds this very distance as its radius, save where its
      // start meets the centre and the radius is read as 0.
      const double radius =
          arc->radius > 0.0 ? arc->radius : host::PointDistance(arc->start, arc->centre);
      record.length = std::fabs(arc->sweep) * radius;
      record.weight = radius;
    } else {
      lines_and_arcs = false;
      return;
    }
    cumulative += record.length;
    record.cumulative_length = cumulative;
    const ElementTangents tangents = TangentsOrNone(path, valid, segment, element.slot, record);
    record.start_tangent = tangents.start;
    record.end_tangent = tangents.end;
    if (const std::size_t count = table.records.size(); count > 1) {
      ElementFitRecord& previous = table.records[count - 2];
      previous.turn = BoundTurn(previous.end_tangent, tangents.start);
    }
  });
  return Failed(walked) || !lines_and_arcs ? Code::kBadElement : Code::kDone;
}

Result<ElementFitTable> BuildElementFitTable(const PathRecord& path) {
  ElementFitTable table;
  if (const Code code = BuildElementFitTable(path, table); Failed(code)) return code;
  return table;
}

void ElementFitTable::Clear() {
  segments.clear();
  records.clear();
  turns_.clear();
  made_.clear();
  leaps_.clear();
  reaches_.clear();
  reach_index_.reset();
  reaches_unindexed_ = false;
}

Result<Point2D> ElementFitTable::PointAt(std::int32_t i, double t) const {
  const Segment& element = segment(i);
  if (const Arc* arc = element.arc()) {
    if (t == 0.0 || t == 1.0) {
      return CirclePoint(*arc, t == 0.0 ? (*this)[i].start_direction : (*this)[i].end_direction);
    }
  }
  return EvalSegment(element, t, EvalOrder::kPoint);
}

double ElementFitTable::WorkedOutTurn(std::int32_t i) const {
  const ElementFitRecord& record = (*this)[i];
  if (turns_.size() != records.size()) turns_.assign(records.size(), kUnmadeTurn);
  double& turn = turns_[static_cast<std::size_t>(i)];
  if (turn == kUnmadeTurn) turn = ExactTurn(record.end_tangent, (*this)[i + 1].start_tangent);
  return turn;
}

std::span<const NearestSearchEntry> ElementFitTable::SearchEntries(FitRun run) const {
  return Entries(run, Made::kAll);
}

std::span<const NearestSearchEntry> ElementFitTable::DirectionEntries(FitRun run) const {
  return Entries(run, Made::kDirections);
}

void ElementFitTable::SizeEntries() const {
  // An entry is read only once it is made for the path at hand, so the entries left from an
  // earlier path need no clearing.
  made_.assign(segments.size(), Made::kNothing);
  if (search_.size() < segments.size()) search_.resize(segments.size());
}

const NearestSearchEntry& ElementFitTable::DirectionEntry(std::int32_t i) const {
  PrepareEntries();
  const auto slot = static_cast<std::size_t>(i);
  if (made_[slot] == Made::kNothing) {
    search_[slot] = MakeArcDirectionEntry(segments[slot], records[slot].start_direction,
                                          records[slot].end_direction);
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
    if (made_[i] == Made::kNothing) {
      search_[i] =
          MakeArcDirectionEntry(segments[i], records[i].start_direction, records[i].end_direction);
    }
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

namespace {

/// The sum of a run's total turning, in its order: the sweep of its first element, then each
/// joint's turn and the next element's sweep, up to the joint after element `last`.
double ExactRunTurning(const ElementFitTable& table, std::int32_t first, std::int32_t last) {
  double turning = SweepOf(table.segment(first));
  for (std::int32_t joint = first; joint <= last; ++joint) {
    turning += table.Turn(joint);
    const Segment& element = table.segment(joint + 1);
    if (element.is_arc()) turning += SweepOf(element);
  }
  return turning;
}

}  // namespace

FitRun FindFitRange(const ElementFitTable& table, std::int32_t first) {
  FitRun run{first, first};
  const Segment& start = table.segment(first);
  Turning direction = TurningOf(start);
  // The total turning lies within the same sums of the joints' bounds, as rounding never
  // reverses an order. Once those cannot tell it from the limit it is added up from the turns
  // themselves, and kept so: `low` and `high` are then both the total.
  double low = SweepOf(start);
  double high = low;
  bool exact = false;
  double previous_length = table[first].length;
  double run_length = previous_length;
  while (!table.is_last(run.last) && run.size() < kLongestRun) {
    const std::int32_t next = run.last + 1;
    const Segment& element = table.segment(next);
    if (exact) {
      low += table.Turn(run.last);
      if (element.is_arc()) low += SweepOf(element);
      high = low;
    } else {
      const TurnBounds& joint = table[run.last].turn;
      low += joint.low;
      high += joint.high;
      if (element.is_arc()) {
        low += SweepOf(element);
        high += SweepOf(element);
      }
      if (!(low > kLargestRunTurn) && !(high <= kLargestRunTurn)) {
        low = high = ExactRunTurning(table, first, run.last);
        exact = true;
      }
    }
    if (low > kLargestRunTurn) break;

    const Turning next_direction = TurningOf(element);
    const double length = table[next].length;
    run_length += length;
    const double pair = previous_length + length;
    const double limit = pair < kShortestRun
                             ? kJointTurnCap
                             : std::min(kJointTurnBase * run_length / pair, kJointTurnCap);
    if (!JointTurnsBelow(table, run.last, limit)) break;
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
  // With one joint the answer is the run's first, whether it turns or not.
  if (run.size() <= 2) return run.first;
  // Rounding never reverses an order, so a joint's weighted turn lies within its weighted
  // bounds. Where the joint of the largest lower bound, above 0, has every other's upper bound
  // below it, it is the greatest. Otherwise a joint whose upper bound lies below that lower
  // bound is not the greatest, and leaving it out of the scan changes neither the greatest nor
  // the first of equal ones.
  const auto weight = [&](std::int32_t i) { return table[i].weight + table[i + 1].weight; };
  double floor = 0.0;
  std::int32_t floor_joint = run.first;
  double highest = -1.0;  // the largest upper bound, and the next largest
  double next_highest = -1.0;
  std::int32_t highest_joint = run.first;
  for (std::int32_t i = run.first; i < run.last; ++i) {
    const double w = weight(i);
    const TurnBounds& bounds = table[i].turn;
    const double low = w * bounds.low;
    const double high = w * bounds.high;
    if (low > floor) {
      floor = low;
      floor_joint = i;
    }
    // A NaN bound is passed over: its weighted turn is NaN too, and never the greatest.
    if (high > highest) {
      next_highest = highest;
      highest = high;
      highest_joint = i;
    } else if (high > next_highest) {
      next_highest = high;
    }
  }
  // No joint that may turn above 0: none is greater than 0, and the first is the answer.
  if (!(highest > 0.0)) return run.first;
  const double other_highest = highest_joint == floor_joint ? next_highest : highest;
  if (floor > 0.0 && other_highest < floor) return floor_joint;
  std::int32_t sharpest = run.first;
  double greatest = 0.0;
  for (std::int32_t i = run.first; i < run.last; ++i) {
    if (weight(i) * table[i].turn.high < floor) continue;
    const double weighted = weight(i) * table.Turn(i);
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
  if (run.first > 0 && JointTurnsBelow(table, run.first - 1, kSmoothingTurn)) {
    tangents.start = (table[run.first - 1].end_tangent + tangents.start) * kHalf;
  }
  if (!table.is_last(run.last) && JointTurnsBelow(table, run.last, kSmoothingTurn)) {
    tangents.end = (table[run.last + 1].start_tangent + tangents.end) * kHalf;
  }
  return tangents;
}

}  // namespace kelvra
