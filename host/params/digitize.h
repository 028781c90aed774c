#pragma once
// The parameter record of the Digitize command, kept by the host and edited by its options
// dialog, and the button map that the point-by-point drawing engine reads from it.

#include <array>
#include <cstdint>

namespace host {

/// What one action of the drawing engine answers to: a key code and a puck button code
/// (0 answers to nothing).
struct DigitizeButton {
  std::int16_t key = 0;
  std::int16_t button = 0;
};
inline constexpr std::size_t kDigitizeButtonCount = 16;
using DigitizeButtonMap = std::array<DigitizeButton, kDigitizeButtonCount>;

/// The map that a new record holds, and that the engine takes when it is started without a
/// record: entry i answers action i. Puck button i gives action i; the keys are A arc, C curve,
/// L line, backspace undo, K corner, Z close, M mode (entry 1, the plain point, and entry 9,
/// the end, are puck buttons only).
inline constexpr DigitizeButtonMap kDefaultDigitizeButtons = {{
    {0, 0},
    {0, 1},
    {'A', 2},
    {'C', 3},
    {'L', 4},
    {8, 5},
    {'K', 6},
    {'Z', 7},
    {'M', 8},
    {0, 9},
}};

struct DigitizeParams {
  std::int16_t host_word1 = 0;
  std::int16_t host_word2 = 0;
  std::int16_t device = 0;         // handed to StartDigitizer
  std::int16_t use_digitizer = 0;  // 1: the tablet and puck; cleared when it cannot be opened
  std::int32_t device_value = 0;   // handed to StartDigitizer
  std::array<std::uint8_t, 314> device_settings{};  // handed to StartDigitizer
  std::int16_t offset = 0;                          // 1: outline and inline the drawn path
  double outline_distance = 0.0;                    // inches; 0 makes no outline
  double inline_distance = 0.0;                     // inches; 0 makes no inline
  std::int16_t cap_style = 1;   // the offset's ends of an open path: 0 butt, 1 round, 2 square
  std::int16_t join_style = 1;  // its corners: 0 bevel, 1 round, 2 miter, 3 square
  DigitizeButtonMap buttons = kDefaultDigitizeButtons;
};

}  // namespace host
