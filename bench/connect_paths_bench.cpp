// Connecting short open lines that chain into 100 paths, 10,000 and 40,000 lines in shuffled
// order and direction: each join finds its partner through the end index and no path is copied
// when it turns round, so four times the lines should cost at most five times the time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "bench/tormid_library.h"
#include "host/params/layers_guides.h"
#include "host/path_builder.h"
#include "host/records.h"
#include "host/selection.h"
#include "host/state.h"
#include "tests/support/shapes.h"

namespace {

using ConnectPaths = int (*)(host::FuncStatus*, host::ConnectPathsParams*);

/// Tormid's connect paths.
ConnectPaths LoadedConnectPaths() {
  static const auto connect = sarvello::bench::TormidExport<ConnectPaths>("HF_ConnectPaths");
  return connect;
}

constexpr int kPaths = 100;

/// Draws `count` lines, shuffled and each turned either way, that chain into kPaths open
/// zig-zag paths, and selects them.
void DrawChainedLines(int count) {
  std::mt19937 random(7);
  std::vector<std::pair<host::Point2D, host::Point2D>> lines;
  const int per_path = count / kPaths;
  for (int path = 0; path < kPaths; ++path) {
    for (int i = 0; i < per_path; ++i) {
      const host::Point2D from{i * 0.1, path + (i % 2) * 0.1};
      const host::Point2D to{(i + 1) * 0.1, path + ((i + 1) % 2) * 0.1};
      lines.emplace_back(from, to);
    }
  }
  std::shuffle(lines.begin(), lines.end(), random);
  const host::Handle layer = sarvello::test::CurrentList();
  for (auto& [from, to] : lines) {
    if (random() % 2 == 0) std::swap(from, to);
    const auto line = host::BeginPathEntity(layer, host::SubKind::kPath, 0);
    if (!line || !host::AddFirstNode(line->head, from) || !host::AddLineNode(line->head, to) ||
        !host::FinishEntity(line->object)) {
      continue;
    }
    host::AddToSelection(line->object);
  }
}

void BM_ConnectPaths(benchmark::State& state) {
  const ConnectPaths connect = LoadedConnectPaths();
  if (connect == nullptr) {
    state.SkipWithError("libtormid.so has no HF_ConnectPaths");
    return;
  }
  const int count = static_cast<int>(state.range(0));
  host::ConnectPathsParams params;
  params.tolerance = 0.001;
  for (auto _ : state) {
    state.PauseTiming();
    host::ResetHost();
    DrawChainedLines(count);
    host::BeginCommand();
    host::FuncStatus status;
    state.ResumeTiming();
    const bool done = connect(&status, &params) == 1;
    state.PauseTiming();
    host::EndCommand(done);
    if (!done) state.SkipWithError("connecting the paths failed");
    state.ResumeTiming();
  }
  state.counters["lines"] = count;
}

BENCHMARK(BM_ConnectPaths)->Arg(10000)->Arg(40000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
