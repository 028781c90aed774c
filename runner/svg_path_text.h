#pragma once
// The `d` text of a picture's path: absolute M, L, C and Z, one letter for each segment, and
// every number with as many digits as reading it back as the same double needs.

#include <string>
#include <utility>

#include "host/geometry_types.h"

namespace runner {

class SvgPathText {
 public:
  void MoveTo(host::Point2D point);
  void LineTo(host::Point2D point);
  void CurveTo(host::Point2D control1, host::Point2D control2, host::Point2D end);
  void Close();

  const std::string& text() const { return text_; }
  bool empty() const { return text_.empty(); }
  /// The text, moved out: the writer is empty afterwards.
  std::string Take() { return std::exchange(text_, {}); }

 private:
  void Letter(char letter);
  void Point(host::Point2D point);

  std::string text_;
};

}  // namespace runner
