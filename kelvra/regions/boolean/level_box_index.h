#pragma once
// The regions of one level of a region tree by the left sides of their boxes, for finding the
// siblings whose boxes agree with a region's without trying every other region of the level:
// the level of a weld of many objects can hold thousands.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kelvra/regions/region_record.h"

namespace kelvra {

/// Each region keeps its place in the level's order, and one taken out of the level is marked
/// gone. A region whose box is not finite agrees with none and is left out. A small level is
/// walked as it stands. The level must outlive the index, and regions may leave it only through
/// Leave, or the index is made anew.
class LevelBoxIndex {
 public:
  /// Boxes agree when every side lies within `reach` of the same side of the other.
  LevelBoxIndex(RegionList& level, double reach);

  /// The regions still in the level, `region` aside, whose boxes agree with its box, in the
  /// level's order. Valid until the next call.
  const std::vector<RegionRecord*>& Near(const RegionRecord& region);

  /// Marks a region as no longer in the level.
  void Leave(const RegionRecord& region);

 private:
  /// Up to this many regions, walking the level costs less than sorting it.
  static constexpr std::size_t kWalkedLevel = 16;

  struct Entry {
    double left;
    std::uint32_t place;
    RegionRecord* region;  // null once gone
  };

  std::vector<Entry>::iterator LowerBound(double left);

  RegionList& level_;
  double reach_;
  std::vector<Entry> by_left_;
  std::vector<Entry> found_;
  std::vector<RegionRecord*> near_;
};

}  // namespace kelvra
