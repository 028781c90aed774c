#pragma once
// The `d` text of a picture's path: absolute M, L, C and Z, one letter for each segment, and
// every number with as many digits as reading it back as the same double needs.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/geometry_types.h"

namespace runner {

/// Room for WriteShortestNumber: the longest text of a double (24 characters) and what its
/// fixed-size copies write beyond the end.
inline constexpr std::size_t kShortestNumberRoom = 48;

/// Writes the value as std::to_chars(first, last, value) does, the shortest text that reads back
/// as the same double, and returns the end. With at least kShortestNumberRoom between `first`
/// and `last`, what lies past the end may be overwritten, and a number of at most 15 digits, as
/// most drawing coordinates are, is written without the general search.
char* WriteShortestNumber(char* first, char* last, double value);

class SvgPathText {
 public:
  /// Without text, the calls write nothing: for a reader that wants only what it visits.
  explicit SvgPathText(bool with_text = true) : with_text_(with_text) {}

  void MoveTo(host::Point2D point);
  void LineTo(host::Point2D point);
  void CurveTo(host::Point2D control1, host::Point2D control2, host::Point2D end);
  void Close();

  /// Valid until the next call that writes or takes.
  std::string_view text() const { return {text_.data(), length_}; }
  bool empty() const { return length_ == 0; }
  /// The text so far, moved out; what follows goes on from it, as if it had stayed.
  std::string Take();
  /// Drops the text so far, keeping its room; what follows goes on from it, as if it had stayed.
  void Drop() { length_ = 0; }
  /// Drops the text and starts a new one in the same room.
  void Restart() {
    length_ = 0;
    started_ = false;
  }

 private:
  /// The text of a number written lately, kept by its bits: the coordinates of a drawing
  /// repeat (a loop ends where it starts, letters stand on shared lines), and copying a text
  /// is cheaper than finding it again.
  static constexpr std::size_t kRecentChars = 23;
  struct RecentNumber {
    std::uint64_t bits = 0;
    std::array<char, kRecentChars> text{};
    std::uint8_t length = 0;  // none yet
  };
  static constexpr int kRecentSlotBits = 12;
  using RecentNumbers = std::array<RecentNumber, std::size_t{1} << kRecentSlotBits>;

  /// Where the next `characters` go, at the end of the text, with the room grown to hold them.
  char* Room(std::size_t characters);
  char* Letter(char* at, char letter);
  char* Number(char* at, double value);
  /// Writes a number not found among the recent ones, and keeps its text in their slot.
  static char* WriteAndKeep(RecentNumber& recent, char* at, double value);
  char* Point(char* at, host::Point2D point);
  template <std::size_t Count>
  void Segment(char letter, const std::array<host::Point2D, Count>& points);

  std::string text_;  // the first length_ characters are the text; the rest is room to write in
  std::size_t length_ = 0;
  std::unique_ptr<RecentNumbers> recent_;  // made with the first text
  bool with_text_ = true;
  bool started_ = false;  // a letter was written, so the next one follows a blank
};

}  // namespace runner
