/*
 * Breaks an affine matrix into the angles, slant and scales of a text by mapping the origin and
 * the two unit points and measuring between their images.
 */
#include "tormid/exchange/postscript/text_matrix.h"

#include <cmath>
#include <numbers>

#include "host/geometry.h"

namespace tormid::postscript {

namespace {}  // namespace

bool AffineMatrix::IsFinite() const {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
         std::isfinite(e) && std::isfinite(f);
}

std::optional<TextFrame> TextFrameOf(const AffineMatrix& matrix) {
  if (!matrix.IsFinite()) return std::nullopt;
  TextFrame frame;
  frame.origin = matrix.Apply({0.0, 0.0});
  const host::Point2D up = matrix.Apply({0.0, 1.0});
  const host::Point2D along = matrix.Apply({1.0, 0.0});
  const std::optional<double> baseline = host::GetLineAngle(frame.origin, along);
  const std::optional<double> y_axis = host::GetLineAngle(frame.origin, up);
  // An axis that collapses to a point has no direction, so no frame can be given.
  if (!baseline || !y_axis) return std::nullopt;
  frame.baseline_angle = *baseline;
  frame.y_angle = *y_axis;
  frame.mirrored = host::GetAngleSweep(frame.baseline_angle, frame.y_angle) >= std::numbers::pi;
  // The slant is how far the y axis falls short of a right angle to the baseline. With a, c and d
  // at 1 and the rest 0, the y axis points at 45 degrees, so the slant is pi/4 and scale_y about
  // 1.414.
  frame.slant = host::GetAngleSweep(frame.y_angle, frame.baseline_angle + host::kQuarterTurn);
  if (frame.mirrored) frame.slant = host::SetNormalizedAngle(-frame.slant);
  frame.scale_x = host::PointDistance(frame.origin, along);
  frame.scale_y = host::PointDistance(frame.origin, up);
  return frame;
}

}  // namespace tormid::postscript
