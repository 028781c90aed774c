/*
 * Checks how the words of a job become values and how a wrong word is explained. A ValueSpec holds
 * the kind, the range and the choices; ParseValue reads a text against it and gives either a value
 * or a fault that quotes the text. TakeValue does the same for a string it may keep, and
 * FormatNumber is tested as the inverse of ParseNumber.
 */
#include "runner/values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace runner {
namespace {

TEST(Values, NumbersMustBeFiniteAndWhole) {
  struct Case {
    const char* text;
    bool read;
  };
  // The number must take up the whole text, so 1.5x is refused and not read as 1.5. A leading plus
  // is accepted, a decimal comma is not, and 1e999 is refused because it overflows.
  const Case cases[] = {{"1", true},      {"-0.3", true},  {"+2.5", true}, {"1e-3", true},
                        {".5", true},     {"nan", false},  {"inf", false}, {"-inf", false},
                        {"1e999", false}, {"1.5x", false}, {"", false},    {"0x10", false},
                        {"1,5", false},   {"--1", false}};
  for (const Case& c : cases) EXPECT_EQ(ParseNumber(c.text).has_value(), c.read) << c.text;
}

TEST(Values, EachKindReadsItsWordsAndRefusesOthers) {
  // The third member of the range shuts out the lower bound: 0 is refused here while 10 is
  // accepted.
  const ValueSpec length{ValueKind::kLength, {0.0, 10.0, true}, {}};
  // The range is in degrees but the value comes back in radians: 90 gives half of pi.
  const ValueSpec angle{ValueKind::kAngle, {-360.0, 360.0}, {}};
  const ValueSpec integer{ValueKind::kInteger, {1.0, 100.0}, {}};
  const ValueSpec flag{ValueKind::kFlag, {}, {}};
  // The number of a choice is the one listed with it, not its place: xor is third and gives 3.
  const ValueSpec choice{ValueKind::kChoice, {}, {{"weld", 0}, {"cutout", 1}, {"xor", 3}}};
  struct Case {
    const ValueSpec* spec;
    const char* text;
    bool read;
    double number;
  };
  const Case cases[] = {
      {&length, "0.15", true, 0.15},
      {&length, "10", true, 10.0},
      {&length, "0", false, 0},
      {&length, "10.01", false, 0},
      {&length, "-1", false, 0},
      {&angle, "90", true, std::numbers::pi / 2},
      {&angle, "-180", true, -std::numbers::pi},
      {&angle, "361", false, 0},
      {&integer, "7", true, 7},
      {&integer, "7.5", false, 0},
      {&integer, "0", false, 0},
      {&integer, "101", false, 0},
      {&flag, "on", true, 1},
      {&flag, "off", true, 0},
      {&flag, "yes", false, 0},
      {&choice, "xor", true, 3},
      {&choice, "cutout", true, 1},
      {&choice, "Weld", false, 0},
  };
  for (const Case& c : cases) {
    ParsedValue parsed = ParseValue(*c.spec, c.text);
    // Stops before the value is read, as an empty optional must not be dereferenced.
    ASSERT_EQ(parsed.value.has_value(), c.read) << c.text << ": " << parsed.fault;
    if (c.read) {
      EXPECT_DOUBLE_EQ(std::get<double>(*parsed.value), c.number) << c.text;
    } else {
      EXPECT_NE(parsed.fault.find(c.text), std::string::npos) << parsed.fault;
    }
  }
}

TEST(Values, FaultsSayWhatWouldBeRight) {
  const ValueSpec choice{ValueKind::kChoice, {}, {{"weld", 0}, {"cutout", 1}, {"common", 2}}};
  EXPECT_EQ(ParseValue(choice, "cutuot").fault,
            "\"cutuot\" is not a choice; did you mean \"cutout\"? (weld, cutout or common)");
  const ValueSpec length{ValueKind::kLength, {0.0, 5.0, true}, {}};
  EXPECT_EQ(ParseValue(length, "9").fault,
            "\"9\" is out of range; give inches, above 0, at most 5");
}

TEST(Values, TakingAWordKeepsItsTextAndOtherKindsReadAsParsed) {
  const ValueSpec word{ValueKind::kWord, {}, {}};
  // Far longer than the room a string has inside itself, so the letters lie on the heap and a move
  // hands over their address. A short word would change its address even when moved.
  std::string data(4096, 'L');
  const char* const held = data.data();
  ParsedValue taken = TakeValue(word, std::move(data));
  ASSERT_TRUE(taken.value);
  EXPECT_EQ(std::get<std::string>(*taken.value).data(), held);
  EXPECT_EQ(std::get<std::string>(*taken.value), std::string(4096, 'L'));
  const ValueSpec length{ValueKind::kLength, {0.0, 5.0, true}, {}};
  EXPECT_EQ(std::get<double>(*TakeValue(length, "2.5").value), 2.5);
  EXPECT_EQ(TakeValue(length, "9").fault, ParseValue(length, "9").fault);
}

TEST(Values, SizesAreTwoLengths) {
  const ValueSpec size{ValueKind::kSize, {0.0, 1000.0, true}, {}};
  ParsedValue media = ParseValue(size, "24x100");
  ASSERT_TRUE(media.value);
  EXPECT_EQ(std::get<Size>(*media.value).width, 24.0);
  EXPECT_EQ(std::get<Size>(*media.value).length, 100.0);
  // In 0x100 the x is the separator: the width is 0, which the open lower bound refuses.
  for (const char* bad : {"24", "24x", "x100", "0x100", "24xnan", "24*100"}) {
    EXPECT_FALSE(ParseValue(size, bad).value) << bad;
  }
}

TEST(Values, NumbersAreFormattedToReadBackExactly) {
  // The double after 1 needs 17 digits, 1.0000000000000002; one fewer would read back as 1.
  for (double value : {0.1, 1.0 / 3.0, -2.5e-7, 123456789.125, std::nextafter(1.0, 2.0), 0.0}) {
    EXPECT_EQ(*ParseNumber(FormatNumber(value)), value);
  }
  EXPECT_EQ(FormatNumber(0.1), "0.1");
  EXPECT_EQ(FormatNumber(24.0), "24");
}

}  // namespace
}  // namespace runner
