#include "tormid/exchange/postscript/line_source.h"

namespace tormid::postscript {

std::optional<std::string_view> LineSource::Next() {
  line_.clear();
  int c = std::getc(file_);
  if (c == EOF) return std::nullopt;
  while (c != EOF) {
    line_.push_back(static_cast<char>(c));
    if (c == '\n') break;
    if (c == '\r') {
      // A carriage return ends the line by itself or together with a line feed.
      const int after = std::getc(file_);
      if (after == '\n') {
        line_.push_back('\n');
      } else if (after != EOF) {
        std::ungetc(after, file_);
      }
      break;
    }
    c = std::getc(file_);
  }
  return std::string_view(line_);
}

bool LineSource::AtEnd() {
  const int c = std::getc(file_);
  if (c == EOF) return true;
  std::ungetc(c, file_);
  return false;
}

}  // namespace tormid::postscript
