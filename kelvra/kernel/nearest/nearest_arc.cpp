#include "kelvra/kernel/nearest/nearest_arc.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kelvra/kernel/intersect/arc_angles.h"
#include "kelvra/kernel/nearest/nearest_segment.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/kernel/primitives/vectors.h"

namespace kelvra {

namespace {

/// Parameters within this of 0 or 1 lie at a segment's start or end.
constexpr double kAtStart = 0.0001;
constexpr double kAtEnd = 0.9999;
/// The parameter that stands for any strictly between those.
constexpr double kHalf = 0.5;
/// A box passes over its segment only when it lies farther than the nearest so far by this
/// share of the coordinates' size, far beyond the rounding of any measure.
constexpr double kBoxSlack = 1e-9;
/// Directions, and cosines of angles, this near a border between on and off an arc are left
/// to the measure by angles.
constexpr double kDirectionSlack = 1e-7;
/// Points this near the centre, where the measure by angles gives up its direction, are left
/// to it too.
constexpr double kNearCentre = 1e-6;
/// The rounding of a segment's measure stays far below this share of its coordinates' size.
constexpr double kMeasureRoundingShare = 1e-12;
/// A piece of a cubic crosses each of an arc's three parting rays at most three times, and the
/// circle about the centre within which the measure gives up its direction at most six.
constexpr double kRayCrossings = 9.0;
constexpr double kCentreCrossings = 6.0;
/// The radius of that circle: the measure answers the radius inside it.
const double kGivesUpDirection = std::sqrt(kPointsMeetSq);
/// Angles up to this size keep their sums with a sweep within a few units in the last place of
/// 1e-13, a millionth of the slack of the tests by direction.
constexpr double kModerateAngle = 64.0;
/// An arc of nearly a full turn, or more, has no parts to leap between.
constexpr double kLeapingSweep = 2.0 * kPi * (1.0 - 1e-9);

/// Whether a measure that finds the nearest point on an arc's circle also works out that point,
/// or only its parameter and distance.
enum class ArcPoint { kWanted, kNotWanted };

ArcNearest NearestOnArc(Point2D point, const Arc& arc, ArcPoint wanted);

Result<PathNearest> NearestOnSegment(Point2D point, const Segment& segment, std::int32_t index,
                                     ArcPoint wanted = ArcPoint::kWanted) {
  if (const Line* line = segment.line()) {
    const SegmentNearest nearest = NearestPointOnSegment(point, *line);
    return PathNearest{index, nearest.t, nearest.point, std::sqrt(nearest.distance_squared)};
  }
  if (const Arc* arc = segment.arc()) {
    const ArcNearest nearest = NearestOnArc(point, *arc, wanted);
    return PathNearest{index, nearest.t, nearest.point, nearest.distance};
  }
  return Code::kBadElement;
}

Result<PathNearest> ScanSegments(Point2D point, std::span<const Segment> segments) {
  std::optional<PathNearest> best;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const Result<PathNearest> here =
        NearestOnSegment(point, segments[i], static_cast<std::int32_t>(i));
    if (!here) return here.code();
    if (!best || best->distance > here->distance) best = *here;
  }
  return *best;
}

bool IsFiniteBox(const host::Box2D& box) {
  return std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.max.x) &&
         std::isfinite(box.max.y);
}

/// How far the point lies outside the box, squared; 0 within it.
double SquaredDistanceToBox(Point2D p, const host::Box2D& box) {
  const double dx = std::max({box.min.x - p.x, 0.0, p.x - box.max.x});
  const double dy = std::max({box.min.y - p.y, 0.0, p.y - box.max.y});
  return dx * dx + dy * dy;
}

/// Where a point lies from an arc's centre, for the measures by direction: the offset, its
/// length and the cosine of its angle from the arc's middle.
struct FromCentre {
  const Arc* arc;
  Point2D offset;
  double length;
  double cosine;
};

/// None for a line, an arc that its entry does not sort by direction, or a point so near the
/// centre that the measure by angles gives up its direction.
std::optional<FromCentre> PointFromCentre(Point2D point, const Segment& segment,
                                          const NearestSearchEntry& entry) {
  const Arc* arc = segment.arc();
  if (!arc || !entry.sorts_by_direction) return std::nullopt;
  const Point2D v = point - arc->centre;
  const double length = host::PointDistance(point, arc->centre);
  if (!(length > kNearCentre)) return std::nullopt;
  return FromCentre{arc, v, length, host::Dot2D(v, entry.middle_direction) / length};
}

/// The arc's distance as NearestPointOnArc measures it, where the point's direction from the
/// centre lies clearly on the arc or clearly off it on one side; nothing near the borders.
std::optional<double> QuickArcDistance(Point2D point, const Segment& segment,
                                       const NearestSearchEntry& entry) {
  const std::optional<FromCentre> from = PointFromCentre(point, segment, entry);
  if (!from) return std::nullopt;
  const Arc& arc = *from->arc;
  if (from->cosine > entry.half_sweep_cosine + kDirectionSlack) {
    return std::fabs(arc.radius - from->length);
  }
  if (!(from->cosine < entry.half_sweep_cosine - kDirectionSlack)) return std::nullopt;
  // Off the arc: the start lies behind the middle in the sense of the sweep.
  const double sine = host::Cross2D(entry.middle_direction, from->offset) / from->length;
  if (std::fabs(sine) <= kDirectionSlack) return std::nullopt;
  const bool before_start = arc.sweep > 0.0 ? sine < 0.0 : sine > 0.0;
  return before_start ? host::PointDistance(point, arc.start) : host::PointDistance(point, arc.end);
}

/// Where a walk stands on an arc: a parameter that the walk reads as the measure's own, 0.5
/// strictly inside its stops, 0 at or within kAtStart of the start (or off the arc before it), 1
/// at or within 1 - kAtEnd of the end (or off the arc beyond it); and the distance, unless it is
/// left to the measure where the walk stops.
struct WalkPlace {
  double t = 0.0;
  std::optional<double> distance;
};

/// The part of the arc that the measure's parameter falls in, and its distance as
/// NearestPointOnArc measures it, where the point's direction from the centre settles them
/// clearly. Past the end's stop, on the border between the arc and the end's side, only the
/// part is settled: either way the measure answers a parameter beyond the stop. Nothing on the
/// start's border, where the measure's parameter may wrap to a whole turn and past the end.
std::optional<WalkPlace> QuickWalkPlace(Point2D point, const Segment& segment,
                                        const NearestSearchEntry& entry) {
  const std::optional<FromCentre> from = PointFromCentre(point, segment, entry);
  if (!from) return std::nullopt;
  const Arc& arc = *from->arc;
  const double cosine = from->cosine;
  const double off_circle = std::fabs(arc.radius - from->length);
  if (cosine > entry.inner_sweep_cosine + kDirectionSlack) return WalkPlace{kHalf, off_circle};
  if (!(cosine < entry.inner_sweep_cosine - kDirectionSlack)) return std::nullopt;
  // Past a stop, on the arc or off it: the side of the middle tells which end.
  const double sine = host::Cross2D(entry.middle_direction, from->offset) / from->length;
  if (std::fabs(sine) <= kDirectionSlack) return std::nullopt;
  const bool start_side = arc.sweep > 0.0 ? sine < 0.0 : sine > 0.0;
  const double t = start_side ? 0.0 : 1.0;
  if (cosine < entry.half_sweep_cosine - kDirectionSlack) {
    return WalkPlace{t, start_side ? host::PointDistance(point, arc.start)
                                   : host::PointDistance(point, arc.end)};
  }
  if (cosine > entry.half_sweep_cosine + kDirectionSlack) return WalkPlace{t, off_circle};
  if (start_side) return std::nullopt;
  return WalkPlace{t, std::nullopt};
}

/// The walk of NearestPointOnLineArcRun. Where `entry_of` hands a segment's entry (the run's,
/// when only the distance is wanted), an arc whose part the point's direction settles is
/// measured without angles; it hands a null entry where there is none.
template <class EntryOf>
Result<PathNearest> WalkSegments(Point2D point, std::span<const Segment> segments,
                                 std::int32_t from, ArcPoint wanted, EntryOf entry_of) {
  enum class Way { kUnset, kForward, kBackward };
  Way way = Way::kUnset;
  const auto last = static_cast<std::int32_t>(segments.size()) - 1;
  for (std::int32_t i = from;;) {
    const auto slot = static_cast<std::size_t>(i);
    std::optional<WalkPlace> quick;
    if (const NearestSearchEntry* entry = entry_of(slot)) {
      quick = QuickWalkPlace(point, segments[slot], *entry);
    }
    std::optional<PathNearest> here;
    if (!quick) {
      const Result<PathNearest> measured = NearestOnSegment(point, segments[slot], i, wanted);
      if (!measured) return measured.code();
      here = *measured;
    } else if (quick->distance) {
      here = PathNearest{i, quick->t, Point2D{}, *quick->distance};
    }
    const double t = here ? here->t : quick->t;
    bool stops = t > kAtStart && t < kAtEnd;
    if (!stops) {
      if (way == Way::kUnset) {
        way = t < kAtStart ? Way::kBackward : Way::kForward;
      } else {
        // where the walk would turn back
        stops = (way == Way::kForward && t < kAtStart) || (way == Way::kBackward && t > kAtEnd);
      }
      stops = stops || (way == Way::kBackward && i <= 0) || (way == Way::kForward && i >= last);
    }
    if (stops) {
      // A place settled by its part alone is measured where the walk ends on it.
      return here ? Result<PathNearest>(*here) : NearestOnSegment(point, segments[slot], i, wanted);
    }
    i += way == Way::kForward ? 1 : -1;
  }
}

ArcNearest NearestOnArc(Point2D point, const Arc& arc, ArcPoint wanted) {
  const Point2D centre = arc.centre;
  const double radius = arc.radius;
  const double start_angle = arc.start_angle;
  const double sweep = arc.sweep;
  const Point2D start_point = arc.start;
  const Point2D end_point = arc.end;
  const Result<Point2D> v = UnitVectorBetween(centre, point);
  if (!v) return {start_point, 0.0, radius};
  const double a = std::atan2(v->y, v->x);
  switch (ClassifyAngleOnArc(start_angle, start_angle + 0.5 * sweep, start_angle + sweep, a)) {
    case ArcSector::kBeforeStart:
      return {start_point, 0.0, host::PointDistance(point, start_point)};
    case ArcSector::kBeyondEnd:
      return {end_point, 1.0, host::PointDistance(point, end_point)};
    case ArcSector::kOnArc:
      break;
  }
  const double turn = NormalizeAngle(a) - NormalizeAngle(start_angle);
  const double m = sweep > 0.0 ? AngleTo0To2Pi(turn) : AngleToMinus2PiTo0(turn);
  // An arc without sweep has no parameter but its start.
  const double t = sweep == 0.0 ? 0.0 : m / sweep;
  const double distance = std::fabs(radius - host::PointDistance(point, centre));
  if (wanted == ArcPoint::kNotWanted) return {Point2D{}, t, distance};
  return {centre + radius * Point2D{std::cos(a), std::sin(a)}, t, distance};
}

/// A walk without entries: every segment is measured in full.
const NearestSearchEntry* NoEntry(std::size_t /*slot*/) { return nullptr; }

/// Checks a walk's start as NearestPointOnLineArcRun does.
Code CheckWalkStart(std::span<const Segment> segments, std::int32_t from) {
  if (segments.empty()) return Code::kBadArgument;
  if (from < 0 || static_cast<std::size_t>(from) >= segments.size()) return Code::kBadArgument;
  return Code::kDone;
}

}  // namespace

ArcNearest NearestPointOnArc(Point2D point, const Arc& arc) {
  return NearestOnArc(point, arc, ArcPoint::kWanted);
}

double DistanceToArc(Point2D point, const Arc& arc) {
  return NearestOnArc(point, arc, ArcPoint::kNotWanted).distance;
}

Result<PathNearest> NearestPointOnLineArcRun(Point2D point, std::span<const Segment> segments,
                                             std::optional<std::int32_t> walk_from) {
  if (segments.empty()) return Code::kBadArgument;
  if (!walk_from) return ScanSegments(point, segments);
  if (const Code code = CheckWalkStart(segments, *walk_from); Failed(code)) return code;
  return WalkSegments(point, segments, *walk_from, ArcPoint::kWanted, NoEntry);
}

Result<double> WalkedDistanceToLineArcRun(Point2D point, std::span<const Segment> segments,
                                          std::int32_t walk_from) {
  if (const Code code = CheckWalkStart(segments, walk_from); Failed(code)) return code;
  const Result<PathNearest> nearest =
      WalkSegments(point, segments, walk_from, ArcPoint::kNotWanted, NoEntry);
  if (!nearest) return nearest.code();
  return nearest->distance;
}

Result<double> WalkedDistanceToLineArcRun(Point2D point, std::span<const Segment> segments,
                                          std::span<const NearestSearchEntry> entries,
                                          std::int32_t walk_from) {
  if (const Code code = CheckWalkStart(segments, walk_from); Failed(code)) return code;
  if (entries.size() != segments.size()) return Code::kBadArgument;
  const Result<PathNearest> nearest =
      WalkSegments(point, segments, walk_from, ArcPoint::kNotWanted,
                   [entries](std::size_t slot) { return &entries[slot]; });
  if (!nearest) return nearest.code();
  return nearest->distance;
}

Result<double> WalkedDistanceToLineArcRun(Point2D point, std::span<const Segment> segments,
                                          const WalkEntrySource& entries, std::int32_t walk_from) {
  if (const Code code = CheckWalkStart(segments, walk_from); Failed(code)) return code;
  const Result<PathNearest> nearest =
      WalkSegments(point, segments, walk_from, ArcPoint::kNotWanted,
                   [&entries](std::size_t slot) { return &entries(slot); });
  if (!nearest) return nearest.code();
  return nearest->distance;
}

NearestSearchEntry MakeArcDirectionEntry(const Segment& segment) {
  NearestSearchEntry entry;
  if (const Arc* arc = segment.arc()) {
    const double half = 0.5 * std::fabs(arc->sweep);
    const double middle = arc->start_angle + 0.5 * arc->sweep;
    entry.middle_direction = {std::cos(middle), std::sin(middle)};
    entry.half_sweep_cosine = std::cos(half);
    entry.inner_sweep_cosine = std::cos(half * (kAtEnd - kAtStart));
    entry.sorts_by_direction = half > kDirectionSlack && half < kPi - kDirectionSlack;
  }
  return entry;
}

NearestSearchEntry MakeArcDirectionEntry(const Segment& segment, Point2D start_direction,
                                         Point2D end_direction) {
  const Arc* arc = segment.arc();
  if (!arc || !(std::fabs(arc->start_angle) <= kModerateAngle)) {
    return MakeArcDirectionEntry(segment);
  }
  const double half = 0.5 * std::fabs(arc->sweep);
  if (!(half > kDirectionSlack && half < kPi - kDirectionSlack)) {
    return MakeArcDirectionEntry(segment);
  }
  // The ends' directions are a half sweep h either side of the middle's: their sum is 2 cos h
  // long and their difference 2 sin h, both well conditioned for every h, and the middle is the
  // start's direction turned by h. The inner sweep is h less its small share d, whose cosine
  // and sine the series give far below rounding.
  const Point2D sum = start_direction + end_direction;
  const Point2D difference = start_direction - end_direction;
  const double past_quarter = half > 0.5 * kPi ? -1.0 : 1.0;
  const double cosine = past_quarter * 0.5 * std::sqrt(host::Dot2D(sum, sum));
  const double sine = 0.5 * std::sqrt(host::Dot2D(difference, difference));
  const Point2D ahead = arc->sweep > 0.0 ? Point2D{-start_direction.y, start_direction.x}
                                         : Point2D{start_direction.y, -start_direction.x};
  const double d = half * (1.0 - (kAtEnd - kAtStart));
  const double d2 = d * d;
  const double cos_d = 1.0 - d2 / 2.0 + d2 * d2 / 24.0;
  const double sin_d = d * (1.0 - d2 / 6.0 + d2 * d2 / 120.0);
  NearestSearchEntry entry;
  entry.middle_direction = start_direction * cosine + ahead * sine;
  entry.half_sweep_cosine = cosine;
  entry.inner_sweep_cosine = cosine * cos_d + sine * sin_d;
  entry.sorts_by_direction = true;
  return entry;
}

host::Box2D NearestSearchBox(const Segment& segment) {
  host::Box2D box = segment.Bounds();
  host::ExtendBBox(segment.start(), box);
  host::ExtendBBox(segment.end(), box);
  return box;
}

double DistanceLeap(const Segment& segment) {
  const auto size = [](Point2D p) { return std::max(std::fabs(p.x), std::fabs(p.y)); };
  if (const Line* line = segment.line()) {
    return kMeasureRoundingShare * (1.0 + std::max(size(line->start), size(line->end)));
  }
  const Arc* arc = segment.arc();
  if (!arc || !(std::fabs(arc->sweep) < kLeapingSweep)) {
    return std::numeric_limits<double>::infinity();
  }
  const double rounding =
      kMeasureRoundingShare * (1.0 + std::max({size(arc->centre), std::fabs(arc->radius),
                                               size(arc->start), size(arc->end)}));
  // Across a ray by an end the measure turns from the circle to that end's node, and across the
  // ray opposite the middle from one node to the other: at most both nodes' gaps each time.
  // Next to the centre it turns from the radius to the circle or a node.
  const double gaps =
      host::PointDistance(arc->At(0.0), arc->start) + host::PointDistance(arc->At(1.0), arc->end);
  const double leap = kRayCrossings * (gaps + rounding) +
                      kCentreCrossings * (kGivesUpDirection + gaps + rounding) + rounding;
  return std::isfinite(leap) ? leap : std::numeric_limits<double>::infinity();
}

NearestSearchEntry MakeNearestSearchEntry(const Segment& segment) {
  NearestSearchEntry entry = MakeArcDirectionEntry(segment);
  entry.box = NearestSearchBox(segment);
  entry.leap = DistanceLeap(segment);
  return entry;
}

namespace {

/// What the scan below measures for a line or an arc: the quick distance to an arc where the
/// point's direction settles it, else the full measure's distance.
double LineOrArcDistance(Point2D point, const Segment& segment, const NearestSearchEntry& entry) {
  if (const std::optional<double> quick = QuickArcDistance(point, segment, entry)) return *quick;
  if (const Line* line = segment.line()) {
    return std::sqrt(NearestPointOnSegment(point, *line).distance_squared);
  }
  return NearestOnArc(point, *segment.arc(), ArcPoint::kNotWanted).distance;
}

/// The scan of DistanceToLineArcRun over a run already checked: no cubics, an entry to each
/// segment, and `nearest` within it.
double ScanRun(Point2D point, std::span<const Segment> segments,
               std::span<const NearestSearchEntry> entries, bool first_box_finite,
               std::int32_t& nearest) {
  const auto count = static_cast<std::int32_t>(segments.size());
  const auto hint = static_cast<std::size_t>(nearest);
  // The hint bounds the answer from above; the scan keeps the full scan's rule, the first of
  // equal distances in path order, so that a NaN in the first segment still answers NaN and one
  // in any later segment is passed over. A first segment is passed over by its box only where
  // the box is finite, which holds a finite distance; a NaN of a later one then still counts
  // for nothing.
  const double hinted = LineOrArcDistance(point, segments[hint], entries[hint]);
  const double slack = kBoxSlack * (1.0 + std::max(std::fabs(point.x), std::fabs(point.y)));
  const double bound = hinted;
  double best = 0.0;
  bool any = false;
  std::int32_t answer = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    if (i != nearest && (i > 0 || first_box_finite)) {
      const double reach = (any ? std::min(bound, best) : bound) + slack;
      if (SquaredDistanceToBox(point, entries[slot].box) > reach * reach) continue;
    }
    const double here =
        i == nearest ? hinted : LineOrArcDistance(point, segments[slot], entries[slot]);
    if (any ? best > here : i == 0 || !std::isnan(here)) {
      best = here;
      answer = i;
      any = true;
    }
  }
  nearest = answer;
  return best;
}

/// A cubic fails the measure, and the scan measures every one it meets: any cubic in the run
/// fails the whole search.
bool HoldsCubic(std::span<const Segment> segments) {
  return std::any_of(segments.begin(), segments.end(),
                     [](const Segment& segment) { return segment.is_cubic(); });
}

}  // namespace

Result<double> DistanceToLineArcRun(Point2D point, std::span<const Segment> segments,
                                    std::span<const NearestSearchEntry> entries,
                                    std::int32_t& nearest) {
  if (segments.empty() || entries.size() != segments.size()) return Code::kBadArgument;
  const auto count = static_cast<std::int32_t>(segments.size());
  if (nearest < 0 || nearest >= count) nearest = 0;
  if (HoldsCubic(segments)) return Code::kBadElement;
  return ScanRun(point, segments, entries, IsFiniteBox(entries.front().box), nearest);
}

Result<RunDistance> RunDistance::Of(std::span<const Segment> segments,
                                    std::span<const NearestSearchEntry> entries) {
  if (segments.empty() || entries.size() != segments.size()) return Code::kBadArgument;
  if (HoldsCubic(segments)) return Code::kBadElement;
  return RunDistance(segments, entries, IsFiniteBox(entries.front().box));
}

double RunDistance::operator()(Point2D point, std::int32_t& nearest) const {
  const auto count = static_cast<std::int32_t>(segments_.size());
  if (nearest < 0 || nearest >= count) nearest = 0;
  return ScanRun(point, segments_, entries_, first_box_finite_, nearest);
}

}  // namespace kelvra
