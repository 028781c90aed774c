// Step and repeat of a ten-letter word into grids of 50 x 50 and 100 x 100: each copy is one walk
// over the word, so four times the copies should cost at most five times the time.

#include <benchmark/benchmark.h>

#include "bench/tormid_library.h"
#include "host/params/arrange.h"
#include "host/point_input.h"
#include "host/records.h"
#include "host/selection.h"
#include "host/state.h"
#include "tests/support/shapes.h"

namespace {

using StepRepeat = int (*)(host::FuncStatus*, host::StepRepeatParams*);

/// Tormid's step and repeat.
StepRepeat LoadedStepRepeat() {
  static const auto step_repeat = sarvello::bench::TormidExport<StepRepeat>("HF_StepRepeat");
  return step_repeat;
}

void BM_StepRepeatGrid(benchmark::State& state) {
  const StepRepeat step_repeat = LoadedStepRepeat();
  if (step_repeat == nullptr) {
    state.SkipWithError("libtormid.so has no HF_StepRepeat");
    return;
  }
  const int side = static_cast<int>(state.range(0));
  host::StepRepeatParams params;
  params.type = 3;
  params.rows = side;
  params.columns = side;
  params.steps = false;
  params.x = 0.25;
  params.y = 0.25;
  for (auto _ : state) {
    state.PauseTiming();
    host::ResetHost();
    const host::Handle word = sarvello::test::DrawWord("NAMEPLATES", {.height = 0.5});
    host::AddToSelection(word);
    host::BeginCommand();
    host::FuncStatus status;
    host::UserInput click;
    click.point = {1, 1};
    host::QueueInput(click);
    state.ResumeTiming();
    const bool done = step_repeat(&status, &params) == 1;
    state.PauseTiming();
    host::EndCommand(done);
    if (!done) state.SkipWithError("the step and repeat failed");
    state.ResumeTiming();
  }
  state.counters["copies"] = static_cast<double>(side) * side;
}

BENCHMARK(BM_StepRepeatGrid)->Arg(50)->Arg(100)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
