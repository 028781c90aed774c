#pragma once
// What the three PostScript-family bodies read alike line by line: the markers that end a
// body, the blocks they pass over, and the numbers they pend.

#include <cstddef>
#include <span>
#include <string_view>

#include "tormid/exchange/postscript/line_source.h"
#include "tormid/exchange/postscript/operand_stack.h"

namespace tormid::postscript {

/// True when the line begins with any of the markers.
bool HasAnyPrefix(std::string_view line, std::span<const std::string_view> markers);

/// Reads lines up to and including the first that begins with `closer`, keeping the busy state
/// alive; false when the stream ends first.
bool SkipThrough(LineSource& lines, std::string_view closer);

/// Pushes the number that begins at `at` and moves `at` past it. A full stack is reported to
/// the user and gives false: the file pends more than the dialect allows.
bool PushNumber(OperandStack& stack, std::string_view line, std::size_t& at);

}  // namespace tormid::postscript
