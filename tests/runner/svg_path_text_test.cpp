/*
 * Checks the path text that SvgPathText builds, down to the last digit of its numbers. The checks
 * form a chain: the text of a long path is compared with one assembled from WriteShortestNumber,
 * and that function is compared with std::to_chars, so the builder is tied to the standard's
 * shortest form. A round trip through ParsePathData covers the reading side. The random values
 * come from generators with fixed seeds, so a failure comes back on the next run.
 */
#include "runner/svg_path_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "runner/path_data.h"

namespace runner {
namespace {

TEST(SvgPathText, OneLetterForEachSegment) {
  SvgPathText text;
  text.MoveTo({0, 0});
  text.LineTo({1, 0});
  text.LineTo({1, 1});
  text.CurveTo({0.5, 1.5}, {0, 1}, {0, 0});
  text.Close();
  text.MoveTo({2, 2});
  text.LineTo({3, 2});
  // The letter is repeated even where the segment before has the same kind, Z takes no numbers,
  // and a single blank parts the items with none at either end. The second MoveTo opens a new loop
  // in the same text.
  EXPECT_EQ(text.text(), "M 0 0 L 1 0 L 1 1 C 0.5 1.5 0 1 0 0 Z M 2 2 L 3 2");
}

TEST(SvgPathText, NumbersReadBackAsTheSameDoubles) {
  const host::Point2D points[] = {{0.1, 1.0 / 3.0}, {-1e-300, 4e8}, {123.456789012345678, -0.0}};
  SvgPathText text;
  text.MoveTo(points[0]);
  text.LineTo(points[1]);
  text.LineTo(points[2]);
  ParsedPath back = ParsePathData(text.text());
  // The loop and its segments are indexed below, so a text that did not parse has to end the test
  // here.
  ASSERT_TRUE(back.fault.empty()) << back.fault;
  EXPECT_EQ(back.loops[0].start, points[0]);
  EXPECT_EQ(back.loops[0].segments[0].end, points[1]);
  EXPECT_EQ(back.loops[0].segments[1].end, points[2]);
}

TEST(SvgPathText, ANumberWrittenAgainIsWrittenAsTheFirstTime) {
  // Most values come from a small pool, so that they repeat and share slots of what is kept;
  // beside them their neighbours in the last bit, signed zeros, and numbers too long to keep.
  std::mt19937_64 random(29);
  // These 7 and the 12000 added below make 12007 values. The path draws 120000 numbers from them,
  // about ten for each value.
  std::vector<double> pool = {0.0,
                              -0.0,
                              1.0,
                              -1.0,
                              1e-300,
                              -2.2250738585072014e-308,
                              std::numeric_limits<double>::quiet_NaN()};
  for (int i = 0; i < 6000; ++i) {
    const double value = std::ldexp(std::uniform_real_distribution<double>(-2.0, 2.0)(random),
                                    static_cast<int>(random() % 40) - 10);
    // Every third value is rounded to a multiple of 1/512 and so has few digits; the others keep
    // nearly all of theirs. The next line adds the double just above, which must not be mistaken
    // for its neighbour.
    pool.push_back(i % 3 == 0 ? std::round(value * 512.0) / 512.0 : value);
    pool.push_back(std::nextafter(pool.back(), 1e300));
  }
  SvgPathText text;
  std::string expected;
  const auto number = [&expected](double value) {
    char written[kShortestNumberRoom];
    // The blank goes before the number, to match the text after a letter as well as between x and
    // y. The writer returns the end of what it wrote, and that pointer gives the length.
    expected += ' ';
    expected.append(written, WriteShortestNumber(written, written + sizeof written, value));
  };
  for (int i = 0; i < 60000; ++i) {
    const host::Point2D point{pool[random() % pool.size()], pool[random() % pool.size()]};
    // The path has one start and then lines alone, so the M is the one letter without a blank
    // before it.
    if (i == 0) {
      text.MoveTo(point);
      expected += 'M';
    } else {
      text.LineTo(point);
      expected += " L";
    }
    number(point.x);
    number(point.y);
  }
  // EXPECT_EQ would print both texts on a mismatch, each 60000 points long.
  EXPECT_TRUE(text.text() == expected);
}

std::string Written(double value) {
  char text[kShortestNumberRoom];
  return {text, WriteShortestNumber(text, text + sizeof text, value)};
}

std::string ToChars(double value) {
  // The shortest form of a double takes at most 24 characters, as -2.2250738585072014e-308 does,
  // so 32 are enough and the error code need not be looked at.
  char text[32];
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

TEST(SvgPathText, NumbersAreWrittenAsToCharsWritesThem) {
  std::vector<double> values = {0.0,
                                -0.0,
                                1.0,
                                -1.0,
                                0.5,
                                0.001,
                                1e-5,
                                9999.0,
                                10000.0,
                                20000.0,
                                99999.0,
                                100000.0,
                                1e14 + 0.5,
                                999999999999999.9,
                                1e15,
                                123.456,
                                1.0 / 3.0,
                                77.943359375,
                                2.3316406249999999,
                                std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
  // Coordinates of drawings are mostly whole numbers of small binary fractions of an inch;
  // sweep those, both signs, over every size the short form takes and past its limits.
  std::mt19937_64 random(7);
  for (int power = 0; power <= 60; ++power) {
    for (int i = 0; i < 200; ++i) {
      // The modulus runs from 1 to 2 to the 52nd, so the whole number fits a double exactly and
      // ldexp adds no rounding. The 1.0 added two lines down keeps the negative value from being a
      // signed zero.
      const auto whole = static_cast<double>(random() % (std::uint64_t{1} << (i % 53)));
      values.push_back(std::ldexp(whole, -power));
      values.push_back(-std::ldexp(whole + 1.0, -power));
      values.push_back(std::ldexp(whole, power));
    }
  }
  for (int i = 0; i < 20000; ++i) {
    values.push_back(std::ldexp(std::uniform_real_distribution<double>(1.0, 2.0)(random),
                                static_cast<int>(random() % 120) - 30));
  }
  // The texts are compared, not the values, so that NaN and the sign of zero are checked like the
  // rest.
  for (const double value : values) EXPECT_EQ(Written(value), ToChars(value)) << ToChars(value);
}

TEST(SvgPathText, AnyDoubleWithAFractionIsWrittenAsToCharsWritesIt) {
  // Results of geometry have all 17 digits or close to it; short decimals read in, and their
  // neighbours, have few; a power of two has a closer neighbour below than above.
  std::mt19937_64 random(13);
  std::vector<double> values;
  for (int i = 0; i < 200000; ++i) {
    const double value = std::ldexp(std::uniform_real_distribution<double>(1.0, 2.0)(random),
                                    static_cast<int>(random() % 64) - 12);
    values.push_back(i % 2 ? value : -value);
  }
  for (int digits = 1; digits <= 17; ++digits) {
    for (int i = 0; i < 2000; ++i) {
      const auto whole = static_cast<double>(random() % 1'000'000'000'000'000'000);
      // The divisor runs from 10 to 10 to the 22nd. The quotient is the double nearest to a short
      // decimal or close to it, and both neighbours are tried with it.
      const double value = whole / std::pow(10.0, static_cast<double>(digits + i % 6));
      for (const double near : {value, std::nextafter(value, 0.0), std::nextafter(value, 1e300)}) {
        values.push_back(near);
      }
    }
  }
  for (int power = -12; power <= 52; ++power) {
    const double two = std::ldexp(1.0, power);
    values.push_back(two);
    values.push_back(std::nextafter(two, 0.0));
    values.push_back(std::nextafter(two, 1e300));
  }
  for (const double value : {0.1, 0.2, 0.3, 0.001, 0.005, 0.0015, 1.1, 9.95, 123.456, 1e-3,
                             999999999999999.9, 99999999999999.99, 0.99999999999999989}) {
    values.push_back(value);
  }
  int differ = 0;
  for (const double value : values) {
    // The count goes up for each difference, since the increment stands before the comparison with
    // 20; only the first 20 are printed, out of some 300000 values.
    if (Written(value) != ToChars(value) && ++differ <= 20) {
      ADD_FAILURE() << Written(value) << " is not " << ToChars(value);
    }
  }
  EXPECT_EQ(differ, 0) << "of " << values.size();
}

}  // namespace
}  // namespace runner
