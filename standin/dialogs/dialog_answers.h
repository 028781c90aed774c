#pragma once
// How the host's option dialogs answer, as the program or a test sets it up beforehand.

#include <optional>

#include "host/dialogs.h"

namespace standin {

/// What the tab-stops dialog does: fill in these values (none keeps the caller's) and accept,
/// or cancel. Lasts until set again.
struct TabStopsAnswer {
  bool cancel = false;
  std::optional<host::TabStopsSettings> values;
};
void SetTabStopsAnswer(const TabStopsAnswer& answer);

}  // namespace standin
