#pragma once
// Whether a point lies within a reach of a line, cubic or arc.

#include "host/geometry_types.h"
#include "kelvra/kernel/result.h"
#include "kelvra/kernel/segment/segment.h"

namespace kelvra {

/// The tolerance of the nearest points on cubics that NearSegment measures.
inline constexpr double kNearCurveTolerance = 1e-7;

/// Whether the point lies nearer than `reach` to the segment, tried only where its box grown
/// by `reach` holds the point. The failures of the nearest point on a cubic pass up.
Result<bool> NearSegment(const Segment& segment, host::Point2D point, double reach);

}  // namespace kelvra
