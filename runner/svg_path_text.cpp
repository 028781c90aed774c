#include "runner/svg_path_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "runner/powers.h"

namespace runner {

namespace {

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

constexpr auto kUnsignedPowersOfTen = PowersOf<std::uint64_t, 20>(10);

/// How many decimal digits the number has: its bit width times log10(2), as 1233 / 4096, is
/// the count or one more.
int DigitCount(std::uint64_t number) {
  const int guess = (static_cast<int>(std::bit_width(number | 1)) * 1233) >> 12;
  return guess + 1 - (number < kUnsignedPowersOfTen[static_cast<std::size_t>(guess)] ? 1 : 0);
}

/// A decimal: `digits` / 10^`fraction`.
struct Decimal {
  std::uint64_t digits = 0;
  int fraction = 0;
};

// Eight digits are worked at once in one 64-bit word: split into two halves of four (one to a
// 32-bit lane), each of those into two pairs (16-bit lanes), each pair into two digits (bytes).
// A quotient by 100 of a number below 10^4 is its product by 5243 shifted down 19, and one by
// 10 of a number below 100 its product by 103 shifted down 10; neither product leaves its lane.
constexpr std::uint64_t kEightDigits = 100'000'000;
constexpr std::uint32_t kFourDigits = 10'000;
constexpr int kLaneBits = 32;
constexpr int kHalfLaneBits = 16;
constexpr int kByteBits = 8;
constexpr std::uint64_t kHundredFactor = 5243;
constexpr int kHundredShift = 19;
constexpr std::uint64_t kHundredQuotientMask = 0x0000007F'0000007F;
constexpr std::uint64_t kHundred = 100;
constexpr std::uint64_t kTenFactor = 103;
constexpr int kTenShift = 10;
constexpr std::uint64_t kTenQuotientMask = 0x000F000F'000F000F;
constexpr std::uint64_t kTen = 10;
constexpr std::uint64_t kZeroInEveryByte = 0x30303030'30303030;  // '0'
constexpr std::size_t kGroupChars = 8;
static_assert(std::endian::native == std::endian::little, "digits are laid out low byte first");

/// Writes the eight digits of `number` (below 10^8), leading zeros too, at `at`.
void WriteEightDigits(char* at, std::uint32_t number) {
  const std::uint64_t halves = (number / kFourDigits) | std::uint64_t{number % kFourDigits}
                                                            << kLaneBits;
  const std::uint64_t hundreds =
      ((halves * kHundredFactor) >> kHundredShift) & kHundredQuotientMask;
  const std::uint64_t pairs = hundreds | (halves - hundreds * kHundred) << kHalfLaneBits;
  const std::uint64_t tens = ((pairs * kTenFactor) >> kTenShift) & kTenQuotientMask;
  const std::uint64_t characters = (tens | (pairs - tens * kTen) << kByteBits) + kZeroInEveryByte;
  std::memcpy(at, &characters, kGroupChars);
}

// The digits of a decimal are laid out right-aligned in a field of '0's that holds any 64-bit
// number and is long enough behind its end for the fixed-size copies out of it.
constexpr std::size_t kDigitsEnd = 24;  // 20 digits fill three groups
constexpr std::size_t kWholeCopy = 16;  // more than the whole digits of a value below 10^15
constexpr std::size_t kFractionCopy = kDigitsEnd;
constexpr std::size_t kDigitField = kDigitsEnd + kFractionCopy;
constexpr auto kZeroField = [] {
  std::array<char, kDigitField> zeros{};
  zeros.fill('0');
  return zeros;
}();

/// Writes the decimal with a point before its last `fraction` digits (none for a whole
/// number) and a lone 0 before the point of a value below 1, and returns the end. The copies
/// write at most kShortestNumberRoom - 1 characters past `at`, of which those past the end are
/// left undefined.
[[gnu::always_inline]] inline char* WriteDecimal(char* at, Decimal decimal) {
  const auto count = static_cast<std::size_t>(DigitCount(decimal.digits));
  std::array<char, kDigitField> field = kZeroField;
  char* end = field.data() + kDigitsEnd;
  for (; decimal.digits >= kEightDigits; decimal.digits /= kEightDigits) {
    end -= kGroupChars;
    WriteEightDigits(end, static_cast<std::uint32_t>(decimal.digits % kEightDigits));
  }
  // The digits left, below 10^8, ahead of the groups: a lone one needs no group.
  if (decimal.digits >= kTen) {
    WriteEightDigits(end - kGroupChars, static_cast<std::uint32_t>(decimal.digits));
  } else if (decimal.digits != 0) {
    end[-1] = static_cast<char>('0' + decimal.digits);
  }
  const auto fraction = static_cast<std::size_t>(decimal.fraction);
  const std::size_t whole = count > fraction ? count - fraction : 1;
  std::memcpy(at, field.data() + kDigitsEnd - fraction - whole, kWholeCopy);
  at += whole;
  if (fraction == 0) return at;
  *at++ = '.';
  std::memcpy(at, field.data() + kDigitsEnd - fraction, kFractionCopy);
  return at + fraction;
}

/// The bits of a finite, nonzero double: value = mantissa * 2^exponent, the mantissa with its
/// hidden bit.
struct Binary {
  std::uint64_t mantissa = 0;
  int exponent = 0;
};

constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << kMantissaBits;

/// For a normal double.
Binary Decompose(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const auto exponent_field = static_cast<int>((bits >> kMantissaBits) & kExponentMask);
  return {(bits & (kHiddenBit - 1)) | kHiddenBit, exponent_field - kExponentBias};
}

/// The value (below 10^15) exactly, when that takes at most 15 significant digits (and, for a whole
/// number, stays below 10^5): then it is also the shortest text that reads back. Otherwise nothing.
[[gnu::always_inline]] inline std::optional<Decimal> ExactShortDecimal(Binary binary) {
  const int zeros = std::countr_zero(binary.mantissa);
  const std::uint64_t mantissa = binary.mantissa >> zeros;
  const int exponent = binary.exponent + zeros;
  if (exponent >= 0) {
    const std::uint64_t digits = mantissa << exponent;  // below 10^15, so it fits
    if (digits >= kPlainIntegerLimit) return std::nullopt;
    return Decimal{digits, 0};
  }
  // mantissa / 2^f is mantissa * 5^f / 10^f: f digits after the point, the last one a 5.
  const int fraction = -exponent;
  if (fraction >= static_cast<int>(kPowersOfFive.size())) return std::nullopt;
  const unsigned __int128 product =
      static_cast<unsigned __int128>(mantissa) * kPowersOfFive[static_cast<std::size_t>(fraction)];
  if (product >= kShortDigitsLimit) return std::nullopt;
  return Decimal{static_cast<std::uint64_t>(product), fraction};
}

// Values in this range are written in place; their shortest text is never longer in the plain
// form than in the exponent form, apart from whole numbers of 10^5 or more.
constexpr double kLeastPlain = 1e-3;
constexpr double kMostPlain = 1e15;
// Enough significant digits for any double to read back: the search starts from as many.
constexpr int kRoundTripDigits = 17;
// The places after the point at which a value below 1 (and at least 10^-3) is started.
constexpr int kFractionPlacesBelowOne = kRoundTripDigits + 2;
/// The shortest decimal of a value of the given magnitude in [10^-3, 10^15) that has digits
/// after the point, found exactly, or nothing where it is a whole number. The decimals that
/// read back as the double are the integers n with n / 10^m inside the value's rounding
/// interval; from m with 17 significant digits, m falls while an integer is left, and the one
/// nearest the value (the even one at a tie) is taken.
[[gnu::always_inline]] inline std::optional<Decimal> ShortestPlainDecimal(Binary binary,
                                                                          double magnitude) {
  using Wide = unsigned __int128;
  const std::uint64_t mantissa = binary.mantissa;
  // value = mantissa / 2^places, and the bounds of the values that read back as it, scaled by
  // 2^(places + 2): 4 mantissa - 2 and + 2, the lower gap halved just above a power of two.
  // Reading rounds a tie to the even mantissa, so the bounds belong to an even one.
  const int places = -binary.exponent;
  const std::uint64_t lower = 4 * mantissa - (mantissa == kHiddenBit ? 1 : 2);
  const std::uint64_t upper = 4 * mantissa + 2;
  const bool bounds_read_back = mantissa % 2 == 0;
  // The whole part below 10^15 converts exactly.
  int fraction = magnitude >= 1.0
                     ? kRoundTripDigits - DigitCount(static_cast<std::uint64_t>(magnitude))
                     : kFractionPlacesBelowOne;
  if (fraction < 1) return std::nullopt;
  const int shift = places + 2 - fraction;
  if (shift <= 0 || shift >= 64) return std::nullopt;
  const Wide five = kPowersOfFive[static_cast<std::size_t>(fraction)];
  const Wide low = lower * five;
  const Wide high = upper * five;
  // The bits shifted out say whether a bound falls on the integer itself.
  const std::uint64_t shifted_out = (std::uint64_t{1} << shift) - 1;
  std::uint64_t least = static_cast<std::uint64_t>(low >> shift);
  if ((static_cast<std::uint64_t>(low) & shifted_out) != 0 || !bounds_read_back) ++least;
  std::uint64_t most = static_cast<std::uint64_t>(high >> shift);
  if ((static_cast<std::uint64_t>(high) & shifted_out) == 0 && !bounds_read_back) --most;
  if (least > most) return std::nullopt;
  // One place fewer keeps the multiples of ten among them. An interval narrower than 100 holds
  // at most one multiple of 100: when it holds one, that is the only integer left after two
  // places fewer and after every further place that its trailing zeros let go.
  if (fraction >= 2 && most - least < kHundred) {
    if (const std::uint64_t hundreds = most / kHundred; hundreds * kHundred >= least) {
      std::uint64_t kept = hundreds;
      fraction -= 2;
      while (fraction > 0 && kept % kTen == 0) {
        kept /= kTen;
        --fraction;
      }
      if (fraction == 0) return std::nullopt;
      return Decimal{kept, fraction};
    }
  }
  while (fraction > 0 && (least + 9) / 10 <= most / 10) {
    least = (least + 9) / 10;
    most /= 10;
    --fraction;
  }
  if (fraction == 0) return std::nullopt;
  // At least 10^-3, the value has at most 62 places, so the nearest integer's rest fits 64 bits.
  const int nearest_shift = places + 2 - fraction;
  if (nearest_shift >= 64) return std::nullopt;
  const Wide scaled =
      static_cast<Wide>(4 * mantissa) * kPowersOfFive[static_cast<std::size_t>(fraction)];
  std::uint64_t digits = static_cast<std::uint64_t>(scaled >> nearest_shift);
  const std::uint64_t rest =
      static_cast<std::uint64_t>(scaled) & ((std::uint64_t{1} << nearest_shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (nearest_shift - 1);
  if (rest > half || (rest == half && digits % 2 == 1)) ++digits;
  return Decimal{std::clamp(digits, least, most), fraction};
}

/// As WriteShortestNumber, with room for the fixed-size copies at `first`.
[[gnu::always_inline]] inline char* WriteNumber(char* first, double value) {
  const double magnitude = value < 0 ? -value : value;
  // Normal in this range; NaN is not in it.
  if (magnitude >= kLeastPlain && magnitude < kMostPlain) {
    const Binary binary = Decompose(value);
    std::optional<Decimal> decimal = ExactShortDecimal(binary);
    if (!decimal) decimal = ShortestPlainDecimal(binary, magnitude);
    if (decimal) {
      if (value < 0) *first++ = '-';
      return WriteDecimal(first, *decimal);
    }
  }
  return std::to_chars(first, first + kShortestNumberRoom, value).ptr;
}

}  // namespace

char* WriteShortestNumber(char* first, char* last, double value) {
  return last - first >= static_cast<std::ptrdiff_t>(kShortestNumberRoom)
             ? WriteNumber(first, value)
             : std::to_chars(first, last, value).ptr;
}

std::string SvgPathText::Take() {
  text_.resize(length_);
  length_ = 0;
  return std::exchange(text_, {});
}

char* SvgPathText::Room(std::size_t characters) {
  if (text_.size() - length_ < characters) {
    text_.resize(std::max(2 * text_.size(), length_ + characters));
  }
  return text_.data() + length_;
}

char* SvgPathText::Letter(char* at, char letter) {
  if (started_) *at++ = ' ';
  started_ = true;
  *at++ = letter;
  return at;
}

char* SvgPathText::WriteAndKeep(RecentNumber& recent, char* at, double value) {
  char* const end = WriteNumber(at, value);
  if (const auto length = static_cast<std::size_t>(end - at); length <= kRecentChars) {
    recent.bits = std::bit_cast<std::uint64_t>(value);
    std::memcpy(recent.text.data(), at, kRecentChars);
    recent.length = static_cast<std::uint8_t>(length);
  }
  return end;
}

// In line where it is used: a number met again costs a look-up and a copy, and only one met
// anew pays for the call that writes it.
inline char* SvgPathText::Number(char* at, double value) {
  // Fibonacci hashing: the top bits of the product depend on every bit of the value.
  constexpr std::uint64_t kSpread = 0x9E3779B9'7F4A7C15;
  const auto bits = std::bit_cast<std::uint64_t>(value);
  RecentNumber& recent = (*recent_)[(bits * kSpread) >> (64 - kRecentSlotBits)];
  // The copies in and out are of the whole slot: the text has room behind every number.
  static_assert(kRecentChars <= kShortestNumberRoom);
  if (recent.length != 0 && recent.bits == bits) {
    std::memcpy(at, recent.text.data(), kRecentChars);
    return at + recent.length;
  }
  return WriteAndKeep(recent, at, value);
}

char* SvgPathText::Point(char* at, host::Point2D point) {
  *at++ = ' ';
  at = Number(at, point.x);
  *at++ = ' ';
  return Number(at, point.y);
}

template <std::size_t Count>
void SvgPathText::Segment(char letter, const std::array<host::Point2D, Count>& points) {
  if (!with_text_) return;
  // A blank and the letter, then a blank before each number, and room for the last number to
  // write past its end.
  constexpr std::size_t kRoom = 2 + 2 * Count * (1 + kShortestNumberRoom);
  if (!recent_) recent_ = std::make_unique<RecentNumbers>();
  char* at = Letter(Room(kRoom), letter);
  for (const host::Point2D& point : points) at = Point(at, point);
  length_ = static_cast<std::size_t>(at - text_.data());
}

void SvgPathText::MoveTo(host::Point2D point) { Segment('M', std::array{point}); }

void SvgPathText::LineTo(host::Point2D point) { Segment('L', std::array{point}); }

void SvgPathText::CurveTo(host::Point2D control1, host::Point2D control2, host::Point2D end) {
  Segment('C', std::array{control1, control2, end});
}

void SvgPathText::Close() { Segment('Z', std::array<host::Point2D, 0>{}); }

}  // namespace runner
