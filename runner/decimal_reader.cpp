#include "runner/decimal_reader.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "runner/powers.h"

namespace runner {

namespace {

using Wide = unsigned __int128;

// More digits than fit a 64-bit integer go to the general reader.
constexpr int kMostDigits = 19;
// Digits up to 2^53 and powers of ten up to 10^22 are exact doubles, so one multiplication or
// division of them rounds once, correctly.
constexpr std::uint64_t kExactDigitsLimit = std::uint64_t{1} << 53;
constexpr int kExactPowers = 22;
// The powers of five kept to 128 bits: 5^50 is below 2^117, so the table's divisions never
// overflow.
constexpr int kTablePowers = 50;
// Exponents beyond this, written or counted in fraction digits, go to the general reader.
constexpr int kMostExponent = 9999;
constexpr int kMantissaBits = 52;
constexpr int kExponentBias = 1023;
constexpr int kExponentField = 0x7ff;

constexpr auto kExactPowersOfTen = PowersOf<double, kExactPowers + 1>(10.0);

/// 5^q as `factor` * 2^`exponent`, with `factor` in [2^127, 2^128): exact for q >= 0, and for
/// q < 0 the factor rounded down, less than one unit below the true one.
struct ScaledPower {
  Wide factor = 0;
  int exponent = 0;
};

constexpr int BitWidth(Wide value) {
  int width = 0;
  while (value != 0) {
    value >>= 1;
    ++width;
  }
  return width;
}

constexpr std::array<ScaledPower, 2 * kTablePowers + 1> kPowersOfFive = [] {
  std::array<ScaledPower, 2 * kTablePowers + 1> table{};
  Wide five = 1;
  for (int q = 0; q <= kTablePowers; ++q) {
    const int width = BitWidth(five);
    const int above = kTablePowers + q;
    table[static_cast<std::size_t>(above)] = {five << (128 - width), width - 128};
    if (q > 0) {
      // floor(2^(127 + width) / 5^q), by long division.
      Wide quotient = 0;
      Wide remainder = 0;
      for (int bit = 127 + width; bit >= 0; --bit) {
        remainder = (remainder << 1) | (bit == 127 + width ? 1 : 0);
        if (remainder >= five) {
          remainder -= five;
          if (bit < 128) quotient |= Wide{1} << bit;
        }
      }
      table[static_cast<std::size_t>(kTablePowers - q)] = {quotient, -(127 + width)};
    }
    five *= 5;
  }
  return table;
}();

/// The text as digits times a power of ten, when it is plain enough to read here.
struct Decimal {
  std::uint64_t digits = 0;
  int exponent = 0;
  bool negative = false;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Eight digits are read as one word, the first in its lowest byte.
static_assert(std::endian::native == std::endian::little);
constexpr std::uint64_t kEveryByte = 0x0101010101010101;

std::uint64_t EightBytes(const char* at) {
  std::uint64_t bytes = 0;
  std::memcpy(&bytes, at, sizeof bytes);
  return bytes;
}

/// The bytes that are not ASCII digits, as the top bit of each: a byte less '0' is a digit when
/// it is below 10, so adding 118 leaves its top bit clear. A byte of 128 or more less '0' may
/// carry into the byte after it, so only the first byte marked is sure to be right, and only it
/// is used.
std::uint64_t NonDigitBytes(std::uint64_t bytes) {
  const std::uint64_t less_zero = bytes ^ ('0' * kEveryByte);
  return ((less_zero + (127 - 9) * kEveryByte) | less_zero) & (0x80 * kEveryByte);
}

constexpr auto kPowersOfTenUpToEight = PowersOf<std::uint64_t, 9>(10);

/// The number that eight ASCII digits name, the first one (lowest byte) the most significant:
/// neighbouring digits, pairs and quads combined at once.
std::uint64_t EightDigitsValue(std::uint64_t bytes) {
  constexpr std::uint64_t kPairMask = 0x000000FF000000FF;
  constexpr std::uint64_t kHundredsAndMillions = 100 + (std::uint64_t{1000000} << 32);
  constexpr std::uint64_t kOnesAndTenThousands = 1 + (std::uint64_t{10000} << 32);
  bytes -= '0' * kEveryByte;
  bytes = bytes * 10 + (bytes >> 8);
  return (((bytes & kPairMask) * kHundredsAndMillions) +
          (((bytes >> 16) & kPairMask) * kOnesAndTenThousands)) >>
         32;
}

/// Whether a scan makes the digits' value or only finds where they end.
enum class Digits : bool { kOnlyPassed, kValued };

/// Reads a run of digits onto `value` and returns its end. By eights, for a long run, eight
/// bytes are read at a time while eight are left, and the digits before the first byte that is
/// none are read at once, moved to the top of the word behind zeros; a short run is read digit
/// by digit. A value that overflows is of no use, and the caller counts the digits to know it.
/// Digits passed over without their value leave `value` as it was.
template <bool kByEights, Digits kDigits>
const char* TakeDigits(const char* at, const char* end, std::uint64_t& value) {
  constexpr std::uint64_t kHundredMillion = 100'000'000;
  constexpr bool kValued = kDigits == Digits::kValued;
  std::uint64_t read = value;
  if constexpr (kByEights) {
    while (end - at >= 8) {
      const std::uint64_t bytes = EightBytes(at);
      const std::uint64_t others = NonDigitBytes(bytes);
      if (others == 0) {
        if constexpr (kValued) read = read * kHundredMillion + EightDigitsValue(bytes);
        at += 8;
        continue;
      }
      const int digits = std::countr_zero(others) / 8;
      if (kValued && digits > 0) {
        const int pad = 8 * (8 - digits);
        const std::uint64_t padded = (bytes << pad) | (('0' * kEveryByte) >> (64 - pad));
        read = read * kPowersOfTenUpToEight[static_cast<std::size_t>(digits)] +
               EightDigitsValue(padded);
      }
      value = read;
      return at + digits;
    }
  }
  for (unsigned digit = 0; at != end && (digit = static_cast<unsigned char>(*at) - '0') < 10;
       ++at) {
    if constexpr (kValued) read = read * 10 + digit;
  }
  value = read;
  return at;
}

const char* SkipZeros(const char* at, const char* end) {
  while (at != end && *at == '0') ++at;
  return at;
}

/// The plain decimal at the front of the text, taken as far as it goes, and where it ends: no
/// end where the front is not of that form.
struct Scanned {
  Decimal decimal;
  const char* end = nullptr;
};

template <Digits kDigits>
Scanned ScanDecimal(std::string_view text) {
  const char* at = text.data();
  const char* const end = at + text.size();
  Decimal decimal;
  if (at != end && *at == '-') {
    decimal.negative = true;
    ++at;
  }
  // Leading zeros are not significant; every digit after the point lowers the exponent. The
  // whole part is mostly short, the fraction often long.
  const char* const whole_start = at;
  const char* significant_start = SkipZeros(at, end);
  at = TakeDigits<false, kDigits>(significant_start, end, decimal.digits);
  bool any_digit = at != whole_start;
  std::ptrdiff_t significant = at - significant_start;
  if (at != end && *at == '.') {
    const char* const fraction_start = ++at;
    if (significant == 0) at = SkipZeros(at, end);
    significant_start = at;
    at = TakeDigits<true, kDigits>(at, end, decimal.digits);
    significant += at - significant_start;
    any_digit = any_digit || at != fraction_start;
    if (at - fraction_start > kMostExponent) return {};
    decimal.exponent = -static_cast<int>(at - fraction_start);
  }
  if (!any_digit || significant > kMostDigits) return {};
  if (at == end || (*at != 'e' && *at != 'E')) return {decimal, at};
  ++at;
  const bool negative_power = at != end && *at == '-';
  if (at != end && (*at == '-' || *at == '+')) ++at;
  if (at == end || !IsDigit(*at)) return {};
  int power = 0;
  for (; at != end && IsDigit(*at); ++at) {
    power = power * 10 + (*at - '0');
    if (power > kMostExponent) return {};
  }
  decimal.exponent += negative_power ? -power : power;
  return {decimal, at};
}

double WithSign(double magnitude, bool negative) { return negative ? -magnitude : magnitude; }

/// digits * 10^exponent rounded to the nearest double, or none when the rounding lies too close
/// to a halfway point to be sure of from 128 bits of the power.
std::optional<double> RoundScaled(std::uint64_t digits, int exponent) {
  if (exponent < -kTablePowers || exponent > kTablePowers) return std::nullopt;
  const int entry = kTablePowers + exponent;
  const ScaledPower& power = kPowersOfFive[static_cast<std::size_t>(entry)];
  const int shift = std::countl_zero(digits);
  const std::uint64_t normal = digits << shift;
  // The product normal * factor, 192 bits in three words; the true product lies below it by
  // less than `normal`, so less than 2^64.
  const Wide low = static_cast<Wide>(normal) * static_cast<std::uint64_t>(power.factor);
  const Wide high = static_cast<Wide>(normal) * static_cast<std::uint64_t>(power.factor >> 64);
  const Wide middle = (low >> 64) + static_cast<std::uint64_t>(high);
  const auto word0 = static_cast<std::uint64_t>(low);
  const auto word1 = static_cast<std::uint64_t>(middle);
  const auto word2 = static_cast<std::uint64_t>((high >> 64) + (middle >> 64));
  // The top word holds the 53 bits kept and 10 or 11 bits below them.
  const int below = 10 + static_cast<int>(word2 >> 63);
  std::uint64_t mantissa = word2 >> below;
  const Wide rest = (static_cast<Wide>(word2 & ((std::uint64_t{1} << below) - 1)) << 64) | word1;
  const Wide half = Wide{1} << (below - 1 + 64);
  int binary_exponent = 128 + below + power.exponent + exponent - shift;
  if (rest + 1 < half) {
    // Below halfway even with the true product's excess: round down.
  } else if (rest > half || (rest == half && word0 != 0)) {
    // Above halfway already: round up, whatever the excess carries.
    if (++mantissa == std::uint64_t{1} << (kMantissaBits + 1)) {
      mantissa >>= 1;
      ++binary_exponent;
    }
  } else {
    return std::nullopt;
  }
  const int field = binary_exponent + kMantissaBits + kExponentBias;
  if (field <= 0 || field >= kExponentField) return std::nullopt;
  const std::uint64_t bits = (static_cast<std::uint64_t>(field) << kMantissaBits) |
                             (mantissa & ((std::uint64_t{1} << kMantissaBits) - 1));
  return std::bit_cast<double>(bits);
}

std::optional<double> ReadGeneral(std::string_view text) {
  double number = 0.0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, number);
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(number)) {
    return std::nullopt;
  }
  return number;
}

}  // namespace

std::optional<LeadingDecimal> ReadLeadingDecimal(std::string_view text) {
  const Scanned scanned = ScanDecimal<Digits::kValued>(text);
  if (scanned.end == nullptr) return std::nullopt;
  const Decimal& decimal = scanned.decimal;
  const auto length = static_cast<std::size_t>(scanned.end - text.data());
  if (decimal.digits == 0) return LeadingDecimal{WithSign(0.0, decimal.negative), length};
  if (decimal.digits <= kExactDigitsLimit && decimal.exponent >= -kExactPowers &&
      decimal.exponent <= kExactPowers) {
    // Below 2^53, so the signed conversion is exact and the quicker one.
    const auto digits = static_cast<double>(static_cast<std::int64_t>(decimal.digits));
    const double magnitude =
        decimal.exponent < 0
            ? digits / kExactPowersOfTen[static_cast<std::size_t>(-decimal.exponent)]
            : digits * kExactPowersOfTen[static_cast<std::size_t>(decimal.exponent)];
    return LeadingDecimal{WithSign(magnitude, decimal.negative), length};
  }
  const std::optional<double> magnitude = RoundScaled(decimal.digits, decimal.exponent);
  if (!magnitude) return std::nullopt;
  return LeadingDecimal{WithSign(*magnitude, decimal.negative), length};
}

std::optional<std::size_t> SureDecimalLength(std::string_view text) {
  // At most kMostDigits significant digits, below 10^19, scaled by 10^±kTablePowers lie
  // between 10^-50 and 10^69: a double there is normal and finite, so whichever way the text
  // is read, quickly or by std::from_chars, it gives a finite value. Zero is finite too.
  const Scanned scanned = ScanDecimal<Digits::kOnlyPassed>(text);
  if (scanned.end == nullptr || scanned.decimal.exponent < -kTablePowers ||
      scanned.decimal.exponent > kTablePowers) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(scanned.end - text.data());
}

std::optional<double> ReadDecimal(std::string_view text) {
  const std::optional<LeadingDecimal> leading = ReadLeadingDecimal(text);
  if (leading && leading->length == text.size()) return leading->value;
  return ReadGeneral(text);
}

}  // namespace runner
