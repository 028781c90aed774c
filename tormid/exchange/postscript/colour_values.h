#pragma once
// Colours as the PostScript-family files state them (gray, CMYK, tints) turned into the red,
// green and blue components 0 to 255 of a colour layer.

#include <cstdint>

#include "host/entity.h"

namespace tormid::postscript {

inline constexpr int kFullComponent = 255;

/// The nearest integer, halves away from zero by a hair: the integer part of v + 0.500000001
/// for v >= 0 and of v - 0.499999999 below. Values far outside a component's range saturate.
int RoundComponent(double v);
/// The nearest 16-bit integer; values beyond its range saturate.
int RoundToShort(double v);

host::Rgb ClampRgb(int red, int green, int blue);
/// Gray 0 (black) to 1 (white).
host::Rgb GrayToRgb(double gray);
/// CMYK 0 to 1 with a tint factor applied to each ink (1 is the full colour):
/// k' = round(k t 255), red = round((1 - c t) 255) - k', and so on, clamped.
host::Rgb CmykToRgb(double cyan, double magenta, double yellow, double black, double tint = 1.0);
/// Each component moved towards white: round(255 - (255 - c) f), clamped to 0 to 255.
host::Rgb TintTowardsWhite(host::Rgb base, double factor);

constexpr bool IsWhite(host::Rgb rgb) {
  return rgb == host::Rgb{kFullComponent, kFullComponent, kFullComponent};
}
/// red | green << 8 | blue << 16.
std::uint32_t PackRgb(host::Rgb rgb);
host::Rgb UnpackRgb(std::uint32_t packed);

}  // namespace tormid::postscript
