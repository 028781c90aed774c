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

/// Takes every open region (with its subtree) from any depth below closed regions, in the order
/// of a depth-first walk; closed regions keep their places.
RegionList SeparateOpenPaths(RegionList& list);

/// Drops every region whose absolute area is below the threshold, with its subtree, and cleans
/// the children of the kept ones the same way.
void RemoveSmallRegions(double threshold, RegionList& list);

}  // namespace kelvra
