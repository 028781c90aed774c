#pragma once
// The parameter record of the trapping command, kept by the host and filled by its trapping
// dialog. The command writes the normalised mode and width and the orientation flag back.

#include <cstdint>

namespace host {

enum class TrapMode : std::int16_t {
  kTrap = 0,      // the earlier colour stays under each later one in a band of the width
  kSpread = 1,    // the later colour grows over the earlier one by the width
  kKnockOut = 2,  // every overlap is cut away from the earlier colour
};

struct TrappingParams {
  std::int32_t reserved = 0;  // not read
  TrapMode mode = TrapMode::kTrap;
  std::int16_t all_colours = 1;    // non-zero: every colour takes part; 0: the two below
  std::int16_t first_colour = 0;   // palette entry
  std::int16_t second_colour = 1;  // palette entry
  std::int16_t orient = 1;         // set by the command: regions oriented, islands lifted
  std::int16_t all_objects = 0;    // non-zero: every object of the visible colour layers
  double width = 0.0;              // inches
};

}  // namespace host
