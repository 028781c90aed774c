#pragma once
// Cutting pieces where they cross and swapping their continuations there, until the outlines of
// two overlapping shapes have become closed pieces that lie wholly inside or outside each
// other. Curves are split exactly where they cross, never flattened.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "host/geometry.h"
#include "tormid/arrange/cutting/curve_slot.h"

namespace tormid::cutting {

/// Why cutting stopped short.
enum class CutFailure : int {
  kNone = 0,
  kTooManyCurves,     // the workspace is full, or the passes ran out
  kTooManyCrossings,  // more than 20 crossings on one segment of a piece
  kStillCross,        // pieces cut against each other still cross, or cross where an operand's
                      // own contours cross
};

/// More crossings than this on one segment of A fail the step.
inline constexpr std::size_t kMaxCrossingsOnSegment = 20;

/// The sign of the cross product of direction a (a0 to a1) and direction b (b0 to b1): 0 when it
/// equals 0 within 1e-8, else 1 for positive and -1 for negative.
int TurnSign(Point2D a0, Point2D a1, Point2D b0, Point2D b1);

/// What the crossing step keeps between exchanges: the next number for the ends that a cut
/// leaves to be joined, and the curve pairs already solved.
struct CrossingState {
  std::uint32_t next_link = 1;
  std::uint32_t NewLink() { return next_link++; }
  /// The crossings of pairs of curved segments already solved, by the pair's points: the scans
  /// come back to the same pairs after every exchange.
  using PairKey = std::array<Point2D, 8>;
  class SolvedPairs {
   public:
    /// The crossings of the pair: those found before, or what `solve()` finds for a pair not
    /// solved yet. They stay where they are until the next new pair is solved.
    template <class Solve>
    std::span<const host::SegmentHit> Get(const PairKey& key, Solve&& solve) {
      // The ends of the two segments tell their pairs apart; the whole key is compared.
      const std::size_t hash =
          HashPointBits(std::array<Point2D, 4>{key[0], key[3], key[4], key[7]});
      const std::size_t slot = SlotFor(key, hash);
      if (table_[slot] != 0) return Hits(entries_[table_[slot] - 1]);
      return Add(slot, key, hash, solve());
    }

   private:
    struct Entry {
      PairKey key;
      std::size_t hash = 0;
      std::size_t first = 0;
      std::size_t count = 0;
    };
    /// The slot that holds the key, or the free one where it would go; the table makes room
    /// for one more pair first.
    std::size_t SlotFor(const PairKey& key, std::size_t hash);
    std::span<const host::SegmentHit> Hits(const Entry& entry) const {
      return {hits_.data() + entry.first, entry.count};
    }
    std::span<const host::SegmentHit> Add(std::size_t slot, const PairKey& key, std::size_t hash,
                                          const std::vector<host::SegmentHit>& hits);
    std::vector<Entry> entries_;
    std::vector<host::SegmentHit> hits_;
    std::vector<std::uint32_t> table_;  // an entry's number + 1, or 0; open addressing
  };
  SolvedPairs solved;
  /// B's segments near A and their boxes: filled anew by every scan, kept here so that their
  /// room is taken once.
  std::vector<std::size_t> near;
  std::vector<Box2D> near_boxes;
  /// The crossing candidates of one segment of A: found, their parameters, and in order.
  struct Candidate {
    double ta = 0.0;
    double tb = 0.0;
    std::size_t b_segment = 0;
    Point2D point;
  };
  std::vector<Candidate> found;
  std::vector<double> parameters;
  std::vector<Candidate> ordered;

  /// The pairs of pieces, by their stamps, in which an exchange found no crossing and no join:
  /// until one of the two changes, it would find none again.
  std::uint64_t next_stamp = 1;
  std::uint64_t NewStamp() { return next_stamp++; }
  class StampPairs {
   public:
    bool Contains(std::uint64_t a, std::uint64_t b) const;
    void Insert(std::uint64_t a, std::uint64_t b);

   private:
    std::size_t Slot(std::uint64_t a, std::uint64_t b) const;
    /// Open addressing, kept at most half full; {0, 0} is free, as stamps start at 1.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> table_;
    std::size_t count_ = 0;
  };
  StampPairs unchanged_pairs;
  /// Whether the scans met a place where all four ways come from one operand: its own contours
  /// meet there, touching or crossing, which the cut leaves as they are.
  bool own_contours_meet = false;
};

struct ExchangeResult {
  bool changed = false;  // A, B and the new piece changed: a crossing was used or B joined A
  CutFailure failure = CutFailure::kNone;
};

/// Finds the first place along A where B really crosses it (coming from one side of A and leaving
/// to the other; where the two run together the subject's outline counts as lying just inside
/// the cutter's) and swaps their continuations there: `cut_off` receives A from the crossing on,
/// A continues along B from the crossing, and B ends there. Ends of open pieces never cross: when
/// there is no crossing and B continues A (or A continues B) where a cut left them, the two are
/// joined into A instead. Where A and B cross inside segments of one operand, its own contours
/// crossing where the cut has reached them, the step fails with kStillCross.
ExchangeResult ExchangeAtFirstCrossing(CurveSlot& a, CurveSlot& b, CrossingState& state,
                                       CurveSlot& cut_off);

/// Whether the crossing step cuts piece `b` against piece `a` (before it in the workspace): pieces
/// of different origin, or one made by cutting, and `b` not passive unless it was made by cutting.
bool CutAgainstEachOther(const CurveSlot& a, const CurveSlot& b);

/// Cuts every pair of pieces of different origin (or made by cutting) whose boxes meet and that
/// are not passive, until a whole scan changes nothing; joins pieces that end where the next
/// begins. Every piece that was made or changed gets its direction and box anew and the tag 30.
CutFailure SplitCurvePieces(CurveWorkspace& workspace);

}  // namespace tormid::cutting
