/*
 * Decides, for a place in a closed chain, which small pattern begins there and how many moves it
 * takes. Each move is reduced to one turn bit, and a sliding window of these bits picks the
 * longest matching pattern from a table built at compile time. That pattern's tests then compare
 * the run lengths around the place, and a failed test hands over to a shorter pattern until one
 * passes or a plain move is left. A caller has to shift the window by as many moves as it advances
 * its position, so that bits and runs describe the same moves. The last functions move a point
 * along the chain.
 */
#include "kelvra/tracing/chains/turn_patterns.h"

#include <array>

namespace kelvra {

namespace {

constexpr unsigned kWindowBits = 8;
constexpr std::uint16_t kLowByte = 0xFF;

struct Pattern {
  std::uint8_t bits;
  TurnCase found;
};

/// The patterns of each length, written from the window's bit 7 down.
constexpr std::array<Pattern, 2> kEightTurns = {
    {{0b01100110, TurnCase::k2}, {0b10011001, TurnCase::k1}}};
constexpr std::array<Pattern, 2> kFiveTurns = {{{0b01010, TurnCase::k4}, {0b10101, TurnCase::k3}}};
constexpr std::array<Pattern, 6> kFourTurns = {{{0b0010, TurnCase::k11},
                                                {0b0100, TurnCase::k9},
                                                {0b0110, TurnCase::k7},
                                                {0b1001, TurnCase::k6},
                                                {0b1011, TurnCase::k8},
                                                {0b1101, TurnCase::k10}}};
constexpr std::array<Pattern, 6> kThreeTurns = {{{0b001, TurnCase::k16},
                                                 {0b010, TurnCase::k12},
                                                 {0b011, TurnCase::k15},
                                                 {0b100, TurnCase::k14},
                                                 {0b101, TurnCase::k13},
                                                 {0b110, TurnCase::k17}}};
// Indexed by the first two turns themselves: 00, 01, 10, 11. It has an entry for each value, so a
// window that matches nothing longer, such as one starting 000 or 111, still gets a case.
constexpr std::array<TurnCase, 4> kTwoTurns = {TurnCase::k21, TurnCase::k19, TurnCase::k18,
                                               TurnCase::k20};

template <std::size_t N>
constexpr TurnCase Match(const std::array<Pattern, N>& patterns, unsigned window, unsigned length) {
  // Brings the first `length` turns down to the low bits, where the patterns are written. For the
  // window 01011010 and length 3 this gives 010, which is case 12; its first eight, five and four
  // turns match no longer pattern.
  const unsigned leading = window >> (kWindowBits - length);
  for (const Pattern& pattern : patterns) {
    if (pattern.bits == leading) return pattern.found;
  }
  return TurnCase::kNone;
}

/// The case of a window's low byte, trying the patterns of the mode's length and every shorter
/// one, longest first.
constexpr TurnCase MatchWindow(unsigned w, int mode) {
  TurnCase found = TurnCase::kNone;
  if (mode >= 8) found = Match(kEightTurns, w, 8);
  if (found == TurnCase::kNone && mode >= 5) found = Match(kFiveTurns, w, 5);
  if (found == TurnCase::kNone && mode >= 4) found = Match(kFourTurns, w, 4);
  if (found == TurnCase::kNone && mode >= 3) found = Match(kThreeTurns, w, 3);
  if (found == TurnCase::kNone) found = kTwoTurns[w >> (kWindowBits - 2)];
  return found;
}

/// The modes that match differently, longest first: 8 and more, 5 to 7, 4, 3, 2 and less.
constexpr std::array<int, 5> kModes = {8, 5, 4, 3, 2};

// Finds the first row whose mode is not above the given one: mode 6 takes the row of 5, and a mode
// below 2 stays in the last row.
constexpr std::size_t ModeRow(int mode) {
  std::size_t row = 0;
  while (row + 1 < kModes.size() && mode < kModes[row]) ++row;
  return row;
}

/// Every window's case in every mode, so that classifying is one look-up.
constexpr auto kCaseOfWindow = [] {
  std::array<std::array<TurnCase, kLowByte + 1>, kModes.size()> cases{};
  for (std::size_t row = 0; row < kModes.size(); ++row) {
    for (unsigned w = 0; w <= kLowByte; ++w) cases[row][w] = MatchWindow(w, kModes[row]);
  }
  return cases;
}();

/// What the cascade reads of a case: the most turns it may have at a level (it is allowed while
/// level < limit), where it hands over when its tests fail (kNone ends the cascade), and whether
/// it leads its pair (odd cases, and 13, whose partner is 12).
struct CaseStep {
  std::int8_t limit = 0;
  TurnCase fallback = TurnCase::kNone;
  bool leader = false;
};

// Each fallback is a shorter beginning of the same pattern, so the window need not be matched
// again: 10011001 (case 1) goes to 1001 (6), 100 (14) and 10 (18). A limit is the pattern's length
// plus one, so limits fall along the way, and a level that refuses one case would refuse its
// fallbacks too.
constexpr std::array<CaseStep, 22> kCaseSteps = [] {
  std::array<CaseStep, 22> steps{};
  const auto set = [&](TurnCase c, int limit, TurnCase fallback, bool leader) {
    steps[static_cast<std::size_t>(c)] = {static_cast<std::int8_t>(limit), fallback, leader};
  };
  set(TurnCase::k1, 9, TurnCase::k6, true);  // e <= 8
  set(TurnCase::k2, 9, TurnCase::k7, false);
  set(TurnCase::k3, 6, TurnCase::k13, true);  // e <= 5
  set(TurnCase::k4, 6, TurnCase::k12, false);
  set(TurnCase::k6, 5, TurnCase::k14, true);
  set(TurnCase::k7, 5, TurnCase::k15, false);
  set(TurnCase::k8, 5, TurnCase::k13, true);
  set(TurnCase::k9, 5, TurnCase::k12, false);
  set(TurnCase::k10, 5, TurnCase::k17, true);
  set(TurnCase::k11, 5, TurnCase::k16, false);
  set(TurnCase::k12, 4, TurnCase::k19, false);
  set(TurnCase::k13, 4, TurnCase::k18, true);
  set(TurnCase::k14, 4, TurnCase::k18, false);
  set(TurnCase::k15, 4, TurnCase::k19, false);
  set(TurnCase::k16, 4, TurnCase::k21, false);
  set(TurnCase::k17, 4, TurnCase::k20, false);
  set(TurnCase::k18, 3, TurnCase::kNone, false);  // e < 3, that is e <= 2
  set(TurnCase::k19, 3, TurnCase::kNone, false);
  set(TurnCase::k20, 3, TurnCase::kNone, false);
  set(TurnCase::k21, 3, TurnCase::kNone, false);
  return steps;
}();

const CaseStep& StepOf(TurnCase c) { return kCaseSteps[static_cast<std::size_t>(c)]; }
// The leaders are cases 1, 3, 6, 8, 10 and 13. The partner of each has the same pattern with every
// bit inverted, such as 1011 for case 8 and 0100 for case 9.
bool IsLeader(TurnCase c) { return StepOf(c).leader; }

using Run = std::int64_t;

/// The runs that a segment decision reads: those of moves p - 2 .. p + 7.
constexpr std::int64_t kFirstOffset = -2;
constexpr std::size_t kRunsRead = 10;

/// The cascade's tests over the runs at one move.
class SegmentRules {
 public:
  /// `runs` points at the run of move p - 2; the tests read up to the run of p + 7.
  SegmentRules(const SegmentContext& context, const ChainMove* runs)
      : a_(context.noise_level),
        x_(context.tolerance),
        class_(context.noise_class),
        outer_(context.chain_kind == ChainKind::kOuter),
        runs_(runs) {}

  /// The first rule set applies to odd cases (and 13, whose partner is 12) on an outer chain
  /// and to their partners on a hole; the second set otherwise.
  bool FirstSet(TurnCase c) const { return IsLeader(c) == outer_; }

  // Two one-pixel bumps in a row: the four side runs must be 1, and the outer runs f and r(7) must
  // outweigh the ones between. With f = r(7) = 10, h = r(5) = 2 and m = 3, T = 40 is below O = 49,
  // but A = 46 is above B = 36, so both sets pass.
  MoveKind Case1And2(bool first) const {
    if (g() != 1 || l() != 1 || r(4) != 1 || r(6) != 1) return MoveKind::kPlain;
    const Run T = 2 * (f() + r(7));
    const Run O = 7 * (m() + h() + r(5));
    const Run A = 2 * (f() + m() + r(7));
    const Run B = 9 * (h() + r(5));
    const bool pass = first ? r(7) >= r(5) && f() >= h() && !(T < O && A < B)
                            : r(7) > r(5) && f() > h() && (T > O || A > B);
    return pass ? MoveKind::kTwoPixelBumps : MoveKind::kPlain;
  }

  // A stair of two one-pixel steps between two long runs. At noise levels 1 and 2, runs of 6 and
  // 11 just reach the limits 6 and 17, which passes the first set but not the second, as that one
  // wants more than each limit. Level 3 lowers them to 4 and 15.
  MoveKind Case3And4(bool first) const {
    if (a_ == 0 || g() != 1 || h() != 1 || l() != 1 || m() != 1) return MoveKind::kPlain;
    const Run t = a_ == 3 ? 4 : 6;
    const Run s = a_ == 3 ? 15 : 17;
    const bool pass =
        first ? f() >= t && r(4) >= t && f() + r(4) >= s : f() > t && r(4) > t && f() + r(4) > s;
    return pass ? MoveKind::kTwoStepCorner : MoveKind::kPlain;
  }

  // A bump or notch of width h with sides g and l. For class 1 its neighbours f and m must
  // together reach 5 h, otherwise 11/3 h: with h = 4, f = 7 and m = 8 the first set compares 45
  // with 44 and passes. The two alternatives accept a bump with long runs on one side alone, at
  // least 4.5 h together.
  MoveKind Case6And7(bool first) const {
    const Run P = (class_ == 1 ? 1 : 3) * (f() + m());
    const Run R = class_ == 1 ? 5 : 11;
    const Run q2 = r(-2);
    if (g() == 1 && l() == 1) {
      const bool pixel_bump =
          first ? (P >= h() * R && 2 * m() >= h() && 2 * f() >= h()) ||
                      (q2 >= 2 * h() && m() >= 2 * h() && 2 * (m() + q2) >= 9 * h()) ||
                      (r(4) >= 2 * h() && f() >= 2 * h() && 2 * (f() + r(4)) >= 9 * h())
                : (h() * R < P && h() < 2 * m() && h() < 2 * f()) ||
                      (2 * h() < q2 && 2 * h() < m() && 9 * h() < 2 * (m() + q2)) ||
                      (2 * h() < r(4) && 2 * h() < f() && 9 * h() < 2 * (f() + r(4)));
      if (pixel_bump) return MoveKind::kPixelBump;
    }
    // The sides are 1 and 2, so merging leaves a one-pixel step. Both rule sets use the same
    // strict limits: h = 2 with f = 7 and m = 8 passes, since 15 > 14.
    if (g() + l() == 3 && 3 * h() < m() && 3 * h() < f() && 7 * h() < f() + m()) {
      return MoveKind::kUnevenBump;
    }
    // The tolerance limits the height of a one-pixel-wide spike: at 1.0 the sides may be 1, at 1.5
    // up to 2. Sides of 2 also need f and m of at least 4 and a sum above 12.
    if (g() == l() && 2.0 * x_ > static_cast<double>(g()) && h() == 1 && 2 * l() <= m() &&
        2 * g() <= f() && 6 * g() < f() + m()) {
      return MoveKind::kSpike;
    }
    return MoveKind::kPlain;
  }

  // A small step g, h between the long runs f and l, with m the run after it. The ratio tests want
  // f and m long against h, and l long against g. In classes 1 and 2 with g = h = 1, the first set
  // takes f = l = 3 with m = 3, or with m = 2 at noise level 3.
  MoveKind Case8And9(bool first) const {
    if (a_ == 0) return MoveKind::kPlain;
    const bool ratio_allowed =
        g() == 1 || h() == 1 || (g() == 2 && h() == 2 && (first ? U() >= W() : W() < U()));
    if (ratio_allowed) {
      const bool ratio = first
                             ? Y() >= W() && S() * l() >= g() * V() && f() + l() >= 3 * (g() + h())
                             : W() < Y() && g() * V() < S() * l() && 3 * (g() + h()) < f() + l();
      if (ratio) {
        const bool pass = first ? (a_ <= 2 && U() >= W()) || (a_ == 3 && 2 * m() >= Q())
                                : (a_ <= 2 && W() < U()) || (a_ == 3 && Q() < 2 * m());
        if (pass) return MoveKind::kStepBeforeTurn;
      }
    }
    // A step of one pixel each way gets a second, looser try: f or l may be 2 if their sum reaches
    // 6, and m may be as short as 2, or 1 at noise level 3. The second set needs more than each of
    // these.
    if (g() == 1 && h() == 1) {
      const bool pass = first ? f() >= 2 * h() && l() >= 2 * g() && f() + l() >= 3 * (g() + h()) &&
                                    ((m() >= 2 * h() && a_ <= 2) || (m() >= h() && a_ == 3))
                              : 2 * h() < f() && 2 * g() < l() && 3 * (g() + h()) < f() + l() &&
                                    ((2 * h() < m() && a_ < 3) || (h() < m() && a_ == 3));
      if (pass) return MoveKind::kStepBeforeTurn;
    }
    return MoveKind::kPlain;
  }

  // The tests of cases 8 and 9 read from the other end: m takes the place of f, and g and l change
  // places. Here the small step is h, l, and f is the run that has to confirm it.
  MoveKind Case10And11(bool first) const {
    if (a_ == 0) return MoveKind::kPlain;
    const Run E = g() + m();
    const Run D = 3 * h() + 3 * l();
    const bool ratio_allowed =
        l() == 1 || h() == 1 || (l() == 2 && h() == 2 && (first ? Y() >= W() : W() < Y()));
    if (ratio_allowed) {
      const bool ratio = first ? U() >= W() && S() * g() >= l() * V() && E >= D
                               : W() < U() && l() * V() < S() * g() && D < E;
      if (ratio) {
        const bool pass = first ? (a_ <= 2 && Y() >= W()) || (a_ == 3 && 2 * f() >= Q())
                                : (a_ <= 2 && W() < Y()) || (a_ == 3 && Q() < 2 * f());
        if (pass) return MoveKind::kStepAfterTurn;
      }
    }
    if (l() == 1 && h() == 1) {
      const bool pass = first ? m() >= 2 * h() && g() >= 2 * l() && E >= D &&
                                    ((f() >= 2 * h() && a_ <= 2) || (f() >= h() && a_ == 3))
                              : 2 * h() < m() && 2 * l() < g() && D < E &&
                                    ((2 * h() < f() && a_ <= 2) || (h() < f() && a_ == 3));
      if (pass) return MoveKind::kStepAfterTurn;
    }
    return MoveKind::kPlain;
  }

  // Below noise level 3 the limits are f >= 3.5 h, l >= 3.5 g and f + l >= 4 (g + h), doubled
  // where needed to stay in whole numbers. With g = h = 1, runs of 4 and 4 pass the first set,
  // while the second needs 5 and 4. Level 3 asks for 3, 3 and 3.5 times, so 3 and 4 are enough.
  MoveKind Case12And13(bool first) const {
    if (a_ == 0 || (g() != 1 && h() != 1)) return MoveKind::kPlain;
    const Run k = a_ != 3 ? 1 : 0;
    const Run F = f() * (k + 1);
    const Run H = h() * (a_ != 3 ? 7 : 3);
    const Run L = l() * (k + 1);
    const Run G = g() * (a_ != 3 ? 7 : 3);
    const Run I = (f() + l()) * (a_ != 3 ? 1 : 2);
    const Run K = (g() + h()) * (a_ != 3 ? 4 : 7);
    const bool pass = first ? F >= H && L >= G && I >= K : H < F && G < L && K < I;
    return pass ? MoveKind::kOneStepCorner : MoveKind::kPlain;
  }

  // A single corner pixel between runs of at least 3 that together reach 8. These cases have one
  // rule set for outer chains and holes, and class 1 chains are left as they are.
  bool LongStepTests() const {
    return class_ != 1 && g() == 1 && h() == 1 && 2 * h() < f() && 2 * g() < l() &&
           f() + l() >= 4 * (g() + h());
  }

  bool BumpTests() const { return g() == 1 || h() == 1 || (g() == 2 && h() == 2 && class_ != 1); }

 private:
  Run r(std::int64_t offset) const { return runs_[offset - kFirstOffset].run; }
  Run f() const { return r(-1); }
  Run g() const { return r(0); }
  Run h() const { return r(1); }
  Run l() const { return r(2); }
  Run m() const { return r(3); }

  // The weights of the step ratios, by the noise class, and the products they make.
  Run S() const { return class_ == 3 ? 1 : 2; }
  // V over S is the ratio a long run must reach against a short one: 2 for class 3 and 2.5 for the
  // others. Multiplying both sides keeps the comparison in whole numbers.
  Run V() const { return class_ == 3 ? 2 : 5; }
  Run Q() const { return 3 * h(); }
  Run U() const { return m() * S(); }
  Run W() const { return h() * V(); }
  Run Y() const { return f() * S(); }

  int a_;
  double x_;
  int class_;
  bool outer_;
  const ChainMove* runs_;
};

/// The kind and moves that case `c` decides when its tests pass; a plain move when they fail.
template <TurnCase c>
SegmentDecision TryCase(const SegmentRules& rules) {
  // Cases 14 to 21 have no second rule set and do not use this.
  const bool first = rules.FirstSet(c);
  if constexpr (c == TurnCase::k1 || c == TurnCase::k2) return {rules.Case1And2(first), 8};
  if constexpr (c == TurnCase::k3 || c == TurnCase::k4) return {rules.Case3And4(first), 5};
  if constexpr (c == TurnCase::k6 || c == TurnCase::k7) return {rules.Case6And7(first), 4};
  // The pattern has four turns but the segment takes three moves: m is tested, not merged, and
  // stays free to open the next segment. The count must match what the merging of that kind
  // writes.
  if constexpr (c == TurnCase::k8 || c == TurnCase::k9) return {rules.Case8And9(first), 3};
  if constexpr (c == TurnCase::k10 || c == TurnCase::k11) return {rules.Case10And11(first), 4};
  if constexpr (c == TurnCase::k12 || c == TurnCase::k13) return {rules.Case12And13(first), 3};
  if constexpr (c == TurnCase::k14 || c == TurnCase::k15) {
    return {rules.LongStepTests() ? MoveKind::kCornerPixelBefore : MoveKind::kPlain, 3};
  }
  if constexpr (c == TurnCase::k16 || c == TurnCase::k17) {
    return {rules.LongStepTests() ? MoveKind::kCornerPixelAfter : MoveKind::kPlain, 3};
  }
  if constexpr (c == TurnCase::k18) {
    return {rules.BumpTests() ? MoveKind::kBumpUp : MoveKind::kPlain, 1};
  }
  if constexpr (c == TurnCase::k19) {
    return {rules.BumpTests() ? MoveKind::kBumpDown : MoveKind::kPlain, 1};
  }
  if constexpr (c == TurnCase::k20) return {MoveKind::kLongTurnUp, 1};
  if constexpr (c == TurnCase::k21) return {MoveKind::kLongTurnDown, 1};
}

/// The cascade from case `c`, unrolled at compile time: each case and its fallbacks are direct
/// code, so a decision takes one dispatch on the pattern and no jump per fallback.
template <TurnCase c>
SegmentDecision CascadeFrom(int level, const SegmentRules& rules) {
  constexpr CaseStep step = kCaseSteps[static_cast<std::size_t>(c)];
  // With level 4, case 6 (limit 5) is tried, but its fallback 14 (limit 4) returns a plain move
  // untested.
  if (level >= step.limit) return {};
  const SegmentDecision decided = TryCase<c>(rules);
  if (decided.kind != MoveKind::kPlain) return decided;
  if constexpr (step.fallback == TurnCase::kNone) {
    return {};
  } else {
    return CascadeFrom<step.fallback>(level, rules);
  }
}

// `runs` must point at ten readable moves beginning at p - 2. The two-turn cases have to stay the
// highest numbers of the enumeration, since one comparison separates them from the rest.
SegmentDecision Cascade(const SegmentContext& context, TurnCase pattern, const ChainMove* runs) {
  const SegmentRules rules(context, runs);
  const int level = context.level;
  // The two-turn cases decide most moves, with a test or none, and end the cascade: they are
  // taken apart by plain branches before the longer patterns are dispatched.
  if (pattern >= TurnCase::k18) {
    if (pattern == TurnCase::k21) return CascadeFrom<TurnCase::k21>(level, rules);
    if (pattern == TurnCase::k20) return CascadeFrom<TurnCase::k20>(level, rules);
    if (pattern == TurnCase::k19) return CascadeFrom<TurnCase::k19>(level, rules);
    return CascadeFrom<TurnCase::k18>(level, rules);
  }
  switch (pattern) {
    case TurnCase::k17:
      return CascadeFrom<TurnCase::k17>(level, rules);
    case TurnCase::k16:
      return CascadeFrom<TurnCase::k16>(level, rules);
    case TurnCase::k15:
      return CascadeFrom<TurnCase::k15>(level, rules);
    case TurnCase::k14:
      return CascadeFrom<TurnCase::k14>(level, rules);
    case TurnCase::k13:
      return CascadeFrom<TurnCase::k13>(level, rules);
    case TurnCase::k12:
      return CascadeFrom<TurnCase::k12>(level, rules);
    case TurnCase::k11:
      return CascadeFrom<TurnCase::k11>(level, rules);
    case TurnCase::k10:
      return CascadeFrom<TurnCase::k10>(level, rules);
    case TurnCase::k9:
      return CascadeFrom<TurnCase::k9>(level, rules);
    case TurnCase::k8:
      return CascadeFrom<TurnCase::k8>(level, rules);
    case TurnCase::k7:
      return CascadeFrom<TurnCase::k7>(level, rules);
    case TurnCase::k6:
      return CascadeFrom<TurnCase::k6>(level, rules);
    case TurnCase::k4:
      return CascadeFrom<TurnCase::k4>(level, rules);
    case TurnCase::k3:
      return CascadeFrom<TurnCase::k3>(level, rules);
    case TurnCase::k2:
      return CascadeFrom<TurnCase::k2>(level, rules);
    case TurnCase::k1:
      return CascadeFrom<TurnCase::k1>(level, rules);
    default:
      return {};
  }
}

}  // namespace

// One flag for each move, for the turn from the move before it; the first move is compared with
// the last because the chain is closed.
std::vector<std::uint8_t> TurnFlags(const std::vector<ChainMove>& moves) {
  std::vector<std::uint8_t> turns(moves.size());
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const ChainMove& before = moves[i == 0 ? moves.size() - 1 : i - 1];
    const int d = static_cast<int>(moves[i].direction) - static_cast<int>(before.direction);
    // True when the direction code grows by 1 to 4, counted modulo 8. From code 6 to 0 the
    // difference is -6, which counts as 2 and gives 1; from 0 to 6 it gives 0, as does going
    // straight on.
    turns[i] = (d > 0 && d < 5) || (d >= -7 && d < -3) ? 1 : 0;
  }
  return turns;
}

// Afterwards bit 7 holds the turn into move `from`, and `next` is the first move not yet in the
// window.
TurnWindow TurnWindow::At(const std::vector<std::uint8_t>& turns, std::int64_t from) {
  TurnWindow window;
  window.next = from;
  window.Shift(turns, kWindowBits);
  return window;
}

// Takes the turns in one at a time and wraps at either end, so `next` may also be negative on
// entry.
void TurnWindow::ShiftRound(const std::vector<std::uint8_t>& turns, std::int64_t count) {
  const auto n = static_cast<std::int64_t>(turns.size());
  unsigned window = bits;
  std::int64_t at = next;
  for (std::int64_t k = 0; k < count; ++k) {
    if (at < 0 || at >= n) at = WrapIndex(at, n);
    window = window << 1 | turns[static_cast<std::size_t>(at)];
    ++at;
  }
  // The cut to 16 bits keeps eight turns already passed above the eight still to be matched;
  // stepping back relies on them.
  bits = static_cast<std::uint16_t>(window);
  next = WrapIndex(at, n);
}

TurnWindow TurnWindow::Back(std::int64_t count) const {
  TurnWindow back = *this;
  // Stepping back by up to 8 finds a full low byte again if 16 turns have been shifted in; further
  // back, zeros enter it. From 16 on no bit is left, and the test also avoids a shift wider than
  // the type.
  back.bits = static_cast<std::uint16_t>(count >= 16 ? 0 : bits >> count);
  back.next = next - count;
  return back;
}

TurnCase ClassifyTurnPattern(std::uint16_t window, int mode) {
  return kCaseOfWindow[ModeRow(mode)][window & kLowByte];
}

SegmentDecision ClassifyRunSegment(const SegmentContext& context, TurnCase pattern,
                                   const MoveRing& moves, std::int64_t p) {
  // The runs can be read in place when all ten lie inside the list. With 20 moves that holds for p
  // from 2 to 12; any other p needs the copy.
  const std::int64_t first = p + kFirstOffset;
  if (first >= 0 && first + static_cast<std::int64_t>(kRunsRead) <= moves.size()) {
    return Cascade(context, pattern, moves.moves().data() + first);
  }
  // Round the seam the runs are gathered; elsewhere they are read where they lie.
  std::array<ChainMove, kRunsRead> gathered;
  const ChainMove* ring = moves.moves().data();
  const std::int64_t n = moves.size();
  if (n == 0) return {};
  std::int64_t at = WrapIndex(first, n);
  for (ChainMove& run : gathered) {
    run = ring[at];
    // A chain of fewer than ten moves goes round more than once here, so the same move can stand
    // in several places.
    if (++at == n) at = 0;
  }
  return Cascade(context, pattern, gathered.data());
}

void AdvancePoint(ChainDirection direction, host::Point2D& point, double run) {
  switch (direction) {
    case ChainDirection::kRight:
      point.x += run;
      break;
    case ChainDirection::kUp:
      // Up lowers y because rows are counted from the top of the image.
      point.y -= run;
      break;
    case ChainDirection::kLeft:
      point.x -= run;
      break;
    case ChainDirection::kDown:
      point.y += run;
      break;
    default:
      break;
  }
}

void AdvanceAlongMoves(const MoveRing& moves, std::int64_t from, std::int64_t to,
                       host::Point2D& point) {
  // Move `from` is included and move `to` is not. With 12 moves, from 10 to 2 walks moves 10, 11,
  // 0 and 1. From 0 to 12 walks none, since 12 wraps to 0; a full round of a closed chain would
  // end at the same point anyway.
  const std::int64_t end = WrapIndex(to, moves.size());
  for (std::int64_t i = WrapIndex(from, moves.size()); i != end;
       i = WrapIndex(i + 1, moves.size())) {
    AdvancePoint(moves.direction(i), point, static_cast<double>(moves.run(i)));
  }
}

}  // namespace kelvra
