#pragma once
// The drawing the colour-separating commands start from: two overlapping squares, each in a
// colour layer of its own.

#include "host/layers.h"
#include "host/state.h"
#include "tests/support/kelvra_command_test.h"
#include "tests/support/shapes.h"

namespace sarvello::test {

/// P = (0,0)-(2,2) in Black, the palette's first colour; Q = (1,1)-(3,3) in Red, the second.
class TwoColourSquaresTest : public KelvraCommandTest {
 protected:
  void SetUp() override {
    KelvraCommandTest::SetUp();
    const host::Handle red = host::CreateColorLayer("Red", {200, 30, 30});
    red_ = host::GetLayerForColor(host::lists::kDrawingLayers, red);
    black_ = CurrentLayer();
    p_ = DrawRectangle({0, 0}, {2, 2}, black_);
    q_ = DrawRectangle({1, 1}, {3, 3}, red_);
  }

  host::Handle black_ = 0;
  host::Handle red_ = 0;
  host::Handle p_ = 0;
  host::Handle q_ = 0;
};

}  // namespace sarvello::test
