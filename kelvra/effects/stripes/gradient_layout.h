#pragma once
// The layout of stripes whose widths change linearly across a band: n stripes and the n - 1 gaps
// between them, either proportional (stripe and gap share each period, the gaps widening) or
// with a fixed gap (the stripes narrowing from the first to `ratio` times its width).

#include <cstdint>
#include <vector>

#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

enum class GradientMode : std::int16_t { kProportional = 0 };  // any other value: fixed gap

/// Direction 3 mirrors the layout: its widest stripe lies at the band's top end.
inline constexpr std::int16_t kMirroredDirection = 3;

/// One gap: its lower-left and upper-right corner.
struct GapBox {
  Point2D lower;
  Point2D upper;
};

struct Band {
  double x0 = 0.0;
  double y0 = 0.0;
  double x1 = 0.0;
  double y1 = 0.0;
};

/// The n - 1 gaps over the band from y0 to y1, spanning x0 to x1, in the order laid out (from
/// the top for the mirrored direction); none for at most one stripe. kBadArgument when a stripe
/// or a gap comes out negative or not finite.
Result<std::vector<GapBox>> GradientGaps(std::int16_t mode, double ratio, std::int16_t direction,
                                         double gap, int n, const Band& band);

struct GradientBandParams {
  int n = 0;
  double first_offset = 0.0;
  double last_offset = 0.0;
  std::int16_t mode = 0;
  std::int16_t direction = 0;
  double gap = 0.0;  // its magnitude is used
  double ratio = 0.0;
};

/// The gaps over a box inset by the two offsets (the first offset at the top for the mirrored
/// direction, else at the bottom). kBadArgument when the band is inverted or narrower than a
/// gap.
Result<std::vector<GapBox>> CuttingGaps(const Box2D& box, const GradientBandParams& params);

}  // namespace kelvra
