#pragma once
// Hatching one region: its lines laid in the hatch frame, joined into strokes and each stroke
// plotted as soon as it is finished.

#include <memory>

#include "kelvra/effects/pen_fill/fill_params.h"
#include "kelvra/kernel/code.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// Below this hatch angle (radians) nothing is turned.
inline constexpr double kSmallestFillAngle = 0.001;

/// Plots the hatch strokes of the region (with its holes and islands) and frees it.
Code HatchRegion(const FillPathParams& params, std::unique_ptr<RegionRecord> region);

}  // namespace kelvra
