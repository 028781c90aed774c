#pragma once
// The running sums of the paths worked on last. Appending to a path keeps its sums here; a path
// whose sums have made room for others has them worked out again from its nodes when they are
// next needed, which gives the same values. So the memory stays the same however many paths a
// drawing holds, and a path being built keeps constant-time appends.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "host/entity.h"
#include "host/geometry_types.h"

namespace standin::pallund {

/// Running sums of a path, kept by the appending calls so that finishing stays linear.
struct PathSums {
  double twice_area = 0.0;  // twice the signed area, closed by the chord back to the start
  // The same sums without the last node, so that replacing or dropping a path's last node stays
  // cheap: they hold while `prefix_for` is the path's last node and the sums are valid.
  double prefix_twice_area = 0.0;
  host::Box2D prefix_box;
  host::Handle prefix_for = host::kNoHandle;
  bool left_start = false;  // some point of the path lies farther than the closing tolerance
  bool prefix_left_start = false;
};

class PathSumsCache {
  // Four ways to a set, so that a few paths built side by side never push each other out; sets
  // enough that the paths of a sheet of a few thousand letters and their outlines stay kept
  // from the reading to the writing of the picture.
  static constexpr std::size_t kSetBits = 11;
  static constexpr std::size_t kWays = 4;

 public:
  /// The most paths whose sums are kept at once.
  static constexpr std::size_t kCapacity = (std::size_t{1} << kSetBits) * kWays;

  /// The sums kept for a path; null when they are not kept.
  PathSums* Find(host::Handle path);
  /// The sums kept for a path, or fresh ones in place of those used longest ago. A reference
  /// stays valid until the next call of Keep or Clear.
  PathSums& Keep(host::Handle path);
  void Clear() {
    entries_.reset();
    last_ = nullptr;
  }

 private:
  struct Entry {
    host::Handle path = host::kNoHandle;
    std::uint32_t used = 0;  // when it was last asked for
    PathSums sums;
  };
  using Entries = std::array<Entry, kCapacity>;

  static std::size_t SetOf(host::Handle path) {
    constexpr std::uint32_t kSpread = 0x9E3779B9U;  // spreads consecutive handles over the sets
    return static_cast<std::size_t>((path * kSpread) >> (32 - kSetBits)) * kWays;
  }

  Entry* EntryOf(host::Handle path);

  std::unique_ptr<Entries> entries_;  // made at the first Keep
  Entry* last_ = nullptr;             // the entry found or made last
  std::uint32_t clock_ = 0;
};

}  // namespace standin::pallund
