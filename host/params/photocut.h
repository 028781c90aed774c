#pragma once
// The parameter record of the photo cut, kept by the host between calls. The command writes
// the default spacing into it before its dialog runs, and the dialog's values after OK.

#include <cstdint>

namespace host {

struct PhotoCutParams {
  std::int16_t host_word1 = 0;  // passed along unchanged
  std::int16_t host_word2 = 0;
  std::int16_t lightness = 50;  // 100 - the darkness percentage that the dialog shows, 0 .. 100
  double result_scale = 1.0;    // result width / template width; kept for the host, not read
  double spacing = 0.0;         // stripe spacing, inches
  std::int16_t host_word3 = 0;  // passed along unchanged
  std::int16_t host_word4 = 0;
  std::int16_t host_word5 = 0;
  std::int16_t host_word6 = 0;
  std::uint8_t direction = 0;  // 0 horizontal stripes, 1 vertical stripes
  std::uint8_t invert = 0;     // non-zero: the picture is inverted
};

}  // namespace host
