#pragma once
// Where a straight line really crosses the outlines of a region list: the knife's view of the
// crossing test.

#include "kelvra/effects/pen_fill/fill_crossing.h"
#include "kelvra/kernel/code.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// Region by region (each region before the regions below it), the crossings of the line (a
/// one-element path) with every outline, sorted along the line; meetings where the line only
/// touches an outline are left out. A region is marked `crossed` when its outline keeps a
/// crossing, else unmarked. kDegenerate for a line of no length, kBadArgument for a region
/// without an outline path.
Result<FillCrossingList> IntersectLineWithRegions(const PathRecord& line, RegionList& regions);

/// Keeps the crossings of one outline, in order along the line, where the line really crosses.
Code CheckLineCrossings(Point2D direction, FillCrossingList& list);

}  // namespace kelvra
