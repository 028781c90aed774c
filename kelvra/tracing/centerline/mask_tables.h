#pragma once
// Tables over the 256 neighbourhoods of a pixel (thinning.h: UL 128, U 64, UR 32, L 16, R 8,
// DL 4, D 2, DR 1), each entry true for the listed neighbourhoods.

#include <array>
#include <initializer_list>

namespace kelvra {

using MaskTable = std::array<bool, 256>;

inline MaskTable TableOf(std::initializer_list<int> masks) {
  MaskTable table{};
  for (int mask : masks) table[static_cast<std::size_t>(mask)] = true;
  return table;
}

}  // namespace kelvra
