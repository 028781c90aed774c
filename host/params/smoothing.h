#pragma once
// The parameter record of the smooth path command, kept by the host. The command neither clamps
// nor writes back the smoothness.

#include <cstdint>

namespace host {

struct SmoothPathParams {
  std::int32_t reserved = 0;     // not read
  std::int16_t smoothness = 50;  // 0 (closest to the source) .. 100 (fewest nodes)
};

}  // namespace host
