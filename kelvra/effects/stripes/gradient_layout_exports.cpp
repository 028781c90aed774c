// The gradient layouts as the host calls them: the gaps written into the caller's arrays.

#include <vector>

#include "kelvra/effects/stripes/gradient_layout.h"
#include "kelvra/exports.h"

namespace {

// The caller's arrays must have room for every gap, one fewer than the stripes. On failure the
// code is returned, and the arrays and `count` keep their old contents.
std::int16_t CopyGaps(const kelvra::Result<std::vector<kelvra::GapBox>>& gaps, host::Point2D* lower,
                      host::Point2D* upper, std::int16_t* count) {
  if (!gaps) return static_cast<std::int16_t>(gaps.code());
  for (std::size_t i = 0; i < gaps->size(); ++i) {
    lower[i] = (*gaps)[i].lower;
    upper[i] = (*gaps)[i].upper;
  }
  *count = static_cast<std::int16_t>(gaps->size());
  return static_cast<std::int16_t>(kelvra::Code::kDone);
}

}  // namespace

// Five stripes write four pairs of corners and a count of 4; one stripe or fewer writes a count of
// 0 and still returns kDone.
SARVELLO_EXPORT std::int16_t stp_gethorizontalgapboxes(std::int16_t mode, double ratio,
                                                       std::int16_t direction, double gap,
                                                       std::int16_t n, double x0, double y0,
                                                       double x1, double y1, host::Point2D* lower,
                                                       host::Point2D* upper, std::int16_t* count) {
  return CopyGaps(kelvra::GradientGaps(mode, ratio, direction, gap, n, {x0, y0, x1, y1}), lower,
                  upper, count);
}

// gapPercent serves as the layout's ratio, a fraction such as 0.5, and gapSize as the gap, whose
// sign is dropped. A box from y 0 to 100 with offsets 10 and 20 gives a band from 10 to 80, or
// from 20 to 90 in direction 3.
SARVELLO_EXPORT std::int16_t GSGetCuttingBox(host::Point2D* boxMin, host::Point2D* boxMax,
                                             std::int16_t nStripes, double firstOffset,
                                             double lastOffset, std::int16_t gradientMode,
                                             std::int16_t gradientDirection,
                                             std::int16_t /*hStripeFlag*/, double gapSize,
                                             double gapPercent, host::Point2D* lower,
                                             host::Point2D* upper, std::int16_t* count) {
  // Filled by position, so this order has to follow the fields of GradientBandParams.
  const kelvra::GradientBandParams params{nStripes,          firstOffset, lastOffset, gradientMode,
                                          gradientDirection, gapSize,     gapPercent};
  return CopyGaps(kelvra::CuttingGaps(kelvra::Box2D{*boxMin, *boxMax}, params), lower, upper,
                  count);
}
