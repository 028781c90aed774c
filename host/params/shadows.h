#pragma once
// The parameter records of the shadow commands, kept by the host between calls and filled by
// their options dialogs.

#include <cstdint>

namespace host {

struct BlockShadowParams {
  std::int32_t reserved = 0;     // not read by the command
  double depth = 1.0;            // far face's size relative to the object: below 0.01 is 0,
                                 // above 0.99 a parallel sweep
  double x_offset = 0.25;        // inches
  double y_offset = -0.25;       // inches
  std::int16_t shadow_kind = 2;  // 1 to 7; any other value makes no shadow
  double gap_distance = 0.0;     // inches; its absolute value is used
  std::int16_t spare = 0;        // not read
  std::int16_t colour = 0;       // palette entry of the shadow's colour
  std::int16_t spare_word = 0;   // not read
  std::int16_t offset_mode = 0;  // 1: the shapes are replaced by their inline band first
  double offset_distance = 0.0;  // inches: the band's width
};

}  // namespace host
