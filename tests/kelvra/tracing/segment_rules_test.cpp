// The segment classifier against a plain reading of its rules: the cascade walked one case at a
// time from a table of fallbacks, each case's tests evaluated in full. Over many rings of runs,
// every pattern case, noise setting and chain kind, the classifier must decide the same kind and
// the same number of moves, round the seam as well as inside the ring.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "kelvra/tracing/chains/turn_patterns.h"

namespace kelvra {
namespace {

namespace plain {

/// Kinds and decisions as the rule table writes them, by number.
using Kind = int;
// The default, kind 0 with one move, is what the cascade returns when no case decides. Kind 0 also
// marks a failed case inside the cascade, and its moves are then ignored.
struct Decision {
  Kind kind = 0;
  std::int64_t moves = 1;
};

constexpr unsigned kWindowBits = 8;
// Only the low byte of a window takes part. The shifts below rely on this mask: a bit left above
// bit 7 would stay in the shifted value and spoil each comparison.
constexpr std::uint16_t kLowByte = 0xFF;

// The bits are right-aligned and carry no length of their own; the length is given to Match along
// with the table.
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
// Indexed directly by the window's top two bits: 00 gives k21, 01 k19, 10 k18 and 11 k20. All four
// values are present, so this last table cannot miss.
constexpr std::array<TurnCase, 4> kTwoTurns = {TurnCase::k21, TurnCase::k19, TurnCase::k18,
                                               TurnCase::k20};

template <std::size_t N>
TurnCase Match(const std::array<Pattern, N>& patterns, unsigned window, unsigned length) {
  // Brings the first `length` turns down to bit 0. With window 0b01010111 and length 5 the shift
  // is 3 and leaves 0b01010, which is k4 in the table of five turns.
  const unsigned leading = window >> (kWindowBits - length);
  for (const Pattern& pattern : patterns) {
    if (pattern.bits == leading) return pattern.found;
  }
  return TurnCase::kNone;
}

/// What the cascade reads of a case: the most turns it may have at a level (it is allowed while
/// level < limit), where it hands over when its tests fail (kNone ends the cascade), and whether
/// it leads its pair (odd cases, and 13, whose partner is 12).
struct CaseStep {
  // An entry that the table never sets keeps limit 0, so the cascade stops there at any level from
  // 0 up.
  std::int8_t limit = 0;
  TurnCase fallback = TurnCase::kNone;
  bool leader = false;
};

// Limits fall strictly along every fallback, for example k1 (9), k6 (5), k14 (4), k18 (3). The
// cascade therefore cannot loop, and once a level is too high for one case it is too high for all
// that follow.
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
bool IsLeader(TurnCase c) { return StepOf(c).leader; }

using Run = std::int64_t;

/// The cascade's tests over the runs at one move.
class SegmentRules {
 public:
  // Takes any p, negative or past the end. In the direct branch the object points into the ring's
  // own storage, so the ring must outlive it.
  SegmentRules(const SegmentContext& context, const MoveRing& moves, std::int64_t p)
      : a_(context.noise_level),
        x_(context.tolerance),
        class_(context.noise_class),
        outer_(context.chain_kind == ChainKind::kOuter) {
    const std::int64_t first = p + kFirstOffset;
    if (first >= 0 && first + static_cast<std::int64_t>(kRunsRead) <= moves.size()) {
      runs_ = moves.moves().data() + first;
    } else {
      // Round the seam the runs are gathered; elsewhere they are read where they lie.
      for (std::size_t k = 0; k < kRunsRead; ++k) {
        // A short ring repeats within the window: with a single move, all ten entries are that
        // move.
        wrapped_[k] = moves.at(first + static_cast<std::int64_t>(k));
      }
      // The pointer now leads into this object's own array, so it holds only while the object
      // stays where it is. TryCase takes the rules by reference for that reason too.
      runs_ = wrapped_.data();
    }
    // V / S is the ratio a long run must reach against a short one: 2 for class 3, 2.5 otherwise.
    // Cross-multiplying keeps it in integers. With h = 2 and m = 5, U and W are 5 and 4 in class 3
    // but 10 and 10 in the others, a tie that only the first rule set accepts.
    S = class_ == 3 ? 1 : 2;
    V = class_ == 3 ? 2 : 5;
    // From here on the values read the runs through runs_, so they must follow the branch that
    // sets it.
    Q = 3 * h();
    U = m() * S;
    W = h() * V;
    Y = f() * S;
  }

  /// The first rule set applies to odd cases (and 13, whose partner is 12) on an outer chain
  /// and to their partners on a hole; the second set otherwise.
  bool FirstSet(TurnCase c) const { return IsLeader(c) == outer_; }

  Kind Case1And2(bool first) const {
    if (g() != 1 || l() != 1 || r(4) != 1 || r(6) != 1) return 0;
    const Run T = 2 * (f() + r(7));
    const Run O = 7 * (m() + h() + r(5));
    const Run A = 2 * (f() + m() + r(7));
    const Run B = 9 * (h() + r(5));
    // The two sets differ only on ties. With f and r(7) at 4 and h, m and r(5) at 1, T = 16 is
    // below O = 21 but A = 18 equals B = 18: the first set passes, the second fails.
    const bool pass = first ? r(7) >= r(5) && f() >= h() && !(T < O && A < B)
                            : r(7) > r(5) && f() > h() && (T > O || A > B);
    return pass ? 13 : 0;
  }

  Kind Case3And4(bool first) const {
    if (a_ == 0 || g() != 1 || h() != 1 || l() != 1 || m() != 1) return 0;
    // At noise level 3 the two outer runs need 4 each and 15 together, otherwise 6 and 17. Runs of
    // 4 and 11 at level 3 pass the first set; the strict second set needs at least 5 and 11.
    const Run t = a_ == 3 ? 4 : 6;
    const Run s = a_ == 3 ? 15 : 17;
    const bool pass =
        first ? f() >= t && r(4) >= t && f() + r(4) >= s : f() > t && r(4) > t && f() + r(4) > s;
    return pass ? 5 : 0;
  }

  Kind Case6And7(bool first) const {
    // P against h * R asks f + m for 5 times h in class 1 and 11/3 times h otherwise. With h = 3
    // that is a sum of 15 or of 11.
    const Run P = (class_ == 1 ? 1 : 3) * (f() + m());
    const Run R = class_ == 1 ? 5 : 11;
    // No other test reads this far back; it is why the window starts at p - 2.
    const Run q2 = r(-2);
    if (g() == 1 && l() == 1) {
      // Any one of three groups is enough: both neighbours of h together, or the pair on either
      // side reaching 4.5 times h. With h = 2, q2 = 4 and m = 5, the doubled sum 18 meets 9 * h =
      // 18 in the first set and fails the strict second.
      const bool kind8 =
          first ? (P >= h() * R && 2 * m() >= h() && 2 * f() >= h()) ||
                      (q2 >= 2 * h() && m() >= 2 * h() && 2 * (m() + q2) >= 9 * h()) ||
                      (r(4) >= 2 * h() && f() >= 2 * h() && 2 * (f() + r(4)) >= 9 * h())
                : (h() * R < P && h() < 2 * m() && h() < 2 * f()) ||
                      (2 * h() < q2 && 2 * h() < m() && 9 * h() < 2 * (m() + q2)) ||
                      (2 * h() < r(4) && 2 * h() < f() && 9 * h() < 2 * (f() + r(4)));
      if (kind8) return 8;
    }
    // One of g and l is 1 and the other 2. This test and the next are the same for both rule sets.
    if (g() + l() == 3 && 3 * h() < m() && 3 * h() < f() && 7 * h() < f() + m()) return 22;
    // The only use of the tolerance. When g and l are 1, these conditions already satisfy kind 8
    // above, so kind 23 needs g of 2 or more and hence a tolerance above 1.
    if (g() == l() && 2.0 * x_ > static_cast<double>(g()) && h() == 1 && 2 * l() <= m() &&
        2 * g() <= f() && 6 * g() < f() + m()) {
      return 23;
    }
    return 0;
  }

  Kind Case8And9(bool first) const {
    if (a_ == 0) return 0;
    // Two short runs of 2 are admitted only if m is also long enough against h; anything larger
    // needs the other run to be 1.
    const bool ratio_allowed =
        g() == 1 || h() == 1 || (g() == 2 && h() == 2 && (first ? U >= W : W < U));
    if (ratio_allowed) {
      const bool ratio = first ? Y >= W && S * l() >= g() * V && f() + l() >= 3 * (g() + h())
                               : W < Y && g() * V < S * l() && 3 * (g() + h()) < f() + l();
      if (ratio) {
        // The run m on the far side must reach the V / S ratio up to noise level 2, but only 1.5
        // times h at level 3.
        const bool pass = first ? (a_ <= 2 && U >= W) || (a_ == 3 && 2 * m() >= Q)
                                : (a_ <= 2 && W < U) || (a_ == 3 && Q < 2 * m());
        if (pass) return 6;
      }
    }
    // A second chance with a plain ratio of 2. With g = h = 1, f = 2, l = 4 and m = 2 in class 1,
    // Y = 4 misses W = 5 above, yet the first set passes here at noise level 1 or 2.
    if (g() == 1 && h() == 1) {
      const bool pass = first ? f() >= 2 * h() && l() >= 2 * g() && f() + l() >= 3 * (g() + h()) &&
                                    ((m() >= 2 * h() && a_ <= 2) || (m() >= h() && a_ == 3))
                              : 2 * h() < f() && 2 * g() < l() && 3 * (g() + h()) < f() + l() &&
                                    ((2 * h() < m() && a_ < 3) || (h() < m() && a_ == 3));
      if (pass) return 6;
    }
    return 0;
  }

  // The mirror image of Case8And9 about h: f changes places with m, and g with l. A change to the
  // conditions of one belongs in the other as well.
  Kind Case10And11(bool first) const {
    if (a_ == 0) return 0;
    const Run E = g() + m();
    const Run D = 3 * h() + 3 * l();
    const bool ratio_allowed =
        l() == 1 || h() == 1 || (l() == 2 && h() == 2 && (first ? Y >= W : W < Y));
    if (ratio_allowed) {
      const bool ratio =
          first ? U >= W && S * g() >= l() * V && E >= D : W < U && l() * V < S * g() && D < E;
      if (ratio) {
        const bool pass = first ? (a_ <= 2 && Y >= W) || (a_ == 3 && 2 * f() >= Q)
                                : (a_ <= 2 && W < Y) || (a_ == 3 && Q < 2 * f());
        if (pass) return 7;
      }
    }
    if (l() == 1 && h() == 1) {
      const bool pass = first ? m() >= 2 * h() && g() >= 2 * l() && E >= D &&
                                    ((f() >= 2 * h() && a_ <= 2) || (f() >= h() && a_ == 3))
                              : 2 * h() < m() && 2 * l() < g() && D < E &&
                                    ((2 * h() < f() && a_ <= 2) || (h() < f() && a_ == 3));
      if (pass) return 7;
    }
    return 0;
  }

  Kind Case12And13(bool first) const {
    if (a_ == 0 || (g() != 1 && h() != 1)) return 0;
    // Doubling f and l below allows a ratio of 3.5 in integers; at noise level 3 it is plainly 3.
    // With g = h = 1 the first set needs 4 and 4 at levels 1 and 2, while 3 and 4 are enough at
    // level 3.
    const Run k = a_ != 3 ? 1 : 0;
    const Run F = f() * (k + 1);
    const Run H = h() * (a_ != 3 ? 7 : 3);
    const Run L = l() * (k + 1);
    const Run G = g() * (a_ != 3 ? 7 : 3);
    const Run I = (f() + l()) * (a_ != 3 ? 1 : 2);
    const Run K = (g() + h()) * (a_ != 3 ? 4 : 7);
    const bool pass = first ? F >= H && L >= G && I >= K : H < F && G < L && K < I;
    return pass ? 4 : 0;
  }

  // Shared by cases 14 to 17 and strict on both chain kinds. Since g and h are 1, f and l must
  // each be at least 3 and make 8 together: 3 and 5 pass, 3 and 4 do not.
  bool LongStepTests() const {
    return class_ != 1 && g() == 1 && h() == 1 && 2 * h() < f() && 2 * g() < l() &&
           f() + l() >= 4 * (g() + h());
  }

  // Class 1 refuses a pair of twos; the other classes accept it.
  bool BumpTests() const { return g() == 1 || h() == 1 || (g() == 2 && h() == 2 && class_ != 1); }

 private:
  /// The runs at p - 2 .. p + 7, all that the tests read.
  static constexpr std::int64_t kFirstOffset = -2;
  static constexpr std::size_t kRunsRead = 10;

  // Offsets must stay within -2 to 7. Nothing checks them, so a test that reads further needs a
  // wider window first.
  Run r(std::int64_t offset) const { return runs_[offset - kFirstOffset].run; }
  Run f() const { return r(-1); }
  Run g() const { return r(0); }
  Run h() const { return r(1); }
  Run l() const { return r(2); }
  Run m() const { return r(3); }

  int a_;
  double x_;
  int class_;
  bool outer_;
  const ChainMove* runs_ = nullptr;
  std::array<ChainMove, kRunsRead> wrapped_;
  Run S = 0, V = 0, Q = 0, U = 0, W = 0, Y = 0;
};

/// The kind and moves that a case decides when its tests pass; kind 0 when they fail.
Decision TryCase(const SegmentRules& rules, TurnCase c) {
  // A leader on an outer chain and a partner on a hole both get the first set. Cases 14 to 21 do
  // not use it.
  const bool first = rules.FirstSet(c);
  switch (c) {
    case TurnCase::k1:
    case TurnCase::k2:
      return {rules.Case1And2(first), 8};
    case TurnCase::k3:
    case TurnCase::k4:
      return {rules.Case3And4(first), 5};
    case TurnCase::k6:
    case TurnCase::k7:
      return {rules.Case6And7(first), 4};
    case TurnCase::k8:
    case TurnCase::k9:
      return {rules.Case8And9(first), 3};
    case TurnCase::k10:
    case TurnCase::k11:
      return {rules.Case10And11(first), 4};
    case TurnCase::k12:
    case TurnCase::k13:
      return {rules.Case12And13(first), 3};
    case TurnCase::k14:
    case TurnCase::k15:
      return {rules.LongStepTests() ? 9 : 0, 3};
    case TurnCase::k16:
    case TurnCase::k17:
      return {rules.LongStepTests() ? 10 : 0, 3};
    case TurnCase::k18:
      return {rules.BumpTests() ? 1 : 0, 1};
    case TurnCase::k19:
      return {rules.BumpTests() ? 2 : 0, 1};
    case TurnCase::k20:
      // Cases 20 and 21 have no test, so a cascade that reaches them at a level below 3 always
      // decides.
      return {14, 1};
    case TurnCase::k21:
      return {15, 1};
    default:
      return {};
  }
}

// Tries the longest patterns the mode permits and then shorter ones. Window 0b01100110 gives k2 in
// mode 8, k7 in mode 5 (01100 is no pattern, 0110 is), k15 in mode 3 and k19 in mode 2.
TurnCase ClassifyTurnPattern(std::uint16_t window, int mode) {
  const unsigned w = window & kLowByte;
  TurnCase found = TurnCase::kNone;
  if (mode >= 8) found = Match(kEightTurns, w, 8);
  if (found == TurnCase::kNone && mode >= 5) found = Match(kFiveTurns, w, 5);
  if (found == TurnCase::kNone && mode >= 4) found = Match(kFourTurns, w, 4);
  if (found == TurnCase::kNone && mode >= 3) found = Match(kThreeTurns, w, 3);
  if (found == TurnCase::kNone) found = kTwoTurns[w >> (kWindowBits - 2)];
  return found;
}

Decision ClassifyRunSegment(const SegmentContext& context, TurnCase pattern, const MoveRing& moves,
                            std::int64_t p) {
  const SegmentRules rules(context, moves, p);
  for (TurnCase c = pattern; c != TurnCase::kNone; c = StepOf(c).fallback) {
    // At level 4, a start from k1 tries k1 and k6 and stops at k14, whose limit is 4; the result
    // is then kind 0 with one move.
    if (context.level >= StepOf(c).limit) break;
    const Decision decided = TryCase(rules, c);
    if (decided.kind != 0) return decided;
  }
  return {};
}

}  // namespace plain

TEST(SegmentRules, TurnPatternsMatchThePlainReading) {
  for (int mode = 0; mode <= 9; ++mode) {
    // Windows run to ten bits so that bits 8 and 9, which must not affect the result, are set as
    // well.
    for (unsigned window = 0; window < 0x400; ++window) {
      const auto bits = static_cast<std::uint16_t>(window);
      ASSERT_EQ(ClassifyTurnPattern(bits, mode), plain::ClassifyTurnPattern(bits, mode))
          << std::hex << window << " mode " << std::dec << mode;
    }
  }
}

/// Runs as a traced outline has them: mostly ones and twos, some short steps, a few long edges.
std::int32_t DrawRun(std::mt19937& random) {
  // The shares are 45, 20, 15, 15 and 5 in a hundred. Short runs dominate because most cases
  // require several runs of 1, and a run is never below 1.
  const auto roll = std::uniform_int_distribution<int>(0, 99)(random);
  if (roll < 45) return 1;
  if (roll < 65) return 2;
  if (roll < 80) return std::uniform_int_distribution<std::int32_t>(3, 6)(random);
  if (roll < 95) return std::uniform_int_distribution<std::int32_t>(7, 40)(random);
  return std::uniform_int_distribution<std::int32_t>(41, kLongestChainRun)(random);
}

TEST(SegmentRules, DecisionsMatchThePlainReadingOverManyRings) {
  constexpr std::array<TurnCase, 20> kCases = {
      TurnCase::k1,  TurnCase::k2,  TurnCase::k3,  TurnCase::k4,  TurnCase::k6,
      TurnCase::k7,  TurnCase::k8,  TurnCase::k9,  TurnCase::k10, TurnCase::k11,
      TurnCase::k12, TurnCase::k13, TurnCase::k14, TurnCase::k15, TurnCase::k16,
      TurnCase::k17, TurnCase::k18, TurnCase::k19, TurnCase::k20, TurnCase::k21};
  constexpr std::array<double, 4> kTolerances = {0.0, 0.6, 1.0, 2.6};
  // A fixed seed repeats the same generator output on every run; how the distributions map it is
  // up to the standard library.
  std::mt19937 random(20261230);
  // Indexed by kind, so it must reach past the highest, 23.
  std::array<int, 24> decided_kinds{};
  int compared = 0;
  for (int ring_index = 0; ring_index < 3000; ++ring_index) {
    // Rings shorter than the ten runs a decision reads wrap more than once.
    const int n = ring_index % 3 == 0 ? std::uniform_int_distribution<int>(1, 12)(random)
                                      : std::uniform_int_distribution<int>(13, 60)(random);
    std::vector<ChainMove> moves;
    moves.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      // The directions only fill the record: the plain rules read nothing but the runs, and the
      // pattern is passed in separately.
      moves.push_back({static_cast<ChainDirection>(2 * (i % 4)), DrawRun(random)});
    }
    const MoveRing ring(moves);
    // Callers ask at moves past either end of the ring as well.
    for (std::int64_t p = -3; p < n + 10; ++p) {
      for (const TurnCase pattern : kCases) {
        // Braced initialisers are evaluated left to right, so the order of the random draws is
        // fixed. The level is mostly 2 or 3, the two sides of the limit of cases 18 to 21; the
        // remaining draws cover 0 to 9, where 9 stops even k1.
        const SegmentContext context{
            std::uniform_int_distribution<int>(0, 3)(random),
            kTolerances[std::uniform_int_distribution<std::size_t>(0, 3)(random)],
            std::uniform_int_distribution<int>(1, 3)(random),
            random() % 2 == 0 ? ChainKind::kOuter : ChainKind::kHole,
            std::uniform_int_distribution<int>(0, 9)(random) < 7
                ? 2 + static_cast<int>(random() % 2)
                : std::uniform_int_distribution<int>(0, 9)(random)};
        const plain::Decision expected = plain::ClassifyRunSegment(context, pattern, ring, p);
        const SegmentDecision got = ClassifyRunSegment(context, pattern, ring, p);
        // A mismatch ends the test here, before the counts at the bottom are checked.
        ASSERT_EQ(static_cast<int>(got.kind), expected.kind)
            << "ring " << ring_index << " p " << p << " case " << static_cast<int>(pattern)
            << " noise " << context.noise_level << " class " << context.noise_class << " level "
            << context.level;
        ASSERT_EQ(got.moves, expected.moves) << "ring " << ring_index << " p " << p;
        ++decided_kinds[static_cast<std::size_t>(expected.kind)];
        ++compared;
      }
    }
  }
  // Every kind that a case can decide came up, so each rule was compared where it passes.
  for (const int kind : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 13, 14, 15, 22, 23}) {
    EXPECT_GT(decided_kinds[static_cast<std::size_t>(kind)], 0) << "kind " << kind;
  }
  // Holds whatever is drawn: each ring has n + 13 places and 20 cases, so 1000 rings of at least 1
  // move and 2000 of at least 13 give 1,320,000 or more. It fails if the loops are cut down.
  EXPECT_GT(compared, 1000000);
}

}  // namespace
}  // namespace kelvra
