// Digitizing a path of 1,000 and 2,000 clicks with the point-by-point engine, in lines and in
// smooth curves. Each click appends its nodes and finishes the path, which the host keeps up to
// date from running sums, so twice the clicks should cost at most 2.2 times the time.

#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/tormid_library.h"
#include "host/entities.h"
#include "host/params/digitize.h"
#include "host/point_input.h"
#include "host/records.h"
#include "host/state.h"

namespace {

using DigitizeCommand = int (*)(host::FuncStatus*, host::DigitizeParams*);

DigitizeCommand LoadedDigitize() {
  return sarvello::bench::TormidExport<DigitizeCommand>("HF_Digitize");
}

/// A wave of clicks a tenth of an inch apart, the curve key first when asked, then the end.
void QueueClicks(int clicks, bool curves) {
  host::ResetHost();
  constexpr double kStep = 0.1;
  host::UserInput click;
  click.point = {0, 0};
  host::QueueInput(click);
  if (curves) {
    host::UserInput key;
    key.kind = host::UserInput::Kind::kKey;
    key.key = 'C';
    host::QueueInput(key);
  }
  for (int i = 1; i < clicks; ++i) {
    click.point = {kStep * i, std::sin(0.3 * i)};
    host::QueueInput(click);
  }
  host::UserInput end;
  end.kind = host::UserInput::Kind::kEnd;
  host::QueueInput(end);
}

void Digitize(benchmark::State& state, bool curves) {
  const DigitizeCommand digitize = LoadedDigitize();
  if (digitize == nullptr) {
    state.SkipWithError("libtormid.so has no HF_Digitize");
    return;
  }
  const int clicks = static_cast<int>(state.range(0));
  host::DigitizeParams params;
  for (auto _ : state) {
    state.PauseTiming();
    QueueClicks(clicks, curves);
    host::BeginCommand();
    host::FuncStatus status;
    state.ResumeTiming();
    const bool done = digitize(&status, &params) == 1 && status.status == host::StatusWord::kDone;
    state.PauseTiming();
    host::EndCommand(done);
    const host::Handle path = host::GetEntityRecord(host::GetHostState().current_list).next;
    if (!done ||
        host::CountChain(host::GetEntityRecord(path).child) != static_cast<std::size_t>(clicks)) {
      state.SkipWithError("the clicks did not make one node each");
    }
    state.ResumeTiming();
  }
  state.counters["clicks"] = clicks;
}

void BM_DigitizeLines(benchmark::State& state) { Digitize(state, false); }
void BM_DigitizeCurves(benchmark::State& state) { Digitize(state, true); }

constexpr int kRuns = 10;
BENCHMARK(BM_DigitizeLines)->Arg(1000)->Arg(2000)->Iterations(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DigitizeCurves)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);

}  // namespace
