/*
 * Keeps piece lists in slots that are emptied but never erased or reused, so the numbers other
 * regions carry stay valid.
 */
#include "kelvra/regions/boolean/piece_store.h"

#include <utility>

namespace kelvra {

PieceList* PieceStore::Find(const RegionRecord& region) const {
  const auto index = static_cast<std::size_t>(region.piece_list);
  // Numbers are one-based: 3 reads lists_[2], and 0 must not reach the subtraction.
  if (region.piece_list <= 0 || index > lists_.size()) return nullptr;
  return lists_[index - 1].get();
}

PieceList& PieceStore::Hang(RegionRecord& region, PieceList pieces) {
  Free(region);
  // Each list has its own allocation, so returned references survive the vector's growth.
  lists_.push_back(std::make_unique<PieceList>(std::move(pieces)));
  region.piece_list = static_cast<std::int32_t>(lists_.size());
  return *lists_.back();
}

void PieceStore::Free(RegionRecord& region) {
  const auto index = static_cast<std::size_t>(region.piece_list);
  if (region.piece_list > 0 && index <= lists_.size()) lists_[index - 1].reset();
  region.piece_list = 0;
}

void PieceStore::FreeTree(RegionList& regions) {
  for (RegionRecord* region : regions) {
    Free(*region);
    FreeTree(region->children);
  }
}

void FreeRegionWithPieces(std::unique_ptr<RegionRecord> region, PieceStore& store) {
  if (!region) return;
  // Must precede the region's destruction on return, since its number alone leads to its list.
  store.Free(*region);
  store.FreeTree(region->children);
}

}  // namespace kelvra
