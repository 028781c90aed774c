// Crossings of two cubics, found by subdividing their control boxes (after a first try from the
// whole curves' chords) and polished by Newton's method, and the area sums of segments.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "host/geometry.h"
#include "standin/pallund/arm_sectors.h"

namespace host {

namespace {

/// A piece of a cubic and the parameter range of the whole cubic that it stands for.
struct CubicPiece {
  Cubic curve;
  double t0 = 0.0;
  double t1 = 1.0;
};

/// A piece as the search visits it, its control box and its flatness taken once.
struct SearchPiece {
  CubicPiece piece;
  Box2D box;  // the control box grown by the search's tolerance
  double size = 0.0;
  mutable int flat = -1;  // not yet taken
};

constexpr int kMaxDepth = 48;
/// Subdivision stops here, so that curves which share a stretch cannot run away.
constexpr std::size_t kMaxLeaves = 256;
constexpr int kNewtonSteps = 40;
/// How often a cubic is halved to show that a point lies off it before it is sampled.
constexpr int kHullHalvings = 3;
/// A polished crossing lies this close to both curves.
constexpr double kOnBothCurves = 1e-9;
/// Two ends found on the other curve this close are one.
constexpr double kSameCrossing = 1e-7;
/// Where the curves touch, the polished points gather along the stretch where the two lie within
/// rounding of each other; this share of the curves' size makes them one.
constexpr double kSameTouch = 1e-4;
/// Curves whose unit tangents' cross product is below this meet as a touch.
constexpr double kTouchingSine = 1e-3;
/// Newton's method on a parameter has settled once its step is this small.
constexpr double kSettledParameter = 1e-14;
/// How often a step to the end of a stretch is halved to find where the stretch ends.
constexpr int kEdgeHalvings = 40;
/// Points worked out on the curves stray from them by rounding by at most this share of the
/// largest coordinate's magnitude.
constexpr double kRoundingShare = 1e-12;

inline Box2D ControlBox(const Cubic& c) {
  Box2D box = MinMaxOfPoints(c.p0, c.p1);
  ExtendBBox(c.p2, box);
  ExtendBBox(c.p3, box);
  return box;
}

double BoxSize(const Box2D& box) { return std::max(box.Width(), box.Height()); }

/// A control box is never empty (its minimum never passes its maximum, and a coordinate that is
/// not a number fails every comparison), so the search grows and compares its boxes as they are.
Box2D GrownControlBox(const Box2D& box, double margin) {
  return {{box.min.x - margin, box.min.y - margin}, {box.max.x + margin, box.max.y + margin}};
}

bool ControlBoxesMeet(const Box2D& a, const Box2D& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

/// How far the control points stray from the chord. Made in place in the search.
[[gnu::always_inline]] inline double Flatness(const Cubic& c) {
  const Point2D chord = c.p3 - c.p0;
  const double length = Length(chord);
  if (length == 0.0) return std::max(PointDistance(c.p0, c.p1), PointDistance(c.p0, c.p2));
  return std::max(std::fabs(Cross2D(chord, c.p1 - c.p0)), std::fabs(Cross2D(chord, c.p2 - c.p0))) /
         length;
}

double Magnitude(const Cubic& first, const Cubic& second) {
  double largest = 0.0;
  for (const Cubic* c : {&first, &second}) {
    for (Point2D q : {c->p0, c->p1, c->p2, c->p3}) {
      largest = std::max({largest, std::fabs(q.x), std::fabs(q.y)});
    }
  }
  return 1.0 + largest;
}

/// True when, across the chord of either cubic, all the control points of one lie on one side
/// and all those of the other on the other, farther apart than `apart`: each curve lies in its
/// control points' hull, so no point of one comes within `apart` of the other.
bool ApartAcrossAChordBy(const Cubic& first, const Cubic& second, double apart) {
  auto split_by = [&](const Cubic& own) {
    const Point2D normal{own.p0.y - own.p3.y, own.p3.x - own.p0.x};
    auto range = [&](const Cubic& c) {
      const double d0 = Dot2D(normal, c.p0), d1 = Dot2D(normal, c.p1);
      const double d2 = Dot2D(normal, c.p2), d3 = Dot2D(normal, c.p3);
      return std::pair{std::min({d0, d1, d2, d3}), std::max({d0, d1, d2, d3})};
    };
    const auto [first_low, first_high] = range(first);
    const auto [second_low, second_high] = range(second);
    const double gap = std::max(first_low - second_high, second_low - first_high);
    return gap > 0.0 && gap * gap > apart * apart * VectorLengthSquared(normal);
  };
  return split_by(first) || split_by(second);
}

/// The margin to keep between two cubics of that magnitude, or pieces of them, for no point of
/// one to come within `reach` of the other, with room for the rounding of points worked out on
/// the curves; none for coordinates that are not finite.
std::optional<double> ApartMargin(double magnitude, double reach) {
  if (!std::isfinite(magnitude)) return std::nullopt;
  return reach + kRoundingShare * magnitude;
}

/// True when the two cubics, of that magnitude, lie farther than `reach` (and the rounding of
/// points worked out on them) apart across a chord.
bool ApartAcrossAChord(const Cubic& first, const Cubic& second, double magnitude, double reach) {
  const std::optional<double> apart = ApartMargin(magnitude, reach);
  return apart && ApartAcrossAChordBy(first, second, *apart);
}

/// Takes each start as the search finds it; true when no later start can add a crossing.
using StartSink = bool (*)(void* context, double s, double u);

struct Search {
  const Cubic& first;
  const Cubic& second;
  /// The curves' control boxes, taken once for all the searches.
  const Box2D& first_box;
  const Box2D& second_box;
  double flat_enough = 0.0;
  double tolerance = 0.0;
  StartSink sink = nullptr;
  void* context = nullptr;
  /// The halves of a piece are visited the second first.
  bool backwards = false;
  /// Where given, pairs of pieces farther apart than this across a chord are passed over: they
  /// cannot meet within the polish's reach.
  std::optional<double> apart = std::nullopt;
  /// Whether the whole curves' start is polished before the search.
  bool guess_first = false;
  std::size_t leaves = 0;
  bool done = false;

  SearchPiece Prepared(const CubicPiece& piece, const Box2D& box) const {
    return {piece, GrownControlBox(box, tolerance), BoxSize(box)};
  }
  SearchPiece Prepared(const CubicPiece& piece) const {
    return Prepared(piece, ControlBox(piece.curve));
  }

  bool Flat(const SearchPiece& piece) const {
    if (piece.flat < 0) piece.flat = Flatness(piece.piece.curve) <= flat_enough ? 1 : 0;
    return piece.flat == 1;
  }

  /// The halves of a piece.
  std::array<SearchPiece, 2> Halves(const SearchPiece& piece) const {
    const auto [first_half, second_half] = piece.piece.curve.SplitAt(0.5);
    const double middle = 0.5 * (piece.piece.t0 + piece.piece.t1);
    return {Prepared({first_half, piece.piece.t0, middle}),
            Prepared({second_half, middle, piece.piece.t1})};
  }

  void Leaf(const CubicPiece& a, const CubicPiece& b) {
    ++leaves;
    Start(a, b);
  }

  /// Gives the sink a start for two pieces: where their chords cross, or their middles.
  void Start(const CubicPiece& a, const CubicPiece& b) {
    const std::optional<LineCrossing> crossing =
        IntersectSegments(a.curve.p0, a.curve.p3, b.curve.p0, b.curve.p3);
    double s = 0.5;
    double u = 0.5;
    if (crossing) {
      s = std::clamp(crossing->t_first, 0.0, 1.0);
      u = std::clamp(crossing->t_second, 0.0, 1.0);
    }
    done = sink(context, a.t0 + (a.t1 - a.t0) * s, b.t0 + (b.t1 - b.t0) * u);
  }

  /// Whether the search goes on into a pair: it is not over, and the pieces' boxes meet.
  bool Enters(const SearchPiece& a, const SearchPiece& b) const {
    return !done && leaves < kMaxLeaves && ControlBoxesMeet(a.box, b.box);
  }

  /// A pair that the search entered: a leaf, or the halves of the larger piece against the
  /// other, the first half first (or, backwards, the second).
  void Visit(const SearchPiece& a, const SearchPiece& b, int depth) {
    if (apart && ApartAcrossAChordBy(a.piece.curve, b.piece.curve, *apart)) return;
    // The sizes first: they are at hand, and the flatness is taken only where they pass.
    if ((a.size + b.size <= 100 * flat_enough && Flat(a) && Flat(b)) || depth >= kMaxDepth) {
      Leaf(a.piece, b.piece);
      return;
    }
    // The pairs that the boxes rule out are passed over here, without a visit of their own.
    const std::size_t first_half = backwards ? 1 : 0;
    if (a.size >= b.size) {
      const std::array<SearchPiece, 2> halves = Halves(a);
      for (const std::size_t k : {first_half, 1 - first_half}) {
        if (Enters(halves[k], b)) Visit(halves[k], b, depth + 1);
      }
    } else {
      const std::array<SearchPiece, 2> halves = Halves(b);
      for (const std::size_t k : {first_half, 1 - first_half}) {
        if (Enters(a, halves[k])) Visit(a, halves[k], depth + 1);
      }
    }
  }

  /// Whether the search stopped at the leaves' limit with pairs still to visit.
  bool RanOut() const { return !done && leaves >= kMaxLeaves; }

  void Run() {
    const SearchPiece first_piece = Prepared({first, 0.0, 1.0}, first_box);
    const SearchPiece second_piece = Prepared({second, 0.0, 1.0}, second_box);
    if (!Enters(first_piece, second_piece)) return;
    // Most curves that get this far cross once: Newton's method from where their chords cross
    // finds that crossing, and shows that they meet nowhere else, without the search.
    if (guess_first) Start(first_piece.piece, second_piece.piece);
    if (!done) Visit(first_piece, second_piece, 0);
  }
};

/// Whether two numbers are the same, down to the sign of a zero.
bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

/// Newton's method on first(s) - second(u) = 0 from a start; none when it does not settle on
/// both curves inside their ranges.
///
/// A step depends on (s, u) alone, so once the pair comes back to one it held before, the steps
/// go round the same pairs, each already found off the curves, and the last would be refused as
/// they were: the method gives up there. A pair is kept at steps 1, 2, 4, 8 ... to compare against,
/// which catches a round of any length.
std::optional<SegmentHit> Polish(const Cubic& first, const Cubic& second, double s, double u,
                                 double scale) {
  double kept_s = s;
  double kept_u = u;
  int keep_at = 1;
  for (int step = 0; step < kNewtonSteps; ++step) {
    const Point2D a = first.At(s);
    const Point2D f = a - second.At(u);
    // Settled on both: the test after the steps would measure the same distance again.
    if (Length(f) <= kOnBothCurves * scale) return SegmentHit{s, u, a};
    const Point2D da = first.DerivativeAt(s);
    const Point2D db = second.DerivativeAt(u);
    const double determinant = Cross2D(db, da);
    if (std::fabs(determinant) < 1e-300) break;
    // Solve da * ds - db * du = -f.
    const double ds = Cross2D(db, f) / determinant * -1.0;
    const double du = Cross2D(da, f) / determinant * -1.0;
    s = std::clamp(s + ds, 0.0, 1.0);
    u = std::clamp(u + du, 0.0, 1.0);
    if (SameBits(s, kept_s) && SameBits(u, kept_u)) return std::nullopt;
    if (step + 1 == keep_at) {
      kept_s = s;
      kept_u = u;
      keep_at *= 2;
    }
  }
  const Point2D a = first.At(s);
  if (PointDistance(a, second.At(u)) > kOnBothCurves * scale) return std::nullopt;
  return SegmentHit{s, u, a};
}

void SnapEnds(const Cubic& first, const Cubic& second, SegmentHit& hit) {
  if (hit.t_second <= kEqualRealTolerance) {
    hit.t_second = 0.0;
    hit.point = second.p0;
  } else if (hit.t_second >= 1.0 - kEqualRealTolerance) {
    hit.t_second = 1.0;
    hit.point = second.p3;
  }
  if (hit.t_first <= kEqualRealTolerance) {
    hit.t_first = 0.0;
    hit.point = first.p0;
  } else if (hit.t_first >= 1.0 - kEqualRealTolerance) {
    hit.t_first = 1.0;
    hit.point = first.p3;
  }
}

/// Whether a hit lies within `same` of the point.
bool Known(const std::vector<SegmentHit>& hits, Point2D point, double same) {
  return std::any_of(hits.begin(), hits.end(), [&](const SegmentHit& known) {
    return PointDistance(known.point, point) <= same;
  });
}

/// The parameter of the point of a cubic nearest to p, when p lies on it within `near`; none when
/// it lies farther. Samples rule out most points at once; Newton's method settles the rest.
/// True when p lies farther than `near` from the hull of the cubic's control points, measured
/// across and along its chord, with room for the rounding of the points on the curve. Made in
/// place where ends are looked for on the other curve.
[[gnu::always_inline]] inline bool FarFromHull(const Cubic& curve, Point2D p, double near) {
  const Point2D chord = curve.p3 - curve.p0;
  const double length = Length(chord);
  if (!(length > 0.0) || !std::isfinite(length)) return false;
  const double magnitude =
      1.0 +
      std::max({std::fabs(curve.p0.x), std::fabs(curve.p0.y), std::fabs(curve.p1.x),
                std::fabs(curve.p1.y), std::fabs(curve.p2.x), std::fabs(curve.p2.y),
                std::fabs(curve.p3.x), std::fabs(curve.p3.y), std::fabs(p.x), std::fabs(p.y)});
  const double reach = near + kRoundingShare * magnitude;
  const Point2D unit = chord / length;
  auto across = [&](Point2D q) { return Cross2D(unit, q - curve.p0); };
  auto along = [&](Point2D q) { return Dot2D(unit, q - curve.p0); };
  const double side = across(p);
  if (side > std::max({0.0, across(curve.p1), across(curve.p2)}) + reach) return true;
  if (side < std::min({0.0, across(curve.p1), across(curve.p2)}) - reach) return true;
  const double run = along(p);
  if (run > std::max({length, along(curve.p1), along(curve.p2)}) + reach) return true;
  return run < std::min({0.0, along(curve.p1), along(curve.p2)}) - reach;
}

/// True when p lies farther than `near` from every piece of the cubic cut in halves `depth`
/// times (each piece within its own hull), so from the whole curve.
bool FarFromCurve(const Cubic& curve, Point2D p, double near, int depth) {
  if (FarFromHull(curve, p, near)) return true;
  if (depth == 0) return false;
  const auto [first_half, second_half] = curve.SplitAt(0.5);
  return FarFromCurve(first_half, p, near, depth - 1) &&
         FarFromCurve(second_half, p, near, depth - 1);
}

bool IsFinite(const Cubic& c) {
  for (Point2D q : {c.p0, c.p1, c.p2, c.p3}) {
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) return false;
  }
  return true;
}

/// False when no sample of the cubic before its end (t at most 1 - 1 / samples) can round to
/// its end point: the inner control points lie well back along the chord, so the curve does too,
/// or none lies beyond the end, so that the start's weight alone keeps the curve back from it.
bool EarlierSampleCanBeTheEnd(const Cubic& curve, int samples) {
  const Point2D chord = curve.p3 - curve.p0;
  const double reach = Dot2D(chord, chord);
  const double back =
      std::max({0.0, Dot2D(chord, curve.p1 - curve.p0), Dot2D(chord, curve.p2 - curve.p0)});
  const double magnitude =
      1.0 + std::max({std::fabs(curve.p0.x), std::fabs(curve.p0.y), std::fabs(curve.p1.x),
                      std::fabs(curve.p1.y), std::fabs(curve.p2.x), std::fabs(curve.p2.y),
                      std::fabs(curve.p3.x), std::fabs(curve.p3.y)});
  // Along the chord a point at t lies short of the end by at least (1 - t^3) (reach - back).
  // Where no control point lies beyond the end (back <= reach), each point's share of the
  // shortfall is at least 0, and the start's alone is (1 - t)^3 reach: this holds a line whose
  // handles lie on its ends back from it, which the first bound cannot.
  const double last = 1.0 - 1.0 / samples;
  double short_of_end = (1.0 - last * last * last) * (reach - back);
  if (back <= reach) {
    const double first_share = 1.0 - last;
    short_of_end = std::max(short_of_end, first_share * first_share * first_share * reach);
  }
  return !(short_of_end > 1e-9 * std::sqrt(reach) * magnitude);
}

std::optional<double> ParameterOnCurve(const Cubic& curve, Point2D p, double near) {
  constexpr int kSamples = 16;
  if (IsFinite(curve)) {
    // An end of the curve is where it lies, unless an earlier sample lies there too.
    if (p == curve.p0) return 0.0;
    if (p == curve.p3) {
      if (!EarlierSampleCanBeTheEnd(curve, kSamples)) return 1.0;
      bool earlier = false;
      for (int i = 0; i < kSamples && !earlier; ++i) {
        earlier = VectorLengthSquared(p - curve.At(static_cast<double>(i) / kSamples)) == 0.0;
      }
      if (!earlier) return 1.0;
    } else if (FarFromCurve(curve, p, near, kHullHalvings)) {
      return std::nullopt;
    }
  }
  std::array<Point2D, kSamples + 1> samples;
  double step = 0.0;
  double best = 0.0;
  double best_distance = 1e300;
  for (int i = 0; i <= kSamples; ++i) {
    const double t = static_cast<double>(i) / kSamples;
    samples[static_cast<std::size_t>(i)] = curve.At(t);
    if (i > 0) {
      step = std::max(step, PointDistance(samples[static_cast<std::size_t>(i)],
                                          samples[static_cast<std::size_t>(i) - 1]));
    }
    const double distance = PointDistance(samples[static_cast<std::size_t>(i)], p);
    if (distance < best_distance) {
      best_distance = distance;
      best = t;
    }
  }
  // Between two samples the curve stays within a step of both.
  if (best_distance > 2.0 * step + near) return std::nullopt;
  double t = best;
  bool stalled = false;
  for (int iteration = 0; iteration < kNewtonSteps; ++iteration) {
    const Point2D offset = curve.At(t) - p;
    const Point2D d1 = curve.DerivativeAt(t);
    const double s = 1.0 - t;
    const Point2D d2 = (curve.p2 - curve.p1 * 2.0 + curve.p0) * (6.0 * s) +
                       (curve.p3 - curve.p2 * 2.0 + curve.p1) * (6.0 * t);
    const double slope = Dot2D(d1, d1) + Dot2D(offset, d2);
    if (slope <= 0.0) {
      stalled = true;
      break;
    }
    const double next = std::clamp(t - Dot2D(offset, d1) / slope, 0.0, 1.0);
    if (next == t) break;
    t = next;
  }
  if (PointDistance(curve.At(t), p) <= near) return t;
  if (!stalled) return std::nullopt;
  // Newton can stall where the curve turns sharply: the slow search decides.
  const NearestPoint nearest = NearestPointOnCurve(curve, p);
  if (nearest.distance <= near) return nearest.t;
  return std::nullopt;
}

/// An end of one cubic that lies on the other, found exactly so that vertices meet. An end at a
/// hit already found (the end that two cubics share) would be dropped as that hit, so it is not
/// looked for on the other cubic.
void AddEndHits(const Cubic& first, const Box2D& first_control_box, const Cubic& second,
                const Box2D& second_control_box, double scale, std::vector<SegmentHit>& hits) {
  const Box2D second_box = second_control_box.Grown(kEqualRealTolerance);
  for (double s : {0.0, 1.0}) {
    const Point2D end = s == 0.0 ? first.p0 : first.p3;
    if (!second_box.Contains(end) || Known(hits, end, kSameCrossing)) continue;
    const std::optional<double> u = ParameterOnCurve(second, end, kOnBothCurves * scale);
    if (u) hits.push_back({s, *u, end});
  }
  const Box2D first_box = first_control_box.Grown(kEqualRealTolerance);
  for (double u : {0.0, 1.0}) {
    const Point2D end = u == 0.0 ? second.p0 : second.p3;
    if (!first_box.Contains(end) || Known(hits, end, kSameCrossing)) continue;
    const std::optional<double> s = ParameterOnCurve(first, end, kOnBothCurves * scale);
    if (s) hits.push_back({*s, u, end});
  }
}

/// A cubic seen from a point on it (an end, or where it is split): the control points of the
/// one or two parts that leave that point, other than the point itself.
struct Arms {
  Point2D apex;
  std::array<std::array<Point2D, 3>, 2> others;
  std::size_t count = 0;
};

/// The arms of a cubic from its point at t: one from an end, two from inside.
Arms ArmsAt(const Cubic& c, double t) {
  if (t == 0.0) return {c.p0, {{{c.p1, c.p2, c.p3}}}, 1};
  if (t == 1.0) return {c.p3, {{{c.p0, c.p1, c.p2}}}, 1};
  const auto [before, after] = c.SplitAt(t);
  return {before.p3, {{{before.p0, before.p1, before.p2}, {after.p1, after.p2, after.p3}}}, 2};
}

/// True when every point where the two cubics come within kOnBothCurves * scale of each other
/// lies within half of `same` of `known`: each arm of one keeps a clear angle to each arm of the
/// other, so the curves meet only near their apexes, and a point that Newton's method could
/// polish (and snap to an end) lies so close to `known` that it would be dropped as that crossing.
/// Made in place: it is asked of most pairs that share an end.
[[gnu::always_inline]] inline bool MeetOnlyNear(Point2D known, const Arms& a, const Arms& b,
                                                double scale, double same, double magnitude) {
  const double least = 1e-9 * magnitude;
  std::array<standin::pallund::ArmSector, 2> sectors_a{};
  std::array<standin::pallund::ArmSector, 2> sectors_b{};
  for (std::size_t k = 0; k < a.count; ++k) {
    const auto sector = standin::pallund::SectorFrom(a.apex, a.others[k], least);
    if (!sector) return false;
    sectors_a[k] = *sector;
  }
  for (std::size_t k = 0; k < b.count; ++k) {
    const auto sector = standin::pallund::SectorFrom(b.apex, b.others[k], least);
    if (!sector) return false;
    sectors_b[k] = *sector;
  }
  const std::optional<double> sine = standin::pallund::ClearSine(
      std::span(sectors_a.data(), a.count), std::span(sectors_b.data(), b.count));
  if (!sine) return false;
  // A polished point q on A lies within kOnBothCurves * scale of B, so (B's arms moved onto A's
  // apex) within that and the gap between the apexes of A's apex's copy of B's sectors: q is at
  // most that over the sine of the clear angle from A's apex. Snapping it to an end moves it at
  // most 1e-8 of a parameter along a curve, no more than 12e-8 of its box.
  const double near = kOnBothCurves * scale;
  const double reach = (near + PointDistance(a.apex, b.apex)) / *sine + near +
                       PointDistance(a.apex, known) + 12.0 * kEqualRealTolerance * scale +
                       kRoundingShare * magnitude / *sine;
  return reach <= 0.5 * same;
}

/// Which side of the first cubic the second lies on at the first's point at s, across the
/// first's normal there: 1 to the left, -1 to the right. None where the second does not settle
/// on that normal inside its range (from u) within `near` of the point, or passes the point
/// within the rounding of points worked out on curves of that magnitude, so that its side
/// cannot be told.
std::optional<int> SideOfSecondAt(const Cubic& first, const Cubic& second, double s, double u,
                                  double near, double magnitude) {
  const Point2D p = first.At(s);
  const Point2D tangent = first.DerivativeAt(s);
  const double length = Length(tangent);
  if (!(length > 0.0)) return std::nullopt;
  bool settled = false;
  for (int step = 0; step < kNewtonSteps && !settled; ++step) {
    const double slope = Dot2D(second.DerivativeAt(u), tangent);
    if (slope == 0.0) return std::nullopt;
    const double next = u - Dot2D(second.At(u) - p, tangent) / slope;
    if (!(next >= 0.0 && next <= 1.0)) return std::nullopt;
    settled = std::fabs(next - u) <= kSettledParameter;
    u = next;
  }
  if (!settled || PointDistance(second.At(u), p) > near) return std::nullopt;
  const double gap = Cross2D(tangent, second.At(u) - p) / length;
  if (!(std::fabs(gap) > kRoundingShare * magnitude)) return std::nullopt;
  return gap > 0.0 ? 1 : -1;
}

/// How far the stretch of the first cubic that a hit stands for runs from it, a signed step of
/// at most `offset` in the parameter (and inside the curve): over points within `reach` of the
/// hit and farther than `reach` from every known hit. The hit's own point is one, and a step
/// that goes beyond is cut back to where it leaves them.
double EdgeOfStretch(const Cubic& first, const SegmentHit& hit, double offset, double reach,
                     const std::vector<SegmentHit>& hits) {
  auto inside = [&](double t) {
    const Point2D q = first.At(t);
    return PointDistance(q, hit.point) <= reach && !Known(hits, q, reach);
  };
  double out = std::clamp(hit.t_first + offset, 0.0, 1.0);
  if (inside(out)) return out;
  double in = hit.t_first;
  for (int step = 0; step < kEdgeHalvings; ++step) {
    const double middle = 0.5 * (in + out);
    (inside(middle) ? in : out) = middle;
  }
  return in;
}

/// True when a nearly tangent hit stands for no crossing: the points polished along a stretch
/// where the curves lie within the polish's reach of each other are dropped as one hit within
/// `reach` of it, so it stands for the stretch of the first curve within `reach` of it (short
/// of what known hits stand for), and the second curve lies on the same side of the first at
/// both ends of that stretch. The curves then cross an even number of times there, or not at
/// all, as where they run on together from a shared end that they meet at, and a crossing read
/// at the hit would be one too many. Where either side cannot be told, the hit stands.
bool StandsForNoCrossing(const Cubic& first, const Cubic& second, const SegmentHit& hit,
                         double reach, double magnitude, const std::vector<SegmentHit>& hits) {
  const Point2D da = first.DerivativeAt(hit.t_first);
  const Point2D db = second.DerivativeAt(hit.t_second);
  const double speed = Length(da);
  if (!(speed > 0.0) || !(VectorLengthSquared(db) > 0.0)) return false;
  // Along the second curve a step of the first's parameter is about this much of its own.
  const double rate = Dot2D(da, db) / VectorLengthSquared(db);
  std::array<int, 2> sides{};
  for (std::size_t k = 0; k < 2; ++k) {
    const double offset = (k == 0 ? -reach : reach) / speed;
    const double s = EdgeOfStretch(first, hit, offset, reach, hits);
    const double u = std::clamp(hit.t_second + (s - hit.t_first) * rate, 0.0, 1.0);
    const std::optional<int> side = SideOfSecondAt(first, second, s, u, reach, magnitude);
    if (!side) return false;
    sides[k] = *side;
  }
  return sides[0] == sides[1];
}

/// Whether the two cubics have an end in common, exactly.
bool ShareAnEnd(const Cubic& first, const Cubic& second) {
  return first.p0 == second.p0 || first.p0 == second.p3 || first.p3 == second.p0 ||
         first.p3 == second.p3;
}

/// True when the two cubics share an end, that end is already among the hits, and they meet
/// nowhere else: no search can add a crossing.
bool MeetOnlyAtSharedEnd(const Cubic& first, const Cubic& second, double scale, double same,
                         double magnitude, const std::vector<SegmentHit>& hits) {
  for (const double s : {0.0, 1.0}) {
    for (const double u : {0.0, 1.0}) {
      const Point2D apex = s == 0.0 ? first.p0 : first.p3;
      if (apex != (u == 0.0 ? second.p0 : second.p3)) continue;
      const bool known = std::any_of(hits.begin(), hits.end(),
                                     [&](const SegmentHit& hit) { return hit.point == apex; });
      if (!known) return false;
      return MeetOnlyNear(apex, ArmsAt(first, s), ArmsAt(second, u), scale, same, magnitude);
    }
  }
  return false;
}

}  // namespace

std::vector<SegmentHit> IntersectCurveSegments(const Cubic& first, const Cubic& second,
                                               double tolerance) {
  std::vector<SegmentHit> hits;
  if (first == second) return {{0.0, 0.0, first.p0}, {1.0, 1.0, first.p3}};
  if (first == second.Reversed()) return {{0.0, 1.0, first.p0}, {1.0, 0.0, first.p3}};
  const Box2D box_a = ControlBox(first);
  const Box2D box_b = ControlBox(second);
  if (!BoxesOverlap(box_a.Grown(tolerance), box_b.Grown(tolerance))) return hits;
  const double scale = std::max(1.0, std::max(BoxSize(box_a), BoxSize(box_b)));
  const double magnitude = Magnitude(first, second);
  // Every hit lies within kOnBothCurves * scale of both curves. Cubics that share an end never
  // lie apart, and are most of those whose boxes meet: the chords are tried for the others.
  if (!ShareAnEnd(first, second) &&
      ApartAcrossAChord(first, second, magnitude, kOnBothCurves * scale)) {
    return hits;
  }
  hits.reserve(4);
  AddEndHits(first, box_a, second, box_b, scale, hits);
  // The least distance under which a polished point is dropped as a known crossing.
  const double same = std::min(std::max(tolerance, kSameCrossing), kSameTouch * scale);
  if (MeetOnlyAtSharedEnd(first, second, scale, same, magnitude, hits)) return hits;
  // Each start is polished as the search finds it, in the order found; once the curves are
  // shown to meet only near a crossing found, the rest of the search could add nothing.
  struct Polishing {
    const Cubic& first;
    const Cubic& second;
    double scale;
    double tolerance;
    double same;
    double magnitude;
    std::vector<SegmentHit>& hits;
  } polishing{first, second, scale, tolerance, same, magnitude, hits};
  const StartSink polish = [](void* context, double s, double u) {
    Polishing& p = *static_cast<Polishing*>(context);
    std::optional<SegmentHit> hit = Polish(p.first, p.second, s, u, p.scale);
    if (!hit) return false;
    SnapEnds(p.first, p.second, *hit);
    const Point2D da = p.first.DerivativeAt(hit->t_first);
    const Point2D db = p.second.DerivativeAt(hit->t_second);
    const double sine = std::fabs(Cross2D(da, db)) / std::max(1e-300, Length(da) * Length(db));
    const bool touching = sine < kTouchingSine;
    const double within = touching ? kSameTouch * p.scale : std::max(p.tolerance, kSameCrossing);
    if (Known(p.hits, hit->point, within)) return false;
    if (touching && StandsForNoCrossing(p.first, p.second, *hit, within, p.magnitude, p.hits)) {
      return false;
    }
    p.hits.push_back(*hit);
    return MeetOnlyNear(hit->point, ArmsAt(p.first, hit->t_first), ArmsAt(p.second, hit->t_second),
                        p.scale, p.same, p.magnitude);
  };
  Search search{first, second, box_a, box_b, 1e-6 * scale, tolerance, polish, &polishing};
  search.guess_first = true;
  search.Run();
  // Curves that run within the tolerance of each other along a stretch (from an end that they
  // share, most often) use up the leaves there, and the search misses crossings beyond it: from
  // the other ends, it reaches those first.
  if (search.RanOut()) {
    Search backwards{first,     second, box_a,      box_b, 1e-6 * scale,
                     tolerance, polish, &polishing, true};
    backwards.Run();
    // Curves that run close together along stretches, within the boxes' growth of each other,
    // use up the leaves both ways with pairs whose boxes meet, and miss the crossings between
    // the stretches: the search that passes over pieces lying apart across a chord finds them.
    if (backwards.RanOut()) {
      Search apart{first, second, box_a, box_b, 1e-6 * scale, tolerance, polish, &polishing};
      apart.apart = ApartMargin(magnitude, kOnBothCurves * scale);
      apart.Run();
    }
  }
  return hits;
}

std::optional<std::size_t> NextCrossingByParameter(const std::vector<double>& parameters,
                                                   std::size_t first, double previous) {
  std::optional<std::size_t> best;
  for (std::size_t k = first; k < parameters.size(); ++k) {
    if (parameters[k] > previous && (!best || parameters[k] < parameters[*best])) best = k;
  }
  return best;
}

void LineSegmentMeasure(Point2D start, Point2D end, SegmentMeasureSums& sums) {
  sums.line += (end.x - start.x) * (start.y + end.y);
}

void CurveSegmentMeasure(const Cubic& curve, SegmentMeasureSums& sums) {
  // The integral of y x' over the Bernstein products, grouped by their weights.
  const double y0 = curve.p0.y;
  const double y1 = curve.p1.y;
  const double y2 = curve.p2.y;
  const double y3 = curve.p3.y;
  const double dx0 = curve.p1.x - curve.p0.x;
  const double dx1 = curve.p2.x - curve.p1.x;
  const double dx2 = curve.p3.x - curve.p2.x;
  sums.c0 += y0 * dx0 + y3 * dx2;
  sums.c1 += y1 * dx0 + y1 * dx1 + y2 * dx1 + y2 * dx2;
  sums.c2 += y0 * dx1 + y3 * dx1;
  sums.c3 += y1 * dx2 + y2 * dx0;
  sums.c4 += y0 * dx2 + y3 * dx0;
}

}  // namespace host
