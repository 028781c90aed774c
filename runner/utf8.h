#pragma once
// The characters of a text as the host stores them: UTF-8 decoded to 16-bit codes.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace runner {

/// None when the text is not valid UTF-8 or holds a character beyond 16 bits, or a control
/// character (the host reads code 0 as the end and 10 and 13 as line breaks).
std::optional<std::vector<std::uint16_t>> DecodeText(std::string_view text);

}  // namespace runner
