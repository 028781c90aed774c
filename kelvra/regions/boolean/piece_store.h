#pragma once
// The piece lists that a Boolean operation hangs on the regions whose contours it cut. A
// region's piece_list names its list in the store (0: none), so regions may move between lists
// while they carry pieces; copies of a region start with 0 and carry none.

#include <memory>
#include <vector>

#include "kelvra/regions/boolean/crossing_record.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

class PieceStore {
 public:
  /// The region's piece list, or null when its contour was not cut.
  PieceList* Find(const RegionRecord& region) const;
  /// Hangs a piece list on the region, freeing one it held before.
  PieceList& Hang(RegionRecord& region, PieceList pieces);
  /// Frees the region's piece list (the paths of pieces not taken) and clears its number.
  void Free(RegionRecord& region);
  /// Free over a whole tree: the regions of the list and all their descendants.
  void FreeTree(RegionList& regions);

 private:
  std::vector<std::unique_ptr<PieceList>> lists_;
};

/// Frees a region and its whole tree together with every piece list hung in it.
void FreeRegionWithPieces(std::unique_ptr<RegionRecord> region, PieceStore& store);

}  // namespace kelvra
