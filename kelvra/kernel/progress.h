#pragma once
// How a long engine operation tells its caller that it is still going. Without a sink the
// reports are dropped, so an engine runs the same with a document or without one. The module's
// start points the sink at the host's busy state.

namespace kelvra {

/// One more piece of work is done, or the work begins again (the busy display starts anew).
enum class Progress { kStep, kRestart };

/// Receives each report.
using ProgressSink = void (*)(Progress progress);

/// Where every engine's progress goes from now on; nullptr drops it.
void SetProgressSink(ProgressSink sink);

void ReportProgress(Progress progress = Progress::kStep);

}  // namespace kelvra
