// Deleting every other node of one long path with the marked-node batch of DeletePoint, for
// paths of 10,000 and 20,000 nodes. Each deletion merges two segments in place and the path is
// brought up to date once, so twice the nodes should cost at most 2.2 times the time.

#include <benchmark/benchmark.h>

#include "bench/tormid_library.h"
#include "host/entities.h"
#include "host/entity_buffer.h"
#include "host/path_builder.h"
#include "host/records.h"
#include "host/selection.h"
#include "host/state.h"

namespace {

using NodeCommand = int (*)(host::FuncStatus*);

/// A Tormid command by name.
NodeCommand LoadedCommand(const char* name) {
  return sarvello::bench::TormidExport<NodeCommand>(name);
}

/// A fresh document with one open zigzag of `nodes` nodes, every other inner node marked.
host::Handle DrawMarkedZigzag(int nodes) {
  host::ResetHost();
  const auto path =
      host::BeginPathEntity(host::GetHostState().current_list, host::SubKind::kPath, 0);
  host::AddFirstNode(path->head, {0, 0});
  for (int i = 1; i < nodes; ++i) {
    host::AddLineNode(path->head, {0.01 * i, (i % 2) * 0.01});
  }
  host::FinishEntity(path->object);
  int index = 0;
  for (host::Handle node : host::Members(path->object)) {
    const bool inner_odd = index % 2 == 1 && index < nodes - 1;
    ++index;
    if (inner_odd && host::LoadEntity(node)) {
      host::EntityBuffer().code |= host::node_code::kMark;
      host::ReplaceEntity(node);
    }
  }
  return path->object;
}

void BM_DeleteEveryOtherNode(benchmark::State& state) {
  const NodeCommand delete_point = LoadedCommand("HF_DeletePoint");
  if (delete_point == nullptr) {
    state.SkipWithError("libtormid.so has no HF_DeletePoint");
    return;
  }
  const int nodes = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    const host::Handle path = DrawMarkedZigzag(nodes);
    host::AddToSelection(path);
    host::BeginCommand();
    host::FuncStatus status;
    state.ResumeTiming();
    const bool done = delete_point(&status) == 1;
    state.PauseTiming();
    host::EndCommand(done);
    if (!done || host::CountChain(host::GetEntityRecord(path).child) != nodes / 2u + 1) {
      state.SkipWithError("the marked nodes were not deleted");
    }
    state.ResumeTiming();
  }
  state.counters["nodes"] = nodes;
}

constexpr int kRuns = 10;
BENCHMARK(BM_DeleteEveryOtherNode)
    ->Arg(10000)
    ->Arg(20000)
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);

}  // namespace
