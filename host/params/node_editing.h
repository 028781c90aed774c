#pragma once
// The parameter records of the node editing commands, kept by the host.

#include <cstdint>

namespace host {

struct CurveToLineParams {
  std::int32_t reserved = 0;  // not read
  double angle = 0.0;         // written by the command: the merge tolerance in degrees
};

}  // namespace host
