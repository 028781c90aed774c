#pragma once
// The order in which a pen fill visits the shapes of an object: across the wider side of their
// common box, column by column (or row by row), and along each column from the bottom up.

#include "kelvra/kernel/code.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// Regions whose left (or lower) edges lie this close form one column (or row).
inline constexpr double kFillGroupTolerance = 0.0001;

/// Reorders the top-level regions in place: sorted stably by the centre of their box along x
/// when the common box is more than half as wide as it is high, else along y; then gathered
/// into columns (rows) of regions that share their left (lower) edge with the column's first
/// region, each column kept sorted by the other centre coordinate. kUndecided for an empty list
/// or a common box of no size.
Code OrderFillRegions(RegionList& list);

}  // namespace kelvra
