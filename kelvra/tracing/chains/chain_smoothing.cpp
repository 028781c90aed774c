/*
 * Shortens a closed chain's list of moves by rewriting recognised stair, notch and bump patterns
 * as fewer, longer moves. The average run sets the number of passes, and each later pass works on
 * the moves the one before it produced. A pass goes once round the ring and holds each decision
 * until the next turn of its loop, when the segment is merged into the output. Its output starts
 * at a later move, so the chain's start point has to advance with it.
 */
#include "kelvra/tracing/chains/chain_smoothing.h"

#include <array>

#include "kelvra/tracing/chains/turn_patterns.h"

namespace kelvra {

namespace {

constexpr double kCoarseTolerance = 3.0;  // above this every chain is rated noisiest
constexpr double kFineTolerance = 1.0;    // below this every chain is rated cleanest
constexpr double kStraightOnlyTolerance = 0.7;
constexpr std::int64_t kFirstStartMove = 3;
constexpr std::int64_t kLaterStartMove = 9;
constexpr std::int64_t kShortChain = 15;  // moves; shorter chains restart at move 3
constexpr std::int64_t kLongChain = 300;  // moves; longer chains stop when a pass gains little
constexpr std::int64_t kLittleGain = 3;   // moves removed by a pass
constexpr int kEightTurnMode = 8;
constexpr int kSmoothingLevel = 3;

/// Below `moves` moves, class 1 when 10 S < first n and class 2 when 10 S < second n.
struct NoiseBand {
  std::int64_t below;
  std::int64_t first;
  std::int64_t second;
};
constexpr std::array<NoiseBand, 3> kFirstRating = {{{50, 17, 25}, {100, 15, 20}, {0, 12, 18}}};
constexpr std::array<NoiseBand, 5> kSecondRating = {
    {{38, 20, 35}, {95, 18, 24}, {800, 15, 20}, {1000, 12, 15}, {0, 0, 14}}};

// Compares the average run, in tenths, with the band for the chain's move count. For 40 moves the
// first rating uses 17 and 25: runs adding up to 60 give 600 < 680 and class 1, 90 give 900 < 1000
// and class 2, and 100 give class 3.
template <std::size_t N>
int RateNoise(const ChainSmoothingOptions& options, const std::vector<ChainMove>& moves,
              const std::array<NoiseBand, N>& bands) {
  // The options can fix the class without the moves. The noisiest test goes first, so noise level
  // 3 wins even with a tolerance below 1.
  if (options.tolerance > kCoarseTolerance || options.noise_level == 3) return 3;
  if (options.tolerance < kFineTolerance || options.noise_level <= 1) return 1;
  std::int64_t sum = 0;
  for (const ChainMove& move : moves) sum += move.run;
  const auto n = static_cast<std::int64_t>(moves.size());
  const NoiseBand* band = &bands.back();
  for (const NoiseBand& candidate : bands) {
    if (candidate.below != 0 && n < candidate.below) {
      band = &candidate;
      break;
    }
  }
  if (10 * sum < band->first * n) return 1;
  if (10 * sum < band->second * n) return 2;
  return 3;
}

int PassesFor(int noise_class) { return noise_class == 3 ? 4 : noise_class == 2 ? 2 : 1; }

/// Writes the moves of one recognised segment into the output. Each kind reads only the runs
/// and directions it writes, since most moves are plain and read one.
void MergeSegmentRuns(MoveKind kind, const MoveRing& in, std::int64_t p,
                      std::vector<ChainMove>& out) {
  const auto run = [&](std::int64_t offset) {
    return static_cast<std::int32_t>(in.run(p + offset));
  };
  const auto g = [&] { return run(0); };
  const auto h = [&] { return run(1); };
  const auto l = [&] { return run(2); };
  const auto k = [&] { return run(3); };
  const auto d0 = [&] { return in.direction(p); };
  const auto d1 = [&] { return in.direction(p + 1); };
  const auto d2 = [&] { return in.direction(p + 2); };
  const auto append = [&](ChainDirection direction, std::int32_t length) {
    out.push_back({direction, length});
  };
  // The last output move stands for move p - 1. The output must not be empty here, which is why a
  // pass writes its start move before it merges a segment.
  const auto last = [&]() -> std::int32_t& { return out.back().run; };
  switch (kind) {
    case MoveKind::kPlain:
      append(d0(), g());
      break;
    case MoveKind::kOneStepCorner:
    case MoveKind::kStepBeforeTurn:
      // With 5 already written and g, h, l = 1, 1, 4, the result is 6 and 5: two moves instead of
      // four, ending at the same point.
      last() += h();
      append(d0(), g() + l());
      break;
    case MoveKind::kTwoStepCorner:
      last() += h() + k();
      append(d0(), g() + l() + run(4));
      break;
    case MoveKind::kStepAfterTurn:
      append(d0(), g() + l());
      append(d1(), h() + k());
      break;
    case MoveKind::kPixelBump:
    case MoveKind::kSpike:
      last() += h() + k();
      break;
    case MoveKind::kCornerPixelBefore:
      // Here l runs back against g, so only their difference remains. The tests ask for l > 2 g,
      // which keeps it positive.
      last() += h();
      append(d2(), l() - g());
      break;
    case MoveKind::kCornerPixelAfter:
      last() -= h();
      append(d0(), g() + l());
      break;
    case MoveKind::kTwoPixelBumps:
      last() += h() + k() + run(5) + run(7);
      break;
    case MoveKind::kUnevenBump:
      if (l() < g()) {
        append(d0(), g() - l());
        append(d1(), h() + k());
      } else {
        last() += h();
        append(d2(), l() - g());
        append(d1(), k());
      }
      break;
    // At the smoothing level the two-turn cases are shut out, so their kinds do not arrive. One
    // that did would write nothing and its move would be lost.
    default:
      break;
  }
}

}  // namespace

int RateChainNoise(const ChainSmoothingOptions& options, const std::vector<ChainMove>& moves) {
  return RateNoise(options, moves, kFirstRating);
}

SimplifiedRuns SimplifyRunsOnce(const ChainSmoothingOptions& options, int noise_class,
                                ChainKind kind, std::int64_t start,
                                const std::vector<ChainMove>& moves) {
  const MoveRing ring(moves);
  const std::int64_t n = ring.size();
  const std::vector<std::uint8_t> turns = TurnFlags(moves);
  const SegmentContext context{options.noise_level, options.tolerance, noise_class, kind,
                               kSmoothingLevel};
  SimplifiedRuns result;
  result.moves.reserve(moves.size());
  // The first turn of the loop writes the start move, so classification begins one move later and
  // the window has to begin there too.
  TurnWindow window = TurnWindow::At(turns, start + 1);
  SegmentDecision pending;
  std::int64_t p = start;
  std::int64_t q = 0;
  // q counts the moves decided, not those written. With 20 moves and a last decision of 4 that
  // takes q to 21, 18 moves have been written, so the copy loop starts at 18 and adds the last
  // two.
  while (q < n) {
    MergeSegmentRuns(pending.kind, ring, p, result.moves);
    p = WrapIndex(p + pending.moves, n);
    pending =
        ClassifyRunSegment(context, ClassifyTurnPattern(window.bits, kEightTurnMode), ring, p);
    window.Shift(turns, pending.moves);
    q += pending.moves;
    if (pending.kind != MoveKind::kPlain) result.changed = true;
  }
  // The segment decided last is not merged: its moves and the rest are copied as they are.
  for (q = q + 1 - pending.moves; q < n; ++q) {
    result.moves.push_back(ring.at(p));
    p = WrapIndex(p + 1, n);
  }
  return result;
}

SmoothedChain SmoothChainRuns(const ChainSmoothingOptions& options, std::vector<ChainMove> moves,
                              ChainKind kind, host::Point2D start) {
  SmoothedChain smoothed;
  smoothed.start = start;
  if (moves.empty() || (options.straight_only && options.tolerance < kStraightOnlyTolerance)) {
    smoothed.moves = std::move(moves);
    return smoothed;
  }
  const int noise_class = RateChainNoise(options, moves);
  int passes = PassesFor(noise_class);
  bool extra_pass = false;
  std::int64_t s = kFirstStartMove;
  for (int i = 0; i < passes; ++i) {
    const auto before = static_cast<std::int64_t>(moves.size());
    // This needs the old list, before the pass replaces it. From (10, 5) with s = 3, the moves
    // right 4, down 1 and right 2 lead to (16, 6).
    AdvanceAlongMoves(MoveRing(moves), 0, s, smoothed.start);
    SimplifiedRuns pass = SimplifyRunsOnce(options, noise_class, kind, s, moves);
    smoothed.outcome = pass.changed ? SmoothingOutcome::kChanged : SmoothingOutcome::kUnchanged;
    const std::int64_t removed = before - static_cast<std::int64_t>(pass.moves.size());
    // A fourth pass that still removes more than 3 moves earns one more, so there are at most
    // five.
    if (i == 3 && removed > kLittleGain && !extra_pass) {
      extra_pass = true;
      ++passes;
    }
    moves = std::move(pass.moves);
    if (!pass.changed || (removed < kLittleGain && before > kLongChain)) break;
    // Another start puts the seam, where the last decision goes unmerged, on other moves of the
    // ring.
    s = static_cast<std::int64_t>(moves.size()) < kShortChain ? kFirstStartMove : kLaterStartMove;
  }
  smoothed.noise_class = RateNoise(options, moves, kSecondRating);
  smoothed.moves = std::move(moves);
  return smoothed;
}

}  // namespace kelvra
