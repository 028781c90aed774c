#include "runner/job_text.h"

#include <string>
#include <string_view>

namespace runner {

namespace {

constexpr char kQuote = '"';
constexpr char kEscape = '\\';
constexpr char kComment = '#';

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::vector<Word> SplitWords(const std::string& line, std::vector<TextFault>& faults,
                             int line_number) {
  std::vector<Word> words;
  std::size_t at = 0;
  const std::size_t size = line.size();
  while (at < size) {
    while (at < size && IsBlank(line[at])) ++at;
    if (at == size || line[at] == kComment) break;
    Word word;
    word.column = static_cast<int>(at) + 1;
    while (at < size && !IsBlank(line[at]) && line[at] != kComment) {
      if (line[at] != kQuote) {
        if (line[at] == '=' && !word.IsNameValue()) word.equals = word.text.size();
        word.text += line[at++];
        continue;
      }
      const std::size_t opened = at++;
      word.quoted = true;
      bool closed = false;
      // The text up to the next quote or escape goes over at once; each search starts where
      // the last one ended, so that a long line is read once.
      const std::string_view text(line);
      std::size_t quote = text.find(kQuote, at);
      while (at < size) {
        if (quote != std::string_view::npos && quote < at) quote = text.find(kQuote, at);
        const std::size_t end = quote == std::string_view::npos ? size : quote;
        const std::size_t escape = text.substr(at, end - at).find(kEscape);
        const std::size_t plain = escape == std::string_view::npos ? end : at + escape;
        word.text.append(text.substr(at, plain - at));
        at = plain;
        if (at == size) break;
        const char c = line[at++];
        if (c == kQuote) {
          closed = true;
          break;
        }
        if (c == kEscape && at < size && (line[at] == kQuote || line[at] == kEscape)) {
          word.text += line[at++];
        } else {
          word.text += c;
        }
      }
      if (!closed) {
        faults.push_back({line_number, static_cast<int>(opened) + 1,
                          "the quote that starts here is not closed; end the word with \""});
        return words;
      }
    }
    word.text.shrink_to_fit();  // a word of megabytes keeps no room it grew into
    words.push_back(std::move(word));
  }
  return words;
}

JobText ReadJobText(std::istream& in) {
  JobText text;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::size_t faults = text.faults.size();
    std::vector<Word> words = SplitWords(line, text.faults, number);
    // A line whose words could not be told apart is not checked further.
    if (!words.empty() && text.faults.size() == faults)
      text.steps.push_back({number, std::move(words)});
  }
  return text;
}

}  // namespace runner
