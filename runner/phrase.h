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

/// A word from the job shown in a message: past this many bytes it is cut short.
inline constexpr std::size_t kLongestShownWord = 64;

/// The word, or its beginning (whole characters) and "..." when it is longer than a message
/// should repeat.
inline std::string_view ShortWord(std::string_view word) {
  if (word.size() <= kLongestShownWord) return word;
  std::size_t end = kLongestShownWord;
  while (end > 0 && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80) --end;
  return word.substr(0, end);
}

/// A word of the job in quotes, cut short as ShortWord does.
inline std::string QuotedWord(std::string_view word) {
  const std::string_view shown = ShortWord(word);
  return Join({"\"", shown, shown.size() < word.size() ? "...\"" : "\""});
}

}  // namespace runner
