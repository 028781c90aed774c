#pragma once
// What the three PostScript-family bodies read alike line by line: the markers that end a
// body, the blocks they pass over, the numbers they pend, and the one scanner that splits a
// line into tokens by a small table of each dialect's rules.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "tormid/exchange/postscript/line_source.h"
#include "tormid/exchange/postscript/operand_stack.h"
#include "tormid/exchange/postscript/token_scan.h"

namespace tormid::postscript {

/// A line that begins with this is a structuring comment, which no body reads.
inline constexpr std::string_view kStructuringComment = "%%";

/// True when the line begins with any of the markers.
bool HasAnyPrefix(std::string_view line, std::span<const std::string_view> markers);

/// Reads lines up to and including the first that begins with `closer`, keeping the busy state
/// alive; false when the stream ends first.
bool SkipThrough(LineSource& lines, std::string_view closer);

/// Pushes the number that begins at `at` and moves `at` past it. A full stack is reported to
/// the user and gives false: the file pends more than the dialect allows.
bool PushNumber(OperandStack& stack, std::string_view line, std::size_t& at);

/// Whether a body reads on after a token.
enum class Flow { kGo, kStop };

/// Where a "/name" ends.
enum class NameEnd {
  kBlankOrBracket,  // at a blank, a "[" or a line end, which is passed over with the name
  kDelimiter,       // at white space or a delimiter, which is read next
};

/// How one dialect splits a body line into tokens. Blanks always separate tokens, and numbers
/// always go onto the operand stack; a line's tokens end at its line end or a "%".
struct LineDialect {
  bool nul_ends_line = true;     // a NUL ends the tokens too
  std::string_view passed_over;  // characters read as blanks; other brackets mark arrays
  NameEnd name_end = NameEnd::kBlankOrBracket;
  StringDialect strings = StringDialect::kIllustrator;
  bool procedures = true;  // "{" opens a procedure body, else it is an operator
  bool words = true;       // a word runs to a blank, else the body reads an operator in place
};

/// What a body does with the tokens of its lines; by default a token is passed over.
class LineTokens {
 public:
  virtual void Name(std::string&& /*name*/) {}
  virtual void String(std::string&& /*text*/) {}
  virtual void Procedure(std::string&& /*text*/) {}
  /// "[" or "]"; the stack is as the array's numbers left it.
  virtual void OpenArray() {}
  virtual void CloseArray() {}
  /// A word, in a dialect that reads words.
  virtual Flow Word(std::string_view /*word*/) { return Flow::kGo; }
  /// The operator at `at`, in a dialect that reads operators: reads it and moves `at` past it.
  virtual Flow Operator(std::string_view /*line*/, std::size_t& at) {
    ++at;
    return Flow::kGo;
  }

 protected:
  LineTokens() = default;
  ~LineTokens() = default;
  LineTokens(const LineTokens&) = default;
  LineTokens& operator=(const LineTokens&) = default;
};

/// Reads the tokens of one line in order. kStop as soon as a word or an operator says so, or
/// when a number finds the stack full (which is reported to the user).
Flow ScanLine(std::string_view line, const LineDialect& dialect, OperandStack& stack,
              LineTokens& tokens);

}  // namespace tormid::postscript
