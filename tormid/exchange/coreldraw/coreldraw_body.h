#pragma once
// The body of a CorelDraw EPS file: paths of lines and Bezier segments, compound paths (one
// level for every "@c"), CMYK and custom colours as colour layers, and text placed with the
// file's text matrix. Its words are the short procedure names of the file's prolog and a few
// plain PostScript operators.

#include <cstddef>

#include "host/text.h"
#include "tormid/exchange/postscript/import_units.h"
#include "tormid/exchange/postscript/line_source.h"

namespace tormid::coreldraw {

/// The deepest the operand stack gets; one more number is refused.
inline constexpr std::size_t kOperandDepth = 30;
/// Compound levels open at once; one more is refused with a message and reading goes on.
inline constexpr std::size_t kMaxCompoundLevels = 100;

/// Reads the body from the stream's position. 1 at an end marker or when the file ends right
/// after a line that was read; 0 when the file ends otherwise, pends too many operands or the
/// host refuses an object. What was built stays, finished.
int ReadCorelDrawBody(postscript::LineSource& lines, host::TextBuild& text,
                      const postscript::ImportUnits& units);

}  // namespace tormid::coreldraw
