#pragma once
// The parameter record of the drop shadow, kept by the host between calls.

#include <cstdint>

namespace host {

struct DropShadowParams {
  double dropX = 0.1;  // inches: the shadow's offset
  double dropY = -0.1;
  std::int16_t dropStyle = 1;  // the trimming style, 1 to 8
  double spreadWidth = 0.0;    // inches: the shadow's growth; stored back as its size
  double outlineWidth = 0.05;  // inches: the band of the outline styles; stored back as its size
  std::int16_t colorId = 0;    // palette entry of the shadow's colour
};

}  // namespace host
