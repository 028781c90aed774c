#pragma once
// A traced boundary read as a closed sequence of turns: the turn flags, the window of the last
// turns read, the classification of turn patterns into cases, and the decision, from a case and
// the neighbouring run lengths, which segment kind starts at a move and how many moves it takes.
// Shared by the run smoothing and by the conversion of a chain into polygon vertices.
//
// Run names at a move p: f = run[p - 1], g = run[p], h = run[p + 1], l = run[p + 2],
// m = run[p + 3]. All run arithmetic is exact (64-bit), so long edges classify as short ones do.

#include <cstdint>
#include <span>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/tracing/chains/chain_code.h"

namespace kelvra {

/// Index i brought into 0 .. n - 1, for a closed sequence of n.
inline std::int64_t WrapIndex(std::int64_t index, std::int64_t n) {
  if (index >= 0 && index < n) return index;
  if (n <= 0) return 0;
  // One turn either way round the ring, as most wrapped indices are, needs no division.
  if (index >= n && index - n < n) return index - n;
  if (index < 0 && index + n >= 0) return index + n;
  index %= n;
  return index < 0 ? index + n : index;
}

/// A closed sequence of axis moves, read cyclically.
class MoveRing {
 public:
  /// The moves must stay where they are while the ring reads them.
  explicit MoveRing(const std::vector<ChainMove>& moves)
      : moves_(moves.data()), size_(static_cast<std::int64_t>(moves.size())) {}

  std::int64_t size() const { return size_; }
  const ChainMove& at(std::int64_t index) const {
    return moves_[static_cast<std::size_t>(WrapIndex(index, size_))];
  }
  std::int64_t run(std::int64_t index) const { return at(index).run; }
  ChainDirection direction(std::int64_t index) const { return at(index).direction; }
  std::span<const ChainMove> moves() const { return {moves_, static_cast<std::size_t>(size_)}; }

 private:
  const ChainMove* moves_;
  std::int64_t size_;
};

/// One flag per move: 1 when the move turns a quarter from +x towards -y (counter-clockwise on
/// the screen, where y grows downwards) from the move before it, else 0.
std::vector<std::uint8_t> TurnFlags(const std::vector<ChainMove>& moves);

/// The last turns read, newest in bit 0; the low eight bits are what is classified, bit 7 the
/// oldest of them. The window at move p holds turn[p .. p + 7].
struct TurnWindow {
  std::uint16_t bits = 0;
  std::int64_t next = 0;  // the index of the next turn to read

  /// The window of the eight turns from move `from`.
  static TurnWindow At(const std::vector<std::uint8_t>& turns, std::int64_t from);
  /// Reads `count` more turns.
  void Shift(const std::vector<std::uint8_t>& turns, std::int64_t count) {
    const auto n = static_cast<std::int64_t>(turns.size());
    if (next < 0 || count < 0 || next + count > n) {
      ShiftRound(turns, count);
      return;
    }
    unsigned window = bits;
    for (std::int64_t at = next; at < next + count; ++at) {
      window = window << 1 | turns[static_cast<std::size_t>(at)];
    }
    bits = static_cast<std::uint16_t>(window);
    next = next + count == n ? 0 : next + count;
  }
  /// Shift for reads that pass the end of the turns and start again at the first.
  void ShiftRound(const std::vector<std::uint8_t>& turns, std::int64_t count);
  /// The window `count` turns back: the register shifted right, older turns in view again.
  TurnWindow Back(std::int64_t count) const;
};

/// Pattern cases 1 to 21 (there is no case 5).
enum class TurnCase : std::uint8_t {
  kNone = 0,
  k1 = 1,
  k2 = 2,
  k3 = 3,
  k4 = 4,
  k6 = 6,
  k7 = 7,
  k8 = 8,
  k9 = 9,
  k10 = 10,
  k11 = 11,
  k12 = 12,
  k13 = 13,
  k14 = 14,
  k15 = 15,
  k16 = 16,
  k17 = 17,
  k18 = 18,
  k19 = 19,
  k20 = 20,
  k21 = 21,
};

/// The case of the window's low byte, trying the patterns of `mode` turns (8, 5, 4, 3 or 2)
/// and every shorter mode, longest first. The 2-turn patterns always match.
TurnCase ClassifyTurnPattern(std::uint16_t window, int mode);

/// What a run of moves becomes, read from the move where it starts (f is the run before it,
/// g its own, then h, l, m). The run smoothing merges the kinds that the rules decide at its
/// level; the polygon tracer reads bumps and long turns and places kinds of its own.
enum class MoveKind : std::int32_t {
  kPlain = 0,                 // a move as it is
  kBumpUp = 1,                // one step of a staircase of one-pixel bumps, from pattern case 18
  kBumpDown = 2,              // from pattern case 19
  kOneStepCorner = 4,         // a corner cut by one step: made sharp
  kTwoStepCorner = 5,         // a corner cut by two one-pixel steps: made sharp
  kStepBeforeTurn = 6,        // a corner step where the outline turns again after it
  kStepAfterTurn = 7,         // a corner step just after the outline turned
  kPixelBump = 8,             // a bump one pixel high on a straight edge: flattened
  kCornerPixelBefore = 9,     // a pixel standing over the edge that ends at a corner: removed
  kCornerPixelAfter = 10,     // a pixel standing past the edge that starts at a corner: removed
  kLongStepUp = 11,           // one long step between staircases, placed by the polygon tracer
  kLongStepDown = 12,         // the same, down
  kTwoPixelBumps = 13,        // two one-pixel bumps in a row: flattened
  kLongTurnUp = 14,           // from pattern case 20, before the polygon tracer's long-step test
  kLongTurnDown = 15,         // from pattern case 21
  kStepBeforeTurnsUp = 16,    // the polygon tracer's step before two turns
  kStepBeforeTurnsDown = 17,  // the same, down
  kShortStepUp = 18,          // the polygon tracer's short step between staircases
  kShortStepDown = 19,        // the same, down
  kNotch = 20,                // the polygon tracer's bevelled one-pixel step
  kCutCorner = 21,            // the polygon tracer's corner bevelled on both sides
  kUnevenBump = 22,           // a bump whose sides differ by a pixel: left as one step
  kSpike = 23,                // a spike one pixel wide and shorter than twice the tolerance
};

struct SegmentDecision {
  MoveKind kind = MoveKind::kPlain;
  std::int64_t moves = 1;  // moves taken
};

/// What a segment decision reads besides the runs.
struct SegmentContext {
  int noise_level = 0;   // 0 .. 3
  double tolerance = 0;  // pixels
  int noise_class = 1;   // 1 .. 3
  ChainKind chain_kind = ChainKind::kOuter;
  int level = 3;  // cases not allowed at this level end the cascade
};

/// The segment that starts at move p with the pattern case there. A case whose tests fail hands
/// over to a shorter case, until a kind is decided or a case is not allowed at the level.
SegmentDecision ClassifyRunSegment(const SegmentContext& context, TurnCase pattern,
                                   const MoveRing& moves, std::int64_t p);

/// Moves a point (pixel coordinates, y down) by `run` along an axis direction; a diagonal
/// direction leaves it.
void AdvancePoint(ChainDirection direction, host::Point2D& point, double run);
/// AdvancePoint for every move from wrap(from) up to but not including wrap(to).
void AdvanceAlongMoves(const MoveRing& moves, std::int64_t from, std::int64_t to,
                       host::Point2D& point);

}  // namespace kelvra
