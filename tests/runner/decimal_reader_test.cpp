/*
 * Holds the decimal reader to std::from_chars, which gives the expected answer for every text.
 * Each test builds a list of texts, by hand or from a generator with a fixed seed, and hands it to
 * one comparison that checks the full reading bit by bit and the vouched length beside it. The
 * lists go from odd spellings through printed doubles and random digits to exact ties, where a
 * rounding slip shows first.
 */
#include "runner/decimal_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace runner {
namespace {

// Gives a number only when from_chars takes the whole text and the result is finite. "2.5e" stops
// before the e and gives nothing; "inf" is parsed but turned away by isfinite; "1e309" comes back
// as a range error.
std::optional<double> Reference(std::string_view text) {
  double number = 0.0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, number);
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(number)) {
    return std::nullopt;
  }
  return number;
}

/// A decimal vouched for without its value must read, as far as the vouching says, to a finite
/// number, and be taken to the same length as the full reading takes it.
bool VouchedForRightly(const std::string& text) {
  // No vouching is an allowed answer, so it passes.
  const std::optional<std::size_t> sure = SureDecimalLength(text);
  if (!sure) return true;
  const std::optional<LeadingDecimal> leading = ReadLeadingDecimal(text);
  // Only the vouched prefix has to be a finite number, so text may follow it. When
  // ReadLeadingDecimal gives no answer there is no length to compare.
  return Reference(std::string_view(text).substr(0, *sure)) &&
         (!leading || leading->length == *sure);
}

/// The same answer as std::from_chars, to the bit: the sign of zero included.
void ExpectSameAsFromChars(const std::vector<std::string>& texts) {
  int differ = 0;
  for (const std::string& text : texts) {
    EXPECT_TRUE(VouchedForRightly(text)) << '"' << text << '"';
    const std::optional<double> read = ReadDecimal(text);
    const std::optional<double> wanted = Reference(text);
    // The bits are compared because == would let -0.0 pass for 0.0.
    const bool same =
        read.has_value() == wanted.has_value() &&
        (!read || std::bit_cast<std::uint64_t>(*read) == std::bit_cast<std::uint64_t>(*wanted));
    // differ goes up only on a mismatch, as && stops early otherwise. The first 20 are printed and
    // the rest just counted.
    if (!same && ++differ <= 20) {
      ADD_FAILURE() << '"' << text << "\" reads as " << (read ? std::to_string(*read) : "nothing")
                    << ", not " << (wanted ? std::to_string(*wanted) : "nothing");
    }
  }
  EXPECT_EQ(differ, 0) << "of " << texts.size();
}

std::string Printed(const char* format, double value) {
  // snprintf cuts longer output to 63 characters: 2^199 under "%.20f" needs 81. The cut text is
  // still a fair sample, since both readers get the same characters.
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Written by hand because std::to_string has no 128-bit overload. Digits are filled in from the
// end backwards; the largest value has 39, so 40 places are enough, and the do loop gives "0" for
// zero.
std::string Digits(unsigned __int128 value) {
  char digits[40];
  char* start = digits + sizeof digits;
  do {
    *--start = static_cast<char>('0' + static_cast<int>(value % 10));
    value /= 10;
  } while (value != 0);
  return {start, digits + sizeof digits};
}

TEST(DecimalReader, OddTextsReadAsFromCharsReadsThem) {
  // Several entries sit on rounding edges. 9007199254740993 is 2^53 + 1, halfway between two
  // doubles, and goes to the even one, 9007199254740992. 1.7976931348623157e308 is the largest
  // double, while the same digits ending in 9 round past it and must read as nothing.
  ExpectSameAsFromChars({"0",
                         "-0",
                         "-0.000",
                         "00012.50",
                         ".5",
                         "5.",
                         "-.25e+2",
                         "1e0",
                         "1E-3",
                         "2.5e",
                         "2.5e+",
                         "1e-",
                         ".",
                         "-",
                         "",
                         "--1",
                         "-+1",
                         "1.2.3",
                         "1e2.5",
                         "12a",
                         "nan",
                         "inf",
                         "-infinity",
                         "0x10",
                         "1e308",
                         "1.7976931348623157e308",
                         "1.7976931348623159e308",
                         "1e309",
                         "1e-320",
                         "2.2250738585072014e-308",
                         "1e-400",
                         "0e99999",
                         "1e99999",
                         "1234567890123456789",
                         "12345678901234567890",
                         "0.00000000000000000000000000001234567890123456789",
                         "1.00000000000000000000000000000000000000001",
                         "9007199254740993",
                         "9007199254740992.5",
                         "4503599627370496.5",
                         "9007199254740991.9",
                         "1.9999999999999999",
                         "-7.9999999999999999e-30",
                         "4503599627370497.5",
                         "0.1",
                         "0.30000000000000004",
                         "2.3316406249999999",
                         "1e22",
                         "1e23",
                         "123456789e-22",
                         "1e50",
                         "1e-50",
                         "1e51",
                         "1e-51"});
}

TEST(DecimalReader, PrintedDoublesReadBackAsFromCharsReadsThem) {
  std::mt19937_64 random(11);
  std::vector<std::string> texts;
  for (int i = 0; i < 60000; ++i) {
    // Magnitudes from far below a coordinate to far above one, and whole bit patterns.
    const double value = i % 4 == 3
                             ? std::bit_cast<double>(random())
                             : std::ldexp(std::uniform_real_distribution<double>(1.0, 2.0)(random),
                                          static_cast<int>(random() % 400) - 200);
    for (const char* format : {"%.17g", "%.16g", "%.15g", "%.9g", "%.3f", "%.20f"}) {
      texts.push_back(Printed(format, value));
    }
    char shortest[32];
    // to_chars writes no terminating zero, so the returned end pointer marks where the text stops.
    texts.emplace_back(shortest, std::to_chars(shortest, shortest + sizeof shortest, value).ptr);
  }
  ExpectSameAsFromChars(texts);
}

TEST(DecimalReader, RandomDigitsWithAPointAndAPower) {
  std::mt19937_64 random(5);
  std::vector<std::string> texts;
  for (int i = 0; i < 200000; ++i) {
    std::string text;
    if (random() % 2) text += '-';
    const int digits = 1 + static_cast<int>(random() % 22);
    // Runs from 0 to digits + 1, but the loop only reaches digits - 1, so the two highest values
    // leave the point out. With three digits, 0 gives ".123", 1 gives "1.23", and 3 or 4 give
    // "123".
    const int point = static_cast<int>(random() % (digits + 2));
    for (int d = 0; d < digits; ++d) {
      if (d == point) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    if (random() % 2) {
      text += 'e';
      text += std::to_string(static_cast<int>(random() % 140) - 70);
    }
    texts.push_back(text);
  }
  ExpectSameAsFromChars(texts);
}

TEST(DecimalReader, HalfwayBetweenTwoDoublesAndBesideIt) {
  // (2m + 1) * 2^(e - 1) lies exactly halfway between two neighbouring doubles; written out in
  // full it takes at most 19 digits for these e, and one more or one less in its last digit
  // lies just beside halfway.
  std::mt19937_64 random(3);
  std::vector<std::string> texts;
  for (int i = 0; i < 20000; ++i) {
    // Setting bit 52 above 52 random bits keeps m in [2^52, 2^53), the full significand of a
    // normal double.
    const std::uint64_t m = (std::uint64_t{1} << 52) | (random() >> 12);
    const int e = static_cast<int>(random() % 14) - 3;
    const unsigned __int128 odd = 2 * static_cast<unsigned __int128>(m) + 1;
    std::string digits;
    int fraction = 0;
    if (e >= 1) {
      digits = Digits(odd << (e - 1));
    } else {
      // Dividing by 2^fraction equals multiplying by 5^fraction and moving the point fraction
      // places left. For m = 2^52 and e = 0, odd is 9007199254740993, scaled is 45035996273704965,
      // and the text becomes 4503599627370496.5.
      fraction = 1 - e;
      unsigned __int128 scaled = odd;
      for (int f = 0; f < fraction; ++f) scaled *= 5;
      digits = Digits(scaled);
    }
    const std::size_t whole = digits.size() - static_cast<std::size_t>(fraction);
    for (int step = -1; step <= 1; ++step) {
      const char last = static_cast<char>(digits.back() + step);
      // A step that would need a carry or a borrow, such as 9 + 1 or 0 - 1, is skipped, because
      // only the last character is replaced.
      if (last < '0' || last > '9') continue;
      std::string text(digits, 0, whole);
      if (fraction > 0) text.append(1, '.').append(digits, whole, std::string::npos);
      text.back() = last;
      texts.push_back(text);
      text.append("e-3");
      texts.push_back(text);
    }
  }
  ExpectSameAsFromChars(texts);
}

}  // namespace
}  // namespace runner
