#pragma once
// How a result code reaches the user: one numbered status message, or none for success and for
// the user's own cancel.

#include <optional>

#include "host/message_numbers.h"
#include "kelvra/kernel/code.h"

namespace kelvra {

/// The message that a code shows; none for positive codes and for kCancelled.
std::optional<host::StatusMessage> StatusMessageFor(Code code);
/// Shows the message for a code, if any.
void ReportStatus(Code code);

}  // namespace kelvra
