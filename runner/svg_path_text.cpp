#include "runner/svg_path_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "runner/powers.h"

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

constexpr auto kPowersOfFive = PowersOf<std::uint64_t, 28>(5);

constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

constexpr auto kUnsignedPowersOfTen = PowersOf<std::uint64_t, 20>(10);

/// How many decimal digits the number has: its bit width times log10(2), as 1233 / 4096, is
/// the count or one more.
int DigitCount(std::uint64_t number) {
  const int guess = (static_cast<int>(std::bit_width(number | 1)) * 1233) >> 12;
  return guess + 1 - (number < kUnsignedPowersOfTen[static_cast<std::size_t>(guess)] ? 1 : 0);
}

/// Writes the last two digits of `number` just before `end`, and returns where they start.
char* WritePairBefore(char* end, std::uint32_t pair) {
  end -= 2;
  std::memcpy(end, &kDigitPairs[2 * static_cast<std::size_t>(pair)], 2);
  return end;
}

// Eight digits are worked in 32 bits, in two halves of four.
constexpr std::uint64_t kEightDigits = 100'000'000;
constexpr std::uint32_t kFourDigits = 10'000;
constexpr std::uint32_t kTwoDigits = 100;

/// Writes all eight digits of `number` (below 10^8), leading zeros too, ending just before
/// `end`, and returns where they start.
char* WriteEightBefore(char* end, std::uint32_t number) {
  const std::uint32_t high = number / kFourDigits;
  const std::uint32_t low = number % kFourDigits;
  WritePairBefore(end, low % kTwoDigits);
  WritePairBefore(end - 2, low / kTwoDigits);
  WritePairBefore(end - 4, high % kTwoDigits);
  WritePairBefore(end - 6, high / kTwoDigits);
  return end - 8;
}

/// Writes the whole of `number`, right to left, ending just before `end`.
void WriteWholeBefore(char* end, std::uint64_t number) {
  while (number >= kEightDigits) {
    end = WriteEightBefore(end, static_cast<std::uint32_t>(number % kEightDigits));
    number /= kEightDigits;
  }
  auto rest = static_cast<std::uint32_t>(number);
  while (rest >= kTwoDigits) {
    end = WritePairBefore(end, rest % kTwoDigits);
    rest /= kTwoDigits;
  }
  if (rest >= 10) {
    WritePairBefore(end, rest);
  } else {
    *--end = static_cast<char>('0' + rest);
  }
}

/// Writes `digits` (more of them than `fraction`) with a decimal point `fraction` digits from
/// its right end.
char* WriteDigits(char* at, std::uint64_t digits, int fraction) {
  const int count = DigitCount(digits);
  char* const end = at + count + (fraction > 0 ? 1 : 0);
  char* cursor = end;
  int left = fraction;
  for (; left >= 8; left -= 8) {
    cursor = WriteEightBefore(cursor, static_cast<std::uint32_t>(digits % kEightDigits));
    digits /= kEightDigits;
  }
  for (; left >= 2; left -= 2) {
    cursor = WritePairBefore(cursor, static_cast<std::uint32_t>(digits % kTwoDigits));
    digits /= kTwoDigits;
  }
  if (left == 1) {
    *--cursor = static_cast<char>('0' + digits % 10);
    digits /= 10;
  }
  if (fraction > 0) *--cursor = '.';
  WriteWholeBefore(cursor, digits);
  return end;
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

// Values in this range whose shortest text has digits after the point are written in place:
// there the plain form is never longer than the exponent form.
constexpr double kLeastPlain = 1e-3;
constexpr double kMostPlain = 1e15;
// Enough significant digits for any double to read back: the search starts from as many.
constexpr int kRoundTripDigits = 17;
// The places after the point at which a value below 1 (and at least 10^-3) is started.
constexpr int kFractionPlacesBelowOne = kRoundTripDigits + 2;
/// The shortest text of a value in [10^-3, 10^15) that has digits after the point, found
/// exactly, or null where it is a whole number or out of that range. The decimals that read
/// back as the double are the integers n with n / 10^m inside the value's rounding interval;
/// from m with 17 significant digits, m falls while an integer is left, and the one nearest the
/// value (the even one at a tie) is written.
char* WritePlainShortest(char* at, double value) {
  using Wide = unsigned __int128;
  const double magnitude = value < 0 ? -value : value;
  if (!(magnitude >= kLeastPlain && magnitude < kMostPlain)) return nullptr;
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const auto exponent_field = static_cast<int>((bits >> kMantissaBits) & kExponentMask);
  const std::uint64_t hidden = std::uint64_t{1} << kMantissaBits;
  const std::uint64_t mantissa = (bits & (hidden - 1)) | hidden;
  // value = mantissa / 2^places, and the bounds of the values that read back as it, scaled by
  // 2^(places + 2): 4 mantissa - 2 and + 2, the lower gap halved just above a power of two.
  // Reading rounds a tie to the even mantissa, so the bounds belong to an even one.
  const int places = kExponentBias - exponent_field;
  const std::uint64_t lower = 4 * mantissa - (mantissa == hidden ? 1 : 2);
  const std::uint64_t upper = 4 * mantissa + 2;
  const bool bounds_read_back = mantissa % 2 == 0;
  // The whole part below 10^15 converts exactly.
  int fraction = magnitude >= 1.0
                     ? kRoundTripDigits - DigitCount(static_cast<std::uint64_t>(magnitude))
                     : kFractionPlacesBelowOne;
  if (fraction < 1) return nullptr;
  const int shift = places + 2 - fraction;
  if (shift <= 0 || shift >= 64) return nullptr;
  const Wide five = kPowersOfFive[static_cast<std::size_t>(fraction)];
  const Wide low = lower * five;
  const Wide high = upper * five;
  // The bits shifted out say whether a bound falls on the integer itself.
  const std::uint64_t shifted_out = (std::uint64_t{1} << shift) - 1;
  std::uint64_t least = static_cast<std::uint64_t>(low >> shift);
  if ((static_cast<std::uint64_t>(low) & shifted_out) != 0 || !bounds_read_back) ++least;
  std::uint64_t most = static_cast<std::uint64_t>(high >> shift);
  if ((static_cast<std::uint64_t>(high) & shifted_out) == 0 && !bounds_read_back) --most;
  if (least > most) return nullptr;
  // One place fewer keeps the multiples of ten among them.
  while (fraction > 0 && (least + 9) / 10 <= most / 10) {
    least = (least + 9) / 10;
    most /= 10;
    --fraction;
  }
  if (fraction == 0) return nullptr;
  // At least 10^-3, the value has at most 62 places, so the nearest integer's rest fits 64 bits.
  const int nearest_shift = places + 2 - fraction;
  if (nearest_shift >= 64) return nullptr;
  const Wide scaled =
      static_cast<Wide>(4 * mantissa) * kPowersOfFive[static_cast<std::size_t>(fraction)];
  std::uint64_t digits = static_cast<std::uint64_t>(scaled >> nearest_shift);
  const std::uint64_t rest =
      static_cast<std::uint64_t>(scaled) & ((std::uint64_t{1} << nearest_shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (nearest_shift - 1);
  if (rest > half || (rest == half && digits % 2 == 1)) ++digits;
  digits = std::clamp(digits, least, most);
  if (value < 0) *at++ = '-';
  if (magnitude >= 1.0) return WriteDigits(at, digits, fraction);
  *at++ = '0';
  *at++ = '.';
  for (int zero = DigitCount(digits); zero < fraction; ++zero) *at++ = '0';
  return WriteDigits(at, digits, 0);
}

}  // namespace

char* WriteShortestNumber(char* first, char* last, double value) {
  if (char* end = WriteShortDecimal(first, value)) return end;
  if (char* end = WritePlainShortest(first, value)) return end;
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
