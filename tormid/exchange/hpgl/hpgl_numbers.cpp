/*
 * Turns the characters of a stream into lists of numbers, and skips parameters or text the caller
 * does not need. The letter or semicolon that ends a list is given back, so the caller still sees
 * it. A list that reaches its count stops just after the separator behind its last number, which
 * lets a caller ask for pair after pair.
 */
#include "tormid/exchange/hpgl/hpgl_numbers.h"

#include "tormid/exchange/text_numbers.h"

namespace tormid::hpgl {

namespace {

constexpr int kComma = ',';
constexpr int kBlank = ' ';
constexpr int kSemicolon = ';';

bool IsLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsNumberChar(int c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.'; }
bool IsSeparator(int c) { return c == kComma || c == kBlank; }

/// Takes the rest of a separator after its first character: blanks, and one comma unless the
/// separator began with one.
void SkipRestOfSeparator(CharStream& stream, int first) {
  // With a blank first, one comma may still follow, so "1 , 2" holds two values. With a comma
  // first, a second comma is given back, so "1,,2" reads as 1, 0 and 2.
  bool comma_seen = first == kComma;
  for (;;) {
    const int c = stream.Get();
    if (c == kBlank) continue;
    if (c == kComma && !comma_seen) {
      comma_seen = true;
      continue;
    }
    stream.Unget(c);
    return;
  }
}

}  // namespace

bool IsUpperLetter(int c) { return c >= 'A' && c <= 'Z'; }
bool IsNumberStart(int c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.'; }

Numbers ReadHPGLNumbers(CharStream& stream, int count) {
  // Room for the usual pair, or for the few values of an arc, at once.
  constexpr std::size_t kUsualValues = 4;
  Numbers numbers;
  numbers.values.reserve(count > 0 ? static_cast<std::size_t>(count) : kUsualValues);
  std::string digits;
  bool in_number = false;
  auto end_value = [&] {
    numbers.values.push_back(ParseLeadingReal(digits));
    digits.clear();
    in_number = false;
  };
  auto enough = [&] {
    return count != kUnlimited && numbers.values.size() >= static_cast<std::size_t>(count);
  };
  while (!enough()) {
    const int c = stream.Get();
    if (c == CharStream::kEnd) {
      // Only a number in progress is closed here, so "5," at the end of the file gives 5 and no
      // extra 0.
      if (in_number) end_value();
      numbers.at_end = true;
      break;
    }
    if (IsNumberChar(c)) {
      digits.push_back(static_cast<char>(c));
      in_number = true;
    } else if (IsSeparator(c)) {
      end_value();
      SkipRestOfSeparator(stream, c);
    } else if (IsLetter(c) || c == kSemicolon) {
      if (in_number) end_value();
      stream.Unget(c);
      break;
    }
  }
  return numbers;
}

bool SkipHPGLParameters(CharStream& stream) {
  for (;;) {
    const int c = stream.Get();
    if (c == CharStream::kEnd) return false;
    if (c == kSemicolon) return true;
    if (IsLetter(c)) {
      stream.Unget(c);
      return true;
    }
  }
}

int SkipHPGLText(CharStream& stream, const std::string& characters) {
  for (;;) {
    const int c = stream.Get();
    // The end is tested before the cast, so kEnd is not looked up as if it were a character.
    if (c == CharStream::kEnd || characters.find(static_cast<char>(c)) != std::string::npos) {
      return c;
    }
  }
}

}  // namespace tormid::hpgl
