#pragma once
// The parameter record of the stroke command, kept by the host and edited by the command's own
// options dialog, which stores the width as its absolute value.

#include <cstdint>

namespace host {

struct StrokeParams {
  std::int32_t reserved = 0;     // not read
  std::int16_t all_objects = 0;  // 0: the selected objects; 1: every object of the visible layers
  std::int16_t spare = 0;        // not read
  double width = 0.1;            // inches: the band's whole width, centred on each outline
};

}  // namespace host
