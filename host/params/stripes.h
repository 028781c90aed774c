#pragma once
// The parameter records of the stripe fills, kept by the host between calls and filled by their
// options dialogs. Lengths are inches, angles radians. The commands write some values back.

#include <cstdint>

namespace host {

/// Parallel stripes of equal width with equal gaps.
struct StripeParams {
  std::int16_t byPercent = 0;   // 1: the gap is gapPercent of a stripe; otherwise gapSize
  double gapSize = 0.1;         // inches
  double gapPercent = 0.5;      // of a stripe's width: 0.5 is half
  std::int16_t stripeAxis = 0;  // 0: the stripes lie across x; otherwise across y
  std::int16_t layoutFlag = 0;  // set to 1 by the command
  double angle = 0.0;           // turns the whole pattern
  std::int16_t nStripes = 3;
  std::int16_t isinvert = 0;  // 0 keeps the stripes, otherwise the gaps
};

/// Stripes whose widths change linearly across the selection.
struct GradientStripeParams {
  double firstOffset = 0.0;  // inset of the striped band from its start side
  double lastOffset = 0.0;   // inset from its end side
  double gapSize = 0.1;      // the fixed-gap layout's gap (its magnitude is used)
  double gapPercent = 0.5;   // the gradient ratio
  double angle = 0.0;        // written by directions 0 and 1
  std::int16_t nStripes = 3;
  std::int16_t gradientDirection = 2;  // 0 up, 1 down, 3 mirrored, other: the angle as it is
  std::int16_t gradientMode = 0;       // 0 proportional, otherwise a fixed gap
  std::int16_t hStripeFlag = 0;        // traced only
  std::int16_t byPercent = 0;          // traced only
  std::int16_t invertFlag = 0;         // 0 keeps the stripes, otherwise the gaps
};

/// Sectors about a centre.
struct RadialStripeParams {
  double centreX = 0.0;
  double centreY = 0.0;
  std::int16_t nStripes = 8;
  std::int16_t stripePercent = 50;  // of each sector, 0 to 100 (clamped and written back)
  std::int16_t invertFlag = 0;      // 0 keeps the stripes, otherwise the gaps
};

/// Concentric rings whose widths change linearly across a band of radii.
struct CircularStripeParams {
  std::int16_t nStripes = 3;
  double innerRadius = 0.0;        // where the band starts
  std::int16_t ratioPercent = 50;  // the last ring's width as a share of the first's
  std::int16_t gapPercent = 50;    // the share of the band taken by gaps
  double centreX = 0.0;
  double centreY = 0.0;
  double bandWidth = 1.0;        // lowered to the farthest corner's distance, written back
  std::int16_t invertFlag = 0;   // 0 keeps the rings, otherwise the gaps
  std::int16_t outwardFlag = 1;  // the layout starts at the inner edge; 0 at the outer
};

}  // namespace host
