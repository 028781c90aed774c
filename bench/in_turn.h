#pragma once
// Timing a command on a smaller and a larger drawing in turn. The speed of a shared machine moves
// from one minute to the next, so that two benchmarks run a few seconds apart can differ by a
// third for the same work; timed one straight after the other in every run, the two sizes meet
// the same machine, and the ratio of their times is the work's.

#include <benchmark/benchmark.h>

#include <time.h>

#include <array>
#include <cstddef>
#include <optional>

namespace sarvello::bench {

/// The CPU time that this thread has spent, in seconds.
inline double ThreadCpuSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

/// Runs `timed(0)` and `timed(1)` once each in every iteration, the smaller size first in even
/// iterations and the larger first in odd ones. `timed(which)` sets its drawing up and calls the
/// command with `state`'s timing paused around all but the command, and gives the command's CPU
/// seconds (ThreadCpuSeconds before and after), or nothing when the command failed. The
/// counters give each size's mean time in milliseconds and the larger's total over the
/// smaller's.
template <class Timed>
void TimeInTurn(benchmark::State& state, Timed timed) {
  std::array<double, 2> spent{};
  std::size_t runs = 0;
  for (auto _ : state) {
    for (std::size_t turn = 0; turn < 2; ++turn) {
      const std::size_t which = (runs % 2 == 0) ? turn : 1 - turn;
      const std::optional<double> seconds = timed(which);
      if (!seconds) {
        state.SkipWithError("the command failed");
        return;
      }
      spent[which] += *seconds;
    }
    ++runs;
  }
  if (runs == 0 || !(spent[0] > 0.0)) return;
  const double per_run = 1e3 / static_cast<double>(runs);
  state.counters["smaller_ms"] = spent[0] * per_run;
  state.counters["larger_ms"] = spent[1] * per_run;
  state.counters["ratio"] = spent[1] / spent[0];
}

}  // namespace sarvello::bench
