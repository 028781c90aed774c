/*
 * Turns a closed ring of axis moves into polygon vertices by walking once round it from a start
 * move. At each position the turn window, the run lengths and the kind of the preceding segment
 * decide a segment, which may take several moves. Placement lags one segment behind, because the
 * shape of a segment's end depends on what follows it. Vertices are built as offsets from the last
 * vertex, so neighbouring segments must agree on where one stops and the next starts. The last
 * decided segment is joined to the first vertex by a separate closing step.
 */
#include "kelvra/tracing/chains/chain_polygon.h"

#include <algorithm>
#include <cstdlib>

#include "kelvra/tracing/chains/turn_patterns.h"

namespace kelvra {

namespace {

using host::Point2D;
using Run = std::int64_t;

constexpr int kTwoTurnMode = 2;
constexpr int kFourTurnMode = 4;
constexpr int kTraceLevel = 2;
/// Staircase and long-step tests call each other; a decision makes at most this many.
constexpr int kMostNestedTests = 4;
constexpr std::size_t kSpareVertices = 6;

using enum MoveKind;

bool IsBump(MoveKind kind) { return kind == kBumpUp || kind == kBumpDown; }
// Any kind but kBumpUp gives kBumpUp, so callers make sure that they pass a bump.
MoveKind OtherBump(MoveKind kind) { return kind == kBumpUp ? kBumpDown : kBumpUp; }

/// A segment as decided: its kind, the moves it takes, its count of equal steps, and whether a
/// staircase's last bump run equals its step run.
struct StepDecision {
  // The defaults describe one plain move, which is why returning {} stands for "nothing special
  // here". Moves and steps differ: a staircase of 3 steps takes 5, 6 or 7 moves.
  MoveKind kind = kPlain;
  std::int64_t moves = 1;
  std::int64_t steps = 1;
  bool end_run = false;
};

/// A decided segment as the placement sees it.
struct Segment {
  MoveKind kind = kPlain;
  std::int64_t at = 0;
  std::int64_t steps = 1;
  bool end_run = false;
};

// Holds the state of a single trace. Trace moves the vertices out at its end, so an object serves
// one call.
class PolygonTracer {
 public:
  PolygonTracer(const ChainPolygonOptions& options, const std::vector<ChainMove>& moves,
                Point2D start)
      : ring_(moves),
        turns_(TurnFlags(moves)),
        n_(ring_.size()),
        noise_class_(options.noise_class),
        u_(options.noise_class == 1   ? 3
           : options.noise_class == 2 ? 4
                                      : 5),
        context_{options.noise_level, options.tolerance, options.noise_class, ChainKind::kOuter,
                 kTraceLevel} {
    // Room for about a vertex per move, so that the outline rarely grows.
    vertices_.reserve(static_cast<std::size_t>(n_) + kSpareVertices);
    vertices_.push_back(start);
  }

  std::vector<Point2D> Trace() {
    const std::int64_t s = FindTraceStart(turns_);
    // Vertex 0 has to lie where move s begins, since move s is placed first, as a plain run that
    // starts from it.
    AdvanceAlongMoves(ring_, 0, s, vertices_[0]);
    TurnWindow window = TurnWindow::At(turns_, s + 1);
    std::int64_t p = WrapIndex(s + 1, n_);
    std::int64_t z = 0;
    std::int64_t taken = 1;
    Segment current{kPlain, s};  // decided, not yet placed
    MoveKind before = kPlain;
    bool before_end_run = false;
    // Move s was taken as plain without a decision, so z counts from s + 1. The last decision
    // therefore reaches move s again, and may run past it.
    while (z < n_) {
      const StepDecision decided = Decide(p, window, current.kind, current.end_run);
      window.Shift(turns_, decided.moves);
      // Only now is the kind after `current` known. The window has already moved on, but placement
      // reads the ring and not the window.
      Place(current, before, decided.kind, before_end_run);
      before = current.kind;
      before_end_run = current.end_run;
      current = {decided.kind, p, decided.steps, decided.end_run};
      p = WrapIndex(p + decided.moves, n_);
      z += decided.moves;
      taken = decided.moves;
    }
    // The second argument counts the moves before the last segment, with 1 added for move s. With
    // n_ = 8 and a last segment of 2 moves that brings z to 8, it is 7.
    Close(s, z - taken + 1, current, before, before_end_run);
    vertices_[Index(last_)] = vertices_[0];
    // Cuts off vertices that were dropped or reserved in size beyond last_, which would otherwise
    // trail after the closing vertex.
    vertices_.resize(Index(last_) + 1);
    return std::move(vertices_);
  }

 private:
  static std::size_t Index(std::int64_t i) { return static_cast<std::size_t>(i); }
  // Indexes may lie outside 0 .. n_ - 1, such as p - 2 at p = 0 or the unwrapped q of a long
  // staircase, so the lookup has to go round the ring.
  Run R(std::int64_t i) const { return ring_.run(i); }
  double Rd(std::int64_t i) const { return static_cast<double>(ring_.run(i)); }
  ChainDirection Dir(std::int64_t i) const { return ring_.direction(i); }

  Point2D& Last() { return vertices_[Index(last_)]; }
  /// A new vertex where the last one is, to be moved.
  Point2D& Append() {
    // The array can be longer than last_ + 1 after DropLast, and then the old slot is reused. A
    // resize may move the array, so a reference from an earlier Append or Last must not be used
    // after this call.
    if (vertices_.size() < Index(last_) + 2) vertices_.resize(Index(last_) + 2);
    vertices_[Index(last_) + 1] = vertices_[Index(last_)];
    ++last_;
    return Last();
  }
  // Only the index steps back; the slot stays until it is overwritten or Trace trims the array.
  void DropLast() {
    if (last_ > 0) --last_;
  }
  static void Move(Point2D& point, ChainDirection direction, double by) {
    AdvancePoint(direction, point, by);
  }

  TurnCase CaseAt(const TurnWindow& window) const {
    return ClassifyTurnPattern(window.bits, kTwoTurnMode);
  }
  MoveKind KindAt(const TurnWindow& window, std::int64_t p) const {
    return ClassifyRunSegment(context_, CaseAt(window), ring_, p).kind;
  }

  StepDecision Decide(std::int64_t p, const TurnWindow& window, MoveKind previous,
                      bool previous_end_run) {
    // The budget of nested tests is per decision. Without this reset, earlier decisions would use
    // it up and later staircases would turn plain.
    nested_ = 0;
    const MoveKind kind = KindAt(window, p);
    if (IsBump(kind)) return ExtendStaircase(kind, p, window, previous, previous_end_run);
    if (kind == kLongTurnUp || kind == kLongTurnDown) {
      return {TestLongStep(kind, CaseAt(window), p, window, previous), 1, 1, false};
    }
    // The other kinds of the classifier are placed as a plain run of one move.
    return {};
  }

  // Accepts a long turn only between two staircases: a bump before it, the matching pattern two
  // moves back, and a bump of the same way that holds as a staircase from p + 1. Otherwise the run
  // is plain.
  MoveKind TestLongStep(MoveKind kind, TurnCase pattern, std::int64_t p, const TurnWindow& window,
                        MoveKind previous) {
    if (++nested_ > kMostNestedTests) return kPlain;
    if (!IsBump(previous)) return kPlain;
    const TurnCase back = CaseAt(window.Back(2));
    if (back != (kind == kLongTurnUp ? TurnCase::k18 : TurnCase::k19)) return kPlain;
    TurnWindow ahead = window;
    ahead.Shift(turns_, 1);
    const MoveKind bump = kind == kLongTurnUp ? kBumpUp : kBumpDown;
    if (KindAt(ahead, p + 1) != bump) return kPlain;
    const StepDecision extended = ExtendStaircase(bump, p + 1, ahead, kind, false);
    if (!IsBump(extended.kind)) return kPlain;
    // Short means that a run two moves away is under two thirds of this one. For a run of 9, a
    // neighbour of 5 counts (15 < 18) and one of 6 does not (18 < 18).
    const bool short_step = 3 * R(p - 2) < 2 * R(p) || 3 * R(p + 2) < 2 * R(p);
    const bool up = pattern == TurnCase::k20;
    if (short_step) return up ? kShortStepUp : kShortStepDown;
    return up ? kStepBeforeTurnsUp : kStepBeforeTurnsDown;
  }

  bool TestCornerStep(std::int64_t p, const TurnWindow& window, MoveKind previous) const {
    const TurnCase pattern = ClassifyTurnPattern(window.bits, kFourTurnMode);
    if (pattern != TurnCase::k6 && pattern != TurnCase::k7) return false;
    const Run f = R(p - 1);
    const Run g = R(p);
    const Run k = R(p + 1);
    const Run l = R(p + 2);
    const Run m = R(p + 3);
    if (g != 1 || l != 1 || k > 5) return false;
    // The run between the two one-pixel runs must be shorter than the mean of its outer
    // neighbours, and each of those at least 0.4 of it. Runs f = 4, k = 3, m = 3 pass with 6 < 7;
    // f = m = 3 fail and then count only straight after another cut corner.
    if (10 * f >= 4 * k && 10 * m >= 4 * k && 2 * k < m + f) return true;
    return previous == kCutCorner;
  }

  // Counts equal steps from p, looks at what follows them, and then decides whether an extra run
  // belongs to the staircase. A single step without that run must match a neighbouring bump, or it
  // becomes a long step, a cut corner, a notch or a plain run.
  StepDecision ExtendStaircase(MoveKind bump, std::int64_t p, const TurnWindow& window,
                               MoveKind previous, bool previous_end_run) {
    if (++nested_ > kMostNestedTests) return {};
    const Run w = R(p - 2);
    const Run e = R(p - 1);
    const Run b = R(p);
    const Run h = R(p + 1);
    std::int64_t steps = 1;
    std::int64_t q = p;
    TurnWindow at = window;
    MoveKind stop_kind = kPlain;
    TurnCase stop_case = TurnCase::k21;
    for (;;) {
      q += 2;
      at.Shift(turns_, 2);
      stop_case = CaseAt(at);
      stop_kind = ClassifyRunSegment(context_, stop_case, ring_, q).kind;
      // A chain that is one staircase all round stops where it began.
      if (stop_kind == bump && R(q) == b && R(q + 1) == h && 2 * (steps + 1) < n_) {
        ++steps;
        continue;
      }
      break;
    }
    const Run rb = R(q);
    MoveKind l = stop_kind;
    Run m1 = 0;
    Run m2 = 0;
    if (l == OtherBump(bump)) {
      // A bump the other way may begin on the staircase's last run, so the kind is read again one
      // move earlier.
      l = KindAt(at.Back(1), q - 1);
    } else if (l == bump) {
      m1 = R(q);
      m2 = R(q + 1);
      TurnWindow further = at;
      further.Shift(turns_, 2);
      const MoveKind l2 = KindAt(further, q + 2);
      const Run j1 = R(q + 2);
      const Run j2 = R(q + 3);
      // The next step has unequal runs but may still continue the slope. With u_ = 3 and b = 2, a
      // run of 5 is near enough and one of 6 is off. An off step counts as plain unless the step
      // after it is of the same kind and close to it.
      const bool off_step = std::abs(m1 - b) > u_ || std::abs(m2 - h) > u_;
      if (l == l2) {
        if ((j1 != m1 || j2 != m2) && off_step &&
            (std::abs(m1 - j1) > u_ || std::abs(m2 - j2) > u_))
          l = kPlain;
      } else if (off_step) {
        l = kPlain;
      }
    } else if (l == kLongTurnUp || l == kLongTurnDown) {
      l = TestLongStep(l, stop_case, q, at, bump);
    }
    // A staircase with an extra run takes an odd number of moves, so the next one starts on the
    // other run of the step and its predecessor counts as the opposite bump.
    const MoveKind v = previous_end_run && IsBump(previous) ? OtherBump(previous) : previous;
    const bool up_case = stop_case == TurnCase::k18 || stop_case == TurnCase::k20;
    const bool down_case = stop_case == TurnCase::k19 || stop_case == TurnCase::k21;
    bool end_run = false;
    // An extra run needs a plain successor, a first run equal to b and a fitting turn pattern. A
    // single step that does not continue its predecessor meets stricter terms: one pattern instead
    // of two, and h of at most 4 when b is 1.
    if (l == kPlain && (steps > 1 || bump == v)) {
      end_run = rb == b && ((bump == kBumpUp && up_case) || (bump == kBumpDown && down_case));
    } else if (l == kPlain && steps == 1 && bump != v) {
      end_run = rb == b &&
                ((bump == kBumpUp && stop_case == TurnCase::k18) ||
                 (bump == kBumpDown && stop_case == TurnCase::k19)) &&
                (b != 1 || h <= 4);
    }
    if (steps == 1 && !end_run) {
      const bool small = e + h < 16;
      const bool r1 = 9 * h < 5 * e;
      const bool r2 = 9 * e < 5 * h;
      // Both runs beside the one-pixel step must be long and alike. Runs 10 and 6 pass: the sum is
      // 16 and 54 < 50 is false. Runs 11 and 6 fail, as 54 < 55.
      const bool long_step = b == 1 && e > 4 && h > 4 && !small && !r1 && !r2;
      const MoveKind long_kind = CaseAt(window) == TurnCase::k18 ? kLongStepUp : kLongStepDown;
      bool staircase = false;
      if (bump == l || bump == v) {
        staircase = (bump == v && u_ >= std::abs(w - b) && u_ >= std::abs(e - h)) ||
                    (bump == l && u_ >= std::abs(m1 - b) && u_ >= std::abs(m2 - h));
        if (!staircase && bump != v && long_step) return {long_kind, 2, 1, false};
      } else if (long_step) {
        return {long_kind, 2, 1, false};
      }
      if (!staircase) {
        if (TestCornerStep(p, window, v)) return {kCutCorner, 4, 1, false};
        // Runs of 3 and 4 beside a one-pixel step make a notch, while 3 and 3 sum to only 6 and
        // stay plain.
        if (b != 1 || e <= 2 || h <= 2 || e + h <= 6) return {};
        return {kNotch, 2, 1, false};
      }
    }
    const bool shortened = ((l == kStepBeforeTurnsUp || l == kShortStepUp) && bump == kBumpDown) ||
                           ((l == kStepBeforeTurnsDown || l == kShortStepDown) && bump == kBumpUp);
    // An extra run requires l to be plain, so it never meets the shortened case. Three steps give
    // 5 moves when shortened, 7 with the extra run and 6 otherwise.
    const std::int64_t moves = shortened ? 2 * steps - 1 : end_run ? 2 * steps + 1 : 2 * steps;
    return {bump, moves, steps, end_run};
  }

  void Place(const Segment& segment, MoveKind kb, MoveKind ka, bool before_end_run) {
    const std::int64_t p = segment.at;
    const double P0 = Rd(p - 1);
    const double P1 = Rd(p);
    const double P2 = Rd(p + 1);
    const ChainDirection D0 = Dir(p);
    const ChainDirection D1 = Dir(p + 1);
    switch (segment.kind) {
      case kPlain:
        if (IsBump(kb) && Dir(p - 2) == D0) {
          // The staircase before has already reached t into this run, by the same formula as E in
          // PlaceStaircase, so only the rest is left. With R(p - 2) = 1 and P1 = 10, t is 0.66 and
          // 9.34 remain. A run of 1 was covered whole and gets no vertex. Change both formulas
          // together.
          const double t = std::min(0.66 * Rd(p - 2), 0.2 * P1);
          if (R(p) > 1) Move(Append(), D0, P1 - t);
        } else {
          Move(Append(), D0, P1);
        }
        break;
      case kLongStepUp:
      case kLongStepDown: {
        const MoveKind other = segment.kind == kLongStepUp ? kLongStepDown : kLongStepUp;
        const bool after_other = kb == other;
        const bool before_other = ka == other;
        if (after_other) {
          Point2D& vertex = Append();
          Move(vertex, D0, P1);
          // Long steps of opposite ways meet in the middle of their shared run, so half of P0 is
          // still to be covered. With P0 = 10 and P2 = 8 the vertex advances 13, or 9 if another
          // opposite step follows.
          Move(vertex, D1, before_other ? 0.5 * (P0 + P2) : 0.5 * P0 + P2);
        } else {
          Move(Last(), D0, P1);
          Move(Last(), D1, before_other ? 0.5 * P2 : P2);
        }
        break;
      }
      case kStepBeforeTurnsUp:
      case kStepBeforeTurnsDown:
        if ((segment.kind == kStepBeforeTurnsUp && kb == kBumpUp) ||
            (segment.kind == kStepBeforeTurnsDown && kb == kBumpDown)) {
          Point2D& vertex = Append();
          // The last vertex lies in the middle of the run before; this goes on to the middle of
          // the present run.
          Move(vertex, Dir(p - 1), P0 / 2.0);
          Move(vertex, D0, P1 / 2.0);
        }
        break;
      case kShortStepUp:
      case kShortStepDown:
        // Both ends are left to the staircases on either side, which reach into this run by the
        // same amounts. A run of 10 between runs of 2 keeps 10 - 1.32 - 1.32 = 7.36.
        Move(Append(), D0,
             P1 - std::min(0.66 * Rd(p - 2), 0.2 * P1) - std::min(0.2 * P1, 0.66 * Rd(p + 2)));
        break;
      case kNotch: {
        // The offsets along D1 add up to P2, so the outline rejoins the chain. With P0 = 8 and P2
        // = 12, s is 2: back 2, a bevel 4 wide, then 10.
        const double s = 0.25 * std::min(P0, P2);
        Move(Last(), D1, -s);
        Point2D& bevel = Append();
        Move(bevel, D0, P1);
        Move(bevel, D1, 2.0 * s);
        Move(Append(), D1, P2 - s);
        break;
      }
      case kCutCorner: {
        // The bevels overlap the runs by s1 and s2, and the offsets along D1 again cancel to P2 +
        // R(p + 3).
        const double s1 = 0.25 * std::min(P0, P2);
        const double s2 = 0.25 * std::min(P2, Rd(p + 3));
        Move(Last(), D1, -s1);
        Point2D& rise = Append();
        Move(rise, D0, 2.0 / 3.0);
        Move(rise, D1, 2.0 * s1);
        Move(Append(), D1, P2 - s1 - s2);
        Point2D& fall = Append();
        Move(fall, Dir(p + 2), 2.0 / 3.0);
        Move(fall, D1, 2.0 * s2);
        Move(Append(), D1, Rd(p + 3) - s2);
        break;
      }
      case kBumpUp:
      case kBumpDown:
        PlaceStaircase(segment, kb, ka, before_end_run);
        break;
      default:
        break;
    }
  }

  /// The start and end types of a staircase, by how it meets its neighbours.
  int StartType(const Segment& segment, MoveKind kb, bool before_end_run) const {
    const std::int64_t p = segment.at;
    const Run fb = R(p - 1);
    const Run A = R(p);
    if (kb != segment.kind || before_end_run) {
      if (kb == kStepBeforeTurnsUp || kb == kStepBeforeTurnsDown) return 5;
      if (kb == kShortStepUp || kb == kShortStepDown) return 6;
      return fb == 1 ? 9 : 10;
    }
    // Type 2 cuts the joint with two vertices and needs both runs to be 2 or longer. Exactly 2 and
    // 2 is enough only in noise class 1; otherwise the joint gets the single midpoint vertex of
    // type 3.
    return fb >= 2 && A >= 2 && (fb > 2 || A > 2 || (fb == 2 && A == 2 && noise_class_ == 1)) ? 2
                                                                                              : 3;
  }

  int EndType(const Segment& segment, MoveKind ka, std::int64_t y) const {
    const std::int64_t p = segment.at;
    const Run o = R(y - 1);
    const Run r = R(y);
    if (ka != segment.kind || segment.end_run) {
      if (ka == kPlain || ka == kCornerPixelBefore || ka == kCornerPixelAfter) {
        // If the next run keeps one of the staircase's two directions, the edge may reach into it;
        // if it turns back, the edge has to end on the staircase.
        if (Dir(y) == Dir(p) || Dir(y) == Dir(p + 1)) return r == 1 ? 9 : 10;
        return o == 1 ? 11 : 12;
      }
      if (ka == kStepBeforeTurnsUp || ka == kStepBeforeTurnsDown) return 5;
      if ((ka == kShortStepUp && segment.kind == kBumpUp) ||
          (ka == kShortStepDown && segment.kind == kBumpDown)) {
        return 7;
      }
      if (ka == kShortStepUp || ka == kShortStepDown) return 8;
      return 4;
    }
    return o > 1 && r > 1 && (o > 2 || r > 2 || (o == 2 && r == 2 && noise_class_ == 1)) ? 2 : 3;
  }

  void PlaceStaircase(const Segment& segment, MoveKind kb, MoveKind ka, bool before_end_run) {
    const std::int64_t p = segment.at;
    const std::int64_t i = segment.steps;
    const bool f = segment.end_run;
    // The span: the end position y and the step counts d along D0 and e along D1.
    std::int64_t y = p + 2 * i;
    std::int64_t d = i;
    std::int64_t e = i;
    if (ka == kShortStepUp || ka == kShortStepDown) {
      if ((ka == kShortStepUp && segment.kind == kBumpDown) ||
          (ka == kShortStepDown && segment.kind == kBumpUp)) {
        if (!f) {
          --y;
          e = i - 1;
        } else {
          ++y;
          d = i + 1;
        }
      }
    } else if (f) {
      ++y;
      d = i + 1;
    }
    const int T = StartType(segment, kb, before_end_run);
    const int U = EndType(segment, ka, y);
    const double A = Rd(p);
    const double B = Rd(p + 1);
    const ChainDirection D0 = Dir(p);
    const ChainDirection D1 = Dir(p + 1);
    const auto append = [&](double alpha, double beta) {
      Point2D& vertex = Append();
      Move(vertex, D0, alpha);
      Move(vertex, D1, beta);
    };

    // The start.
    const double fb = Rd(p - 1);
    const double gb = Rd(p + 1);
    const double t6 = std::min(0.2 * fb, 0.66 * gb);
    const ChainDirection before = Dir(p - 1);
    switch (T) {
      case 2: {
        Point2D& vertex = Append();
        // The staircase before stopped at two thirds of its last run. This adds the missing third
        // and a third of A, which cuts the corner between them.
        Move(vertex, before, fb / 3.0);
        Move(vertex, D0, A / 3.0);
        break;
      }
      case 3:
      case 5: {
        Point2D& vertex = Append();
        Move(vertex, before, 0.5 * fb);
        Move(vertex, D0, 0.5 * A);
        break;
      }
      case 10:
        // Takes the vertex of the preceding run back by t6, which a short step has already left
        // free; type 6 then serves both, ending in the middle of the first B run.
        Move(Last(), before, -t6);
        [[fallthrough]];
      case 6: {
        Point2D& vertex = Append();
        Move(vertex, before, 0.5 * gb + t6);
        Move(vertex, D0, A);
        break;
      }
      case 9:
        Move(Last(), D0, 0.5 * A);
        break;
      default:
        break;
    }

    // The body and the end.
    const double hp = d != e ? 0.5 : 0.0;
    // How far the edge reaches into the run after the staircase, at most a fifth of it. The
    // segment placed next subtracts the same amount.
    const double E = std::min(0.66 * Rd(y - 2), 0.2 * Rd(y));
    const double Q = Rd(y - 1);
    const double Y = Rd(y);
    const double dd = static_cast<double>(d);
    const double ed = static_cast<double>(e);
    const bool start_2 = T == 2;
    const bool start_6 = T == 6 || T == 10;
    const auto last_of_4 = [&]() {
      if (d != e) {
        append(A, 0.5 * B);
      } else {
        append(0.5 * A, B);
      }
    };
    const auto final_of_7 = [&]() {
      if (d != e) {
        append(A, 0.5 * B + E);
      } else {
        append(0.5 * A + E, B);
      }
    };
    // Types 3, 5, 9 and 12 leave the edge in the middle of the last run. This adds what the
    // successor will not: type 9 finishes that run and its one-pixel follower, type 12 just that
    // run, and type 3 adds nothing.
    const auto end_of_open = [&]() {
      switch (U) {
        case 5:
          if (e < d) {
            Point2D& vertex = Append();
            Move(vertex, Dir(y - 1), 0.5 * Q);
            Move(vertex, Dir(y), 0.5 * Y);
          }
          break;
        case 9: {
          Point2D& vertex = Append();
          Move(vertex, Dir(y - 1), 0.5 * Q);
          Move(vertex, Dir(y), 1.0);
          break;
        }
        case 12:
          Move(Append(), Dir(y - 1), 0.5 * Q);
          break;
        default:
          break;
      }
    };
    switch (U) {
      case 2:
        if (start_2) {
          if (d > 1 || e > 1) {
            append(2.0 / 3.0 * A, 0.5 * B);
            // From a third of A, the three edges add up to d runs of A and e - 1/3 of B. With d =
            // e = 3 the middle one spans 1.5 steps.
            append(A * (dd - 1.5), B * (ed - 1.5));
            append(0.5 * A, 2.0 / 3.0 * B);
          } else {
            // A single step is too short for a middle edge, so the start vertex goes from a third
            // of A to its half, and one edge does the rest.
            Move(Last(), D0, A / 6.0);
            append(0.5 * A, 2.0 / 3.0 * B);
          }
        } else if (start_6) {
          if (d > 1 || e > 1) {
            append(A * (dd - 1.5), B * (ed - 1.5));
            append(0.5 * A, 2.0 / 3.0 * B);
          } else {
            Move(Last(), D1, B / 6.0);
          }
        } else {
          if (d > 1 || e > 1) append(A * (dd - 1), B * (ed - 1));
          append(0.5 * A, 2.0 / 3.0 * B);
        }
        break;
      case 4:
      case 11:
        if (start_2) {
          if (d <= 1 && e <= 1) {
            append(2.0 / 3.0 * A, B);
          } else {
            append(2.0 / 3.0 * A, 0.5 * B);
            if (e > 1) append(A * (dd - 1.5 - hp), B * (ed - 1.5 + hp));
            last_of_4();
          }
        } else if (start_6) {
          if (d > 1 && e > 1) append(A * (dd - 1.5 - hp), B * (ed - 1.5 + hp));
          last_of_4();
        } else {
          if (d > 1 || e > 1) append(A * (dd - 1 - hp), B * (ed - 1 + hp));
          last_of_4();
        }
        break;
      case 7:
      case 8:
      case 10:
        if (start_2) {
          if (d == 1 && e == 1) {
            append(2.0 / 3.0 * A + E, B);
          } else if (d == 1 && e == 0) {
            Move(Last(), D0, 2.0 / 3.0 * A);
            Move(Last(), D1, E);
          } else {
            append(2.0 / 3.0 * A, 0.5 * B);
            if (d > 1 && e > 1) append(A * (dd - 1.5 - hp), B * (ed - 1.5 + hp));
            final_of_7();
          }
        } else if (start_6) {
          if (d == 1 && e == 1) {
            append(E, 0.5 * B);
          } else {
            if (d > 1 && e > 1) append(A * (dd - 1.5 - hp), B * (ed - 1.5 + hp));
            final_of_7();
          }
        } else {
          if (e == 0) {
            Move(Last(), D0, 0.5 * A);
            Move(Last(), D1, E);
          } else {
            if (d > 1 || e > 1) append(A * (dd - 1 - hp), B * (ed - 1 + hp));
            final_of_7();
          }
        }
        break;
      case 3:
      case 5:
      case 9:
      case 12:
        if (start_2) {
          append(2.0 / 3.0 * A, 0.5 * B);
          if (d > 1 || e > 1) append(A * (dd - 1 - hp), B * (ed - 1 + hp));
        } else if (start_6) {
          if (d > 1 || e > 1) append(A * (dd - 1 - hp), B * (ed - 1 + hp));
        } else {
          append(A * (dd - 0.5 - hp), B * (ed - 0.5 + hp));
        }
        end_of_open();
        break;
      default:
        break;
    }
  }

  // If covered is below n_, the last segment starts before move s and takes it in, so it has at
  // least two moves. If it equals n_, the last decision is about move s itself, which is already
  // placed as plain; then only its ends are corrected.
  void Close(std::int64_t s, std::int64_t covered, const Segment& current, MoveKind before,
             bool before_end_run) {
    const MoveKind k1 = current.kind;
    if (covered < n_) {
      if (k1 == kLongStepUp || k1 == kLongStepDown || k1 == kNotch) {
        // The closing bevel takes a third of the shorter run on either side: runs of 9 and 6 give
        // L = 2.
        const double L = static_cast<double>(std::min(R(s), R(s - 2))) / 3.0;
        Move(vertices_[0], Dir(s), L);
        Move(Last(), Dir(s), -L);
        Point2D& vertex = Append();
        Move(vertex, Dir(s - 1), 2.0 * L);
        Move(vertex, Dir(s), Rd(s - 1));
      } else if (k1 == kCutCorner) {
        // A cut corner's four moves would run beyond the start, so its first move is placed as a
        // plain run instead.
        Place({kPlain, current.at}, kPlain, kPlain, false);
      } else {
        Place(current, before, kPlain, before_end_run);
        DropLast();
        // The first vertex goes back to the start of the staircase's last edge, so that this edge
        // and the first run become one.
        vertices_[0] = Last();
      }
      return;
    }
    if (k1 == kPlain && IsBump(before)) {
      if (Dir(s) == Dir(s - 2)) {
        // For a run of 1 the staircase has already set a vertex at the run's end, where vertex 1
        // lies; keeping it would double that point.
        if (R(s) == 1) DropLast();
        vertices_[0] = Last();
      }
    } else if (k1 == kShortStepUp || k1 == kShortStepDown) {
      vertices_[0] = Last();
    } else if ((k1 == kStepBeforeTurnsUp && before == kBumpUp) ||
               (k1 == kStepBeforeTurnsDown && before == kBumpDown)) {
      if (R(s) == 1) {
        Move(vertices_[0], Dir(s), 0.5 * Rd(s));
        Point2D& vertex = Append();
        Move(vertex, Dir(s - 1), 0.5 * Rd(s - 1));
        Move(vertex, Dir(s), 0.5 * Rd(s));
      } else {
        EnsureVertex(1);
        // Vertex 1 is derived from the old vertex 0, so this must come before vertex 0 is
        // overwritten below.
        vertices_[1] = vertices_[0];
        Move(vertices_[1], Dir(s), 0.5 * Rd(s));
        vertices_[0] = Last();
      }
    } else if (k1 == kStepBeforeTurnsUp || k1 == kStepBeforeTurnsDown) {
      if (R(s) != 1) {
        EnsureVertex(1);
        vertices_[1] = Last();
        DropLast();
      }
      vertices_[0] = Last();
    }
  }

  void EnsureVertex(std::int64_t i) {
    if (vertices_.size() <= Index(i)) vertices_.resize(Index(i) + 1);
  }

  MoveRing ring_;
  std::vector<std::uint8_t> turns_;
  // Initialised from ring_, which therefore has to stay declared above it.
  std::int64_t n_;
  int noise_class_;
  // The largest difference between runs, in pixels, at which two steps still count as one
  // staircase.
  Run u_;
  SegmentContext context_;
  std::vector<Point2D> vertices_;
  // Index of the last vertex in use; entries beyond it are stale.
  std::int64_t last_ = 0;
  int nested_ = 0;
};

}  // namespace

std::int64_t FindTraceStart(const std::vector<std::uint8_t>& turns) {
  const auto n = turns.size();
  for (std::size_t s = 0; s < n; ++s) {
    // The last move is compared with move 0, as the chain is closed. Turns 0, 1, 0, 0 give 2.
    if (turns[s] == turns[s + 1 < n ? s + 1 : 0]) return static_cast<std::int64_t>(s);
  }
  return 0;
}

std::vector<Point2D> TraceChainToPolygon(const ChainPolygonOptions& options,
                                         const std::vector<ChainMove>& moves, Point2D start) {
  if (moves.empty()) return {start};
  return PolygonTracer(options, moves, start).Trace();
}

}  // namespace kelvra
