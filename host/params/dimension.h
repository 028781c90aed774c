#pragma once
// The parameter record that the label and dimension commands share.

namespace host {

enum class ArrowStyle : int { kOpen = 0, kClosed = 1, kFilled = 2 };

struct DimensionParams {
  double arrow_ratio = 0.25;  // half the arrowhead's base width over its length
  double arrow_length = 0.125;
  int arrow_style = 0;  // 0 open, 1 closed, 2 closed and filled
  double text_height = 0.2;
};

}  // namespace host
