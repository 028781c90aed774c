#pragma once
// Handing the characters that a reader gathered to the host as one text object.

#include <cstddef>

#include "host/entity.h"
#include "host/text.h"

namespace tormid::postscript {

/// The width of a text's characters (up to the first code 0) on a straight, unturned baseline:
/// advances stretched by the width ratio, each character's extra advance, and the tracking
/// between characters. Inches, never negative.
double MeasureTextLine(const host::TextBuild& build);

struct CommittedText {
  bool ok = true;                       // false only when the host refused the text
  host::Handle text = host::kNoHandle;  // the new text object; 0 when it was passed over
};
/// Ends the text at `count` characters and makes it one text object last in a list. A text
/// whose placement or sizes are not finite is passed over.
CommittedText CommitText(host::TextBuild& build, std::size_t count, host::Handle list);

/// Changes the extra advance of a character already gathered.
void SetCharAdjustment(host::TextBuild& build, std::size_t index, double adjustment);

}  // namespace tormid::postscript
