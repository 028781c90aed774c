#pragma once
// A word in double quotes, as messages show what the user wrote.

#include <string>
#include <string_view>

namespace runner {

inline std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.append(1, '"').append(text).append(1, '"');
  return quoted;
}

}  // namespace runner
