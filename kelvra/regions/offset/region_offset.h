#pragma once
// The offset of one region by a signed distance on the contour engine: curves become lines and
// arcs, every node moves along its normal, the pieces are joined by the corner mode, the loops
// that the offset makes are resolved into the regions that the offset contour really bounds,
// and spurious loops are filtered out. An open path stays an open offset on one side, or, in
// the banded form, becomes a closed band round both of its sides with end caps.
//
// Results are new regions without children, appended to the caller's list; the source is never
// changed. On failure nothing is appended.

#include <cstdint>

#include "kelvra/kernel/code.h"
#include "kelvra/kernel/progress.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/offset/offset_modes.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// What every region offset takes.
struct OffsetArguments {
  double distance = 0.0;       // signed, inches
  double max_tolerance = 0.0;  // the working tolerance never exceeds this
  OffsetSide side = OffsetSide::kLeft;
  CornerMode corner = CornerMode::kRound;
  bool skip_arcs = false;   // the caller has already replaced curves by lines and arcs
  bool keep_lines = false;  // keep the result as lines and arcs (merged); else refit curves
  Progress progress{};      // the steps of the work, and whether to stop
};

/// The working tolerance never drops below this.
inline constexpr double kMinOffsetTolerance = 1e-4;
/// The working tolerance is at most this share of the distance.
inline constexpr double kToleranceShareOfDistance = 0.2;

/// min(0.2 |d|, maximum tolerance), but at least 1e-4.
double OffsetWorkingTolerance(double distance, double max_tolerance);

/// True when the offset grows a region of this signed area: side right with an area at or
/// below 0 (a counter-clockwise outline), or side left with an area above 0.
bool OffsetGrows(OffsetSide side, double area);

/// The regions bounded by the region's offset; an open region's offset stays open. A distance
/// below the working tolerance gives a copy of the region without its children. A closed region
/// too small for a shrinking offset gives nothing.
Result<RegionList> OffsetRegion(const RegionRecord& region, const OffsetArguments& args);

/// As OffsetRegion, but an open region becomes one closed band round both of its sides, with
/// round caps (corner mode round), square caps d beyond its ends (mitre), or butt ends (bevel).
Result<RegionList> OffsetRegionBanded(const RegionRecord& region, const OffsetArguments& args);

}  // namespace kelvra
