#pragma once
// Offsets of whole region lists and trees by a signed distance: a flat list, regions with their
// holes, whole trees (flat, or keeping the tree's shape), and a list seen inside an enclosing
// frame, where the offsets of neighbouring regions are merged.
//
// Every walk offsets each region with the single region offset (banded or not) and appends its
// results to the caller's list. A walk that fails appends nothing. The input list is never
// consumed, but by the one overload that takes it over: afterwards it holds the same regions in
// the same order. In a banded walk with side left, open regions are skipped (their children are
// still visited by the walks that visit children).

#include <cstdint>
#include <memory>

#include "kelvra/kernel/result.h"
#include "kelvra/regions/offset/region_offset.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// Whether the single region offset closes open paths into bands.
enum class BandedOffset : std::int16_t { kNo = 0, kYes = 1 };

/// How OffsetRegionsInFrame treats its list.
enum class FrameMode : std::int16_t {
  kMerge = 0,       // the offsets of the list merged
  kFrameHoles = 1,  // the list offset as the holes of an enclosing rectangle
};

/// Top-level regions this far above 0 in area (holes' direction) are dropped after a merge.
inline constexpr double kPositiveAreaLimit = 1e-13;
/// The enclosing rectangle lies this many distances beyond the list's box.
inline constexpr double kFrameMarginDistances = 5.0;

/// Every top-level region, children not visited.
Result<RegionList> OffsetTopRegions(BandedOffset banded, const RegionList& list,
                                    const OffsetArguments& args);
/// The same of a list taken over: each region is let go as soon as its offsets are made, so that
/// a long list and all its offsets are never held at once.
Result<RegionList> OffsetTopRegions(BandedOffset banded, RegionList&& list,
                                    const OffsetArguments& args);

/// Every top-level region, then its child list through OffsetTopRegions.
Result<RegionList> OffsetRegionsAndHoles(BandedOffset banded, const RegionList& list,
                                         const OffsetArguments& args);

/// The whole tree, depth first, each region's child tree before the region; a flat result.
Result<RegionList> OffsetRegionTree(BandedOffset banded, const RegionList& list,
                                    const OffsetArguments& args);

/// The whole tree keeping its shape: a region's offset child tree becomes the children of the
/// region's first result, or takes the region's place when the region gives none.
Result<RegionList> OffsetRegionTreeCopy(BandedOffset banded, const RegionList& list,
                                        const OffsetArguments& args);

/// The frame offsets (side always left). An empty list gives nothing. `args.side` is not read.
Result<RegionList> OffsetRegionsInFrame(BandedOffset banded, RegionList& list,
                                        const OffsetArguments& args, FrameMode frame);

/// Each top-level region offset with its holes, the offsets of each united and cleared of
/// hole-direction leftovers, the whole re-nested. A distance below the maximum tolerance gives
/// a copy of the whole tree.
Result<RegionList> OffsetAndMergeRegions(BandedOffset banded, const RegionList& list,
                                         const OffsetArguments& args);

/// The list offset as the holes of a rectangle round it, so in the opposite sense to the merge,
/// all of its offsets passing through one union with the rectangle's. The list is left oriented
/// with outlines counter-clockwise.
Result<RegionList> OffsetRegionsAsFrameHoles(BandedOffset banded, RegionList& list,
                                             const OffsetArguments& args);

/// The closed rectangle round a box, `margin` beyond it, drawn clockwise from its minimum corner.
Result<std::unique_ptr<RegionRecord>> MakeFrameRegion(Point2D min, Point2D max, double margin);

/// Frees the top-level regions whose area is above 1e-13.
void DropPositiveRegions(RegionList& list);

}  // namespace kelvra
