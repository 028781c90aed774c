#pragma once
// The parameter record of the commands that align paths and nodes, kept by the host and edited by
// their dialog.

#include <cstdint>

namespace host {

struct NodeAlignParams {
  std::int16_t host_word1 = 0;
  std::int16_t host_word2 = 0;
  std::int16_t mode = 0;  // 0 horizontally, 1 vertically, 2 perpendicularly; others move nothing
};

}  // namespace host
