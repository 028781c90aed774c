#include "kelvra/effects/knife/knife_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "host/geometry.h"

namespace kelvra {

namespace {

// The piece count grows by one step of this many screen units past the first ones.
constexpr double kScreenLengthFree = 300.0;
constexpr double kScreenLengthStep = 120.0;
constexpr double kBasePieces = 2.0;
constexpr double kPieceScale = 0.35;
// How much more a diagonal line is cut: up to this ratio of the long to the short-long span.
constexpr double kSlopeRatioLimit = 2.0;
constexpr double kSlopeFactor = 2.2;
constexpr double kSpanFloor = 0.001;

}  // namespace

int KnifePieceCount(host::Point2D p, host::Point2D q, double view_scale) {
  const host::Point2D v = q - p;
  const double length = std::hypot(v.x, v.y);
  if (length < kKnifeShortLine) return 1;
  const double a = std::abs(v.x);
  const double b = std::abs(v.y);
  const double spread = std::max(std::max(a, b) - std::min(a, b), kSpanFloor);
  const double big = std::max(std::max(a, b), kSpanFloor);
  const double ratio = std::min(big / spread, kSlopeRatioLimit);
  const double slope_steps = std::ceil((ratio - 1.0) * kSlopeFactor) + 1.0;
  const double screen_steps =
      std::max(1.0, (length * view_scale - kScreenLengthFree) / kScreenLengthStep + kBasePieces);
  const double count = std::round(screen_steps * slope_steps * kPieceScale);
  constexpr double kMostPieces = std::numeric_limits<std::uint16_t>::max();
  return static_cast<int>(std::clamp(count, 1.0, kMostPieces));
}

std::vector<host::Box2D> KnifeLinePieces(host::Point2D p, host::Point2D q, double view_scale) {
  const int count = KnifePieceCount(p, q, view_scale);
  const host::Point2D step = (q - p) / count;
  std::vector<host::Box2D> pieces;
  pieces.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // The last piece ends exactly at the second point.
    const host::Point2D end = i + 1 == count ? q : p + step * (i + 1);
    pieces.push_back(host::MinMaxOfPoints(p + step * i, end));
  }
  return pieces;
}

}  // namespace kelvra
