/*
 * Refills the buffer behind Get and builds bounded lines from it byte by byte, so a byte given
 * back with Unget comes first in the next line.
 */
#include "tormid/exchange/char_stream.h"

namespace tormid {

namespace {
constexpr int kLineFeed = '\n';
}

bool CharStream::Refill() {
  if (!file_ || failed_) return false;
  next_ = 0;
  filled_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  if (filled_ == 0 && std::ferror(file_)) failed_ = true;
  return filled_ > 0;
}

std::optional<std::string> CharStream::ReadLimitedLine(std::size_t limit) {
  std::string line;
  while (line.size() + 1 < limit) {
    const int c = Get();
    if (c == kEnd) break;
    line.push_back(static_cast<char>(c));
    if (c == kLineFeed) break;
  }
  // A limit of 0 or 1 has room for no byte, so it yields an empty line, not none.
  if (line.empty() && limit > 1) return std::nullopt;
  return line;
}

std::string CutAtLineEnd(std::string line) {
  // The explicit length 3 keeps the NUL in the search set.
  const std::size_t end = line.find_first_of(std::string_view("\r\n\0", 3));
  if (end != std::string::npos) line.resize(end);
  return line;
}

}  // namespace tormid
