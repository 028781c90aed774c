/*
 * Splits the stream into lines, pairs them as code and value, and turns values into words, names
 * and numbers. ReadLine does all the reading from the stream, and Next calls it twice for a pair,
 * so a caller that mixes the two must keep to whole pairs.
 */
#include "tormid/exchange/dxf/dxf_pairs.h"

#include "host/guards.h"
#include "tormid/exchange/text_numbers.h"

namespace tormid::dxf {

namespace {
constexpr int kCarriageReturn = '\r';
constexpr int kLineFeed = '\n';
constexpr int kBackspace = 8;
constexpr std::size_t kNameLimit = 31;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

std::optional<std::string> PairReader::ReadLine() {
  std::string line;
  int c = stream_.Get();
  // Tested before the loop, so that an empty line gives an empty string and only the end of the
  // stream gives none.
  if (c == CharStream::kEnd) return std::nullopt;
  for (; c != CharStream::kEnd; c = stream_.Get()) {
    if (c == kCarriageReturn || c == kLineFeed) {
      // Only the opposite character completes a line end: CR LF is one end, while LF LF is two,
      // with an empty line between them.
      const int partner = c == kCarriageReturn ? kLineFeed : kCarriageReturn;
      const int after = stream_.Get();
      if (after != partner) stream_.Unget(after);
      break;
    }
    if (c == kBackspace) {
      if (!line.empty()) line.pop_back();
      continue;
    }
    line.push_back(static_cast<char>(c));
  }
  return line;
}

std::optional<GroupPair> PairReader::Next() {
  for (;;) {
    std::optional<std::string> code_line = ReadLine();
    if (!code_line) return std::nullopt;
    // The value is read before the code is judged, so a bad code line costs one whole pair and the
    // following pairs stay aligned.
    std::optional<std::string> value_line = ReadLine();
    if (!value_line) return std::nullopt;
    host::BusyScope::Step();
    if (std::optional<std::int32_t> code = ReadDXFInt(*code_line)) {
      return GroupPair{*code, std::move(*value_line)};
    }
  }
}

std::string_view FirstWord(std::string_view value) {
  std::size_t begin = 0;
  while (begin < value.size() && IsBlank(value[begin])) ++begin;
  std::size_t end = begin;
  while (end < value.size() && !IsBlank(value[end])) ++end;
  return value.substr(begin, end - begin);
}

std::string CopyDXFName(std::string_view value) {
  // Names may hold blanks ("Cut Line"): the whole line is the name, without the blanks that
  // pad it.
  std::size_t begin = 0;
  while (begin < value.size() && value[begin] == ' ') ++begin;
  std::size_t end = value.size();
  while (end > begin && (value[end - 1] == ' ' || value[end - 1] == '\t')) --end;
  return std::string(value.substr(begin, std::min(end - begin, kNameLimit)));
}

double ReadDXFReal(std::string_view value) { return ParseLeadingReal(value); }

std::optional<std::int32_t> ReadDXFInt(std::string_view value) {
  return NumberScanner(value).Int();
}

}  // namespace tormid::dxf
