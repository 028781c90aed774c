#pragma once
// The text being read: its layout is set up by its first string, its characters are gathered
// string by string, and its object is made when its compound ends.

#include "tormid/exchange/native/parse_context.h"

namespace tormid::native {

/// The font and style of the host's current text, and the character defaults.
void InitTextDefaults(DrawingParseContext& context);
/// Makes the text object in the parent of its compound. A text whose strings hold no
/// character makes nothing; a text that never got a string is out of place.
ParseResult EndText(DrawingParseContext& context);
/// Closes the text-building context if a text left it open.
void CloseText(DrawingParseContext& context);

}  // namespace tormid::native
