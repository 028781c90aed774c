#pragma once
// The free ends of centre lines. Thinning bends the last stretch of a stroke's skeleton towards
// one corner of a square end, so a centre line would hook sideways by up to half the stroke's
// width there; the end follows the middle of the stroke's cross-sections instead.

#include <cstdint>
#include <span>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/tracing/centerline/thinning.h"

namespace kelvra {

/// For every pixel of the block, how far inside the black strokes it lies: the distance to the
/// nearest white pixel, in pixels (0 for white), as a 3-4 chamfer measures it.
class StrokeRadii {
 public:
  explicit StrokeRadii(const BitBlock& block);
  double At(std::int32_t x, std::int32_t y) const;

 private:
  std::int32_t width_ = 0;
  std::vector<std::uint16_t> thirds_;  // the distance times 3
};

/// Straightens the free ends of a polyline (pixel coordinates) of a stroke whose half width is
/// `radius`: the stretch within about twice that radius of such an end is replaced by the middles
/// of the stroke's cross-sections, a pixel apart, and runs on in their direction as far as the
/// bent end did, or on to where a straight bar's centre line ends: half a pixel short of half the
/// stroke's width before the stroke ends (thinning eats strokes' ends away). Where no section
/// runs across the stroke, the end's last stretch is straightened along the one before it. A
/// polyline too short for that stays as it is.
void StraightenFreeEnds(std::vector<host::Point2D>& points, bool free_start, bool free_end,
                        double radius, const StrokeRadii& radii);

}  // namespace kelvra
