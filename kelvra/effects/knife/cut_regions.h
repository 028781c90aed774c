#pragma once
// Cutting closed regions and open paths along a straight knife line from P to Q. A closed
// region falls apart into closed pieces on either side of the line; a line that ends inside it
// after crossing its outline once slits the outline open there; an open path is cut wherever
// the line meets it. The joins of the pieces and the searches report to the caller's progress.

#include <optional>

#include "kelvra/kernel/code.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/progress.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// The knife's own failure: the line crosses the outlines an odd number of times, so the
/// crossings cannot alternate between entering and leaving.
inline constexpr Code kOddCrossingCount = static_cast<Code>(-100);

/// Two positions closer than this on a path are one point for the open-path cut.
inline constexpr double kKnifePositionTolerance = 0.0001;
/// Elements shorter than this are dropped from the pieces.
inline constexpr double kKnifeZeroLength = 1e-8;

/// The pieces of one closed region (with its subtree) cut along the segment PQ, nested again:
/// the pieces, none when the segment crosses no outline (the region is left as it was),
/// kOddCrossingCount, or kUndecided for a walk that breaks. The region is oriented on the way.
Result<std::optional<RegionList>> CutRegionsByLine(Point2D p, Point2D q, RegionList& region,
                                                   const Progress& progress);

/// The pieces of one closed region: both ends outside (or both inside, or either on the
/// outline) cut it through; exactly one end inside slits it or, after an odd number of
/// crossings, cuts it as if that end lay between its first two crossings. A line that crosses
/// nothing gives the region back as its own piece. The region list is used up.
Result<RegionList> CutClosedRegion(Point2D p, Point2D q, RegionList region,
                                   const Progress& progress);

/// The pieces of one open region's path between the places where the segment meets it, in
/// order along the path; the region itself when the segment misses it. The region is used up.
Result<RegionList> CutOpenPath(Point2D p, Point2D q, RegionList region, const Progress& progress);

}  // namespace kelvra
