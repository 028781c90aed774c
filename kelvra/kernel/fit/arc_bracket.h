#pragma once
// A bound that settles, from a cubic's even samples alone, that the cubic stays within a
// tolerance of an arc between them, so that the peak between the samples need not be searched.

#include "host/geometry_types.h"
#include "kelvra/kernel/nearest/nearest_arc.h"
#include "kelvra/kernel/segment/arc.h"
#include "kelvra/kernel/segment/cubic.h"

namespace kelvra {

/// True only when, for every t from low / kSamples to high / kSamples (the even samples of
/// cubic_deviation.h), the cubic's point lies clearly inside the arc's sector, by far more than
/// the rounding of the measures by direction and by angle, and within `tolerance` of the arc's
/// circle with room for the rounding of a measured point and its distance. `entry` holds the
/// arc's directions (MakeArcDirectionEntry). Arcs of more than a half turn, and curves that may
/// come near the centre, are never settled. False says nothing.
bool ArcHoldsCubicBetweenSamples(const host::Cubic& cubic, const Arc& arc,
                                 const NearestSearchEntry& entry, int low, int high,
                                 double tolerance);

}  // namespace kelvra
