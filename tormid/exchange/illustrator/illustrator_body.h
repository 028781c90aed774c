#pragma once
// The body of an Illustrator file: paths with their line and Bezier segments, compound paths,
// fill and stroke colours as colour layers, and text. Structures that carry nothing to cut
// (crop marks, patterns, gradients, palettes, non-printing layers) are passed over.

#include "host/text.h"
#include "tormid/exchange/postscript/import_units.h"
#include "tormid/exchange/postscript/line_source.h"

namespace tormid::illustrator {

/// The deepest the operand stack gets; one more number is refused.
inline constexpr std::size_t kOperandDepth = 30;

/// Reads the body from the stream's position to an end marker. 1 at an end marker; 0 when the
/// file ends first, pends too many operands or the host refuses an object. What was built
/// stays, finished.
int ReadIllustratorBody(postscript::LineSource& lines, host::TextBuild& text,
                        const postscript::ImportUnits& units);

}  // namespace tormid::illustrator
