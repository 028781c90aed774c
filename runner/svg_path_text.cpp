#include "runner/svg_path_text.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace runner {

namespace {

// Enough for any double in its shortest form, sign and exponent included.
constexpr std::size_t kNumberRoom = 32;

// A decimal of at most this many significant digits is the shortest text of the double it
// names: any other text of as many digits or fewer lies farther from it than half a unit in its
// last place.
constexpr std::uint64_t kShortDigitsLimit = 1'000'000'000'000'000;  // 10^15
// The largest integer written in place: below 10^5, the plain digits are never longer than the
// exponent form ("1e+05").
constexpr std::uint64_t kPlainIntegerLimit = 100'000;
constexpr int kMantissaBits = 52;
constexpr int kExponentBias = 1075;  // of the mantissa read as an integer
constexpr int kExponentMask = 0x7ff;

constexpr std::array<std::uint64_t, 28> kPowersOfFive = [] {
  std::array<std::uint64_t, 28> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : powers) {
    p = power;
    power *= 5;
  }
  return powers;
}();

constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

/// Writes `digits` (more of them than `fraction`) with a decimal point `fraction` digits from
/// its right end.
char* WriteDigits(char* at, std::uint64_t digits, int fraction) {
  char text[24];
  char* const end = text + sizeof text;
  char* start = end;
  while (digits >= 100) {
    const std::size_t pair = 2 * static_cast<std::size_t>(digits % 100);
    digits /= 100;
    *--start = kDigitPairs[pair + 1];
    *--start = kDigitPairs[pair];
  }
  if (digits >= 10) {
    const std::size_t pair = 2 * static_cast<std::size_t>(digits);
    *--start = kDigitPairs[pair + 1];
    *--start = kDigitPairs[pair];
  } else {
    *--start = static_cast<char>('0' + digits);
  }
  const auto whole = static_cast<std::size_t>(end - start - fraction);
  std::memcpy(at, start, whole);
  at += whole;
  if (fraction == 0) return at;
  *at++ = '.';
  std::memcpy(at, start + whole, static_cast<std::size_t>(fraction));
  return at + fraction;
}

/// The value's shortest text written in place, or null where the general search must decide:
/// below 1, 10^15 or more, more than 15 digits, or an integer that might take the exponent form.
char* WriteShortDecimal(char* at, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const auto exponent_field = static_cast<int>((bits >> kMantissaBits) & kExponentMask);
  if (exponent_field == 0 || exponent_field == kExponentMask) return nullptr;
  const double magnitude = value < 0 ? -value : value;
  if (magnitude < 1.0 || magnitude >= static_cast<double>(kShortDigitsLimit)) return nullptr;
  std::uint64_t mantissa =
      (bits & ((std::uint64_t{1} << kMantissaBits) - 1)) | (std::uint64_t{1} << kMantissaBits);
  int exponent = exponent_field - kExponentBias;
  const int zeros = std::countr_zero(mantissa);
  mantissa >>= zeros;
  exponent += zeros;
  std::uint64_t digits = 0;
  int fraction = 0;
  if (exponent >= 0) {
    digits = mantissa << exponent;  // below 10^15, so it fits
    if (digits >= kPlainIntegerLimit) return nullptr;
  } else {
    // mantissa / 2^f is mantissa * 5^f / 10^f: f digits after the point, the last one a 5.
    fraction = -exponent;
    if (fraction >= static_cast<int>(kPowersOfFive.size())) return nullptr;
    const unsigned __int128 product = static_cast<unsigned __int128>(mantissa) *
                                      kPowersOfFive[static_cast<std::size_t>(fraction)];
    if (product >= kShortDigitsLimit) return nullptr;
    digits = static_cast<std::uint64_t>(product);
  }
  if (value < 0) *at++ = '-';
  return WriteDigits(at, digits, fraction);
}

}  // namespace

char* WriteShortestNumber(char* first, char* last, double value) {
  if (char* end = WriteShortDecimal(first, value)) return end;
  return std::to_chars(first, last, value).ptr;
}

void SvgPathText::Letter(char letter) {
  if (started_) text_ += ' ';
  started_ = true;
  text_ += letter;
}

void SvgPathText::Point(host::Point2D point) {
  char buffer[2 * kNumberRoom + 2];
  char* at = buffer;
  *at++ = ' ';
  at = WriteShortestNumber(at, buffer + sizeof buffer, point.x);
  *at++ = ' ';
  at = WriteShortestNumber(at, buffer + sizeof buffer, point.y);
  text_.append(buffer, at);
}

void SvgPathText::MoveTo(host::Point2D point) {
  if (!with_text_) return;
  Letter('M');
  Point(point);
}

void SvgPathText::LineTo(host::Point2D point) {
  if (!with_text_) return;
  Letter('L');
  Point(point);
}

void SvgPathText::CurveTo(host::Point2D control1, host::Point2D control2, host::Point2D end) {
  if (!with_text_) return;
  Letter('C');
  Point(control1);
  Point(control2);
  Point(end);
}

void SvgPathText::Close() {
  if (with_text_) Letter('Z');
}

}  // namespace runner
