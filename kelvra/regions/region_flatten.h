#pragma once
// Reshaping region trees without relation tests: three ways of flattening, moving open paths
// out, and dropping small regions. Nodes move between lists; nothing is copied, and only dropped
// regions are freed.

#include "kelvra/kernel/code.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// Every descendant of a top-level region becomes its direct child, breadth first: the tree
/// becomes two-level.
void FlattenRegionChildren(RegionList& list);

/// The whole tree becomes one flat list in pre-order (a region, its subtree, then its next
/// sibling).
void FlattenRegionList(RegionList& list);

/// Lifts islands: every region keeps its holes, and the islands inside those holes become
/// top-level regions following their outline, and so on down the tree.
void FlattenRegionTree(RegionList& list);

/// Lifts every region that is not a hole of its parent: each region keeps as its holes the
/// children that run against its direction, and a child that runs with it (another shape lying
/// over it, such as a letter's band drawn within the letter) becomes a top-level region with
/// its own holes, as the islands inside the holes do. The lifted regions follow their parent,
/// in the order of the tree. An outline runs at or below 0 in area, a hole above it.
void FlattenRegionTreeByDirection(RegionList& list);

/// Takes every open region (with its subtree) from any depth below closed regions, in the order
/// of a depth-first walk; closed regions keep their places.
RegionList SeparateOpenPaths(RegionList& list);

/// Drops every region whose absolute area is below the threshold, with its subtree, and cleans
/// the children of the kept ones the same way.
void RemoveSmallRegions(double threshold, RegionList& list);

}  // namespace kelvra
