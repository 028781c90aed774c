#pragma once
// The pieces of a PostScript-family line that all three body tokenizers read alike: numbers,
// words, procedure bodies in braces and strings in parentheses. Each scanner starts at an index
// of the line and says where it stopped; none reads past the end of the line.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tormid::postscript {

/// A token that begins with one of these is a number, and runs while they follow.
inline constexpr std::string_view kNumberCharacters = ".+-0123456789";
/// Trimmed from the end of a name.
inline constexpr std::string_view kNameTrim = "\r\n\t ";
/// Longest number text, name, word or procedure text that is kept; the rest is read and dropped.
inline constexpr std::size_t kMaxTokenLength = 79;
/// Longest string that is kept; further characters are dropped.
inline constexpr std::size_t kMaxStringLength = 255;

constexpr bool IsNumberCharacter(char c) {
  return kNumberCharacters.find(c) != std::string_view::npos;
}
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }
constexpr bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
/// Ends a word: a line end, a blank or NUL.
constexpr bool EndsWord(char c) { return IsLineEnd(c) || IsBlank(c) || c == '\0'; }
/// White space or one of PostScript's delimiters: ( ) < > [ ] { } / %.
constexpr bool EndsName(char c) {
  return EndsWord(c) || std::string_view("()<>[]{}/%").find(c) != std::string_view::npos;
}

constexpr bool HasPrefix(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

/// 0-9 for "0"-"9", 10-15 for "A"-"F" and "a"-"f", 0 for anything else.
short HexDigitValue(char c);
/// True when the text begins with lower-case hexadecimal digits ("0"-"9", "a"-"f") and the
/// first other character is ">". An upper-case digit ends the run without success.
bool IsHexRun(std::string_view text);

/// The number that a run of number characters begins with, read as the C locale writes it:
/// a sign, digits and a point. 0 when there is none ("-", "."); always finite.
double ParseNumber(std::string_view text);
/// Up to `count` reals after optional white space each, as a scan with "%lf" fields reads
/// them; the scan stops at the first field that fails. Values may be infinite or not a number.
std::vector<double> ScanReals(std::string_view text, std::size_t count);

template <class T>
struct Scanned {
  T value;
  std::size_t end = 0;  // the index after the token
};

/// A number token at `at`, a number character.
Scanned<double> ScanNumber(std::string_view line, std::size_t at);
/// A word at `at`, up to a line end, a blank or NUL.
Scanned<std::string> ScanWord(std::string_view line, std::size_t at);
/// The text of a procedure body after its "{", up to the "}" (which is skipped), a NUL or the
/// end of the line.
Scanned<std::string> ScanProcedure(std::string_view line, std::size_t at);
/// The characters from `at` while `keeps` holds, with the trailing NULs and kNameTrim removed.
template <class Predicate>
Scanned<std::string> ScanName(std::string_view line, std::size_t at, Predicate keeps) {
  std::size_t end = at;
  while (end < line.size() && keeps(line[end])) ++end;
  std::string_view name = line.substr(at, end - at);
  while (!name.empty() &&
         (name.back() == '\0' || kNameTrim.find(name.back()) != std::string_view::npos)) {
    name.remove_suffix(1);
  }
  return {std::string(name.substr(0, kMaxTokenLength)), end};
}

/// How a dialect reads the escapes of a string.
enum class StringDialect {
  kIllustrator,  // \n \r \t, octal; "<" starts hex pairs only before a lower-case run and ">"
  kCorelDraw,    // \n \r \t, octal; "<" always starts hex pairs
  kFreehand,     // octal; any other escaped character stands for itself
};
/// A string after its "(", up to the next ")" (which is consumed) or the end of the line, whose
/// line-end characters it then keeps. At most kMaxStringLength characters are kept.
Scanned<std::string> ScanString(std::string_view line, std::size_t at, StringDialect dialect);

}  // namespace tormid::postscript
