#include "kelvra/kernel/fit/element_merge.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/lines.h"
#include "kelvra/kernel/primitives/three_point_arc.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/kernel/primitives/vectors.h"

namespace kelvra {

namespace {

/// Two lines merge only when they turn by less than 5 degrees at their joint.
constexpr double kStraightJunction = 3.054326191;
/// The arms from the joint to the outer ends must make an obtuse, not a straight, angle.
constexpr double kArmCrossMin = 0.001;
/// A merged arc may sweep less than this, counted with its sign.
constexpr double kLargestMergedSweep = 2.827433388;
/// End tangents may turn by at most 5 degrees.
constexpr double kTangentTolerance = 0.087266462;
constexpr double kSmallestArcRadius = 1e-8;
/// The weight of the arcs' middles in the blend point of two arcs.
constexpr double kBlendLimit = 0.7;
constexpr double kMiddle = 0.5;
/// An arc of at least this radius, and of more than this share of its centre's coordinates,
/// finds its end tangents: their vectors are some 1e-5 long, far above meeting (kPointsMeetSq).
constexpr double kSurelyFoundRadius = 1e-5;
constexpr double kSurelyFoundShare = 1e-9;
/// How far the blend point may swing from the joint, as a share of the way to the middles, with
/// room for rounding in the tangents' cross product; and its clearance from the ends, above
/// meeting distance and, as a share of the coordinates, above the rounding of the blend.
constexpr double kBlendSwing = 1.01;
constexpr double kBlendClearance = 1e-6;
constexpr double kBlendRounding = 1e-12;

/// The radius by which merged arcs were always measured: the plain distance of the start to the
/// centre (the arc's own radius drops lengths of rounding size to 0).
double MergeRadius(const Arc& arc) { return host::PointDistance(arc.start, arc.centre); }

/// The arc on the circle by which merges measure it.
Arc MergeCircle(const Arc& arc) {
  Arc circle = arc;
  circle.radius = MergeRadius(arc);
  return circle;
}

/// The unit tangent at the arc's start or end: across the stored node's direction from the
/// centre, which the arc's angles were taken from, so that it is the tangent at the angle up to
/// rounding without the angle's sine and cosine. An arc whose start meets its centre has none,
/// as on its circle; an end node on the centre leaves the tangent to the end angle.
Result<Point2D> EndTangent(const Arc& arc, bool at_end) {
  if (DistSquared(arc.start, arc.centre) > kPointsMeetSq) {
    const Result<Point2D> across = ArcTangentAt(arc, at_end ? arc.end : arc.start);
    if (across) return across;
  }
  return EvalArcSegment(MergeCircle(arc), at_end ? 1.0 : 0.0, EvalOrder::kTangent);
}

/// The arc of the same circle and angles between other end nodes.
Arc Stretched(const Arc& arc, Point2D start, Point2D end) {
  return Arc::Through(start, arc.middle, arc.centre, arc.start_angle, arc.sweep, end);
}

bool Meet(Point2D a, Point2D b) { return DistSquared(a, b) < kPointsMeetSq; }

bool TangentsAgree(Point2D reference, Point2D tangent) {
  return TurnWithin(reference, tangent, kTangentTolerance);
}

/// The unit vectors from an arc's point `through` to its ends, which both the arc's first test
/// and its circle take.
struct Arms {
  Point2D to_start;
  Point2D to_end;
};

/// The arms from `through` to s and to e; none when it meets either.
std::optional<Arms> ArmsOf(Point2D s, Point2D through, Point2D e) {
  const Result<Point2D> u1 = UnitVectorBetween(through, s);
  const Result<Point2D> u2 = UnitVectorBetween(through, e);
  if (!u1 || !u2) return std::nullopt;
  return Arms{*u1, *u2};
}

/// How far past the limit the end references' two turns from the chord must add up before they
/// rule a merge out: far above the rounding of the products and of the tangents they stand for.
constexpr double kRuledOutMargin = 1e-6;
/// Chords and references shorter than this are left to the trials, whose angles give up there.
constexpr double kShortestRuling = 1e-6;

/// The circle through the middle point of a trial and its two ends, worked out from the points
/// alone where the angle at the middle point keeps it well conditioned, with the bounds within
/// which a check's distance from its centre must lie.
struct RoughCircle {
  Point2D centre;         // from the middle point
  double inner_sq = 0.0;  // nearer than this root misses; 0 where nothing can be nearer
  double outer_sq = 0.0;  // further than this root misses
  /// True when both arms from the middle point have a direction (ArmsOf finds them): their
  /// squared lengths are the ones it tests.
  bool arms_found = false;
};

/// Rounding by which the rough circle and the fitted one (CircleFromArms) may tell a check's
/// distance apart, as a share of the largest coordinate or radius involved. Each loses a few
/// units in the last place (2.2e-16) on every step, and at most a thousand times that where the
/// sine at the middle point is as small as it may be (0.001); this is some ten thousand times
/// more than both together. A check further off than the circle's size misses by about its own
/// distance, far beyond the rounding of it.
constexpr double kRoughCircleRounding = 1e-8;

/// None where the angle at `through` is not clearly less than a straight one: its sine must be
/// at least the arms' smallest cross product, kArmCrossMin.
[[gnu::always_inline]] inline std::optional<RoughCircle> RoughCircleThrough(Point2D s,
                                                                            Point2D through,
                                                                            Point2D e,
                                                                            double tolerance) {
  // The circle through the origin and the points a and b has its centre c at
  // 2 c = (|a|^2 b.y - |b|^2 a.y, |b|^2 a.x - |a|^2 b.x) / (a x b).
  const Point2D a = s - through;
  const Point2D b = e - through;
  const double aa = Dot2D(a, a);
  const double bb = Dot2D(b, b);
  const double d = Cross2D(a, b);
  if (!(d * d >= kArmCrossMin * kArmCrossMin * aa * bb) || d == 0.0) return std::nullopt;
  const double half = 0.5 / d;
  const Point2D centre{(aa * b.y - bb * a.y) * half, (bb * a.x - aa * b.x) * half};
  const double radius = std::sqrt(Dot2D(centre, centre));
  const double size = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(e.x), std::fabs(e.y),
                                std::fabs(through.x), std::fabs(through.y), radius});
  const double allowed = tolerance + kRoughCircleRounding * (1.0 + size);
  const double inner = radius - allowed;
  const double outer = radius + allowed;
  if (!std::isfinite(outer)) return std::nullopt;
  return RoughCircle{centre, inner > 0.0 ? inner * inner : 0.0, outer * outer,
                     aa > kPointsMeetSq && bb > kPointsMeetSq};
}

/// True when the check lies off the circle by clearly more than the tolerance, so that the
/// fitted circle misses it too.
bool ClearlyMisses(const RoughCircle& circle, Point2D through, Point2D check) {
  const Point2D off = check - through - circle.centre;
  const double distance_sq = Dot2D(off, off);
  // NaN never misses.
  return distance_sq > circle.outer_sq || distance_sq < circle.inner_sq;
}

/// True when the circle clearly misses any of the checks.
[[gnu::always_inline]] inline bool MissesAnyCheck(const std::optional<RoughCircle>& circle,
                                                  Point2D through,
                                                  std::span<const Point2D> checks) {
  if (!circle) return false;
  return std::any_of(checks.begin(), checks.end(),
                     [&](Point2D check) { return ClearlyMisses(*circle, through, check); });
}

}  // namespace

bool CircleClearlyMissesCheck(Point2D s, Point2D through, Point2D e, Point2D check,
                              double tolerance) {
  const std::optional<RoughCircle> circle = RoughCircleThrough(s, through, e, tolerance);
  return circle && ClearlyMisses(*circle, through, check);
}

bool EndReferencesRuleOutMerge(Point2D s, Point2D e, Point2D start_reference,
                               Point2D end_reference) {
  // A circle's tangents at two of its points turn from the chord between them by opposite
  // angles, and a line runs along its chord: a candidate that keeps each reference within the
  // limit has references whose turns from the chord add up to at most twice it. The sum is the
  // angle of r0 r1 conj(w)^2, read as complex numbers.
  const Point2D w = e - s;
  const double size = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(e.x), std::fabs(e.y)});
  const double shortest = kShortestRuling * (1.0 + size);
  const double ww = Dot2D(w, w);
  const double r0r0 = Dot2D(start_reference, start_reference);
  const double r1r1 = Dot2D(end_reference, end_reference);
  if (!(ww >= shortest * shortest && r0r0 >= kShortestRuling * kShortestRuling &&
        r1r1 >= kShortestRuling * kShortestRuling)) {
    return false;
  }
  const Point2D r{start_reference.x * end_reference.x - start_reference.y * end_reference.y,
                  start_reference.x * end_reference.y + start_reference.y * end_reference.x};
  const Point2D w2{w.x * w.x - w.y * w.y, -2.0 * w.x * w.y};  // conj(w)^2
  const double real = r.x * w2.x - r.y * w2.y;
  const double length = std::sqrt(r0r0 * r1r1) * ww;
  // NaN never rules out.
  return real < length * std::cos(2.0 * kTangentTolerance + kRuledOutMargin);
}

namespace {

/// Rounding of the check vectors below, each a dot or a cross product of differences of points
/// whose coordinates are at most `size` (so of vectors at most 3 size long): a few units in the
/// last place (2.2e-16) of 8 size^2 each, which this, as a share of (1 + size)^2, exceeds some
/// twenty times.
constexpr double kCheckVectorRounding = 1e-13;
/// Relative rounding of the band's few products and sums: far below this.
constexpr double kBandRounding = 1e-12;
/// Rounding of the sines and cosines by which two checks are told apart, as a share of the
/// product of the two vectors' lengths: the square roots of differences lose up to the root of
/// the rounding of their terms (some 3e-8 of the vectors' lengths), far below this.
constexpr double kDirectionSlack = 1e-6;

/// True when no unit vector v has both |q1 . v| and |q2 . v| within `band`: those of q lie
/// within asin(band / |q|) of the normal of q, and the two ranges of directions (each counted
/// with its opposite) keep apart where the angle between the q exceeds the two together, below
/// a quarter turn. Sines and cosines of those angles are read from the cross product of the q
/// and from band / |q|, with room for their rounding.
[[gnu::always_inline]] inline bool BandsKeepApart(Point2D q1, Point2D q2, double band) {
  const double band_sq = band * band;
  const double q1q1 = Dot2D(q1, q1);
  const double q2q2 = Dot2D(q2, q2);
  if (!(q1q1 > band_sq && q2q2 > band_sq)) return false;
  const double slack = kDirectionSlack * std::sqrt(q1q1 * q2q2);
  const double cos1 = std::sqrt(q1q1 - band_sq);  // |q1| cos a1
  const double cos2 = std::sqrt(q2q2 - band_sq);
  // The two half-widths add up to less than a quarter turn, and the angle between the q exceeds
  // them: NaN never does.
  return cos1 * cos2 > band_sq + slack && std::fabs(Cross2D(q1, q2)) > band * (cos1 + cos2) + slack;
}

/// True when no circle and no line through s and e passes within `reach` of all three checks.
///
/// A circle through s and e has its centre c on the chord's bisector, at a signed height h
/// from its middle, and a radius r = |w| / (2 sin t) with cos t = h / r (w = e - s). The power
/// of a point p, |p - c|^2 - r^2, is then (p - s) . (p - e) - 2 h (w x (p - s)) / |w|; a point
/// within `reach` of the circle has a power within reach (2 r + reach). Divided by 2 r, and with
/// r at least |w| / 2, that leaves |q . (sin t, -cos t)| within reach |w| + reach^2, where
/// q = ((p - s) . (p - e), w x (p - s)); the line through s and e, where t reaches 0 or a half
/// turn, keeps its distance |w x (p - s)| / |w| within reach alike.
/// A pair of checks whose bands keep apart rules every circle and the line out.
bool NoCircleThroughEndsKeeps(Point2D s, Point2D e, const std::array<Point2D, 3>& checks,
                              double reach, double size) {
  const Point2D w = e - s;
  const double chord = std::sqrt(Dot2D(w, w));
  const double scale = 1.0 + size;
  const double band = (reach * chord + reach * reach) * (1.0 + kBandRounding) +
                      kCheckVectorRounding * scale * scale;
  const auto vector_of = [&](Point2D check) {
    const Point2D from_start = check - s;
    return Point2D{Dot2D(from_start, check - e), Cross2D(w, from_start)};
  };
  // The two middles settle most pairs; the joint's vector is worked out only where they do not.
  const Point2D first = vector_of(checks[0]);
  const Point2D last = vector_of(checks[2]);
  if (BandsKeepApart(first, last, band)) return true;
  const Point2D joint = vector_of(checks[1]);
  return BandsKeepApart(first, joint, band) || BandsKeepApart(joint, last, band);
}

/// True when an arc finds its merge tangents for certain: its circle about the centre through
/// its start has a radius well clear of rounding beside the centre's coordinates, and its
/// angles are finite, so both end vectors from the centre are far longer than meeting distance.
bool TangentsSurelyFound(const Arc& arc) {
  const double radius_sq = DistSquared(arc.start, arc.centre);
  const double size = std::max(std::fabs(arc.centre.x), std::fabs(arc.centre.y));
  const double least = std::max(kSurelyFoundRadius, kSurelyFoundShare * size);
  return radius_sq > least * least && std::isfinite(radius_sq) &&
         std::isfinite(arc.start_angle + arc.sweep) && std::isfinite(arc.start_angle);
}

}  // namespace

ElementTriple::ElementTriple(const Segment& element) {
  const Arc* arc = element.arc();
  if (arc) {
    start = arc->start;
    middle = arc->middle;
    end = arc->end;
    is_arc = true;
  } else if (const Line* line = element.line()) {
    start = line->start;
    end = line->end;
    middle = (start + end) * kMiddle;
  } else {
    return;
  }
  chord = host::PointDistance(start, end);
  size = std::max({std::fabs(start.x), std::fabs(start.y), std::fabs(middle.x), std::fabs(middle.y),
                   std::fabs(end.x), std::fabs(end.y)});
  sound = arc ? TangentsSurelyFound(*arc) : chord > kSurelyFoundRadius;
}

bool PairClearlyKeepsApart(const ElementTriple& a, const ElementTriple& b, double tolerance) {
  // Every merge the trials accept, arc or line, runs through the outer ends and keeps the joint
  // and both middles within the tolerance (a line's middle lies halfway to the joint, so within
  // half of it); the merged circle's rounding is far below the slack added to the reach.
  // The failures a trial can end in are ruled out first.
  if (!a.is_arc && !b.is_arc) return false;
  if (!a.sound || !b.sound) return false;
  if (!Meet(a.end, b.start)) return false;
  const double size = std::max(a.size, b.size);
  if (a.is_arc && b.is_arc) {
    // The blend point lies from the joint towards the middles' mid point, by a weight between
    // -1 and kBlendLimit (a cross product of unit tangents): it must stay clear of both ends.
    const Point2D middles = (a.middle + b.middle) * kMiddle;
    const double swing =
        kBlendSwing * host::PointDistance(middles, a.end) + kBlendClearance + kBlendRounding * size;
    if (!(a.chord > swing && b.chord > swing)) return false;
  }
  const double reach = tolerance + kRoughCircleRounding * (1.0 + size);
  return NoCircleThroughEndsKeeps(a.start, b.end, {a.middle, a.end, b.middle}, reach, size);
}

namespace {

/// The arc from s through `through` to e, when its circle passes within the tolerance of the
/// `checks` and its end tangents keep the references. The caller has found that the rough
/// circle through the three points misses none of the checks clearly.
std::optional<Segment> TryArc(Point2D s, Point2D through, Point2D e, const Arms& arms,
                              std::span<const Point2D> checks, Point2D start_reference,
                              Point2D end_reference, double tolerance) {
  const Point2D u1 = arms.to_start;
  const Point2D u2 = arms.to_end;
  if (!(std::fabs(Cross2D(u1, u2)) > kArmCrossMin && Dot2D(u1, u2) < 0.0)) return std::nullopt;
  // The circle is tested first: most trials fail there, before the angles are worth taking.
  ThreePointArc fit = CircleFromArms(s, through, e, u1, u2);
  if (fit.status != Code::kDone) return std::nullopt;
  for (const Point2D& check : checks) {
    if (std::fabs(fit.radius - host::PointDistance(fit.centre, check)) > tolerance)
      return std::nullopt;
  }
  AddArcAngles(s, through, e, fit);
  // The sweep limit is signed, as stored paths were reduced with it.
  if (!(fit.sweep < kLargestMergedSweep)) return std::nullopt;
  // The fitted circle's radius, not the distance of s from its centre, is the arc's.
  const Arc arc{fit.centre, fit.radius, fit.start_angle, fit.sweep, s, through, e};
  auto eval = [&](double t, EvalOrder order) { return EvalArcSegment(arc, t, order); };
  // The arc's angles were taken from s and e, whose directions mostly settle its tangents.
  std::optional<bool> start_agrees =
      ArcEndTurnClearlyWithin(arc, s, start_reference, std::cos(kTangentTolerance));
  std::optional<bool> end_agrees =
      ArcEndTurnClearlyWithin(arc, e, end_reference, std::cos(kTangentTolerance));
  if (!start_agrees || !end_agrees) {
    const Result<Point2D> t0 = eval(0.0, EvalOrder::kTangent);
    const Result<Point2D> t1 = eval(1.0, EvalOrder::kTangent);
    if (!t0 || !t1) return std::nullopt;
    if (!start_agrees) start_agrees.emplace(TangentsAgree(start_reference, *t0));
    if (!end_agrees) end_agrees.emplace(TangentsAgree(end_reference, *t1));
  }
  if (!*start_agrees || !*end_agrees) return std::nullopt;
  // The angles were taken from s and e, so their bisector gives the middle.
  if (const std::optional<Point2D> halfway =
          HalfwayRound(fit.centre, fit.radius, s, e, fit.sweep)) {
    return Arc::Through(s, *halfway, fit.centre, fit.start_angle, fit.sweep, e);
  }
  const Result<Point2D> middle = eval(kMiddle, EvalOrder::kPoint);
  if (!middle) return std::nullopt;
  return Arc::Through(s, *middle, fit.centre, fit.start_angle, fit.sweep, e);
}

/// True when the `checks` lie within the tolerance of the line from s to e and its direction
/// keeps both references.
bool LineKeeps(Point2D s, Point2D e, std::span<const Point2D> checks, Point2D start_reference,
               Point2D end_reference, double tolerance) {
  for (const Point2D& check : checks) {
    if (ProjectPointOnSegment(check, s, e).distance > tolerance) return false;
  }
  const Result<Point2D> direction = UnitVectorBetween(s, e);
  if (!direction) return false;
  return std::fabs(TurnAngle(*direction, start_reference)) < kTangentTolerance &&
         std::fabs(TurnAngle(*direction, end_reference)) < kTangentTolerance;
}

/// The line from s to e where LineKeeps, else none.
MergeResult LineOrNone(bool keeps, Point2D s, Point2D e) {
  if (!keeps) return std::optional<Segment>{};
  return std::optional<Segment>{Line{s, e}};
}

/// LineKeeps where the arc trial has failed before the end references were ruled on: a line
/// that passes is still refused where they rule a merge out, as it would have been before its
/// trial. Few lines pass, so the ruling is left until one does.
bool LineKeepsUnlessRuledOut(Point2D s, Point2D e, std::span<const Point2D> checks,
                             Point2D start_reference, Point2D end_reference, double tolerance) {
  return LineKeeps(s, e, checks, start_reference, end_reference, tolerance) &&
         !EndReferencesRuleOutMerge(s, e, start_reference, end_reference);
}

}  // namespace

MergeResult MergeLines(const Line& a, const Line& b, double tolerance) {
  const Point2D p0 = a.start;
  const Point2D p1 = a.end;
  const Point2D p2 = b.end;
  if (!Meet(p1, b.start)) return Code::kBadArgument;
  const Result<Point2D> back = UnitVectorBetween(p1, p0);
  const Result<Point2D> on = UnitVectorBetween(p1, p2);
  if (!back || !on) return std::optional<Segment>{Line{p0, p2}};
  if (TurnBelow(*back, *on, kStraightJunction)) return std::optional<Segment>{};
  if (ProjectPointOnSegment(p1, p0, p2).distance > tolerance) return std::optional<Segment>{};
  return std::optional<Segment>{Line{p0, p2}};
}

ArcEndTangents MergeTangentsOf(const Arc& arc) {
  return {EndTangent(arc, false), EndTangent(arc, true)};
}

MergeResult MergeLineAndArc(const Segment& first, const Segment& second, double tolerance,
                            bool allow_line, const ArcEndTangents* arc_tangents) {
  const bool line_first = first.is_line();
  const Line& line = *(line_first ? first : second).line();
  const Arc& arc = *(line_first ? second : first).arc();
  const Point2D junction = line_first ? line.end : arc.end;
  if (!Meet(junction, line_first ? arc.start : line.start)) return Code::kBadArgument;
  const Point2D s = line_first ? line.start : arc.start;
  const Point2D e = line_first ? arc.end : line.end;
  const Point2D line_middle = (line.start + line.end) * kMiddle;

  // The references are the outer ends' tangents. A line of no length leaves the arc, reaching
  // to the line's outer end.
  const Result<Point2D> line_direction = UnitVectorBetween(line.start, line.end);
  if (!line_direction) {
    return std::optional<Segment>{line_first ? Stretched(arc, s, arc.end)
                                             : Stretched(arc, arc.start, e)};
  }
  const Result<Point2D> arc_tangent = arc_tangents
                                          ? (line_first ? arc_tangents->end : arc_tangents->start)
                                          : EndTangent(arc, line_first);
  if (!arc_tangent) {
    if (allow_line) return std::optional<Segment>{Line{s, e}};
    return arc_tangent.code();
  }
  const Point2D start_reference = line_first ? *line_direction : *arc_tangent;
  const Point2D end_reference = line_first ? *arc_tangent : *line_direction;

  const std::array arc_checks{line_middle, arc.middle};
  const std::array line_checks{junction, arc.middle};
  // Beside a short line the arc mostly passes, and is tried at once: the end references are
  // ruled on only if the line passes, and no rough circle is taken. Elsewhere a merge that the
  // references rule out is refused first, and a check that the circle through the ends and the
  // joint clearly misses fails the arc before its arms are taken.
  const double short_line = kShortElementTolerances * tolerance;
  const bool line_is_short = DistSquared(line.start, line.end) < short_line * short_line;
  if (!line_is_short && EndReferencesRuleOutMerge(s, e, start_reference, end_reference)) {
    return std::optional<Segment>{};
  }
  const bool arc_fails =
      !line_is_short &&
      MissesAnyCheck(RoughCircleThrough(s, junction, e, tolerance), junction, arc_checks);
  if (!arc_fails) {
    const std::optional<Arms> arms = ArmsOf(s, junction, e);
    if (arms) {
      if (auto merged = TryArc(s, junction, e, *arms, arc_checks, start_reference, end_reference,
                               tolerance)) {
        return merged;
      }
    }
  }
  if (!allow_line) return std::optional<Segment>{};
  const bool keeps =
      line_is_short
          ? LineKeepsUnlessRuledOut(s, e, line_checks, start_reference, end_reference, tolerance)
          : LineKeeps(s, e, line_checks, start_reference, end_reference, tolerance);
  return LineOrNone(keeps, s, e);
}

MergeResult MergeArcs(const Arc& a, const Arc& b, double tolerance, bool allow_line,
                      const ArcEndTangents* a_tangents, const ArcEndTangents* b_tangents) {
  const Point2D junction = a.end;
  if (!Meet(junction, b.start)) return Code::kBadArgument;
  // An arc of no radius gives way to its neighbour, stretched over it.
  if (MergeRadius(a) < kSmallestArcRadius) {
    return std::optional<Segment>{Stretched(b, a.start, b.end)};
  }
  // The tangents handed in are read where they are kept; others are worked out here.
  std::optional<ArcEndTangents> worked_a;
  if (!a_tangents) a_tangents = &worked_a.emplace(MergeTangentsOf(a));
  const Result<Point2D>& ta0 = a_tangents->start;
  const Result<Point2D>& ta1 = a_tangents->end;
  if (!ta0) return ta0.code();
  if (!ta1) return ta1.code();
  if (MergeRadius(b) < kSmallestArcRadius) {
    return std::optional<Segment>{Stretched(a, a.start, b.end)};
  }
  std::optional<ArcEndTangents> worked_b;
  if (!b_tangents) b_tangents = &worked_b.emplace(MergeTangentsOf(b));
  const Result<Point2D>& tb0 = b_tangents->start;
  const Result<Point2D>& tb1 = b_tangents->end;
  if (!tb0) return tb0.code();
  if (!tb1) return tb1.code();

  // Where the arcs meet at an angle, the new arc passes nearer their middles than the joint.
  const double h = std::min(Cross2D(*ta1, *tb0), kBlendLimit);
  const Point2D blend = h * (a.middle + b.middle) * kMiddle + (1.0 - h) * junction;
  const Point2D s = a.start;
  const Point2D e = b.end;
  const std::array checks{a.middle, b.middle, junction};
  const std::array line_checks{a.middle, junction, b.middle};
  // A check that the circle through the ends and the blend clearly misses fails the arc before
  // its arms are taken, and leaves the line; only arms without a direction would have ended the
  // trial first.
  const std::optional<RoughCircle> rough = RoughCircleThrough(s, blend, e, tolerance);
  if (rough && rough->arms_found && MissesAnyCheck(rough, blend, checks)) {
    if (!allow_line) return std::optional<Segment>{};
    return LineOrNone(LineKeepsUnlessRuledOut(s, e, line_checks, *ta0, *tb1, tolerance), s, e);
  }
  const std::optional<Arms> arms = ArmsOf(s, blend, e);
  if (!arms) return Code::kDegenerate;
  if (EndReferencesRuleOutMerge(s, e, *ta0, *tb1)) return std::optional<Segment>{};
  if (auto merged = TryArc(s, blend, e, *arms, checks, *ta0, *tb1, tolerance)) return merged;
  if (!allow_line) return std::optional<Segment>{};
  return LineOrNone(LineKeeps(s, e, line_checks, *ta0, *tb1, tolerance), s, e);
}

MergeResult MergeElementPair(const Segment& a, const Segment& b, double tolerance, bool allow_line,
                             const ArcEndTangents* a_tangents, const ArcEndTangents* b_tangents) {
  if (a.is_cubic() || b.is_cubic()) return Code::kBadElement;
  if (a.is_line() && b.is_line()) return MergeLines(*a.line(), *b.line(), tolerance);
  if (a.is_arc() && b.is_arc()) {
    return MergeArcs(*a.arc(), *b.arc(), tolerance, allow_line, a_tangents, b_tangents);
  }
  return MergeLineAndArc(a, b, tolerance, allow_line, a.is_arc() ? a_tangents : b_tangents);
}

}  // namespace kelvra
