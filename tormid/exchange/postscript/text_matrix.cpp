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

std::optional<double> GetLineAngle(host::Point2D a, host::Point2D b) {
  if (host::IsSamePoint(a, b)) return std::nullopt;
  return SetNormalizedAngle(std::atan2(b.y - a.y, b.x - a.x));
}

double SetNormalizedAngle(double angle) {
  double turned = std::fmod(angle, host::kFullTurn);
  if (turned < 0.0) turned += host::kFullTurn;
  return turned >= host::kFullTurn ? 0.0 : turned;
}

double GetAngleSweep(double from, double to) { return SetNormalizedAngle(to - from); }

std::optional<TextFrame> TextFrameOf(const AffineMatrix& matrix) {
  if (!matrix.IsFinite()) return std::nullopt;
  TextFrame frame;
  frame.origin = matrix.Apply({0.0, 0.0});
  const host::Point2D up = matrix.Apply({0.0, 1.0});
  const host::Point2D along = matrix.Apply({1.0, 0.0});
  const std::optional<double> baseline = GetLineAngle(frame.origin, along);
  const std::optional<double> y_axis = GetLineAngle(frame.origin, up);
  if (!baseline || !y_axis) return std::nullopt;
  frame.baseline_angle = *baseline;
  frame.y_angle = *y_axis;
  frame.mirrored = GetAngleSweep(frame.baseline_angle, frame.y_angle) >= std::numbers::pi;
  frame.slant = GetAngleSweep(frame.y_angle, frame.baseline_angle + host::kQuarterTurn);
  if (frame.mirrored) frame.slant = SetNormalizedAngle(-frame.slant);
  frame.scale_x = host::PointDistance(frame.origin, along);
  frame.scale_y = host::PointDistance(frame.origin, up);
  return frame;
}

}  // namespace tormid::postscript
