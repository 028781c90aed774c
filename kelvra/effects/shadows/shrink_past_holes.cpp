/*
 * Offsets holes and outlines in separate passes through the same callback, then subtracts the
 * united holes from the outlines.
 */
#include "kelvra/effects/shadows/shrink_past_holes.h"

#include "kelvra/regions/region_copy.h"
#include "kelvra/regions/region_orient.h"
#include "kelvra/regions/set_operations.h"

namespace kelvra {

namespace {

bool HasHoles(const RegionList& regions) {
  for (const RegionRecord* region : regions) {
    if (!region->children.empty()) return true;
  }
  return false;
}

/// Each hole offset on its own, turned to run as an outline, and the lot united.
Result<RegionList> UnitedHoleOutsets(const RegionList& regions, const ShapeOffset& offset,
                                     const Progress& progress) {
  Result<RegionList> grown = offset(CopyChildren(regions));
  if (!grown || grown->empty()) return grown;
  // Turned only after the offset: run counter-clockwise before it, the holes would count as
  // outlines and shrink.
  if (const Code code = OrientRegionTree(*grown, Winding::kOutlinesCounterClockwise);
      Failed(code)) {
    return code;
  }
  if (const Code code = UnionRegionList(*grown, {progress}); Failed(code)) return code;
  return grown;
}

}  // namespace

Result<RegionList> ShrinkPastHoles(const RegionList& regions, const ShapeOffset& offset,
                                   const Progress& progress) {
  if (!HasHoles(regions)) return offset(regions);
  Result<RegionList> holes = UnitedHoleOutsets(regions, offset, progress);
  if (!holes) return holes.code();
  Result<RegionList> inset = offset(CopyRegionList(CopyDepth::kRegionsOnly, regions));
  // A failed inset goes back as it is; without hole outsets there is nothing to subtract.
  if (!inset || holes->empty()) return inset;
  // A square of side 10 with a square hole of side 4, shrunk by 1, leaves side 8 less side 6.
  return SubtractRegionLists(*inset, *holes, {progress});
}

}  // namespace kelvra
