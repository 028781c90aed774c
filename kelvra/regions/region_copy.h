#pragma once
// Copies of contour lists and region lists to a chosen depth. A copy owns new paths; it keeps
// each region's area, key, walk mark, open flag and box, and each contour's stroke mark. A copy can
// fail only for want of memory, and then throws.

#include <cstdint>
#include <memory>

#include "kelvra/regions/region_record.h"

namespace kelvra {

enum class CopyDepth : std::int16_t {
  kRegionsOnly = 0,   // the copies have no children
  kWithChildren = 1,  // each region with its direct children
  kWholeTree = 2,
};

ContourList CopyContourList(const ContourList& contours);

/// One region copied to the depth; the copy carries no working state but its walk mark.
std::unique_ptr<RegionRecord> CopyRegion(CopyDepth depth, const RegionRecord& region);

RegionList CopyRegionList(CopyDepth depth, const RegionList& list);

/// The direct children of the regions, each copied as a region of its own, without children.
RegionList CopyChildren(const RegionList& list);

}  // namespace kelvra
