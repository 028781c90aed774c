#pragma once
// The options of one tracing, which every stage of the tracer and of the curve fit reads. The
// Vectorize command copies its record into them; the photo cut sets its own.

#include <cstdint>

namespace kelvra {

struct VectorizeOptions {
  std::int16_t host_word1 = 0;   // read by no stage
  std::int16_t host_word2 = 0;   // read by no stage
  double tolerance = 1.0;        // pixels; below 1e-8 the chains become exact pixel polygons
  std::int16_t host_word3 = 0;   // read by no stage
  std::int16_t noise_level = 2;  // 0 .. 3
  std::int16_t curve_join = 0;
  std::int16_t limit_corners = 0;
  std::int16_t stage_word1 = 0;      // read by the centre-line stages
  std::int16_t staged_progress = 0;  // progress ranges of a tracing that is one stage of more
  std::int16_t stage_word2 = 0;      // read by the centre-line stages
  std::int16_t later_stage = 0;
  std::int16_t straight_only = 0;
  std::int16_t show_progress = 1;  // 1 moves the progress bar, 0 only steps the busy state
};

/// Below this tolerance a tracing gives the exact pixel polygons, without the curve fit.
inline constexpr double kExactTraceTolerance = 1e-8;

}  // namespace kelvra
