// Vectorize on a page of 3000 x 2000 pixels at 300 dots to the inch, as the program runs it:
// rows of letter-like shapes (rings, bowls, stems and slanted strokes) traced at tolerance 1,
// and at tolerance 0 for the exact outlines.

#include <benchmark/benchmark.h>

#include "bench/scan_page.h"
#include "host/entities.h"
#include "host/params/vectorize.h"
#include "host/point_input.h"
#include "host/rovix.h"
#include "host/state.h"
#include "kelvra/exports.h"
#include "kelvra/kernel/module.h"

namespace {

using sarvello::bench::kTextPageDpi;
using sarvello::bench::kTextPageHeight;
using sarvello::bench::kTextPageWidth;

void VectorizePage(benchmark::State& state, double tolerance) {
  host::ResetHost();
  host::BindHostRecords(kelvra::Bound(), host::FontTableBinding::kNone);
  host::RasterImageRecord& page = sarvello::bench::TextPage();
  host::GetHostState().first_raster = &page;
  host::VectorizeParams params;
  params.tolerance = tolerance;
  host::FuncStatus status;
  for (auto _ : state) {
    host::UserInput corner;
    corner.point = {-1, 1};
    host::QueueInput(corner);
    corner.point = {kTextPageWidth / kTextPageDpi + 1, -kTextPageHeight / kTextPageDpi - 1};
    host::QueueInput(corner);
    host::BeginCommand();
    const int done = HF_Vectorize(&status, &params);
    host::EndCommand(done == 1);
    if (done != 1) state.SkipWithError("the trace failed");
    state.PauseTiming();
    state.counters["paths"] =
        static_cast<double>(host::CountChain(host::GetHostState().current_list));
    host::Undo();
    state.ResumeTiming();
  }
}

void BM_VectorizeTextPageAt300Dpi(benchmark::State& state) { VectorizePage(state, 1.0); }
BENCHMARK(BM_VectorizeTextPageAt300Dpi)->Unit(benchmark::kMillisecond);

void BM_VectorizeTextPageExactly(benchmark::State& state) { VectorizePage(state, 0.0); }
BENCHMARK(BM_VectorizeTextPageExactly)->Unit(benchmark::kMillisecond);

}  // namespace
