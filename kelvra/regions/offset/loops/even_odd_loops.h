#pragma once
// Regions read as their picture fills them, by the even-odd rule, for the Boolean operations:
// a loop that crosses itself, touches itself or runs back over its own edge is cut where it
// meets itself into simple loops that neither cross nor touch themselves; loops of one object
// that cross each other are cut together, wherever they meet themselves or each other; and the
// loops are nested again, so that every point lies as deep in the tree as the number of loops
// round it. Loops that meet nothing are left exactly as they are, and the search for meetings
// is the box-pruned self-crossing search, on a copy of each path.

#include "kelvra/kernel/code.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"
#include "kelvra/regions/relation.h"

namespace kelvra {

/// A nesting of a flat list: NestRegions or NestRegionsBySize.
using NestList = Code (*)(RelationTest test, RegionList& list);

/// Loops of less absolute area than this are what a spike or a doubled edge leaves: nothing.
inline constexpr double kNoLoopArea = 1e-6;

/// An object's regions: replaces every closed region of the tree whose path meets itself by
/// its simple loops (each with the region's key), and regions of one key, source and picture (the
/// loops of one compound) whose outlines truly cross each other (ContoursCross) by the simple loops
/// that they make together, drops loops of no area (a closed region of no area that meets itself
/// nowhere runs out along a line and back: it goes whole, filling and cutting nothing), and nests
/// the whole list again with `nest` and the quick relation test; true when it did so. A tree in
/// which no path meets itself and no two cross is not changed at all (false); loops that only touch
/// each other are not cut. A failure leaves the tree in no useful shape: the caller gives it up.
/// The joins, the walks and the relation tests report to `progress`.
Result<bool> UntangleObjectLoops(RegionList& tree, NestList nest, const Progress& progress = {});

/// A Boolean result of outlines with one level of holes: each top-level region of which a loop
/// meets itself (two lobes of an outline that touch, a hole pinched in two) is replaced, in its
/// place, by its simple loops nested and oriented again, outlines counter-clockwise. The other
/// regions are not changed.
Code UntangleResultLoops(RegionList& result, const Progress& progress = {});

/// A list of loops side by side (loop separation's result): each loop that meets itself is
/// replaced, in its place, by its simple loops, not nested.
Code UntangleLoopList(RegionList& loops, const Progress& progress = {});

}  // namespace kelvra
