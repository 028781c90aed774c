#pragma once
// What the refit of lines and arcs as curves knows about each element of a path, computed once:
// lengths, end tangents, bounds on the turns at the joints (each turn itself worked out only
// where its bounds cannot settle a test), and the runs of elements that turn gently enough to
// become one cubic.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/intersect/box_index.h"
#include "kelvra/kernel/nearest/nearest_arc.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"
#include "kelvra/kernel/segment/segment.h"

namespace kelvra {

using host::Point2D;

/// Bounds on a joint's turn: `low` <= turn <= `high`, both the turn itself where it was worked
/// out at once.
struct TurnBounds {
  double low = 0.0;
  double high = 0.0;
};

struct ElementFitRecord {
  double cumulative_length = 0.0;  // from the path's start to this element's end
  Point2D start_tangent;           // unit; (0, 0) where no element within reach has one
  Point2D end_tangent;
  /// Bounds on the joint's turn (ElementFitTable::Turn), told from the tangents' cross and dot
  /// products; 0 for the last.
  TurnBounds turn;
  double weight = 0.0;  // half the length of a line, the radius of an arc
  double length = 0.0;
  /// An arc's directions from its centre at its ends, AngleToUnitVector of the angles that
  /// Arc::At reads at 0 and 1: its circle's points there, which its tangents are read from, are
  /// the centre plus these times the radius. Unused for a line.
  Point2D start_direction;
  Point2D end_direction;
};

/// A run of consecutive elements, first and last included.
struct FitRun {
  std::int32_t first = 0;
  std::int32_t last = 0;
  std::int32_t size() const { return last - first + 1; }
};

struct ElementFitTable {
  std::vector<Segment> segments;
  std::vector<ElementFitRecord> records;

  /// Empties the table, what was worked out for its path included, keeping the room of its
  /// vectors for the next path.
  void Clear();
  std::int32_t count() const { return static_cast<std::int32_t>(records.size()); }
  const ElementFitRecord& operator[](std::int32_t i) const {
    return records[static_cast<std::size_t>(i)];
  }
  const Segment& segment(std::int32_t i) const { return segments[static_cast<std::size_t>(i)]; }
  bool is_last(std::int32_t i) const { return i + 1 == count(); }
  /// EvalSegment's point of element `i` at `t`, bit for bit; an arc's ends come from the
  /// directions that the table keeps.
  Result<Point2D> PointAt(std::int32_t i, double t) const;
  /// |turn| from element `i`'s end tangent to the next one's start tangent, TurnAngle's of the
  /// two; 0 for the last. Most joints are told by their bounds alone, so the turn is worked out
  /// when first asked for, and kept.
  double Turn(std::int32_t i) const {
    if (is_last(i)) return 0.0;
    const TurnBounds& bounds = (*this)[i].turn;
    return bounds.low == bounds.high ? bounds.low : WorkedOutTurn(i);
  }
  /// The entries for the quick distance to the run's elements. Most runs are turned down by
  /// their samples before the distance is measured along them, so each element's entry is made
  /// when a run that holds it first needs it, and kept.
  std::span<const NearestSearchEntry> SearchEntries(FitRun run) const;
  /// The largest DistanceLeap of the run's elements, in their order from 0; each element's is
  /// worked out when a run that holds it first needs it, and kept. SearchEntries leaves the
  /// entries' own leaps empty, as only a refinement along the run reads them.
  double RunLeap(FitRun run) const;
  /// The same entries with at least their directions, which the walks to a run's samples need;
  /// their boxes are made when SearchEntries asks for them.
  std::span<const NearestSearchEntry> DirectionEntries(FitRun run) const;
  /// The entry of element `i` with at least its directions, as DirectionEntries makes and keeps
  /// it, for a walk that reaches few of a run's elements.
  const NearestSearchEntry& DirectionEntry(std::int32_t i) const;
  /// For each element, ReachOf it; made for every element when first asked for, and kept.
  std::span<const host::Box2D> Reaches() const;
  /// Calls `visit` with each element whose reach meets `query` (touching counts), ascending. A
  /// long path's are looked up in an index of the reaches, made when first asked for, so that
  /// its refit does not walk every element for each of its runs.
  template <class Visit>
  void ForEachReachMeeting(const host::Box2D& query, Visit visit) const {
    const std::span<const host::Box2D> reaches = Reaches();
    if (const BoxIndex* index = ReachIndex()) {
      index->Query(query, meeting_);
      for (const std::int32_t i : meeting_) visit(i);
      return;
    }
    if (query.IsEmpty()) return;
    for (std::size_t i = 0; i < reaches.size(); ++i) {
      const host::Box2D& box = reaches[i];
      // A reach is never empty, whereas BoxesOverlap would ask that of each again.
      if (query.min.x <= box.max.x && box.min.x <= query.max.x && query.min.y <= box.max.y &&
          box.min.y <= query.max.y) {
        visit(static_cast<std::int32_t>(i));
      }
    }
  }

 private:
  enum class Made : std::uint8_t { kNothing, kDirections, kAll };
  /// The turn of a joint that its bounds leave open, worked out once.
  double WorkedOutTurn(std::int32_t i) const;
  std::span<const NearestSearchEntry> Entries(FitRun run, Made wanted) const;
  /// Sizes the entries, none made, on first use; asked before every entry is read.
  void PrepareEntries() const {
    if (made_.size() != segments.size()) SizeEntries();
  }
  void SizeEntries() const;
  /// The index of the reaches where the path is long enough to pay for it and they are finite.
  const BoxIndex* ReachIndex() const;

  mutable std::vector<double> turns_;  // kUnmadeTurn until first needed
  mutable std::vector<NearestSearchEntry> search_;
  mutable std::vector<Made> made_;
  mutable std::vector<double> leaps_;  // kUnmadeLeap until first needed
  mutable std::vector<host::Box2D> reaches_;
  mutable std::optional<BoxIndex> reach_index_;
  mutable bool reaches_unindexed_ = false;  // short, or some reach is not finite: walked instead
  mutable std::vector<std::int32_t> meeting_;
};

/// A box that holds the element: a line's ends; an arc's stored nodes grown by what the arc can
/// bulge between them, or its whole circle past a half turn.
host::Box2D ReachOf(const Segment& element);

/// The table of a path of lines and arcs; kBadElement for a cubic or for broken codes.
Result<ElementFitTable> BuildElementFitTable(const PathRecord& path);
/// BuildElementFitTable written over `table`, whose vectors keep their room, so that a caller
/// refitting many paths keeps one table for them; the same failure, which leaves `table`
/// unusable.
Code BuildElementFitTable(const PathRecord& path, ElementFitTable& table);

/// Runs and pairs of elements shorter than this in all have no length to parametrize.
inline constexpr double kShortestRun = 1e-8;

/// The run that grows from `first` while it has fewer than 30 elements, turns by at most 0.6 pi
/// in all, turns at each joint by less than 15 degrees scaled by the run's length over the
/// joint's two elements (at most 30), and its arcs all turn one way.
FitRun FindFitRange(const ElementFitTable& table, std::int32_t first);

/// The element of the run whose joint with the next has the greatest turn weighted by the two
/// elements' weights; the first of equal ones, and the run's first when no joint turns.
std::int32_t SharpestJoint(const ElementFitTable& table, FitRun run);

struct RunParameters {
  std::vector<double> params;  // of the run's element ends by length: 0 first, 1 last
  std::int32_t middle_element = 0;
  double middle_t = 0.0;  // on that element: 0, 0.5 or 1
  double middle_u = 0.0;  // the middle's parameter on the run, within 0.25 .. 0.75
  double base = 0.0;      // the path's length before the run
  double total = 0.0;     // the run's length
};
/// The length of the run's elements together.
double RunLength(const ElementFitTable& table, FitRun run);

/// Parameters by cumulative length and the element point nearest the run's middle by length.
/// kUndecided for a run shorter than 1e-8.
Result<RunParameters> ParametrizeRun(const ElementFitTable& table, FitRun run);
/// ParametrizeRun written over `parameters`, so that a caller fitting many runs keeps one
/// buffer for them; the same failure, which leaves `parameters` unusable.
Code ParametrizeRun(const ElementFitTable& table, FitRun run, RunParameters& parameters);
/// ParametrizeRun without `params`, which it leaves as they were: the middle, the base and the
/// total, for a caller that reads few parameters before it may turn the run down.
Code LocateRunMiddle(const ElementFitTable& table, FitRun run, RunParameters& parameters);
/// The parameter `params[k]` of ParametrizeRun, from the base and total that LocateRunMiddle
/// found; `k` from 0 to the run's size.
double RunParameterAt(const ElementFitTable& table, FitRun run, const RunParameters& parameters,
                      std::int32_t k);
/// ParametrizeRun's `params` written after LocateRunMiddle.
void FillRunParameters(const ElementFitTable& table, FitRun run, RunParameters& parameters);

struct EndTangents {
  Point2D start;
  Point2D end;
};
/// The run's outer tangents, each averaged with the neighbour's outside the run when they turn
/// by less than 20 degrees.
EndTangents RunEndTangents(const ElementFitTable& table, FitRun run);

}  // namespace kelvra
