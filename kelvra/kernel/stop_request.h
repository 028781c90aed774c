#pragma once
// Whether the user asked a long engine operation to stop. Without a test nobody ever asks, so an
// engine runs the same with a document or without one. The module's start points the test at
// the host's abort test (Ctrl-C).

namespace kelvra {

/// Answers true once the user has asked to stop.
using StopTest = bool (*)();

/// What every engine asks from now on; nullptr: nobody asks to stop.
void SetStopTest(StopTest test);

bool StopRequested();

}  // namespace kelvra
