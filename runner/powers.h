#pragma once
// Tables of the powers of a number, made when the program is compiled.

#include <array>
#include <cstddef>

namespace runner {

/// base^0 .. base^(Count - 1), each the one before times the base: powers of ten as doubles are
/// exact so far as a double holds them exactly (up to 10^22).
template <class Number, std::size_t Count>
constexpr std::array<Number, Count> PowersOf(Number base) {
  std::array<Number, Count> powers{};
  Number power = 1;
  for (Number& p : powers) {
    p = power;
    power *= base;
  }
  return powers;
}

}  // namespace runner
