#pragma once
// The parameter record of the cast shadow, kept by the host between calls.

#include <cstdint>

namespace host {

struct CastShadowParams {
  std::int32_t reserved = 0;  // not read by the command
  double heightRatio = 0.5;   // the shadow's height as a share of the selection's height
  double castAngle = 0.0;     // radians, counter-clockwise from +x: where the shadow leans
  std::int16_t reserved2 = 0;
  std::int16_t castType = 1;  // the trimming rule, 1 to 5
  double castDistance = 0.0;  // inches: the reach or gap of types 3, 4 and 5
  std::int16_t colorId = 0;   // palette entry of the shadow's colour
};

}  // namespace host
