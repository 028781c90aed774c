/*
 * Reads integers and reals from the front of a text without regard to the locale. RealAtStart does
 * the conversion for both ParseLeadingReal and NumberScanner::Real, and asks DecimalMagnitude only
 * when std::from_chars reports a range error. A NumberScanner holds a view of the unread text,
 * which each successful read shortens, so the characters must outlive the scanner.
 */
#include "tormid/exchange/text_numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace tormid {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

/// The decimal order of magnitude of a number's text: 0 for 1 to 9.99, 2 for 100, -3 for 0.001.
/// Saturates far beyond the range of a double.
long DecimalMagnitude(std::string_view number) {
  constexpr long kFar = 100'000;
  std::size_t i = 0;
  if (i < number.size() && (number[i] == '-' || number[i] == '+')) ++i;
  while (i < number.size() && number[i] == '0') ++i;
  long magnitude = 0;
  long integer_digits = 0;
  while (i < number.size() && number[i] >= '0' && number[i] <= '9') {
    ++integer_digits;
    ++i;
  }
  if (integer_digits > 0) {
    magnitude = std::min(integer_digits - 1, kFar);
    while (i < number.size() && number[i] != 'e' && number[i] != 'E') ++i;
  } else {
    if (i < number.size() && number[i] == '.') ++i;
    long zeros = 0;
    while (i < number.size() && number[i] == '0') {
      ++zeros;
      ++i;
    }
    // Without integer digits the zeros after the point count: "0.001" has two, which gives -(2 +
    // 1) = -3.
    magnitude = -std::min(zeros + 1, kFar);
    while (i < number.size() && number[i] != 'e' && number[i] != 'E') ++i;
  }
  if (i < number.size()) {
    ++i;
    bool negative = false;
    if (i < number.size() && (number[i] == '-' || number[i] == '+')) negative = number[i++] == '-';
    long exponent = 0;
    while (i < number.size() && number[i] >= '0' && number[i] <= '9') {
      // Capping at each digit keeps the next step at or below 100,000 * 10 + 9 = 1,000,009, so a
      // long exponent cannot overflow.
      exponent = std::min(exponent * 10 + (number[i++] - '0'), kFar);
    }
    // "0.001e5" gives -3 + 5 = 2, the magnitude of 100.
    magnitude += negative ? -exponent : exponent;
  }
  return magnitude;
}

/// Parses a real at the very start of the text; a leading '+' is allowed, as the runtime reads.
/// Gives the number and how many characters it took, or none.
std::optional<std::pair<double, std::size_t>> RealAtStart(std::string_view text) {
  std::size_t sign_length = 0;
  if (!text.empty() && text.front() == '+') {
    sign_length = 1;
    text.remove_prefix(1);
    // With the plus removed, std::from_chars would accept the minus of "+-5" and read -5, so a
    // second sign is refused here.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
  }
  double value = 0.0;
  const char* first = text.data();
  const auto [end, error] = std::from_chars(first, first + text.size(), value);
  if (end == first) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    // Too small rounds to zero; too large is beyond any drawing.
    const std::string_view number(first, static_cast<std::size_t>(end - first));
    const bool negative = number.front() == '-';
    // On a range error std::from_chars reports the same code for both directions and stores no
    // value. "1000e-400" has magnitude 3 - 400 = -397 and becomes 0; "1e400" becomes infinity.
    value = DecimalMagnitude(number) < 0 ? 0.0 : std::numeric_limits<double>::infinity();
    if (negative) value = -value;
  }
  // The plus was cut off before the conversion, so its length is added back for the caller.
  return std::pair{value, sign_length + static_cast<std::size_t>(end - first)};
}

}  // namespace

double ParseLeadingReal(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  const auto real = RealAtStart(text);
  return real ? real->first : 0.0;
}

void NumberScanner::SkipSpace() {
  while (!rest_.empty() && IsSpace(rest_.front())) rest_.remove_prefix(1);
}

std::optional<std::int32_t> NumberScanner::Int() {
  SkipSpace();
  // The work is done on a copy of the view, so a failed read has moved past white space only and
  // the same field can still be tried with Real.
  std::string_view digits = rest_;
  std::size_t sign_length = 0;
  if (!digits.empty() && digits.front() == '+') {
    sign_length = 1;
    digits.remove_prefix(1);
    if (!digits.empty() && digits.front() == '-') return std::nullopt;
  }
  std::int32_t value = 0;
  const char* first = digits.data();
  const auto [end, error] = std::from_chars(first, first + digits.size(), value);
  // "3000000000" does not fit 32 bits and fails here instead of wrapping.
  if (end == first || error != std::errc()) return std::nullopt;
  rest_.remove_prefix(sign_length + static_cast<std::size_t>(end - first));
  return value;
}

std::optional<double> NumberScanner::Real() {
  SkipSpace();
  const auto real = RealAtStart(rest_);
  if (!real) return std::nullopt;
  rest_.remove_prefix(real->second);
  return real->first;
}

}  // namespace tormid
