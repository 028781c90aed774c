#pragma once
// The `d` text of a picture's path: absolute M, L, C and Z, one letter for each segment, and
// every number with as many digits as reading it back as the same double needs.

#include <cstddef>
#include <string>
#include <utility>

#include "host/geometry_types.h"

namespace runner {

/// Room for WriteShortestNumber: the longest text of a double (24 characters) and what its
/// fixed-size copies write beyond the end.
inline constexpr std::size_t kShortestNumberRoom = 48;

/// Writes the value as std::to_chars(first, last, value) does, the shortest text that reads back
/// as the same double, and returns the end; `last - first` must be at least kShortestNumberRoom,
/// and what lies past the end is overwritten. A number of at most 15 digits, as most drawing
/// coordinates are, is written without the general search.
char* WriteShortestNumber(char* first, char* last, double value);

class SvgPathText {
 public:
  /// Without text, the calls write nothing: for a reader that wants only what it visits.
  explicit SvgPathText(bool with_text = true) : with_text_(with_text) {}

  void MoveTo(host::Point2D point);
  void LineTo(host::Point2D point);
  void CurveTo(host::Point2D control1, host::Point2D control2, host::Point2D end);
  void Close();

  const std::string& text() const { return text_; }
  bool empty() const { return text_.empty(); }
  /// The text so far, moved out; what follows goes on from it, as if it had stayed.
  std::string Take() { return std::exchange(text_, {}); }

 private:
  void Letter(char letter);
  void Point(host::Point2D point);

  std::string text_;
  bool with_text_ = true;
  bool started_ = false;  // a letter was written, so the next one follows a blank
};

}  // namespace runner
