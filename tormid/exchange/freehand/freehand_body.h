#pragma once
// The body of a FreeHand EPS file: paths under the file's current transformation matrix,
// process, custom and tinted spot colours as colour layers with separate fill and stroke
// layers, compound paths gathered from subpaths, a graphics-state stack, and text shown with a
// font matrix.

#include <cstddef>

#include "host/text.h"
#include "tormid/exchange/postscript/import_units.h"
#include "tormid/exchange/postscript/line_source.h"

namespace tormid::freehand {

/// The deepest the operand stack gets; one more number is refused.
inline constexpr std::size_t kOperandDepth = 20;
/// Spot colours kept for later references; more are still made as colours, but not kept.
inline constexpr std::size_t kMaxSpotColours = 256;

/// Finds where the body starts (after the last "%%EndSetup", or at the spot colours of a
/// version 3 file), from the stream's position, and reads it. 1 at an end marker; 0 when no
/// start is found, the file ends first, too many operands are pending or the host refuses an
/// object. What was built stays, finished.
int ReadFreehandBody(postscript::LineSource& lines, host::TextBuild& text,
                     const postscript::ImportUnits& units);

}  // namespace tormid::freehand
