#pragma once
// How a long engine operation tells its caller that it is still going, and asks whether it
// should stop. Without a sink the reports are dropped and nobody asks to stop, so an engine runs
// the same with a document or without one. The module's start points both at the host: its busy
// state and the user's abort.

namespace kelvra {

/// One more piece of work is done, or the work begins again (the busy display starts anew).
enum class Progress { kStep, kRestart };

/// Receives each report.
using ProgressSink = void (*)(Progress progress);

/// Where every engine's progress goes from now on; nullptr drops it.
void SetProgressSink(ProgressSink sink);

void ReportProgress(Progress progress = Progress::kStep);

/// Answers whether the work should stop.
using StopQuery = bool (*)();

/// Where every engine asks whether to stop from now on; nullptr never stops.
void SetStopQuery(StopQuery query);

/// True once the caller has asked the work to stop.
bool StopRequested();

}  // namespace kelvra
