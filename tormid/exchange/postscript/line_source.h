#pragma once
// The lines of an import stream, whole however long they are, with the position of each so that
// a reader can come back to where its body begins. The stream belongs to the caller.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace tormid::postscript {

class LineSource {
 public:
  static constexpr int kEnd = EOF;

  explicit LineSource(std::FILE* file) : file_(file) {}
  LineSource(const LineSource&) = delete;
  LineSource& operator=(const LineSource&) = delete;

  /// The next line with its ending kept (line feed, carriage return or both), or none at the
  /// end of the stream. The text stays valid until the next read.
  std::optional<std::string_view> Next();
  /// One byte (0 to 255), or kEnd.
  int Get() { return std::getc(file_); }
  /// True when no byte is left.
  bool AtEnd();

  /// The position of the next byte; -1 when the stream cannot tell.
  long Tell() { return std::ftell(file_); }
  /// False when the stream cannot go there.
  bool Seek(long position) { return position >= 0 && std::fseek(file_, position, SEEK_SET) == 0; }

 private:
  std::FILE* file_;
  std::string line_;
};

}  // namespace tormid::postscript
