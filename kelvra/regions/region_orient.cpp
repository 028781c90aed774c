/*
 * Turns regions whose area sign goes against the wanted winding, reversing the contours and
 * negating the area together. OrientRegionTree swaps the winding at each level down;
 * FlattenAndOrientRegions applies one winding to all.
 */
#include "kelvra/regions/region_orient.h"

#include "kelvra/regions/region_flatten.h"
#include "kelvra/regions/region_reverse.h"

namespace kelvra {

namespace {

Winding Inverted(Winding winding) {
  return winding == Winding::kOutlinesCounterClockwise ? Winding::kOutlinesClockwise
                                                       : Winding::kOutlinesCounterClockwise;
}

bool RunsTheWrongWay(const RegionRecord& region, Winding winding) {
  // Area 0 counts as counter-clockwise, so a clockwise winding reverses such a region's contours
  // while its area stays 0.
  return winding == Winding::kOutlinesCounterClockwise ? region.area > 0 : region.area <= 0;
}

Code Orient(RegionRecord& region, Winding winding) {
  if (!RunsTheWrongWay(region, winding)) return Code::kDone;
  if (const Code code = ReverseContourList(region.contours); Failed(code)) return code;
  // Negated only once the contours are reversed, so a failed reversal leaves the area untouched.
  region.area = -region.area;
  return Code::kDone;
}

}  // namespace

Code OrientRegionTree(RegionList& list, Winding winding) {
  for (RegionRecord* region : list) {
    if (const Code code = Orient(*region, winding); Failed(code)) return code;
    // For counter-clockwise outlines, a hole of area -2 is reversed to 2, and an island within it
    // must again be at or below 0. A failure stops the walk with earlier regions already turned.
    if (const Code code = OrientRegionTree(region->children, Inverted(winding)); Failed(code)) {
      return code;
    }
  }
  return Code::kDone;
}

Code FlattenAndOrientRegions(RegionList& list, Winding winding) {
  FlattenRegionList(list);
  for (RegionRecord* region : list) {
    if (const Code code = Orient(*region, winding); Failed(code)) return code;
  }
  return Code::kDone;
}

}  // namespace kelvra
