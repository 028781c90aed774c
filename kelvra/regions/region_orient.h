#pragma once
// Giving outlines and holes their direction by depth. Counter-clockwise outlines have an area at
// or below 0 and their holes one above 0, alternating down the tree.

#include <cstdint>

#include "kelvra/kernel/code.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

enum class Winding : std::int16_t {
  kOutlinesClockwise = 0,         // top-level areas above 0, holes at or below 0
  kOutlinesCounterClockwise = 1,  // top-level areas at or below 0, holes above 0
};

/// Reverses every region whose area has the wrong sign for its depth, negating its area.
Code OrientRegionTree(RegionList& list, Winding winding);

/// Makes the tree one flat list in pre-order, then gives every region the direction of a
/// top-level outline.
Code FlattenAndOrientRegions(RegionList& list, Winding winding);

}  // namespace kelvra
