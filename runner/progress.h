#pragma once
// The user's view of a long step on a terminal, and the user's abort. A step that is still busy
// after a second shows how long it has been working; Ctrl-C asks the modules to stop, and a
// second Ctrl-C ends the program.

#include <string>
#include <string_view>

namespace runner {

/// Shows progress on standard error while the host is busy, when that is a terminal.
void ShowProgressOnTerminal();
/// The step that is about to run, for the progress line.
void SetProgressStep(std::string_view step);

/// Ctrl-C becomes the user's abort.
void CatchInterrupt();

}  // namespace runner
