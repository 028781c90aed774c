/*
 * Turns the host's busy reports into one status line on standard error, and SIGINT into an abort
 * request. Each report reaches OnBusy, which times it against a single shared Progress record;
 * SetProgressStep resets that record between steps. The interrupt handler leaves that record alone
 * and keeps only an atomic flag.
 */
#include "runner/progress.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>

#include "host/messages.h"
#include "runner/output_file.h"
#include "standin/session.h"

namespace runner {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kQuietTime = std::chrono::seconds(1);
constexpr auto kRefresh = std::chrono::milliseconds(250);
constexpr int kInterruptedExit = 130;

struct Progress {
  std::string step;
  Clock::time_point started;
  Clock::time_point shown;
  bool busy = false;
  bool line_shown = false;
};

Progress& State() {
  static Progress progress;
  return progress;
}

void ClearLine(Progress& progress) {
  if (!progress.line_shown) return;
  std::fputs("\r\033[K", stderr);
  progress.line_shown = false;
}

void OnBusy(host::BusyState state) {
  Progress& progress = State();
  const Clock::time_point now = Clock::now();
  if (state == host::BusyState::kEnd) {
    progress.busy = false;
    ClearLine(progress);
    return;
  }
  // The first report only starts the clock, so a step that reports just once shows no line.
  if (!progress.busy) {
    progress.busy = true;
    progress.started = now;
    return;
  }
  // With reports at 0, 0.6, 1.1 and 1.2 s, the line appears at 1.1 s and the last report is
  // dropped.
  if (now - progress.started < kQuietTime || now - progress.shown < kRefresh) return;
  progress.shown = now;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - progress.started);
  std::fprintf(stderr, "\r\033[K%s: working, %lld s (Ctrl-C stops it)", progress.step.c_str(),
               static_cast<long long>(seconds.count()));
  progress.line_shown = true;
}

std::atomic<bool> interrupted{false};

void OnInterrupt(int) {
  if (interrupted.exchange(true)) {
    // _exit runs no destructors or exit handlers, so the staging file has to go first.
    RemoveStagingFileNow();
    ::_exit(kInterruptedExit);
  }
  standin::RequestAbort();
}

}  // namespace

void ShowProgressOnTerminal() {
  if (::isatty(STDERR_FILENO)) standin::SetBusySink(&OnBusy);
}

void SetProgressStep(std::string_view step) {
  Progress& progress = State();
  ClearLine(progress);
  progress.step = step;
  progress.busy = false;
}

void CatchInterrupt() {
  struct sigaction action = {};
  action.sa_handler = &OnInterrupt;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
}

}  // namespace runner
