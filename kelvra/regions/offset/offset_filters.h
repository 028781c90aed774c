#pragma once
// The filters that throw away the spurious loops of a region's offset. The source is the
// region before its offset: its path (lines and arcs), signed area A and open flag.

#include "kelvra/kernel/code.h"
#include "kelvra/regions/offset/offset_modes.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// Results this small against the source's area, or against the tolerance squared, are dropped.
inline constexpr double kTinyShareOfSource = 1e-5;

/// Keeps the results that the offset really bounds, in order (a kept outline of a growing
/// offset goes last):
/// - shrinking: a closed result of the source's orientation and no larger than it stays; one
///   of the other orientation or larger goes; when the source is small for the distance (or
///   open), a result goes when its path touches or crosses the source's;
/// - growing: of the closed results of the source's orientation only the largest stays; any
///   other closed result goes when it touches or crosses the source, and else stays when it is
///   no smaller than the source (or the source is open) or lies outside it.
/// Open results go when they touch or cross the source. Contact only at an open source's two
/// end points, where a band with butt ends passes through them, does not count.
Code DropSpuriousOffsetRegions(double distance, OffsetSide side, bool source_open,
                               double source_area, const RegionRecord& source, RegionList& results);

/// True when a growing offset left less than the source: no result of the source's orientation
/// is as large as it.
bool GrownResultTooSmall(OffsetSide side, double source_area, const RegionList& results);

/// Drops the regions whose |area| is at most 1e-5 of the source's |area| or at most tol². A
/// region counts as bounding no more than its box, whatever area it measures.
void DropTinyRegions(double source_area, double tolerance, RegionList& list);

}  // namespace kelvra
