// The text services of the script reader: lines, numbers in the C locale, blanks and quoted
// texts.

#include <cctype>
#include <charconv>

#include "host/quenna.h"

namespace host {

namespace {

constexpr char kQuote = '"';
constexpr char kEscape = '\\';

// The comma counts as a blank, so "1, 2" and "1 2" separate alike.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == ','; }

}  // namespace

std::optional<ScriptExtent> GetScriptExtent(std::FILE* stream) {
  // Any stream may hold a script; its end is the stream's own.
  if (!stream) return std::nullopt;
  return ScriptExtent{};
}

// The line keeps its line end, so an empty line is still not an empty result. A line longer than
// max_bytes comes in pieces over several calls.
std::optional<std::string> ReadFileLine(std::FILE* stream, std::size_t max_bytes) {
  if (!stream || max_bytes == 0) return std::nullopt;
  std::string line;
  while (line.size() < max_bytes) {
    const int c = std::fgetc(stream);
    if (c == EOF) break;
    line.push_back(static_cast<char>(c));
    if (c == '\n') break;
    // CR, LF and CR LF each end a line. Telling CR from CR LF takes one byte of look-ahead, which
    // goes back to the stream when it is not part of this line or has no room.
    if (c == '\r') {
      const int after = std::fgetc(stream);
      if (after == '\n' && line.size() < max_bytes) {
        line.push_back('\n');
      } else if (after != EOF) {
        std::ungetc(after, stream);
      }
      break;
    }
  }
  if (line.empty()) return std::nullopt;
  return line;
}

// at moves past the number on success and stays put whenever nothing is returned.
std::optional<double> ParseNumber(std::string_view text, std::size_t& at) {
  if (at >= text.size()) return std::nullopt;
  std::size_t start = at;
  // from_chars takes no plus sign; the C library's strtod does.
  if (text[start] == '+') ++start;
  double value = 0.0;
  const char* first = text.data() + start;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, value);
  if (error == std::errc{}) {
    at = static_cast<std::size_t>(end - text.data());
    return value;
  }
  if (error == std::errc::result_out_of_range) return std::nullopt;
  // A minus with no number behind it reads as 0: "-,5" gives 0.0 and moves at by one. "-.5" does
  // not get here, as from_chars takes it.
  if (text[at] == '-' &&
      (at + 1 == text.size() || !std::isdigit(static_cast<unsigned char>(text[at + 1])))) {
    ++at;
    return 0.0;
  }
  return std::nullopt;
}

void SkipBlanks(std::string_view text, std::size_t& at) {
  while (at < text.size() && IsBlank(text[at])) ++at;
}

std::optional<std::string> ExtractQuotedString(std::string_view text, std::size_t& at) {
  // The scan uses its own index, so at changes only once the closing quote is found; an unclosed
  // text leaves it alone.
  std::size_t i = at;
  SkipBlanks(text, i);
  if (i >= text.size() || text[i] != kQuote) return std::nullopt;
  std::string quoted;
  for (++i; i < text.size(); ++i) {
    if (text[i] == kQuote) {
      at = i + 1;
      return quoted;
    }
    // The escape stays in the result together with the character it protects: a\"b between quotes
    // comes back as a\"b, and the inner quote does not end the text.
    if (text[i] == kEscape && i + 1 < text.size()) quoted.push_back(text[i++]);
    quoted.push_back(text[i]);
  }
  return std::nullopt;
}

}  // namespace host
