// Edits that touch every letter of a sheet of 1,000 and 2,000 letters, each letter its own
// object: the whole sheet through the sphere envelope with a side handle dragged out, and the
// marked-node batch of DeletePoint taking one node out of every letter drawn as a plain path. Each
// works on every letter once, so twice the letters should cost at most 2.2 times the time; each
// is timed on both sheets in turn, beside two walks over the same sheets that run no command.

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "bench/in_turn.h"
#include "bench/sheet/letter_sheet.h"
#include "bench/tormid_library.h"
#include "host/entities.h"
#include "host/entity_buffer.h"
#include "host/layers.h"
#include "host/point_input.h"
#include "host/records.h"
#include "host/selection.h"
#include "host/state.h"
#include "kelvra/distortion/distort_command.h"
#include "kelvra/distortion/envelope_handles.h"
#include "kelvra/kernel/module.h"
#include "tests/support/shapes.h"

namespace {

using sarvello::bench::SheetSpec;
using NodeCommand = int (*)(host::FuncStatus*);

constexpr int kSphereType = 26;
constexpr double kEnvelopeMargin = 0.03;
/// How far the sphere's left handle is dragged out, as a share of the sheet's width.
constexpr double kDragShare = 0.1;

std::vector<std::string> SheetPaths(int letters) {
  SheetSpec spec;
  spec.letters = letters;
  spec.tracking = sarvello::bench::kLooseTracking;
  std::vector<std::string> paths;
  for (const standin::GlyphOutline& letter : sarvello::bench::LetterSheet(spec)) {
    paths.push_back(sarvello::bench::PathData(letter));
  }
  return paths;
}

/// A fresh document holding the letters, every one of them selected, drawn by a command of their
/// own as a job draws them, so that the edit finds them finished and undoable and pays for none
/// of the drawing's bookkeeping.
std::vector<host::Handle> DrawSelected(const std::vector<std::string>& paths) {
  host::ResetHost();
  host::BeginCommand();
  std::vector<host::Handle> drawn;
  for (const std::string& path : paths) drawn.push_back(sarvello::test::DrawPath(path));
  for (host::Handle letter : drawn) host::AddToSelection(letter);
  host::EndCommand(true);
  return drawn;
}

host::UserInput Input(host::UserInput::Kind kind, host::Point2D at = {}) {
  host::UserInput input;
  input.kind = kind;
  input.point = at;
  return input;
}

void BM_DistortSheetThroughTheSphere(benchmark::State& state) {
  const std::array<std::vector<std::string>, 2> sheets{
      SheetPaths(static_cast<int>(state.range(0))), SheetPaths(static_cast<int>(state.range(1)))};
  kelvra::DistortDialogs dialogs;
  dialogs.options = [](host::DistortParams&) { return 1; };
  host::DistortParams params;
  params.type = kSphereType;
  sarvello::bench::TimeInTurn(state, [&](std::size_t which) -> std::optional<double> {
    state.PauseTiming();
    DrawSelected(sheets[which]);
    kelvra::Bound().state = &host::GetHostState();
    kelvra::Bound().tool = &host::GetToolContext();
    kelvra::Bound().view = &host::GetViewRecord();
    const host::Box2D box = host::GetSelectionExtent().Grown(kEnvelopeMargin);
    const host::Point2D grab = kelvra::StartSphereHandles(box).handles[0];
    host::QueueInput(Input(host::UserInput::Kind::kDragStart, grab));
    host::QueueInput(
        Input(host::UserInput::Kind::kClick, {grab.x - kDragShare * box.Width(), grab.y}));
    host::QueueInput(Input(host::UserInput::Kind::kEnd));
    host::BeginCommand();
    host::FuncStatus status;
    state.ResumeTiming();
    const double start = sarvello::bench::ThreadCpuSeconds();
    const int code = kelvra::Distort(status, params, dialogs);
    const double spent = sarvello::bench::ThreadCpuSeconds() - start;
    state.PauseTiming();
    host::EndCommand(code >= 1);
    state.ResumeTiming();
    if (code < 1) return std::nullopt;
    return spent;
  });
}

/// A Tormid command by name.
NodeCommand LoadedCommand(const char* name) {
  return sarvello::bench::TormidExport<NodeCommand>(name);
}

/// A letter's outer path: a letter with a counter is a compound, its first member the outline.
host::Handle OuterPath(host::Handle letter) {
  for (host::Handle first : host::Members(letter)) {
    return host::GetEntityRecord(first).kind == host::EntityKind::kContainer ? first : letter;
  }
  return letter;
}

std::size_t OuterNodes(const std::vector<host::Handle>& letters) {
  std::size_t nodes = 0;
  for (host::Handle letter : letters)
    nodes += host::CountChain(host::GetEntityRecord(OuterPath(letter)).child);
  return nodes;
}

/// Marks the second node (the end of the first segment) of every letter that is a plain path,
/// the batch's own objects; gives how many it marked.
std::size_t MarkSecondNodes(const std::vector<host::Handle>& letters) {
  std::size_t marked = 0;
  for (host::Handle letter : letters) {
    if (OuterPath(letter) != letter) continue;
    ++marked;
    int index = 0;
    for (host::Handle node : host::Members(OuterPath(letter))) {
      if (index++ == 1 && host::LoadEntity(node)) {
        host::EntityBuffer().code |= host::node_code::kMark;
        host::ReplaceEntity(node);
      }
    }
  }
  return marked;
}

void BM_DeleteANodeOfEveryLetter(benchmark::State& state) {
  const NodeCommand delete_point = LoadedCommand("HF_DeletePoint");
  if (delete_point == nullptr) {
    state.SkipWithError("libtormid.so has no HF_DeletePoint");
    return;
  }
  const std::array<std::vector<std::string>, 2> sheets{
      SheetPaths(static_cast<int>(state.range(0))), SheetPaths(static_cast<int>(state.range(1)))};
  sarvello::bench::TimeInTurn(state, [&](std::size_t which) -> std::optional<double> {
    state.PauseTiming();
    const std::vector<host::Handle> letters = DrawSelected(sheets[which]);
    host::BeginCommand();  // the marks are the user's, set before the batch runs
    const std::size_t marked = MarkSecondNodes(letters);
    host::EndCommand(true);
    const std::size_t before = OuterNodes(letters);
    host::BeginCommand();
    host::FuncStatus status;
    state.ResumeTiming();
    const double start = sarvello::bench::ThreadCpuSeconds();
    delete_point(&status);
    const double spent = sarvello::bench::ThreadCpuSeconds() - start;
    state.PauseTiming();
    // The batch reports nothing done after its work; what counts is that every mark went.
    host::EndCommand(true);
    const bool deleted = OuterNodes(letters) == before - marked;
    state.ResumeTiming();
    if (!deleted) return std::nullopt;
    return spent;
  });
}

/// The sum of the points of an object's records and of the records below them, each read once.
double SumOfPoints(host::Handle object) {
  const host::EntityRecord& record = host::GetEntityRecord(object);
  double sum = record.x0 + record.y1;
  if (record.kind == host::EntityKind::kContainer) {
    for (host::Handle member : host::Members(object)) sum += SumOfPoints(member);
  }
  return sum;
}

/// No command: walks over the sheet that read what an edit of every letter must read, timed in
/// turn as the edits are. Their ratios are what the machine's memory alone makes of twice the
/// letters, the least that an edit's ratio can come to: every record of every letter, taken
/// from the selection's order as a move or a node edit takes them, or each object's own record
/// along the list of the layer, one after the other as a marquee or a click reads them.
template <class Walk>
void TimeAWalk(benchmark::State& state, Walk walk) {
  const std::array<std::vector<std::string>, 2> sheets{
      SheetPaths(static_cast<int>(state.range(0))), SheetPaths(static_cast<int>(state.range(1)))};
  double read = 0.0;
  sarvello::bench::TimeInTurn(state, [&](std::size_t which) -> std::optional<double> {
    state.PauseTiming();
    const std::vector<host::Handle> letters = DrawSelected(sheets[which]);
    state.ResumeTiming();
    const double start = sarvello::bench::ThreadCpuSeconds();
    read += walk(letters);
    const double spent = sarvello::bench::ThreadCpuSeconds() - start;
    // The letters are the layer's objects, and nothing else: a walk over others times
    // something else.
    if (host::CountChain(host::GetFirstLayer()) != letters.size()) return std::nullopt;
    return spent;
  });
  benchmark::DoNotOptimize(read);
}

void BM_ReadEveryRecordOfTheSheet(benchmark::State& state) {
  TimeAWalk(state, [](const std::vector<host::Handle>& letters) {
    double sum = 0.0;
    for (host::Handle letter : letters) sum += SumOfPoints(letter);
    return sum;
  });
}

void BM_WalkTheLayersList(benchmark::State& state) {
  TimeAWalk(state, [](const std::vector<host::Handle>&) {
    double sum = 0.0;
    for (host::Handle object : host::Members(host::GetFirstLayer())) {
      const host::EntityRecord& record = host::GetEntityRecord(object);
      sum += record.x0 + record.y1;
    }
    return sum;
  });
}

// A fixed count of runs: drawing each sheet afresh costs more than most of the edits. The
// delete and the walks take under a millisecond, so they run as often as the pick tool's
// gestures, and one run that meets a busy moment of the machine does not set a repetition's
// ratio.
constexpr int kSphereRuns = 5;
constexpr int kShortRuns = 40;
BENCHMARK(BM_DistortSheetThroughTheSphere)
    ->Args({1000, 2000})
    ->Iterations(kSphereRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteANodeOfEveryLetter)
    ->Args({1000, 2000})
    ->Iterations(kShortRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEveryRecordOfTheSheet)
    ->Args({1000, 2000})
    ->Iterations(kShortRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkTheLayersList)
    ->Args({1000, 2000})
    ->Iterations(kShortRuns)
    ->Unit(benchmark::kMillisecond);

}  // namespace
