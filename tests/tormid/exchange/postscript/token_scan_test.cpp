#include "tormid/exchange/postscript/token_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace tormid::postscript {
namespace {

TEST(ParseNumber, ReadsTheLeadingNumberAsTheCLocaleWritesIt) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {{"12", 12.0},   {"-3.5", -3.5}, {"+.25", 0.25}, {".5", 0.5},
                        {"5.", 5.0},    {"-", 0.0},     {".", 0.0},     {"+-5", 0.0},
                        {"1.5.3", 1.5}, {"7-2", 7.0},   {"--1", 0.0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ParseNumber(c.text), c.value) << c.text;
}

TEST(ScanNumber, KeepsAtMostTheLongestTokenButReadsTheWholeRun) {
  const std::string line = std::string(100, '9') + " m";
  const Scanned<double> number = ScanNumber(line, 0);
  EXPECT_EQ(number.end, 100u);
  EXPECT_NEAR(number.value, 1e79, 1e65);
}

TEST(HexDigits, ValueAndLowerCaseRuns) {
  EXPECT_EQ(HexDigitValue('7'), 7);
  EXPECT_EQ(HexDigitValue('b'), 11);
  EXPECT_EQ(HexDigitValue('F'), 15);
  EXPECT_EQ(HexDigitValue('g'), 0);
  EXPECT_EQ(HexDigitValue(' '), 0);
  EXPECT_TRUE(IsHexRun("41>"));
  EXPECT_FALSE(IsHexRun("4A>"));
  EXPECT_FALSE(IsHexRun(">"));
  EXPECT_FALSE(IsHexRun("41"));
}

TEST(ScanString, EscapesOfEachDialect) {
  struct Case {
    StringDialect dialect;
    std::string line;
    std::string text;
  };
  const Case cases[] = {
      {StringDialect::kIllustrator, "\\101)", "A"},
      {StringDialect::kIllustrator, "\\400)", " 0"},
      {StringDialect::kIllustrator, "<41>)", "A"},
      {StringDialect::kIllustrator, "<4A>)", "<4A>"},
      {StringDialect::kIllustrator, "a\\nb\\)c)", "a\nb)c"},
      {StringDialect::kIllustrator, "<414>)", "A@"},
      {StringDialect::kCorelDraw, "<4A>)", "J"},
      {StringDialect::kCorelDraw, "\\t)", "\t"},
      {StringDialect::kFreehand, "\\n\\101)", "nA"},
      {StringDialect::kFreehand, "<41>)", "<41>"},
  };
  for (const Case& c : cases) {
    const Scanned<std::string> text = ScanString(c.line, 0, c.dialect);
    EXPECT_EQ(text.value, c.text) << c.line;
    EXPECT_EQ(text.end, c.line.size()) << c.line;
  }
}

TEST(ScanString, AnUnclosedStringKeepsItsLineEndAndIsCutAtItsLimit) {
  EXPECT_EQ(ScanString("abc\r\n", 0, StringDialect::kIllustrator).value, "abc\r\n");
  const std::string line = std::string(300, 'x') + ")";
  EXPECT_EQ(ScanString(line, 0, StringDialect::kFreehand).value.size(), kMaxStringLength);
  // A backslash at the very end of the line reads nothing beyond it.
  EXPECT_EQ(ScanString("ab\\", 0, StringDialect::kCorelDraw).value, "ab");
}

TEST(ScanReals, StopsAtTheFirstFieldThatFails) {
  EXPECT_EQ(ScanReals(" 0 0 144 72\r\n", 4), (std::vector<double>{0, 0, 144, 72}));
  EXPECT_EQ(ScanReals(" 1 2 (atend)", 4), (std::vector<double>{1, 2}));
  EXPECT_EQ(ScanReals("+3e2", 1), (std::vector<double>{300}));
}

}  // namespace
}  // namespace tormid::postscript
