#pragma once
// Parallel stripes: the selected shapes cut into n equal stripes with n - 1 equal gaps between
// them, across x or y of a frame turned by an angle, or only the gaps kept.

#include <cstdint>

#include "host/geometry_types.h"
#include "kelvra/effects/effect_writer.h"
#include "kelvra/kernel/progress.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// The extent is grown by this on every side before it is divided, so that the cutters reach
/// past the shapes.
inline constexpr double kStripeExtentMargin = 0.001;

/// The stripes' layout: how many, their gap as a share of a stripe's width or as a length
/// (inches), across x or y of the frame turned by the angle (radians), and whether the gaps are
/// kept instead of the stripes.
struct ParallelStripeOptions {
  int stripes = 3;
  bool by_percent = false;
  double gap_size = 0.1;
  double gap_percent = 0.5;
  bool along_x = true;
  double angle = 0.0;
  std::int16_t invert = 0;  // nonzero keeps the gaps
  Progress progress;        // a step after the turn and after the layout, and one per group
};

/// The cutting rectangles over the extent (in the turned frame): the gaps, or inverted the
/// stripes. None for at most one stripe. kBadArgument when the widths come out negative or
/// not finite (a gap, or all gaps together, longer than the extent). Rectangles of no width
/// are left out.
Result<RegionList> StripeGapBoxes(const ParallelStripeOptions& options, Box2D extent);

/// Cuts the colour groups (each group's members in its children) into stripes and hands each
/// group's remainder to the writer, in the drawing's frame.
Code StripeGroups(const ParallelStripeOptions& options, RegionList& groups,
                  const EffectWriter& writer);

}  // namespace kelvra
