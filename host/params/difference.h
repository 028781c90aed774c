#pragma once
// The parameter record of Difference, kept by the host between calls and filled by its options
// dialog. Intersect reads none.

#include <cstdint>

namespace host {

struct DifferenceParams {
  std::int32_t reserved = 0;     // not read by the command
  std::int16_t keep_cutter = 0;  // non-zero: the cutter stays; 0: it goes with the subject
};

}  // namespace host
