#pragma once
// Building the words of messages: what the user wrote in quotes, and pieces joined in one go.

#include <initializer_list>
#include <string>
#include <string_view>

namespace runner {

/// The pieces one after another.
inline std::string Join(std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (std::string_view piece : pieces) size += piece.size();
  std::string joined;
  joined.reserve(size);
  for (std::string_view piece : pieces) joined.append(piece);
  return joined;
}

inline std::string Quoted(std::string_view text) { return Join({"\"", text, "\""}); }

}  // namespace runner
