#pragma once
// The point of an arc, or of a run of lines and arcs, nearest to a given point.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "host/geometry_types.h"
#include "kelvra/kernel/result.h"
#include "kelvra/kernel/segment/segment.h"

namespace kelvra {

using host::Point2D;

struct ArcNearest {
  Point2D point;
  double t = 0.0;  // arc parameter, 0 at the start point and 1 at the end point
  double distance = 0.0;
};

/// The nearest point of the arc. A direction off the arc answers the end node on its side: the
/// start (t = 0) on the start side, the end (t = 1) on the end side. The centre itself answers
/// the start at the radius; an arc without sweep answers t = 0 on it.
ArcNearest NearestPointOnArc(Point2D point, const Arc& arc);
/// NearestPointOnArc(point, arc).distance, without working out the point.
double DistanceToArc(Point2D point, const Arc& arc);

struct PathNearest {
  std::int32_t segment = 0;  // index of the segment that holds the point
  double t = 0.0;
  Point2D point;
  double distance = 0.0;
};

/// The nearest point of a run of lines and arcs, in path order. Without `walk_from` every
/// segment is scanned and the first of equal distances wins. With it the search starts at that
/// segment and walks to its neighbours while the nearest point lies at the segment's end that
/// faces them, stopping inside a segment, where the walk turns back, or at the ends of the run.
/// kBadArgument for no segments or a start outside the run; kBadElement for a cubic met on
/// the way.
Result<PathNearest> NearestPointOnLineArcRun(Point2D point, std::span<const Segment> segments,
                                             std::optional<std::int32_t> walk_from);
/// The distance of that walk from `walk_from`, NearestPointOnLineArcRun(...).distance, without
/// working out the nearest point; the same errors.
Result<double> WalkedDistanceToLineArcRun(Point2D point, std::span<const Segment> segments,
                                          std::int32_t walk_from);

/// What the quick distance to a run keeps of each segment: its box with its stored end points,
/// and for an arc the direction of its middle and the cosine of half its sweep, which tell
/// most directions on the arc from those off it without an angle, and the cosine of the half
/// sweep that a walk's stops leave inside the arc's ends.
struct NearestSearchEntry {
  host::Box2D box;
  Point2D middle_direction;
  double half_sweep_cosine = 0.0;
  double inner_sweep_cosine = 0.0;
  bool sorts_by_direction = false;  // an arc of some sweep, less than a full turn
  double leap = 0.0;                // DistanceLeap of the segment
};

NearestSearchEntry MakeNearestSearchEntry(const Segment& segment);
/// The entry's directions alone, as MakeNearestSearchEntry makes them; the box and the leap
/// are left empty.
NearestSearchEntry MakeArcDirectionEntry(const Segment& segment);
/// MakeArcDirectionEntry of an arc whose directions from its centre at its ends are known,
/// AngleToUnitVector of its start angle and of start + sweep: an arc that sorts by direction,
/// of moderate angles, takes its middle's direction and its cosines from them, without sines
/// or cosines of angles. They differ from the angles' own by a few units in the last place,
/// far inside the slack of every test by direction, which so answers as it would with them;
/// the middle's direction is not Arc::At's at a half bit for bit. Other segments are
/// MakeArcDirectionEntry's.
NearestSearchEntry MakeArcDirectionEntry(const Segment& segment, Point2D start_direction,
                                         Point2D end_direction);
/// The entry's box, as MakeNearestSearchEntry makes it.
host::Box2D NearestSearchBox(const Segment& segment);
/// How much more than the length travelled the measured distance to the segment can rise along
/// a piece of one cubic. The measure of an arc parts the plane by the rays from its centre
/// through its ends and opposite its middle, and leaps across them where the stored nodes stand
/// off the circle's points at the ends, a cubic crossing each ray at most three times; and next
/// to the centre, where it gives up the direction and answers the radius. Rounding is included.
/// Infinite for an arc of a full turn, whose measure has no such parts.
double DistanceLeap(const Segment& segment);

/// WalkedDistanceToLineArcRun, found sooner: where the point's direction from an arc's centre
/// clearly tells whether the walk stops inside the arc or goes on past which end, the arc is
/// measured without angles. `entries` hold at
/// least the run's directions (MakeArcDirectionEntry); kBadArgument when they do not match it.
Result<double> WalkedDistanceToLineArcRun(Point2D point, std::span<const Segment> segments,
                                          std::span<const NearestSearchEntry> entries,
                                          std::int32_t walk_from);

/// Hands a walk the entry of each segment it reaches, which may be made only then: most walks
/// visit few of a run's segments.
class WalkEntrySource {
 public:
  /// The entry of the run's segment `i`, with at least its directions (MakeArcDirectionEntry).
  virtual const NearestSearchEntry& operator()(std::size_t i) const = 0;

 protected:
  WalkEntrySource() = default;
  WalkEntrySource(const WalkEntrySource&) = default;
  WalkEntrySource& operator=(const WalkEntrySource&) = default;
  ~WalkEntrySource() = default;
};

/// WalkedDistanceToLineArcRun with the entries of the segments the walk reaches taken from
/// `entries` as it reaches them; the same distance and errors as with all of them at hand.
Result<double> WalkedDistanceToLineArcRun(Point2D point, std::span<const Segment> segments,
                                          const WalkEntrySource& entries, std::int32_t walk_from);

/// Along a piece of one cubic, the distance to a run rises by at most the length travelled
/// and the largest DistanceLeap of its segments.
///
/// The distance of the full scan above, found sooner: a segment whose box lies clearly farther
/// than the nearest so far is passed over, and an arc is measured without angles where the
/// direction of the point lies clearly on or off it. `nearest` is a segment to measure first,
/// the last answer's for points that come in order along a curve; it is set to the segment
/// that answers. Errors as the full scan's.
Result<double> DistanceToLineArcRun(Point2D point, std::span<const Segment> segments,
                                    std::span<const NearestSearchEntry> entries,
                                    std::int32_t& nearest);

/// DistanceToLineArcRun from many points to one run, which is checked once: its errors do not
/// depend on the point.
class RunDistance {
 public:
  /// The errors of DistanceToLineArcRun for this run and entries.
  static Result<RunDistance> Of(std::span<const Segment> segments,
                                std::span<const NearestSearchEntry> entries);
  /// DistanceToLineArcRun(point, segments, entries, nearest), the same distance and `nearest`.
  double operator()(Point2D point, std::int32_t& nearest) const;

 private:
  RunDistance(std::span<const Segment> segments, std::span<const NearestSearchEntry> entries,
              bool first_box_finite)
      : segments_(segments), entries_(entries), first_box_finite_(first_box_finite) {}

  std::span<const Segment> segments_;
  std::span<const NearestSearchEntry> entries_;
  bool first_box_finite_ = false;
};

}  // namespace kelvra
