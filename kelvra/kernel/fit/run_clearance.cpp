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
#include "kelvra/kernel/nearest/nearest_segment.h"
#include "kelvra/kernel/segment/cubic.h"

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

namespace {

/// A point counts as clearly on a side of a border when the cosine or sine of its direction
/// from the centre clears the border by this much: ten times the slack within which the
/// measure by direction hands a point to the full measure by angle.
constexpr double kClearDirection = 1e-6;
/// Newton steps towards the parameter where the cubic crosses a joint's border line.
constexpr int kBorderSteps = 2;
/// The short pieces at an arc's ends travel at most this share of the tolerance.
constexpr double kEndPieceShare = 0.05;
/// Halvings of a piece's circle bound.
constexpr int kPieceHalvings = 2;
/// A share of the coordinates' size beyond the rounding of any measured distance.
constexpr double kMeasureShare = 4e-12;
/// How many roundings of a point an arc's radius must exceed the tolerance by.
constexpr double kNearCentre = 1e7;

/// The cubic's piece from t = a to t = b, by de Casteljau's construction.
Cubic PieceOf(const Cubic& cubic, double a, double b) {
  const Cubic left = b < 1.0 ? cubic.SplitAt(b).first : cubic;
  return a > 0.0 ? left.SplitAt(a / b).second : left;
}

Point2D EndTangent(const Segment& element) {
  if (const Arc* arc = element.arc()) {
    const Point2D radial = arc->end - arc->centre;
    return arc->sweep < 0.0 ? Point2D{radial.y, -radial.x} : Point2D{-radial.y, radial.x};
  }
  return element.end() - element.start();
}

/// Where the cubic crosses the line through the joint's node across the element's end tangent,
/// from a first guess; NaN when the steps fail.
double BorderCrossing(const Cubic& cubic, const Segment& element, double guess) {
  const Point2D node = element.end();
  const Point2D across = EndTangent(element);
  double t = guess;
  for (int step = 0; step < kBorderSteps; ++step) {
    const double value = host::Dot2D(cubic.At(t) - node, across);
    const double slope = host::Dot2D(cubic.DerivativeAt(t), across);
    if (!(std::fabs(slope) > 0.0)) return std::numeric_limits<double>::quiet_NaN();
    t -= value / slope;
  }
  return t;
}

double Size(Point2D p) { return std::max(std::fabs(p.x), std::fabs(p.y)); }

/// The largest distance of the piece's control points from the line's segment, as the measure
/// takes it: the distance to a segment, or to its end for a line of no length, is convex, so
/// no point of the piece lies farther.
double LinePieceReach(const Cubic& piece, const Line& line) {
  double reach = 0.0;
  for (const Point2D p : {piece.p0, piece.p1, piece.p2, piece.p3}) {
    reach = std::max(reach, NearestPointOnSegment(p, line).distance_squared);
  }
  return std::sqrt(reach);
}

/// Whether every control point, and so the whole piece, clearly lies inside the narrowed
/// sector of an arc of less than a half turn, a convex wedge, where the measure answers the
/// circle.
bool InsideSector(const Cubic& piece, const Arc& arc, const NearestSearchEntry& entry) {
  const double narrowed = entry.half_sweep_cosine + kClearDirection;
  const double narrowed_square = narrowed * narrowed;
  for (const Point2D p : {piece.p0, piece.p1, piece.p2, piece.p3}) {
    const Point2D v = p - arc.centre;
    // dot >= narrowed |v| for a narrowed cosine of at least zero, without the root.
    const double along = host::Dot2D(v, entry.middle_direction);
    if (!(along > 0.0 && along * along >= narrowed_square * host::Dot2D(v, v))) return false;
  }
  return true;
}

/// Whether every control point, and so the whole piece, clearly lies on the end's side (or the
/// start's) of the line through the centre along the middle, where the measure answers the
/// circle or that end's node.
bool OnSideOf(const Cubic& piece, const Arc& arc, const NearestSearchEntry& entry, bool end) {
  // Positive on the end's side of the middle for a counter-clockwise arc.
  const double turn = (arc.sweep < 0.0) == end ? -1.0 : 1.0;
  const double clear_square = kClearDirection * kClearDirection;
  for (const Point2D p : {piece.p0, piece.p1, piece.p2, piece.p3}) {
    const Point2D v = p - arc.centre;
    const double side = host::Cross2D(entry.middle_direction, v) * turn;
    if (!(side > 0.0 && side * side >= clear_square * host::Dot2D(v, v))) return false;
  }
  return true;
}

/// Whether the short piece at an end of the arc, the start's or the end's, keeps within `limit`
/// of it as the measure takes it. Every point of the piece lies within `spread`, the largest
/// distance of a control point from its start, of the start, and the distance from the circle
/// rises by no more than the distance travelled; where the measure answers the node instead,
/// the control points bound it.
bool ArcEndWithin(const Cubic& piece, const Arc& arc, const NearestSearchEntry& entry, bool end,
                  double limit) {
  if (!OnSideOf(piece, arc, entry, end)) return false;
  double spread = 0.0;
  for (const Point2D p : {piece.p1, piece.p2, piece.p3}) {
    spread = std::max(spread, host::VectorLengthSquared(p - piece.p0));
  }
  const double circle = std::fabs(host::PointDistance(piece.p0, arc.centre) - arc.radius);
  if (!(circle + std::sqrt(spread) <= limit)) return false;
  const Point2D node = end ? arc.end : arc.start;
  double farthest = 0.0;
  for (const Point2D p : {piece.p0, piece.p1, piece.p2, piece.p3}) {
    farthest = std::max(farthest, host::VectorLengthSquared(p - node));
  }
  return std::sqrt(farthest) <= limit;
}

/// ArcEndWithin's yes for the short piece at an end of the arc that travels at most `reach`
/// from `anchor`, a point of the cubic at the piece's inner end, to within rounding; found
/// without cutting the piece where it is clear. Every point of the piece lies within `reach`
/// of the anchor, and its side of the middle line, its distance from the circle and from the
/// end's node move by no more than the point does.
bool EndClearlyWithin(Point2D anchor, double reach, const Arc& arc, const NearestSearchEntry& entry,
                      bool end, double limit) {
  const Point2D v = anchor - arc.centre;
  const double length = host::Length(v);
  const double turn = (arc.sweep < 0.0) == end ? -1.0 : 1.0;
  const double side = host::Cross2D(entry.middle_direction, v) * turn;
  if (!(side - reach > kClearDirection * (length + reach))) return false;
  if (!(std::fabs(length - arc.radius) + reach <= limit)) return false;
  return host::PointDistance(anchor, end ? arc.end : arc.start) + reach <= limit;
}

/// Whether the piece, clearly inside the arc's sector, keeps within `limit` of its circle.
bool ArcInnerWithin(const Cubic& piece, const Arc& arc, const NearestSearchEntry& entry,
                    double limit) {
  return InsideSector(piece, arc, entry) &&
         CircleDeviationBound(piece, arc.centre, arc.radius, limit, kPieceHalvings) <= limit;
}

}  // namespace

CubicHold RunHoldsCubic(const Cubic& cubic, std::span<const Segment> run,
                        std::span<const NearestSearchEntry> entries, std::span<const double> params,
                        double tolerance) {
  const CubicHold unproved;
  const std::size_t count = run.size();
  if (count == 0 || entries.size() != count || params.size() != count + 1) return unproved;
  const double speed = SpeedBound(cubic);
  if (!(speed > 0.0) || !std::isfinite(speed)) return unproved;
  double size = 1.0;
  for (const Segment& element : run) {
    size = std::max({size, Size(element.start()), Size(element.end())});
    if (const Arc* arc = element.arc()) size = std::max({size, Size(arc->centre), arc->radius});
  }
  // A point of the cubic lies within a few roundings of the same point of a piece cut from it;
  // the measures are 1-Lipschitz in the point, and round on their own.
  const double rounding = 4.0 * deviation_detail::PointRounding(cubic) + kMeasureShare * size;
  const double limit = tolerance - rounding;
  // Within the tolerance of an arc, the cubic keeps at least this far from its centre, so that
  // the rounding of a point turns its direction from the centre by far less than the clearance
  // of the sector's tests.
  const double least_radius = tolerance + kNearCentre * rounding;
  const double end_piece = kEndPieceShare * tolerance / speed;
  double from = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const double to = i + 1 == count ? 1.0 : BorderCrossing(cubic, run[i], params[i + 1]);
    if (!(to > from && to <= 1.0)) return unproved;
    const Segment& element = run[i];
    const CubicHold strays{false, from, to};
    if (const Line* line = element.line()) {
      if (!(LinePieceReach(PieceOf(cubic, from, to), *line) <= limit)) return strays;
    } else {
      const Arc* arc = element.arc();
      const NearestSearchEntry& entry = entries[i];
      if (!arc || !entry.sorts_by_direction ||
          !(entry.half_sweep_cosine + kClearDirection >= 0.0) || !(arc->radius > least_radius)) {
        return strays;
      }
      const double shortened = std::min(end_piece, 0.25 * (to - from));
      const double inner_from = from + shortened;
      const double inner_to = to - shortened;
      // The inner piece, where a cubic that strays mostly does, is tried first. Its ends anchor
      // the short pieces beside it, which the cubic's speed keeps within its travel of them.
      const Cubic inner = PieceOf(cubic, inner_from, inner_to);
      if (!ArcInnerWithin(inner, *arc, entry, limit)) return {false, inner_from, inner_to};
      if (!EndClearlyWithin(inner.p0, speed * (inner_from - from), *arc, entry, false, limit) &&
          !ArcEndWithin(PieceOf(cubic, from, inner_from), *arc, entry, false, limit)) {
        return {false, from, inner_from};
      }
      if (!EndClearlyWithin(inner.p3, speed * (to - inner_to), *arc, entry, true, limit) &&
          !ArcEndWithin(PieceOf(cubic, inner_to, to), *arc, entry, true, limit)) {
        return {false, inner_to, to};
      }
    }
    from = to;
  }
  return {true, 0.0, 1.0};
}

}  // namespace kelvra
