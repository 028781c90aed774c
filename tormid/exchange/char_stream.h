#pragma once
// A byte reader over a stream that the caller opened and owns: buffered, with one character of
// push-back, and lines read in the ways the text formats need.

#include <array>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

namespace tormid {

class CharStream {
 public:
  static constexpr int kEnd = -1;

  explicit CharStream(std::FILE* file) : file_(file) {}
  CharStream(const CharStream&) = delete;
  CharStream& operator=(const CharStream&) = delete;

  /// The next byte (0 to 255), or kEnd at the end of the stream or after a read error.
  int Get() {
    if (pushed_ != kNone) {
      const int c = pushed_;
      pushed_ = kNone;
      return c;
    }
    if (next_ == filled_ && !Refill()) return kEnd;
    return static_cast<unsigned char>(buffer_[next_++]);
  }
  /// Gives a byte back; the next Get returns it. At most one byte is held back.
  void Unget(int c) {
    if (c != kEnd) pushed_ = c;
  }
  int Peek() {
    const int c = Get();
    Unget(c);
    return c;
  }
  bool AtEnd() { return Peek() == kEnd; }
  /// True when the stream reported a read error (not just its end).
  bool failed() const { return failed_; }

  /// Reads as the runtime's line read does: up to limit - 1 bytes, or through the first line
  /// feed, which is kept. None when the stream ends before any byte is read.
  std::optional<std::string> ReadLimitedLine(std::size_t limit);

 private:
  static constexpr int kNone = -2;
  static constexpr std::size_t kBufferSize = 1 << 16;

  bool Refill();

  std::FILE* file_;
  std::array<char, kBufferSize> buffer_{};
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
  int pushed_ = kNone;
  bool failed_ = false;
};

/// Cuts a line at its first carriage return, line feed or NUL.
std::string CutAtLineEnd(std::string line);

}  // namespace tormid
