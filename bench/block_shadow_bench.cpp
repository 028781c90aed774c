// A block shadow of a line of twenty bold letters with holes, as the program runs it: the
// selection converted, the walls built and united, the shadow written into the document.

#include <benchmark/benchmark.h>

#include <string_view>

#include "host/entities.h"
#include "host/layers.h"
#include "host/params/shadows.h"
#include "host/selection.h"
#include "host/state.h"
#include "kelvra/exports.h"
#include "kelvra/kernel/module.h"
#include "tests/support/shapes.h"

namespace {

constexpr std::string_view kFont = "DejaVu Sans Bold";
constexpr double kLetterHeight = 1.0;  // inches
/// Twenty letters; the spaces between the words do not count.
constexpr const char* kLine = "ABBA 840 SIGNS SHOP OPEN";
constexpr std::int16_t kSolidBlock = 2;
constexpr double kParallelDepth = 1.0;
constexpr double kPerspectiveDepth = 0.5;
constexpr double kOffset = 0.3;

void ShadowOfLine(benchmark::State& state, double depth) {
  host::ResetHost();
  kelvra::Bound().state = &host::GetHostState();
  const host::Handle line = sarvello::test::DrawWord(kLine, {kFont, kLetterHeight});
  host::BlockShadowParams params;
  params.depth = depth;
  params.x_offset = kOffset;
  params.y_offset = -kOffset;
  params.shadow_kind = kSolidBlock;
  params.colour = 0;
  host::FuncStatus status;
  for (auto _ : state) {
    host::ClearSelection();
    host::AddToSelection(line);
    host::BeginCommand();
    const int done = HF_BlockShadow(&status, &params);
    host::EndCommand(done == 1);
    if (done != 1) state.SkipWithError("the block shadow failed");
    state.PauseTiming();
    host::Undo();
    state.ResumeTiming();
  }
}

void BM_BlockShadowOfTwentyLettersParallel(benchmark::State& state) {
  ShadowOfLine(state, kParallelDepth);
}
BENCHMARK(BM_BlockShadowOfTwentyLettersParallel)->Unit(benchmark::kMillisecond);

void BM_BlockShadowOfTwentyLettersPerspective(benchmark::State& state) {
  ShadowOfLine(state, kPerspectiveDepth);
}
BENCHMARK(BM_BlockShadowOfTwentyLettersPerspective)->Unit(benchmark::kMillisecond);

}  // namespace
