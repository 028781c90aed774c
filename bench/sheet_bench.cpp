// Welding and outlining whole sheets of lettering, each letter its own object, as a sign maker
// sets a sheet for the cutter: the time of the command as the program runs it, for sheets of
// 500 and 2,000 letters. Four times the letters should cost at most five times the time.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/sheet/letter_sheet.h"
#include "host/params/merge.h"
#include "host/params/outline.h"
#include "host/records.h"
#include "host/selection.h"
#include "host/state.h"
#include "kelvra/exports.h"
#include "kelvra/kernel/module.h"
#include "tests/support/shapes.h"

namespace {

using sarvello::bench::SheetSpec;

constexpr double kOutlineDistance = 0.25;  // inches

std::vector<std::string> SheetPaths(int letters, double tracking) {
  SheetSpec spec;
  spec.letters = letters;
  spec.tracking = tracking;
  std::vector<std::string> paths;
  for (const standin::GlyphOutline& letter : sarvello::bench::LetterSheet(spec)) {
    paths.push_back(sarvello::bench::PathData(letter));
  }
  return paths;
}

/// A fresh document holding the letters, all selected.
void DrawSelected(const std::vector<std::string>& paths) {
  host::ResetHost();
  kelvra::Bound().state = &host::GetHostState();
  for (const std::string& path : paths) host::AddToSelection(sarvello::test::DrawPath(path));
}

/// Times one command on a sheet drawn afresh, untimed, for every run.
template <class Command>
void OnSheet(benchmark::State& state, double tracking, Command command) {
  const std::vector<std::string> paths = SheetPaths(static_cast<int>(state.range(0)), tracking);
  for (auto _ : state) {
    state.PauseTiming();
    DrawSelected(paths);
    state.ResumeTiming();
    host::BeginCommand();
    const bool done = command() == 1;
    host::EndCommand(done);
    if (!done) state.SkipWithError("the command failed");
  }
  state.counters["letters"] = static_cast<double>(paths.size());
}

void BM_WeldSheet(benchmark::State& state) {
  OnSheet(state, sarvello::bench::kTightTracking, [] {
    host::FuncStatus status;
    host::MergeObjectsParams params;
    params.fKind = host::MergeKind::kWeld;
    return HF_MergeObjects(&status, &params);
  });
}

/// A welded contour a quarter inch round every letter, the letters given up.
void BM_OutlineSheet(benchmark::State& state) {
  OnSheet(state, sarvello::bench::kLooseTracking, [] {
    host::FuncStatus status;
    host::OutlineParams params;
    params.distance = kOutlineDistance;
    params.contour_only = true;
    params.weld = true;
    return HF_DrawOutline(&status, &params);
  });
}

BENCHMARK(BM_WeldSheet)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutlineSheet)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
