#pragma once
// The block shadow of closed shapes: the shapes oriented and their islands lifted, in the offset
// mode first replaced by their inline band, then extruded towards the shadow offset.

#include "host/geometry_types.h"
#include "kelvra/effects/effect_writer.h"
#include "kelvra/effects/shadows/shadow_extrusion.h"
#include "kelvra/kernel/progress.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// The extrusion, and whether the shapes are first replaced by their inline band of the given
/// width, inches.
struct BlockShadowOptions {
  ShadowGeometry geometry;
  bool replace_by_band = false;
  double band_width = 0.0;
  Progress progress;  // a step before and after the extrusion, and the engine's own
};

/// The shadow of the closed regions (an empty list for none). In the offset mode the band that
/// replaces the shapes is handed to the writer before the shadow is built; kOffsetTooLarge when
/// the width is outward or the band would be larger than the shapes.
Result<RegionList> BlockShadowOf(RegionList source, const BlockShadowOptions& options,
                                 const EffectWriter& band_writer);

}  // namespace kelvra
