// A block shadow of a line of twenty bold letters with holes, as the program runs it: the
// selection converted, the walls built and united, the shadow written into the document.

#include <benchmark/benchmark.h>

#include "host/entities.h"
#include "host/export.h"
#include "host/layers.h"
#include "host/params/shadows.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/text.h"
#include "kelvra/kernel/module.h"

SARVELLO_EXPORT int HF_BlockShadow(host::FuncStatus* status, host::BlockShadowParams* params);

namespace {

constexpr double kLetterHeight = 1.0;  // inches
/// Twenty letters; the spaces between the words do not count.
constexpr const char* kLine = "ABBA 840 SIGNS SHOP OPEN";
constexpr std::int16_t kSolidBlock = 2;
constexpr double kParallelDepth = 1.0;
constexpr double kPerspectiveDepth = 0.5;
constexpr double kOffset = 0.3;

host::Handle DrawLine(const char* words) {
  host::TextBuild build;
  host::BeginTextBuild(build);
  build.layout.height = kLetterHeight;
  build.attributes.font = host::FindFontByName("DejaVu Sans Bold");
  for (std::size_t i = 0; words[i] != '\0'; ++i) {
    host::TextCharRecord character = build.attributes;
    character.code = static_cast<unsigned char>(words[i]);
    host::AppendTextChar(build, i, character);
  }
  const host::Handle text = host::CreateTextEntity(host::GetHostState().current_list, build);
  host::EndTextBuild(build);
  return text;
}

void ShadowOfLine(benchmark::State& state, double depth) {
  host::ResetHost();
  kelvra::Bound().state = &host::GetHostState();
  const host::Handle line = DrawLine(kLine);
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
