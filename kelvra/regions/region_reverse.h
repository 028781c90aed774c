#pragma once
// Reversing paths, contour chains and whole region trees. A reversed path runs through the same
// points the other way, with the same box; reversing twice gives the path back (an arc's start
// angle up to a whole turn).

#include "kelvra/kernel/code.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// Reverses a path in place, in either form. kBadElement for codes that do not form elements;
/// the path is then unchanged.
Code ReversePath(PathRecord& path);

/// Reverses every contour's path, then the order of the contours, keeping the first contour
/// first: P, Q, R become P', R', Q'. kBadArgument for a contour without a path.
Code ReverseContourList(ContourList& contours);

/// Reverses the region's children, then its contours, and negates its area; the first failure
/// is returned.
Code ReverseRegionTree(RegionRecord& region);

/// Reverses every top-level region's tree.
Code ReverseRegionList(RegionList& list);

}  // namespace kelvra
