// Hatching a sheet-size letter with a fine pen, as the cut output does for a filled object.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string_view>

#include "host/entities.h"
#include "host/pen_fill.h"
#include "host/plot_driver.h"
#include "host/state.h"
#include "tests/support/shapes.h"

namespace {

constexpr std::string_view kFont = "DejaVu Sans Bold";
constexpr double kLetterHeight = 48.0;  // inches
// The plot window runs from minus this to plus this on both axes.
constexpr double kWindowReach = 1000.0;

// The letter is drawn once, outside the timing; each run sets the plot up again and hatches it.
void HatchLetter(benchmark::State& state, double pen) {
  host::ResetHost();
  const host::Handle letter = sarvello::test::DrawWord("S", {kFont, kLetterHeight});
  std::FILE* sink = std::tmpfile();
  for (auto _ : state) {
    // Each run writes from the start of the file, so it does not grow with the number of runs.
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

// A pen of 0.01 against a height of 48 makes 4800 pen widths.
void BM_HatchFortyEightInchLetter(benchmark::State& state) { HatchLetter(state, 0.01); }
BENCHMARK(BM_HatchFortyEightInchLetter)->Unit(benchmark::kMillisecond);

}  // namespace
