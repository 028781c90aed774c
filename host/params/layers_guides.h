#pragma once
// The parameter records of the layer status, guide and connect-paths commands.

#include <cstdint>

namespace host {

struct LayerStatusParams {
  // 0 toggles one colour between normal and hidden; 1 makes every colour normal and this one
  // current; 2 hides every colour but this one, which becomes current; other values only make
  // it current.
  std::int16_t mode = 0;
  std::int16_t colour = 0;  // the palette index
};

struct GuideParams {
  // A new guide: 0 horizontal (constant y), any other value vertical (constant x). Locking and
  // hiding guides write 2 (toggle) here before they use it.
  std::int16_t mode = 0;
};

struct ConnectPathsParams {
  double tolerance = 0.01;  // how near two ends must lie to be joined
};

}  // namespace host
