/*
 * Splits body lines into tokens by the first character of each, with a dialect's table choosing
 * between the readings. Numbers go straight onto the operand stack, and the other tokens go to the
 * body's LineTokens, which finds its operands there. The index moves past each token before the
 * next is read.
 */
#include "tormid/exchange/postscript/body_lines.h"

#include <algorithm>
#include <utility>

#include "host/guards.h"
#include "host/messages.h"
#include "tormid/exchange/postscript/token_scan.h"

namespace tormid::postscript {

bool HasAnyPrefix(std::string_view line, std::span<const std::string_view> markers) {
  return std::any_of(markers.begin(), markers.end(),
                     [line](std::string_view marker) { return HasPrefix(line, marker); });
}

bool SkipThrough(LineSource& lines, std::string_view closer) {
  while (const std::optional<std::string_view> line = lines.Next()) {
    host::BusyScope::Step();
    if (HasPrefix(*line, closer)) return true;
  }
  return false;
}

bool PushNumber(OperandStack& stack, std::string_view line, std::size_t& at) {
  const Scanned<double> number = ScanNumber(line, at);
  if (!stack.Push(number.value)) {
    host::ShowErrorNumber(host::ErrorMessage::kTooManyOperands);
    return false;
  }
  // Moved only after a successful push, so on a full stack the index still points at the number.
  at = number.end;
  return true;
}

namespace {

/// A name after its "/" at `at`; the index after it as the dialect reads on.
Scanned<std::string> ScanDialectName(std::string_view line, std::size_t at, NameEnd end) {
  if (end == NameEnd::kDelimiter) {
    return ScanName(line, at, [](char n) { return !EndsName(n); });
  }
  Scanned<std::string> name =
      ScanName(line, at, [](char n) { return n != ' ' && n != '[' && !IsLineEnd(n); });
  // Swallows the character that ended the name: in "/F[1" the bracket goes too, and OpenArray is
  // not called for it.
  if (name.end < line.size()) ++name.end;
  return name;
}

}  // namespace

Flow ScanLine(std::string_view line, const LineDialect& dialect, OperandStack& stack,
              LineTokens& tokens) {
  std::size_t at = 0;
  while (at < line.size()) {
    const char c = line[at];
    if (IsLineEnd(c) || c == '%' || (c == '\0' && dialect.nul_ends_line)) break;
    // Tested before the brackets and the slash, so a dialect can have those characters read as
    // blanks by listing them.
    if (IsBlank(c) || dialect.passed_over.find(c) != std::string_view::npos) {
      ++at;
    } else if (IsNumberCharacter(c)) {
      if (!PushNumber(stack, line, at)) return Flow::kStop;
    } else if (c == '/') {
      Scanned<std::string> name = ScanDialectName(line, at + 1, dialect.name_end);
      tokens.Name(std::move(name.value));
      at = name.end;
    } else if (c == '[') {
      tokens.OpenArray();
      ++at;
    } else if (c == ']') {
      tokens.CloseArray();
      ++at;
    } else if (c == '(') {
      Scanned<std::string> text = ScanString(line, at + 1, dialect.strings);
      tokens.String(std::move(text.value));
      at = text.end;
    } else if (c == '{' && dialect.procedures) {
      Scanned<std::string> procedure = ScanProcedure(line, at + 1);
      tokens.Procedure(std::move(procedure.value));
      at = procedure.end;
    } else if (dialect.words) {
      const Scanned<std::string> word = ScanWord(line, at);
      // Moved before the word is handed over, as Word gets no index to move; Operator below has to
      // move it itself.
      at = word.end;
      if (tokens.Word(word.value) == Flow::kStop) return Flow::kStop;
    } else if (tokens.Operator(line, at) == Flow::kStop) {
      return Flow::kStop;
    }
  }
  return Flow::kGo;
}

}  // namespace tormid::postscript
