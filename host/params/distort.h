#pragma once
// The parameter record of the distortion command, kept by the host between calls and edited by
// the command's options dialog (all but the fine tolerance, which only the host sets).

#include <cstdint>

namespace host {

struct DistortParams {
  std::int16_t reserved0 = 0;   // not read
  std::int16_t reserved1 = 0;   // not read
  std::int16_t type = 1;        // the distortion type, 1 to 26
  std::int16_t direction = 0;   // 0 vertical distortion only, 1 vertical and horizontal
  std::int16_t fine = 0;        // non-zero: the fine mapping tolerance
  std::int16_t keep_lines = 0;  // non-zero: straight lines stay straight
  std::int16_t preview = 0;     // edited by the dialog, not read
};

}  // namespace host
