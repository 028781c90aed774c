#pragma once
// How the host's option dialogs answer, as the program or a test sets it up beforehand, and
// what the modules' dialogs painted.

#include <optional>
#include <string>
#include <vector>

#include "host/dialogs.h"

namespace standin {

/// What the tab-stops dialog does: fill in these values (none keeps the caller's) and accept,
/// or cancel. Lasts until set again.
struct TabStopsAnswer {
  bool cancel = false;
  std::optional<host::TabStopsSettings> values;
};
void SetTabStopsAnswer(const TabStopsAnswer& answer);

/// The text that the text input dialogs put in place of the one they are handed when they
/// accept; none keeps the one handed. Lasts until set again.
void SetTextInputAnswer(std::optional<std::string> text);

/// One thing a dialog painted: a filled, framed or inverted rectangle, or a bitmap or icon at
/// (rect.left, rect.top), named in `bitmap`.
struct PaintedItem {
  enum class Kind { kFill, kBitmap, kFrame, kInvert, kIcon };
  Kind kind = Kind::kFill;
  int window = 0;
  host::DialogRect rect;
  host::Rgb colour;
  std::string bitmap;
};
/// What was painted since the last call, oldest first.
std::vector<PaintedItem> TakePaintedItems();

}  // namespace standin
