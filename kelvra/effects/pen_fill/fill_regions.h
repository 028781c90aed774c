#pragma once
// Filling closed shapes with the pen: each region shrunk by the fill's inset and hatched, then
// its own outlines, holes first. Every run goes to the fill's plotter as soon as it is made.

#include "kelvra/effects/pen_fill/fill_params.h"
#include "kelvra/kernel/code.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// The region of a one-region list (with its holes and islands) shrunk by the fill's inset, as
/// the regions to hatch; the list is left as it was.
Result<RegionList> InsetFillRegion(const FillPathParams& params, RegionList& region);

/// Hatches and outlines every top-level region in turn; afterwards the list holds the regions
/// in the order in which they were filled. kCancelled when the fill's progress asks it to stop.
Code FillRegions(const FillPathParams& params, RegionList& regions);

}  // namespace kelvra
