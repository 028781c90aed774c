#pragma once
// Building containment trees out of flat region lists: a region inside another becomes its
// child, to any depth, or, by size, every region inside a top-level one becomes its direct
// child. The relation test is the caller's choice: RegionRelation (quick: box first, crossing
// contours count as apart) or RegionInRegion (full).
//
// Of two coinciding outlines the one with positive area (a hole's direction) goes below the one
// with negative area; two coinciding outlines of one sign stay side by side.

#include <memory>

#include "kelvra/kernel/code.h"
#include "kelvra/regions/region_record.h"
#include "kelvra/regions/relation.h"

namespace kelvra {

/// Rearranges the list, taking its regions in order, into a containment tree. A failing test
/// ends it with that code, and every region of the list is freed.
Code NestRegions(RelationTest test, RegionList& list);

/// Inserts one unlinked region into the child level of `parent`, descending into the child that
/// holds it; children that it holds move below it.
Code InsertRegionIntoTree(RelationTest test, std::unique_ptr<RegionRecord> region,
                          RegionRecord& parent);

/// For each wrapper in order: its first child goes into the tree with the (full) test, and the
/// wrapper's other children join that child's ring as its siblings, save those that the region
/// where it landed does not hold, which then go into the tree with the test. The wrappers are
/// left without children for the caller to free. A wrapper without children is passed over.
Code InsertChildGroupsIntoTree(RelationTest test, RegionList& wrappers, RegionRecord& tree);

/// Rebuilds the list as a two-level tree, placing regions by decreasing box diagonal with the
/// (quick) test. On failure every region is freed and the list is left empty.
Code NestRegionsBySize(RelationTest test, RegionList& list);

/// Places one region into a two-level tree: below the first top-level region that holds it, or
/// into the place of the first one it holds, which then goes below it. On success the region is
/// taken; on failure it stays with the caller.
Code InsertRegionBySize(RelationTest test, std::unique_ptr<RegionRecord>& region,
                        RegionList& result);

/// Exchanges the contour lists, signed areas, boxes and sources of two region nodes.
void SwapRegionContents(RegionRecord& a, RegionRecord& b);

}  // namespace kelvra
