/*
 * Keeps one process-wide stop test and reads it afresh at each StopRequested, so replacing it
 * affects work already running.
 */
#include "kelvra/kernel/stop_request.h"

namespace kelvra {

namespace {

StopTest& Test() {
  static StopTest test = nullptr;
  return test;
}

}  // namespace

void SetStopTest(StopTest test) { Test() = test; }

bool StopRequested() {
  const StopTest test = Test();
  return test != nullptr && test();
}

}  // namespace kelvra
