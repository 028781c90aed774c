#pragma once
// The cutters of the stripes about a centre: triangles for sectors, and disks and rings made of
// four quarter arcs refitted as cubics.

#include "kelvra/kernel/progress.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// Radii this close make no ring, and a radius this small no hole.
inline constexpr double kSameRadius = 1e-8;

/// The closed triangle apex, p1, p2 as a new region with its box and signed area.
Result<std::unique_ptr<RegionRecord>> TriangleRegion(Point2D p1, Point2D p2, Point2D apex);

/// Appends the disk of radius r2 about the centre, counter-clockwise with area -pi r2^2, with
/// the circle of radius r1 as its clockwise hole when `holed` and r1 is not 0. Nothing when r1
/// reaches r2: a ring needs room between its circles. Each ring made is a step of `progress`.
Code RingRegion(Point2D centre, double r1, double r2, bool holed, RegionList& rings,
                const Progress& progress);

}  // namespace kelvra
