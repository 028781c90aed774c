#pragma once
// The parameter record of the Vectorize command, kept by the host and edited by its options
// dialog. The three host words are the dialog's own; nothing in the tracing reads them.

#include <cstdint>

namespace host {

struct VectorizeParams {
  std::int16_t host_word1 = 0;
  std::int16_t host_word2 = 0;
  double tolerance = 1.0;  // pixels: below 1e-8 the trace is the exact pixel polygons
  std::int16_t host_word3 = 0;
  std::int16_t noise_level = 2;    // 0 .. 3
  std::int16_t curve_join = 0;     // 1 smooths every junction after a curve or line span
  std::int16_t limit_corners = 0;  // 1 restores fewer corners
};

}  // namespace host
