/*
 * Turns gray, CMYK and tinted colours into whole RGB components by rounding each one and then
 * clamping it to the range from 0 to kFullComponent.
 */
#include "tormid/exchange/postscript/colour_values.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tormid::postscript {

namespace {

constexpr double kRoundUp = 0.500000001;
constexpr double kRoundDown = 0.499999999;
/// Far beyond any component, and small enough to convert to int without overflow.
constexpr double kSaturation = 1e9;
constexpr int kByteBits = 8;
constexpr std::uint32_t kByteMask = 0xFF;

int Clamp(int v) { return std::clamp(v, 0, kFullComponent); }

}  // namespace

int RoundComponent(double v) {
  if (std::isnan(v)) return 0;
  v = std::clamp(v, -kSaturation, kSaturation);
  // Halves go upwards on both sides of zero: 2.5 becomes 3.000000001 and gives 3, while -2.5
  // becomes -2.999999999 and gives -2.
  return static_cast<int>(v >= 0.0 ? std::trunc(v + kRoundUp) : std::trunc(v - kRoundDown));
}

int RoundToShort(double v) {
  constexpr int kLow = std::numeric_limits<short>::min();
  constexpr int kHigh = std::numeric_limits<short>::max();
  if (std::isnan(v)) return 0;
  return std::clamp(RoundComponent(v), kLow, kHigh);
}

host::Rgb ClampRgb(int red, int green, int blue) { return {Clamp(red), Clamp(green), Clamp(blue)}; }

host::Rgb GrayToRgb(double gray) {
  const int level = RoundComponent(gray * kFullComponent);
  return ClampRgb(level, level, level);
}

// Black is rounded on its own and taken from each ink, so heavy ink plus black can fall below
// zero, which the clamp lifts to 0. A tint of 0 gives white.
host::Rgb CmykToRgb(double cyan, double magenta, double yellow, double black, double tint) {
  const int key = RoundComponent(black * tint * kFullComponent);
  auto ink = [&](double value) {
    return RoundComponent((1.0 - value * tint) * kFullComponent) - key;
  };
  return ClampRgb(ink(cyan), ink(magenta), ink(yellow));
}

// A factor of 1 keeps the base and 0 gives white.
host::Rgb TintTowardsWhite(host::Rgb base, double factor) {
  auto tint = [&](int c) { return RoundComponent(kFullComponent - (kFullComponent - c) * factor); };
  return ClampRgb(tint(base.red), tint(base.green), tint(base.blue));
}

// Red takes the lowest byte: {1, 2, 3} gives 1 + 512 + 196608 = 197121. Components must lie in 0
// to 255, or their bits run into the neighbouring ones.
std::uint32_t PackRgb(host::Rgb rgb) {
  return static_cast<std::uint32_t>(rgb.red) | static_cast<std::uint32_t>(rgb.green) << kByteBits |
         static_cast<std::uint32_t>(rgb.blue) << (2 * kByteBits);
}

host::Rgb UnpackRgb(std::uint32_t packed) {
  return {static_cast<int>(packed & kByteMask), static_cast<int>(packed >> kByteBits & kByteMask),
          static_cast<int>(packed >> (2 * kByteBits) & kByteMask)};
}

}  // namespace tormid::postscript
