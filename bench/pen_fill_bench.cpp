// Hatching a sheet-size letter with a fine pen, as the cut output does for a filled object.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "host/entities.h"
#include "host/pen_fill.h"
#include "host/plot_driver.h"
#include "host/state.h"
#include "host/text.h"

namespace {

constexpr double kLetterHeight = 48.0;  // inches
constexpr double kWindowReach = 1000.0;

host::Handle DrawLetter(const char* letter) {
  host::TextBuild build;
  host::BeginTextBuild(build);
  build.layout.height = kLetterHeight;
  build.attributes.font = host::FindFontByName("DejaVu Sans Bold");
  for (std::size_t i = 0; letter[i] != '\0'; ++i) {
    host::TextCharRecord character = build.attributes;
    character.code = static_cast<unsigned char>(letter[i]);
    host::AppendTextChar(build, i, character);
  }
  const host::Handle text = host::CreateTextEntity(host::GetHostState().current_list, build);
  host::EndTextBuild(build);
  return text;
}

void HatchLetter(benchmark::State& state, double pen) {
  host::ResetHost();
  const host::Handle letter = DrawLetter("S");
  std::FILE* sink = std::tmpfile();
  for (auto _ : state) {
    std::rewind(sink);
    host::SetPlotMode(0);
    host::SetPlotWindowMinX(-kWindowReach);
    host::SetPlotWindowMaxX(kWindowReach);
    host::SetPlotWindowMinY(-kWindowReach);
    host::SetPlotWindowMaxY(kWindowReach);
    host::SetPlotOutputFile(sink);
    host::ResetPlotPosition(0);
    benchmark::DoNotOptimize(GenerateFillPath(letter, pen, 0.0));
    host::EndPlotPage();
    host::SetPlotOutputFile(nullptr);
  }
  std::fclose(sink);
}

void BM_HatchFortyEightInchLetter(benchmark::State& state) { HatchLetter(state, 0.01); }
BENCHMARK(BM_HatchFortyEightInchLetter)->Unit(benchmark::kMillisecond);

}  // namespace
