/*
 * Decides for each vertex whether it breaks the outline, lies on a curve or ends a cut corner, and
 * groups the vertices into spans. ClassifyVertices runs three stages in a fixed order: DecideClass
 * gives a class from the vertex's surroundings and the class before it, ApplyClassRules removes
 * sequences the walk cannot handle, and SpanWalk turns the cleaned sequence into spans. SpanWeight
 * then sets the weight and mean edge of spans that are not lines. ClassifyVertex and SpanWeight
 * are also used on their own when spans are rebuilt later.
 */
#include "kelvra/tracing/fitting/vertex_classes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "kelvra/kernel/trace.h"

namespace kelvra {
namespace {

using VC = VertexClass;
// Short names, so that the rules and class patterns below read like the sequences they describe.
constexpr VC B = VC::kBreak;
constexpr VC C = VC::kCurve;
constexpr VC T = VC::kCut;

// Angles in radians between the two edges at a vertex: a small angle is a sharp corner, and a
// straight run comes close to 180 degrees.
constexpr double kDeg50 = 0.872664626;
constexpr double kDeg95 = 1.658062789;
constexpr double kDeg100 = 1.745329252;
constexpr double kDeg105 = 1.832595715;
constexpr double kDeg110 = 1.919862177;
constexpr double kDeg120 = 2.094395102;
constexpr double kDeg130 = 2.268928028;
constexpr double kDeg135 = 2.35619449;
constexpr double kDeg140 = 2.443460953;
constexpr double kDeg150 = 2.617993878;
constexpr double kDeg160 = 2.792526803;
constexpr double kDeg170 = 2.967059728;

/// The value rounded to the nearest integer.
int RoundToShort(double value) { return static_cast<int>(std::floor(value + 0.5)); }

/// The values of the vertices i - 3 .. i + 3, taken round the list and indexed by their offset
/// from i: read in place away from the list's ends and gathered once near them, so that the
/// rules read neighbours without wrapping every index.
template <class T>
class Around {
 public:
  // No rule may look further than this; a larger offset would read outside the gathered window.
  static constexpr std::int32_t kReach = 3;

  Around(const std::vector<T>& values, std::int32_t i, std::int32_t n) {
    if (i >= kReach && i + kReach < n) {
      centre_ = values.data() + i;
      return;
    }
    // In a list of fewer than seven vertices the window goes round more than once, and the same
    // vertex appears at several offsets.
    for (std::size_t k = 0; k < gathered_.size(); ++k) {
      gathered_[k] = values[static_cast<std::size_t>(
          WrapVertex(static_cast<std::int64_t>(i) + static_cast<std::int64_t>(k) - kReach, n))];
    }
    centre_ = gathered_.data() + kReach;
  }
  // centre_ may point into the object's own array, so a copied object would still read from the
  // first one.
  Around(const Around&) = delete;
  Around& operator=(const Around&) = delete;

  T operator[](std::int64_t offset) const { return centre_[offset]; }

 private:
  const T* centre_ = nullptr;
  std::array<T, 2 * kReach + 1> gathered_{};
};

/// The decision tree; none when no rule decides (which the last rule prevents). It reads the
/// vertices i - 3 .. i + 3.
VC DecideClass(const ClassOptions& o, const VertexList& v, VC p, std::int32_t i) {
  // The first rule that applies decides, so each rule may count on all those above it having
  // failed, and moving one changes the meaning of those after it. L(k) is the edge from vertex k
  // to k + 1, so L(i - 1) and L(i) are the two edges that meet at i.
  const std::int32_t n = v.count;
  const double m = v.mean_edge;
  const double t = o.tolerance;
  const Around<double> lengths(v.lengths, i, n);
  const Around<double> angles(v.angles, i, n);
  const Around<DirectionCode> codes(v.codes, i, n);
  const Around<TurnSense> senses(v.senses, i, n);
  const auto L = [&](std::int64_t k) { return lengths[k - i]; };
  const auto A = [&](std::int64_t k) { return angles[k - i]; };
  const auto D = [&](std::int64_t k) { return static_cast<int>(codes[k - i]); };
  const auto S = [&](std::int64_t k) { return senses[k - i]; };
  const auto even = [&](std::int64_t k) { return IsAxisCode(codes[k - i]); };
  const auto dd = [&](std::int64_t a, std::int64_t b) { return DirectionDistance(D(a) - D(b)); };
  // In an open list, looking back past the first vertex would wrap to the far end; these keep the
  // rules that look back from doing so.
  const bool back2 = o.closed || i >= 2;
  const bool back3 = o.closed || i >= 3;

  // 1
  if (o.straight_only && (L(i) < 1.8 * t || L(i - 1) < 1.8 * t) && A(i) < kDeg100) return C;
  // 2
  if (L(i) < 0.4 * m && L(i - 1) >= 6 * L(i) && L(i + 1) >= 6 * L(i) && p != C) {
    // Vertex i is the near end of a short edge between two long ones, such as 3 between 20 and 25
    // at a mean of 10. It becomes a cut only after a break, with curve join 1 and the long edges
    // at least two direction steps apart; otherwise the short edge counts as part of a curve.
    return dd(i - 1, i + 1) >= 2 && p == B && o.curve_join == 1 ? T : C;
  }
  // 3
  if (back2 && L(i - 1) < 0.4 * m && L(i) >= 6 * L(i - 1) && L(i - 2) >= 6 * L(i - 1)) {
    // The far end of that short edge. It can be a cut only if the near end was made one just
    // before, so these rules create cuts in pairs.
    return dd(i, i - 2) >= 2 && p == T && o.curve_join == 1 ? T : C;
  }
  // 4 to 6: a step between two parallel edges
  if ((o.closed || i + 2 < n) && L(i - 1) > 1.2 * L(i) && L(i + 2) > 1.2 * L(i + 1) &&
      dd(i - 1, i + 2) == 0)
    return C;
  if (back2 && L(i - 2) > 1.2 * L(i - 1) && L(i + 1) > 1.2 * L(i) && dd(i - 2, i + 1) == 0)
    return C;
  if (back3 && L(i - 3) > 1.2 * L(i - 2) && L(i) > 1.2 * L(i - 1) && dd(i - 3, i) == 0) return C;
  // 7
  const double around = L(i - 1) + L(i);
  if (back2 && (around >= 2.8 * m || (p != C && around > 2 * m)) && dd(i - 2, i + 1) != 0 &&
      A(i) < kDeg100)
    return B;
  // 8
  if ((L(i - 1) >= 5 * m || L(i) >= 5 * m) && A(i) < kDeg160) return B;
  // 9
  if (p != C && even(i - 1) && S(i) == S(i + 1) && L(i - 1) >= L(i)) return B;
  // 10
  if (p == C && even(i) && A(i) >= kDeg95 && S(i) == S(i - 1) && L(i - 1) <= 0.8 * L(i)) {
    if (even(i + 1) && L(i + 1) > t && D(i + 1) != D(i) && dd(i + 1, i) != 4) return B;
    if (o.closed || i + 3 < n) {
      double k1 = 2.5;
      double k2 = 3;
      // If the outline keeps turning the same way after the edge, the edge more likely belongs to
      // the curve and must stand out more. At a mean of 10, an edge of 30 between edges of 8 and
      // 10 breaks with the factors 2.5 and 3, but not with 4 and 6.
      if (S(i + 1) == S(i + 2) || (S(i + 1) == S(i + 3) && L(i) > 2 * L(i + 2))) {
        k1 = 4;
        k2 = 6;
      }
      if ((L(i) > k1 * m && L(i) > k1 * L(i - 1) && L(i) > k1 * L(i + 1)) ||
          (L(i) > k2 * L(i - 1) && L(i) > k2 * L(i + 1)))
        return B;
    }
  }
  // 11, 12
  const bool bend = kDeg95 < A(i) && A(i) < kDeg170 && A(i + 1) < kDeg170;
  if (p != C && bend && L(i - 1) > 6 * L(i) && L(i - 1) >= 2 * m) return B;
  if (p == C && bend && L(i) > 6 * L(i - 1) && L(i) > 2 * m) return B;
  // 13: sizes in the unit of the list
  if (!(L(i - 1) > 1 && L(i) > 1 && around > 3.5)) return C;
  // 14
  if (even(i - 1) || even(i)) {
    const double h = o.noise_class == 3 ? 1.4 : o.noise_class == 2 ? 1.6 : 1.8;
    if (o.noise_level >= 2 && (L(i - 1) > h * m || L(i) > h * m) && A(i) < kDeg135) return B;
    if ((L(i - 1) > 6 * L(i) || L(i) > 6 * L(i - 1)) && p != C) return B;
  }
  // 15
  if (back2 && o.noise_level >= 2 && even(i - 1) && even(i) && p != C &&
      (L(i - 2) > 2.5 * m || L(i + 1) > 2.5 * m))
    return B;
  // 16
  if (even(i - 1) && even(i) && A(i) < kDeg170) {
    // The corrections add up: at noise level 2, after a break and with noise class 3, the factor
    // is 1.3 - 0.3 - 0.4 = 0.6, while at a low level after a curve vertex with noise class 1 it
    // stays 2.0.
    double h2 = o.noise_level >= 2 ? 1.3 : 2.0;
    if (p == B) h2 -= 0.3;
    if (o.noise_class == 3) {
      h2 -= 0.4;
    } else if (o.noise_class == 2) {
      h2 -= 0.1;
    }
    if (L(i) > h2 * m || L(i - 1) > h2 * m || (L(i) > m && L(i) > 3 * L(i - 1)) ||
        (L(i - 1) > m && L(i - 1) > 3 * L(i)))
      return B;
  }
  // 17
  if (A(i) > kDeg170) return C;
  // 18
  if (!(p == C && o.noise_level < 2) && A(i) < kDeg105 && around >= 2.5 * m) return B;
  // 19
  if ((A(i) < kDeg110 && around >= 3 * m) || (A(i) < kDeg120 && around >= 4 * m) ||
      (A(i) < kDeg130 && around >= 5 * m) || (A(i) < kDeg140 && around >= 6 * m) ||
      (A(i) < kDeg150 && around >= 7 * m) || (A(i) < kDeg160 && around >= 8 * m))
    return B;
  // 20
  if (A(i) < kDeg50 && L(i) > 0.4 * m && L(i - 1) > 0.4 * m && around > 12 * t) return B;
  // A vertex that no rule made a break counts as part of a curve.
  return C;
}

// Indices wrap, so position -1 is the last class and windows may reach across the seam.
VC At(const std::vector<VC>& c, std::int64_t i) {
  return c[static_cast<std::size_t>(WrapVertex(i, static_cast<std::int32_t>(c.size())))];
}
VC& At(std::vector<VC>& c, std::int64_t i) {
  return c[static_cast<std::size_t>(WrapVertex(i, static_cast<std::int32_t>(c.size())))];
}

/// The first rule that matches the window at i changes the classes; the positions it changed
/// run from `from` on. False when none matches.
bool FixClassPattern(std::vector<VC>& c, std::int64_t i, std::int64_t& from, std::int64_t& to) {
  // The window covers i - 2 to i + 1. A pair of cuts between two breaks matches nothing and stays.
  // Each rule replaces at least one cut and none writes a new one, so repeated application comes
  // to an end.
  const std::int64_t n = static_cast<std::int64_t>(c.size());
  const VC w0 = At(c, i - 2);
  const VC w1 = At(c, i - 1);
  const VC w2 = At(c, i);
  const VC w3 = At(c, i + 1);
  from = i - 1;
  to = i + 1;
  if (w0 == T && w1 == T && w2 == T && w3 == T) {
    Trace(">>> MISTAKE-5 TTTT happens");
    for (std::int64_t k = i - 2; k <= i + 1; ++k) At(c, k) = C;
    std::int64_t k = i + 2;
    while (k < n && At(c, k) == T) At(c, k++) = C;
    from = i - 2;
    to = k - 1;
    return true;
  }
  if (w1 == T && w2 == T && w3 == T) {
    // In a list of three vertices or fewer, turning the outer two into breaks would leave no room
    // for a curve, so all become curve vertices.
    const bool small = n <= 3;
    At(c, i - 1) = small ? C : B;
    At(c, i) = C;
    At(c, i + 1) = small ? C : B;
    return true;
  }
  if (w1 == T && w2 == T) {
    to = i;
    // A pair needs a break on both sides. With a curve on one side, the cut next to the break
    // becomes a curve vertex or a break according to the order, and the pair is gone.
    if (w0 == B && w3 == C) {
      At(c, i - 1) = B;
      At(c, i) = C;
      return true;
    }
    if (w0 == C && w3 == C) {
      Trace(">>> MISTAKE-6 CTTC happens");
      At(c, i - 1) = C;
      At(c, i) = C;
      return true;
    }
    if (w0 == C && w3 == B) {
      Trace(">>> MISTAKE-7 CTTB happens");
      At(c, i - 1) = C;
      At(c, i) = B;
      return true;
    }
  }
  from = i;
  to = i;
  // A single cut has no partner: between two curve vertices it joins the curve, and with a break
  // on either side it becomes a break.
  if (w1 == C && w2 == T && w3 == C) {
    At(c, i) = C;
    return true;
  }
  if (w2 == T && ((w1 == B && w3 == B) || (w1 == C && w3 == B) || (w1 == B && w3 == C))) {
    At(c, i) = B;
    return true;
  }
  return false;
}

/// The first vertex of a span and the class seen there; the walk fills in the rest.
struct SpanWalk {
  // q stands on the first vertex of the next span, which is also the last of the span before.
  // Positions count on from s without wrapping, so s + n marks a completed round.
  const std::vector<VC>& classes;
  bool closed;
  std::int32_t n;
  std::int64_t s;  // where the walk started
  std::int64_t q;  // the position the walk stands on

  bool MayContinue() const { return closed ? q < s + n : q < n - 1; }
  VC Take() { return At(classes, q++); }

  /// Line run: cut vertices stop it, a curve vertex ends it one vertex before.
  std::int64_t LineRun() {
    while (MayContinue()) {
      const VC c = At(classes, q);
      if (c == T) return q;
      // The curve starts at the break before this vertex, so the walk steps back and that break is
      // shared by both spans.
      if (c == C) return --q;
      ++q;
    }
    // Nothing stopped the line, so it runs to the start vertex of a closed list or to the last
    // vertex of an open one.
    return closed ? s : n - 1;
  }
  std::int64_t CurveRun() {
    while (MayContinue()) {
      // The vertex that ends the run still belongs to the curve as its last one, and the next span
      // starts on it.
      if (At(classes, q) != C) return q;
      ++q;
    }
    return closed ? s : n - 1;
  }

  /// The kind and last vertex of the span from a vertex of class c.
  Result<SpanRecord> Walk(VC c) {
    // On entry q is one past the span's first vertex. Take moves on once more, so each branch ends
    // at least one vertex further and the walk cannot stand still.
    SpanRecord span;
    if (c == T) {
      const VC next = Take();
      if (next == B) {
        span.kind = SpanKind::kLine;
        span.last = static_cast<std::int32_t>(LineRun());
      } else if (next == T) {
        span.kind = SpanKind::kStraight;
        // Stepping back puts q on the second cut, where the line after the short edge begins.
        span.last = static_cast<std::int32_t>(--q);
      } else {
        Trace("!!!!! MISTAKE3 T-C error !!!!!");
        return Code::kBadElement;
      }
    } else if (c == B) {
      const VC next = Take();
      if (next == B) {
        span.kind = SpanKind::kLine;
        span.last = static_cast<std::int32_t>(LineRun());
      } else if (next == C) {
        span.kind = SpanKind::kCurved;
        span.last = static_cast<std::int32_t>(CurveRun());
      } else {
        span.kind = SpanKind::kLine;
        span.last = static_cast<std::int32_t>(--q);
      }
    } else {
      Trace("!!!!! MISTAKE4 Should NOT start with C !!!!!");
      return Code::kBadElement;
    }
    return span;
  }

  /// The span from the last vertex of a closed list back to the start.
  Result<SpanRecord> Close(VC c) {
    // One edge remains, from the last vertex back to the start, so the classes at its two ends
    // settle the kind.
    const VC cs = At(classes, s);
    SpanRecord span;
    span.last = static_cast<std::int32_t>(s);
    if (c == B) {
      span.kind = cs == C ? SpanKind::kCurved : SpanKind::kLine;
    } else if (c == T && cs != C) {
      span.kind = cs == T ? SpanKind::kStraight : SpanKind::kLine;
    } else if (c == T) {
      Trace("!!!!! MISTAKE1 T-C error !!!!!");
      return Code::kBadElement;
    } else {
      Trace("!!!!! MISTAKE2 Should NOT end with C !!!!!");
      return Code::kBadElement;
    }
    return span;
  }
};

}  // namespace

int DirectionDistance(int difference) {
  // Eight direction codes form a circle, so the shorter way round counts: codes 7 and 1 are 2
  // apart, not 6.
  const int d = std::abs(difference);
  return d <= 4 ? d : 8 - d;
}

VertexClass ClassifyVertex(const ClassOptions& options, const VertexList& list,
                           VertexClass previous, std::int32_t i) {
  // The class before is the caller's assumption: the merging of spans passes a curve or a break to
  // see a boundary vertex from one side.
  return DecideClass(options, list, previous, i);
}

void ApplyClassRules(std::vector<VertexClass>& classes, bool closed) {
  const std::int64_t n = static_cast<std::int64_t>(classes.size());
  if (n == 0) return;
  // The ends of an open list are fixed as breaks and are not centres of a window.
  const std::int64_t first = closed ? 0 : 1;
  const std::int64_t end = closed ? n : n - 1;
  std::int64_t i = first;
  while (i < end) {
    std::int64_t from = 0;
    std::int64_t to = 0;
    if (!FixClassPattern(classes, i, from, to)) {
      ++i;
      continue;
    }
    // A rule reads a window of four, so windows more than three before the change are as they
    // were and matched nothing; the first windows also read the last two positions.
    const bool wrapped = from < 0 || to >= n - 2;
    // The window at j ends at j + 1, so i - 3 is the first to read the lowest position a rule can
    // change: for i = 10 that is position 8, read by the window at 7.
    i = wrapped ? first : std::max(first, i - 3);
  }
}

std::int32_t FindSpanStart(const std::vector<VertexClass>& c) {
  const std::int32_t n = static_cast<std::int32_t>(c.size());
  std::int32_t found[6] = {-1, -1, -1, -1, -1, -1};
  for (std::int32_t i = 0; i < n; ++i) {
    const VC a = At(c, i - 1);
    const VC m = At(c, i);
    const VC b = At(c, i + 1);
    // A break between a break and a curve vertex is taken at once. Otherwise the first vertex of
    // the lowest group found wins, so the start falls on a clear joint between spans where there
    // is one.
    int group = 0;
    if (m == B) {
      if ((a == B && b == C) || (a == C && b == B)) {
        return i;
      } else if ((a == T && b == C) || (a == C && b == T)) {
        group = 2;
      } else if (a != C && b != C) {
        group = 4;
      } else if (a == C && b == C) {
        group = 5;
      }
    } else if (m == T && ((a == B && b == T) || (a == T && b == B))) {
      group = 3;
    }
    if (group != 0 && found[group] < 0) found[group] = i;
  }
  for (int group = 2; group <= 5; ++group) {
    if (found[group] >= 0) return found[group];
  }
  // Every break falls into one of the cases above, so this is reached only when there is none, as
  // in a list that is one curve all round.
  return 0;
}

SpanShape SpanWeight(const VertexList& list, double tolerance, std::int32_t a, std::int32_t last,
                     int noise_class) {
  const std::int32_t n = list.count;
  // Equal ends become a full turn, which is how a ring of one curve gets its weight.
  std::int64_t b = last;
  while (b <= a) b += n;
  double turn = 0.0;
  double length = 0.0;
  for (std::int64_t k = a - 1; k <= b; ++k) {
    const DirectionCode d0 = list.D(k);
    const DirectionCode d1 = list.D(k + 1);
    int d = DirectionDistance(d0 - d1);
    // A right angle between two axis edges counts like a reversal, the largest turn there is.
    if (d == 2 && IsAxisCode(d0) && IsAxisCode(d1)) d = 4;
    turn += d;
    length += list.L(k);
  }
  const double span = static_cast<double>(b - a + 1);
  const int mean_turn = RoundToShort(turn / span);
  const double mean = length / span;
  // The turn is rounded first, so the weight changes in steps of 0.425. A rounded turn of 1 with a
  // mean edge of five tolerances and noise class 2 gives 0.425 + 0.4 = 0.825.
  double weight = mean_turn * 1.7 / 4;
  if (3.5 * tolerance > mean) {
    weight += 0.2;
  } else if (7 * tolerance > mean) {
    weight += 0.4;
  } else {
    weight += 0.6;
  }
  if (noise_class == 3) {
    weight += 0.2;
  } else if (noise_class == 1) {
    weight -= 0.2;
  }
  // The lower bound matters for a nearly straight span: no turn, short edges and noise class 1
  // would come to 0.
  return {std::clamp(weight, 0.2, 2.5), mean};
}

Result<std::vector<SpanRecord>> ClassifyVertices(const ClassOptions& options,
                                                 const VertexList& list) {
  if (list.lengths.empty() || list.angles.empty() || list.codes.empty() || list.senses.empty())
    return Code::kUndecided;
  const std::int32_t n = list.count;
  std::vector<VC> classes(static_cast<std::size_t>(n), VC::kNone);
  if (options.closed) {
    std::int32_t start = 0;
    for (std::int32_t i = 0; i < n; ++i) {
      // Each class depends on the one before, which a ring does not have at its start. A vertex
      // that gets the same class after a curve and after a break is a start where the assumed
      // break makes no difference; without one the round starts at 0.
      const VC after_curve = ClassifyVertex(options, list, C, i);
      if (after_curve == ClassifyVertex(options, list, B, i) && after_curve != T) {
        start = i;
        break;
      }
    }
    VC previous = B;
    for (std::int64_t k = start; k < start + n; ++k) {
      previous = ClassifyVertex(options, list, previous, WrapVertex(k, n));
      At(classes, k) = previous;
    }
  } else {
    VC previous = B;
    for (std::int32_t i = 1; i < n - 1; ++i) {
      previous = ClassifyVertex(options, list, previous, i);
      classes[static_cast<std::size_t>(i)] = previous;
    }
    // The ends of an open list always break, so its first span starts at vertex 0 and the walk
    // never meets a curve vertex there.
    classes.front() = B;
    classes.back() = B;
  }
  ApplyClassRules(classes, options.closed);

  std::vector<SpanRecord> spans;
  const std::int32_t s = options.closed ? FindSpanStart(classes) : 0;
  const auto shape = [&](SpanRecord& span, std::int64_t to) {
    const SpanShape weight =
        SpanWeight(list, options.tolerance, span.first, WrapVertex(to, n), options.noise_class);
    span.weight = weight.weight;
    span.mean_edge = weight.mean_edge;
  };
  // No break anywhere: the ring becomes a single curved span with equal ends.
  if (At(classes, s) == C) {
    SpanRecord span{SpanKind::kCurved, s, s, list.A(s)};
    shape(span, s + n);
    spans.push_back(span);
    return spans;
  }
  SpanWalk walk{classes, options.closed, n, s, s};
  // For a ring with classes B C C B B T T B and start 0 this gives a curve from 0 to 3, a line
  // from 3 to 5, the short straight from 5 to 6 and a line from 6 back to 0.
  while (walk.q < s + n && (options.closed || walk.q != n - 1)) {
    const std::int32_t first = WrapVertex(walk.q, n);
    const VC c = At(classes, walk.q);
    ++walk.q;
    Result<SpanRecord> span = options.closed && walk.q == s + n ? walk.Close(c) : walk.Walk(c);
    // A sequence the walk cannot read gives up the whole list; the spans found so far are not
    // returned.
    if (!span) return span.code();
    span->first = first;
    // The walk's positions may lie beyond n, and the angle is looked up with the wrapped number.
    span->last = WrapVertex(span->last, n);
    span->end_angle = list.A(span->last);
    if (span->kind == SpanKind::kLine) {
      span->weight = 1.0;
    } else {
      shape(*span, span->last);
    }
    spans.push_back(*span);
  }
  return spans;
}

}  // namespace kelvra
