#pragma once
// Gradient stripes: the selected shapes cut into stripes whose widths change linearly from one
// side of the shapes to the other, in a frame turned by an angle.

#include <cstdint>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/effects/effect_writer.h"
#include "kelvra/effects/stripes/gradient_layout.h"
#include "kelvra/kernel/progress.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// The angle that directions 0 and 1 store into the record, to the nine decimals it was always
/// written with.
inline constexpr double kGradientUpAngle = 1.570796327;

/// The cutters over the extent: the gaps, or with `invert` the stripes between and around
/// them. Rectangles without area are left out; none at all for no gaps.
Result<RegionList> GradientCutters(std::vector<GapBox> gaps, const Box2D& extent, bool invert);

/// The layout of the band, the angle of the frame it is laid in (radians), and whether the gaps
/// are kept instead of the stripes.
struct GradientStripeOptions {
  GradientBandParams band;
  double angle = 0.0;
  bool invert = false;
  Progress progress;  // a step after the turn and after the layout, and one per group
};

/// Cuts the colour groups (each group's members in its children) into the gradient's stripes
/// and hands each group's remainder to the writer, in the drawing's frame.
Code GradientStripeGroups(const GradientStripeOptions& options, RegionList& groups,
                          const EffectWriter& writer);

}  // namespace kelvra
