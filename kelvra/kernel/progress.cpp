/*
 * Keeps one process-wide progress sink and one stop query, and wraps both in a Progress for
 * engines to carry. Its functions look the two up at each call, so a later SetProgressSink or
 * SetStopQuery also reaches a Progress already handed out.
 */
#include "kelvra/kernel/progress.h"

namespace kelvra {

namespace {

ProgressSink& Sink() {
  static ProgressSink sink = nullptr;
  return sink;
}

StopQuery& Query() {
  static StopQuery query = nullptr;
  return query;
}

void StepSink(void* /*data*/, ProgressKind kind) { ReportProgress(kind); }
bool AskQuery(void* /*data*/) { return StopRequested(); }

}  // namespace

void SetProgressSink(ProgressSink sink) { Sink() = sink; }

void ReportProgress(ProgressKind kind) {
  if (const ProgressSink sink = Sink()) sink(kind);
}

void SetStopQuery(StopQuery query) { Query() = query; }

bool StopRequested() {
  const StopQuery query = Query();
  return query != nullptr && query();
}

Progress SinkProgress() { return {&StepSink, &AskQuery, nullptr}; }

}  // namespace kelvra
