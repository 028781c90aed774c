// CurveToLine of one marked open polyline of 10,000 and 20,000 nodes that zigzags gently (every
// turn within the merge angle) with a sharp corner every fifth node, so that runs merge and stop.
// The walk visits every node once, so twice the nodes should cost at most 2.2 times the time.

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

#include "bench/tormid_library.h"
#include "host/entities.h"
#include "host/params/node_editing.h"
#include "host/records.h"
#include "host/selection.h"
#include "host/state.h"
#include "tests/support/shapes.h"

namespace {

using CurveToLine = int (*)(host::FuncStatus*, host::CurveToLineParams*);

/// Tormid's command.
CurveToLine LoadedCurveToLine() {
  static const auto command = sarvello::bench::TormidExport<CurveToLine>("HF_CurveToLine");
  return command;
}

/// A fresh document holding the polyline with every node marked, selected.
void DrawMarkedPolyline(int nodes) {
  host::ResetHost();
  constexpr int kCornerEvery = 5;
  std::string text = "M 0 0";
  for (int i = 1; i < nodes; ++i) {
    const double y = (i % kCornerEvery == 0) ? 1.0 : 0.01 * (i % 2);
    text += " L " + std::to_string(i) + " " + std::to_string(y);
  }
  const host::Handle path = sarvello::test::DrawPath(text);
  for (host::Handle node : host::Members(path)) {
    host::EditEntityRecord(node)->code |= host::node_code::kMark;
  }
  host::AddToSelection(path);
}

void CurveToLineOfPolyline(benchmark::State& state) {
  const CurveToLine command = LoadedCurveToLine();
  if (command == nullptr) {
    state.SkipWithError("libtormid.so has no HF_CurveToLine");
    return;
  }
  const int nodes = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    DrawMarkedPolyline(nodes);
    host::BeginCommand();
    host::FuncStatus status;
    host::CurveToLineParams params;
    state.ResumeTiming();
    const bool done = command(&status, &params) == 1;
    state.PauseTiming();
    host::EndCommand(done);
    if (!done) state.SkipWithError("the command failed");
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(CurveToLineOfPolyline)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
