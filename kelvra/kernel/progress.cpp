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

}  // namespace

void SetProgressSink(ProgressSink sink) { Sink() = sink; }

void ReportProgress(Progress progress) {
  if (const ProgressSink sink = Sink()) sink(progress);
}

void SetStopQuery(StopQuery query) { Query() = query; }

bool StopRequested() {
  const StopQuery query = Query();
  return query != nullptr && query();
}

}  // namespace kelvra
