#include "kelvra/kernel/progress.h"

namespace kelvra {

namespace {

ProgressSink& Sink() {
  static ProgressSink sink = nullptr;
  return sink;
}

}  // namespace

void SetProgressSink(ProgressSink sink) { Sink() = sink; }

void ReportProgress(Progress progress) {
  if (const ProgressSink sink = Sink()) sink(progress);
}

}  // namespace kelvra
