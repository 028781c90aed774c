#pragma once
// The perspective-plane envelope: a plane whose left and right sides (or top and bottom) differ
// in length, so that positions crowd towards the shorter, farther side.

#include "host/geometry_types.h"
#include "kelvra/distortion/envelope_records.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

/// Side lengths that differ by no more than this (box-local) count as equal.
inline constexpr double kEqualSideTolerance = 0.01;
/// The depth constant the record keeps once its ramps are set.
inline constexpr double kPerspectiveDepth = 0.5;

/// The record with its flags, start sides and ramps set from its corners and depth constant.
/// kDegenerate when sides differ but the longer one or the depth constant is 0.
Result<PerspPlaneEnvelope> InitPerspective(PerspPlaneEnvelope record);

/// With sides of equal length the point comes back unchanged; differing heights take
/// precedence over differing widths. kDegenerate for a box without width or height.
Result<host::Point2D> MapPerspectivePlane(host::Point2D p, const PerspPlaneEnvelope& record,
                                          const host::Box2D& box);

}  // namespace kelvra
