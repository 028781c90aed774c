/*
 * Cuts tokens out of a single line, with no state kept between calls. The Scan functions that take
 * a start index return a value with the index after it, so a caller chains them by passing one end
 * on as the next start. ScanNumber finds a run and leaves the conversion to ParseNumber, while
 * ScanString collects bytes in a StringBuilder and calls ReadOctalEscape and ReadHexPairs for
 * coded ones. What is read and what is kept differ: a token beyond its limit is cut, yet its end
 * still lies behind the whole token.
 */
#include "tormid/exchange/postscript/token_scan.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace tormid::postscript {

namespace {

constexpr int kByteLimit = 255;
constexpr int kOctalDigits = 3;
constexpr int kOctalBase = 8;
constexpr int kHexBase = 16;

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }
constexpr bool IsLowerHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f'); }

/// Keeps the characters of a string up to its limit.
class StringBuilder {
 public:
  void Add(int byte) {
    if (text_.size() < kMaxStringLength) text_.push_back(static_cast<char>(byte));
  }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

/// The byte of an octal escape whose first digit is at `at`: up to three digits, as long as the
/// value stays a byte. A digit that would take it further is left to be read again.
Scanned<int> ReadOctalEscape(std::string_view line, std::size_t at) {
  int value = 0;
  std::size_t end = at;
  for (int digits = 0; digits < kOctalDigits && end < line.size() && IsOctalDigit(line[end]);
       ++digits) {
    const int next = value * kOctalBase + (line[end] - '0');
    // For "777" the value is 63 after two digits and 63 * 8 + 7 = 511 is no byte, so the last 7
    // stays in the line as an ordinary character; "377" gives 255 and is taken whole.
    if (next > kByteLimit) break;
    value = next;
    ++end;
  }
  return {value, end};
}

/// Pairs of hexadecimal digits from `at` up to a ">" (consumed) or the end of the line; a lone
/// last digit counts as the high half of its byte.
std::size_t ReadHexPairs(std::string_view line, std::size_t at, StringBuilder& text) {
  std::size_t end = at;
  // -1 means that no high half is waiting; 0 could not say so, being a digit itself.
  int high = -1;
  while (end < line.size() && line[end] != '>') {
    // A character that is no hex digit still counts as the digit 0, so "4 1" gives the bytes 64
    // and 16.
    const int digit = HexDigitValue(line[end++]);
    if (high < 0) {
      high = digit;
    } else {
      text.Add(high * kHexBase + digit);
      high = -1;
    }
  }
  if (high >= 0) text.Add(high * kHexBase);
  if (end < line.size()) ++end;  // the ">"
  return end;
}

int ControlEscape(char c) {
  switch (c) {
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    default:
      // Going through unsigned char keeps a byte such as 233 from turning negative where char is
      // signed.
      return static_cast<unsigned char>(c);
  }
}

}  // namespace

short HexDigitValue(char c) {
  if (IsDigit(c)) return static_cast<short>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<short>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<short>(c - 'a' + 10);
  return 0;
}

bool IsHexRun(std::string_view text) {
  std::size_t digits = 0;
  while (digits < text.size() && IsLowerHexDigit(text[digits])) ++digits;
  return digits > 0 && digits < text.size() && text[digits] == '>';
}

double ParseNumber(std::string_view text) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  const std::size_t digits_start = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  bool any_digit = at > digits_start;
  std::size_t end = at;
  if (at < text.size() && text[at] == '.') {
    const std::size_t fraction_start = ++at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    if (at > fraction_start) {
      any_digit = true;
      // The end moves past the point only when digits follow it, so "12." converts "12" and
      // "1.2.3" converts "1.2".
      end = at;
    }
  }
  if (!any_digit) return 0.0;
  // A leading zero lets the conversion read ".5" as the C library does.
  std::string number = "0";
  number.append(text.substr(digits_start, end - digits_start));
  double value = 0.0;
  // std::from_chars ignores the locale and leaves the value alone on a range error, so a number
  // too large for a double stays 0.0.
  std::from_chars(number.data(), number.data() + number.size(), value);
  return negative ? -value : value;
}

std::vector<double> ScanReals(std::string_view text, std::size_t count) {
  std::vector<double> values;
  std::size_t at = 0;
  while (values.size() < count) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    // std::from_chars refuses a leading plus, so it is stepped over first.
    if (at < text.size() && text[at] == '+') ++at;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (error != std::errc() && error != std::errc::result_out_of_range) break;
    if (error == std::errc::result_out_of_range) value = HUGE_VAL;
    values.push_back(value);
    at = static_cast<std::size_t>(end - text.data());
  }
  return values;
}

Scanned<double> ScanNumber(std::string_view line, std::size_t at) {
  std::size_t end = at;
  while (end < line.size() && IsNumberCharacter(line[end])) ++end;
  // Of a run of 100 characters, 79 are converted and the end moves by 100. If the start is no
  // number character the end equals the start, and a loop would not advance.
  return {ParseNumber(line.substr(at, std::min(end - at, kMaxTokenLength))), end};
}

Scanned<std::string> ScanWord(std::string_view line, std::size_t at) {
  return ScanName(line, at, [](char c) { return !EndsWord(c); });
}

Scanned<std::string> ScanProcedure(std::string_view line, std::size_t at) {
  std::size_t end = at;
  while (end < line.size() && line[end] != '}' && line[end] != '\0' && !IsLineEnd(line[end])) ++end;
  std::string text(line.substr(at, std::min(end - at, kMaxTokenLength)));
  // Only the brace is skipped; a NUL or line end is left for the caller to see.
  if (end < line.size() && line[end] == '}') ++end;
  return {std::move(text), end};
}

Scanned<std::string> ScanString(std::string_view line, std::size_t at, StringDialect dialect) {
  StringBuilder text;
  std::size_t end = at;
  while (end < line.size() && line[end] != ')') {
    const char c = line[end++];
    if (c == '\\') {
      // A backslash that ends the line adds nothing to the string.
      if (end >= line.size()) break;
      if (IsOctalDigit(line[end])) {
        const Scanned<int> escape = ReadOctalEscape(line, end);
        text.Add(escape.value);
        end = escape.end;
      } else {
        const char escaped = line[end++];
        // An escaped n becomes the letter, 110, for kFreehand and a line feed, 10, for the other
        // dialects.
        text.Add(dialect == StringDialect::kFreehand ? static_cast<unsigned char>(escaped)
                                                     : ControlEscape(escaped));
      }
    } else if (c == '<' &&
               (dialect == StringDialect::kCorelDraw ||
                (dialect == StringDialect::kIllustrator && IsHexRun(line.substr(end))))) {
      end = ReadHexPairs(line, end, text);
    } else {
      text.Add(static_cast<unsigned char>(c));
    }
  }
  if (end < line.size()) ++end;  // the ")"
  return {text.Take(), end};
}

}  // namespace tormid::postscript
