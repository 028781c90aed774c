#pragma once
// A box command of the tracing benchmarks timed over a whole scan, undone between runs.

#include <benchmark/benchmark.h>

#include "bench/page/text_page.h"
#include "host/point_input.h"
#include "host/rovix.h"
#include "host/state.h"

namespace sarvello::bench {

/// Times `command` over a box an inch wider than the page all round, its top-left corner at the
/// origin, as one command each run; a result other than `done` fails the benchmark with
/// `failure`. The work is undone between runs, off the clock.
template <class Command>
void TimeOverWholeScan(benchmark::State& state, const host::RasterImageRecord& page, int done,
                       const char* failure, Command&& command) {
  for (auto _ : state) {
    host::UserInput corner;
    corner.point = {-1, 1};
    host::QueueInput(corner);
    corner.point = {page.width / page.resolution + 1, -page.height / page.resolution - 1};
    host::QueueInput(corner);
    host::BeginCommand();
    const int result = command();
    host::EndCommand(result == done);
    if (result != done) state.SkipWithError(failure);
    state.PauseTiming();
    host::Undo();
    state.ResumeTiming();
  }
}

}  // namespace sarvello::bench
