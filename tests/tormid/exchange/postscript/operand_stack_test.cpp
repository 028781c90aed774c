#include "tormid/exchange/postscript/operand_stack.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <initializer_list>

namespace tormid::postscript {
namespace {

OperandStack StackOf(std::initializer_list<double> values) {
  OperandStack stack(8);
  for (double value : values) stack.Push(value);
  return stack;
}

TEST(OperandStack, TakesTheTopValuesLowestFirst) {
  OperandStack stack = StackOf({1, 2, 3, 4});
  std::array<double, 3> into{};
  ASSERT_TRUE(stack.TakeTop(3, into));
  EXPECT_EQ(into, (std::array<double, 3>{2, 3, 4}));
  EXPECT_EQ(stack.size(), 1u);
  OperandStack again = StackOf({1, 2, 3, 4});
  ASSERT_TRUE(again.TakeTopOrClear(2, into));
  EXPECT_EQ(into[0], 3.0);
  EXPECT_EQ(into[1], 4.0);
  EXPECT_EQ(again.size(), 2u);
}

TEST(OperandStack, AShortReadKeepsOrEmptiesTheStackAndWritesNothing) {
  struct Case {
    std::size_t count;  // operands asked for, of four on the stack and a buffer of three
    bool or_clear;      // TakeTopOrClear in place of TakeTop
    std::size_t size_after;
  };
  const Case cases[] = {
      {5, false, 4},  // fewer on the stack than asked
      {5, true, 0},
      {4, false, 4},  // more than the buffer holds
      {4, true, 0},
  };
  for (const Case& c : cases) {
    OperandStack stack = StackOf({1, 2, 3, 4});
    std::array<double, 3> into{9, 9, 9};
    const bool taken =
        c.or_clear ? stack.TakeTopOrClear(c.count, into) : stack.TakeTop(c.count, into);
    EXPECT_FALSE(taken) << c.count << " " << c.or_clear;
    EXPECT_EQ(stack.size(), c.size_after) << c.count << " " << c.or_clear;
    EXPECT_EQ(into, (std::array<double, 3>{9, 9, 9}));
  }
}

}  // namespace
}  // namespace tormid::postscript
