#pragma once
// The pen fill of one document object: its open paths, then for each closed shape, in the
// order of OrderFillRegions, the hatching of the shape shrunk by part of the pen's width and
// then the shape's own outlines, holes first. Everything goes to the plot driver as soon as it
// is made; the document is not changed.

#include "host/entity.h"
#include "kelvra/effects/pen_fill/fill_params.h"
#include "kelvra/kernel/code.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// The region of a one-region list (with its holes and islands) shrunk by the fill's inset, as
/// the regions to hatch; the list is left as it was.
Result<RegionList> InsetFillRegion(const FillPathParams& params, RegionList& region);

/// Hatches and outlines every top-level region in turn; afterwards the list holds the regions
/// in the order in which they were filled. kCancelled when the user stops it.
Code FillRegions(const FillPathParams& params, RegionList& regions);

/// The whole fill of one object; an object without closed shapes plots its open paths only.
Code PenFillObject(host::Handle object, double pen_width, double angle);

}  // namespace kelvra
