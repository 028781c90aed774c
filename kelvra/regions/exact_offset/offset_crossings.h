#pragma once
// The crossings of a closed chain of exact offset elements with itself, and the pass states
// with which the loop tracer uses them up.
//
// A position on the chain is an element index and a parameter on it. Each crossing keeps its
// two positions, the first on the lower element index. Its pass state grows as the tracer
// leaves it: 11 along the first element, 12 along the second after switching there, 10 along
// the second when a loop starts there. From 20 on both ways out are used and no loop starts
// there; from 40 on the tracer no longer follows it.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "kelvra/regions/exact_offset/offset_element.h"

namespace kelvra {

struct ChainPosition {
  std::size_t element = 0;
  double t = 0.0;
};

struct OffsetCrossing {
  ChainPosition first;   // on the lower element index
  ChainPosition second;  // on the higher one
  int state = 0;
};

/// Which of a crossing's two positions a search found.
enum class WhichPosition { kFirst = 1, kSecond = 2 };

struct CrossingFound {
  ChainPosition at;       // where the search met the crossing
  ChainPosition partner;  // the crossing's other position
  WhichPosition side = WhichPosition::kFirst;
};

struct LoopStart {
  ChainPosition start;
  ChainPosition other;
};

class CrossingTable {
 public:
  /// Every meeting of two elements of the chain, pair by pair in index order, except where
  /// neighbours share their joint (also the last and the first element). A meeting on the
  /// joint of two elements, found on both, is kept once, as first found.
  explicit CrossingTable(std::span<const OffsetElement> chain);

  std::size_t size() const { return crossings_.size(); }
  bool empty() const { return crossings_.empty(); }
  const std::vector<OffsetCrossing>& crossings() const { return crossings_; }

  /// The first crossing with a way out left, which it marks as taken; none when all are used.
  std::optional<LoopStart> NextLoopStart();
  /// True when any crossing lies on the position's element at least 1e-8 beyond it.
  bool CrossingAhead(ChainPosition at) const;
  /// The nearest crossing still followed that lies on the position's element at least 1e-8
  /// beyond it; of crossings within 1e-8 of each other the later one in the table.
  std::optional<CrossingFound> NextCrossingAhead(ChainPosition at) const;
  /// The first crossing one of whose positions is `at` (within 1e-5 in t), as its partner.
  std::optional<ChainPosition> CrossingAt(ChainPosition at) const;
  /// Marks the first crossing with these two positions (within 1e-7 in t, in either order) as
  /// left: 12 for `kFirst` (found as its first, left along its second), else 11. False when no
  /// crossing has them.
  bool MarkCrossingPass(ChainPosition a, ChainPosition b, WhichPosition side);

 private:
  std::vector<OffsetCrossing> crossings_;
};

}  // namespace kelvra
