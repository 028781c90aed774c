#pragma once
// The parameter record of the round corner command, kept by the host and edited by its
// options dialog.

#include <cstdint>

namespace host {

struct RoundCornerParams {
  std::int16_t host_word1 = 0;
  std::int16_t host_word2 = 0;
  std::int16_t mode = 1;  // 0: the radius is dragged; 1: the stored radius
  double radius = 0.25;   // inches
};

}  // namespace host
