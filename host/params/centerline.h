#pragma once
// The parameter record of the Centerlining command, kept by the host and edited by its options
// dialog. The two host words are the dialog's own; nothing in the tracing reads them.

#include <cstdint>

namespace host {

struct CenterlineParams {
  std::int16_t host_word1 = 0;
  std::int16_t host_word2 = 0;
  std::int16_t outline = 0;         // 1 makes outlines, alone or with centre lines
  std::int16_t with_centre = 0;     // with the outline flag: centre lines of the thin strokes too
  std::int16_t thinning_limit = 4;  // the combined mode's most thinning iterations
  double tolerance = 1.0;           // pixels
  std::int16_t noise_level = 2;     // 0 .. 3
  std::int16_t curve_join = 0;      // 1 smooths every junction after a curve or line span
  std::int16_t loop_first = 0;      // 1 traces the closed loops of the strokes first
};

}  // namespace host
