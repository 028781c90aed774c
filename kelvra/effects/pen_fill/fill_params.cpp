/*
 * Derives the lengths of the fill record from the pen width.
 */
#include "kelvra/effects/pen_fill/fill_params.h"

#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr double kInsetShare = 0.75;     // of the half width
constexpr double kToleranceShare = 0.2;  // of the inset
constexpr double kSmallestTolerance = 0.0001;
constexpr std::int16_t kFrameWord = 1;
}  // namespace

FillPathParams InitFillPathParams(double angle, double pen_width, double ceiling) {
  FillPathParams params;
  params.half_width = 0.5 * pen_width;
  params.line_overlap = params.half_width;
  params.inset = kInsetShare * params.half_width;
  params.fill_angle = angle;
  params.tolerance =
      std::max(std::min(kToleranceShare * std::fabs(params.inset), ceiling), kSmallestTolerance);
  // With a ceiling of 0.001, a pen of 0.02 has an inset of 0.0075 and a tolerance of 0.001 and
  // keeps it; a pen of 0.0002 has 0.000075, below the floor of 0.0001, and loses it.
  if (params.inset < params.tolerance) params.inset = 0.0;
  params.frame_word = kFrameWord;
  return params;
}

}  // namespace kelvra
