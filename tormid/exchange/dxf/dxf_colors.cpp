#include "tormid/exchange/dxf/dxf_colors.h"

#include <array>
#include <string>

#include "host/layers.h"

namespace tormid::dxf {

namespace {

constexpr std::array<host::Rgb, 8> kNamedColors{{
    {255, 255, 255},  // 0
    {255, 0, 0},      // 1 red
    {255, 255, 0},    // 2 yellow
    {0, 255, 0},      // 3 green
    {0, 255, 255},    // 4 cyan
    {0, 0, 255},      // 5 blue
    {255, 0, 255},    // 6 magenta
    {0, 0, 0},        // 7 black
}};
constexpr std::int64_t kColorBase = 100;
constexpr std::int64_t kLayerBase = 115;
constexpr std::int64_t kStep = 30;
constexpr std::int64_t kCycle = 3;
constexpr int kComponentMask = 0xFF;

/// A grey of the base, raised by 30 n in red when n is a multiple of 3, and in green and blue
/// when n + 1 is. The remainder truncates, so a negative n has a remainder of its own sign.
host::Rgb RaisedGrey(std::int64_t base, std::int64_t n) {
  const std::int64_t raised = base + kStep * n;
  const auto component = [](std::int64_t value) {
    return static_cast<int>(value & kComponentMask);
  };
  const int red = component(n % kCycle == 0 ? raised : base);
  const int green_blue = component((n + 1) % kCycle == 0 ? raised : base);
  return {red, green_blue, green_blue};
}

}  // namespace

host::Rgb DXFColorToRGB(std::int32_t number) {
  if (number >= 0 && number < static_cast<std::int32_t>(kNamedColors.size())) {
    return kNamedColors[static_cast<std::size_t>(number)];
  }
  return RaisedGrey(kColorBase, number);
}

host::Rgb NewLayerColor(std::int32_t index) { return RaisedGrey(kLayerBase, index); }

void EnsureDXFColorLayer(std::int32_t number) {
  const host::Rgb rgb = DXFColorToRGB(number);
  if (host::FindColorByRGB(rgb)) return;
  host::CreateColorLayer("DXF Color " + std::to_string(number), rgb);
}

}  // namespace tormid::dxf
