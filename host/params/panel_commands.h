#pragma once
// The parameter records of the panel layout and registration mark commands.

namespace host {

struct HorzPanelParams {
  int mode = 0;  // 2: an automatic layout covers every colour layer together
};

struct RegMarkParams {
  int mode = 0;       // 0 a cross, 1 a circled cross, 2 a rectangle over a dragged box
  double size = 0.5;  // inches, for the cross and the circled cross
};

}  // namespace host
