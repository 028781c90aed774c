// The object pick tool on sheets of 1,000 and 2,000 letters, each letter its own object: a
// marquee round the whole sheet, a click on the last letter, and a drag that moves all of them,
// each timed on both sheets in turn. Each tests every object once, so twice the letters should
// cost at most 2.2 times the time.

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
#include "host/point_input.h"
#include "host/records.h"
#include "host/selection.h"
#include "host/state.h"
#include "tests/support/shapes.h"

namespace {

using sarvello::bench::SheetSpec;
using Sketch = int (*)(host::FuncStatus*);

/// Tormid's pick tool.
Sketch LoadedSketch() {
  static const auto sketch = sarvello::bench::TormidExport<Sketch>("HF_Sketch");
  return sketch;
}

struct Sheet {
  std::vector<std::string> paths;
  std::vector<standin::GlyphOutline> letters;
  host::Box2D box;
};

Sheet LooseSheet(int letters) {
  SheetSpec spec;
  spec.letters = letters;
  spec.tracking = sarvello::bench::kLooseTracking;
  Sheet sheet;
  sheet.letters = sarvello::bench::LetterSheet(spec);
  for (const standin::GlyphOutline& letter : sheet.letters) {
    sheet.paths.push_back(sarvello::bench::PathData(letter));
  }
  return sheet;
}

/// A fresh document holding the letters, drawn by a command of their own as a job draws them, so
/// that the gesture finds them finished and undoable and pays for none of the drawing's
/// bookkeeping; gives them in order.
std::vector<host::Handle> Draw(const Sheet& sheet) {
  host::ResetHost();
  host::BeginCommand();
  std::vector<host::Handle> drawn;
  for (const std::string& path : sheet.paths) drawn.push_back(sarvello::test::DrawPath(path));
  host::EndCommand(true);
  return drawn;
}

host::Box2D SheetBox(const std::vector<host::Handle>& letters) {
  host::Box2D box;
  for (host::Handle letter : letters) host::ExtendBBox(host::GetEntityBox(letter), box);
  return box;
}

/// A point on a letter's outline, halfway along its first segment, away from its frame handles.
host::Point2D OnOutline(const standin::GlyphOutline& letter) {
  const standin::OutlineContour& contour = letter.contours.front();
  const standin::OutlineSegment& first = contour.segments.front();
  if (first.is_line) return (contour.start + first.end) * 0.5;
  return host::Cubic{contour.start, first.control1, first.control2, first.end}.At(0.5);
}

host::UserInput Input(host::UserInput::Kind kind, host::Point2D at) {
  host::UserInput input;
  input.kind = kind;
  input.point = at;
  return input;
}

/// Times one gesture on the smaller and the larger sheet in turn, each set up afresh and untimed
/// for every run.
template <class Prepare>
void Gesture(benchmark::State& state, Prepare prepare) {
  const Sketch sketch = LoadedSketch();
  if (sketch == nullptr) {
    state.SkipWithError("libtormid.so has no HF_Sketch");
    return;
  }
  const std::array<Sheet, 2> sheets{LooseSheet(static_cast<int>(state.range(0))),
                                    LooseSheet(static_cast<int>(state.range(1)))};
  sarvello::bench::TimeInTurn(state, [&](std::size_t which) -> std::optional<double> {
    state.PauseTiming();
    const Sheet& sheet = sheets[which];
    const std::vector<host::Handle> letters = Draw(sheet);
    host::BeginCommand();
    host::FuncStatus status;
    for (const host::UserInput& input : prepare(sheet, letters, status)) host::QueueInput(input);
    state.ResumeTiming();
    const double start = sarvello::bench::ThreadCpuSeconds();
    const bool done = sketch(&status) == 1;
    const double spent = sarvello::bench::ThreadCpuSeconds() - start;
    state.PauseTiming();
    host::EndCommand(done);
    state.ResumeTiming();
    if (!done) return std::nullopt;
    return spent;
  });
}

void BM_MarqueeSheet(benchmark::State& state) {
  Gesture(state,
          [](const Sheet&, const std::vector<host::Handle>& letters, host::FuncStatus& status) {
            const host::Box2D box = SheetBox(letters).Grown(1.0);
            status.event = static_cast<int>(host::InputEvent::kDrag);
            return std::vector<host::UserInput>{Input(host::UserInput::Kind::kDragStart, box.min),
                                                Input(host::UserInput::Kind::kClick, box.max)};
          });
}

void BM_ClickLastLetter(benchmark::State& state) {
  Gesture(state,
          [](const Sheet& sheet, const std::vector<host::Handle>&, host::FuncStatus& status) {
            status.event = static_cast<int>(host::InputEvent::kClick);
            return std::vector<host::UserInput>{
                Input(host::UserInput::Kind::kClick, OnOutline(sheet.letters.back()))};
          });
}

void BM_MoveSheet(benchmark::State& state) {
  Gesture(state, [](const Sheet& sheet, const std::vector<host::Handle>& letters,
                    host::FuncStatus& status) {
    for (host::Handle letter : letters) host::AddToSelection(letter);
    const host::Point2D from = OnOutline(sheet.letters.front());
    status.event = static_cast<int>(host::InputEvent::kDrag);
    return std::vector<host::UserInput>{
        Input(host::UserInput::Kind::kDragStart, from),
        Input(host::UserInput::Kind::kClick, from + host::Point2D{1, 1})};
  });
}

// A fixed count of runs: drawing each sheet afresh costs more than the gesture.
constexpr int kRuns = 40;
BENCHMARK(BM_MarqueeSheet)->Args({1000, 2000})->Iterations(kRuns)->Unit(benchmark::kMillisecond);
// The click tests every object, so its time per letter at sheets from 250 to 8,000 letters shows
// what walking the objects costs as the drawing outgrows the caches.
BENCHMARK(BM_ClickLastLetter)
    ->Args({250, 500})
    ->Args({1000, 2000})
    ->Args({4000, 8000})
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveSheet)->Args({1000, 2000})->Iterations(kRuns)->Unit(benchmark::kMillisecond);

}  // namespace
