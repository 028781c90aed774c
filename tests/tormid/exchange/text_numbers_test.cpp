#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tormid/exchange/text_numbers.h"

namespace tormid {
namespace {

TEST(TextNumbers, LeadingRealsAsTheRuntimeReadsThem) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const std::pair<const char*, double> cases[] = {
      {" 2.5x", 2.5},  {"+5", 5.0},          {"-", 0.0},
      {"abc", 0.0},    {"1e999", kInfinity}, {"-1e999", -kInfinity},
      {"1e-999", 0.0}, {"0.000e400", 0.0},   {"1234567890e300", kInfinity},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseLeadingReal(text), value) << text;
}

TEST(TextNumbers, ScannerStopsAtTheFirstFieldThatFails) {
  NumberScanner scanner("1 2.5 x 3");
  EXPECT_EQ(scanner.Int(), 1);
  EXPECT_EQ(scanner.Int(), 2);  // of "2.5" an integer field takes the "2"
  EXPECT_DOUBLE_EQ(scanner.Real().value(), 0.5);
  EXPECT_FALSE(scanner.Real().has_value());
  EXPECT_FALSE(NumberScanner("99999999999").Int().has_value());
}

}  // namespace
}  // namespace tormid
