#pragma once
// Shrinking flat shapes with holes. As the outlines shrink, their holes grow into each other and
// across the outline, so the shrunk shape is the outlines' inset less the holes' united outset.

#include <functional>

#include "kelvra/kernel/progress.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// An offset of flat, oriented regions by a distance the caller holds, their shape kept:
/// outlines move inwards and holes outwards, each keeping the direction it ran in.
using ShapeOffset = std::function<Result<RegionList>(const RegionList& regions)>;

/// The flat, oriented regions (counter-clockwise outlines, holes as their children) shrunk by
/// `offset`: the outlines' inset less the union of the holes' outsets. Regions without holes
/// are simply the offset's. The first failure, the holes' before the outlines', is returned.
Result<RegionList> ShrinkPastHoles(const RegionList& regions, const ShapeOffset& offset,
                                   const Progress& progress);

}  // namespace kelvra
