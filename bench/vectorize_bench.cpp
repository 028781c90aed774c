// Vectorize on a page of 3000 x 2000 pixels at 300 dots to the inch, as the program runs it:
// rows of letter-like shapes (rings, bowls, stems and slanted strokes) traced at tolerance 1,
// and at tolerance 0 for the exact outlines.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "host/entities.h"
#include "host/params/vectorize.h"
#include "host/point_input.h"
#include "host/rovix.h"
#include "host/state.h"
#include "kelvra/exports.h"
#include "kelvra/kernel/module.h"

namespace {

constexpr int kWidth = 3000;
constexpr int kHeight = 2000;
constexpr double kDpi = 300.0;
constexpr int kLines = 12;
constexpr int kLettersPerLine = 40;

/// Whether pixel (x, y) of a letter cell of the given size is ink, by the letter's shape.
bool Ink(int shape, double x, double y, double size) {
  const double cx = size / 2;
  const double cy = size / 2;
  const double r = std::hypot(x - cx, y - cy);
  const double stroke = size / 9;
  switch (shape % 5) {
    case 0:  // a ring
      return r < size / 2 - 2 && r > size / 2 - 2 - stroke;
    case 1:  // a bowl with a stem
      return (r < size / 2 - 2 && r > size / 2 - 2 - stroke && x > cx) ||
             (x > 4 && x < 4 + stroke && y > 2);
    case 2:  // a stem with a foot
      return (std::abs(x - cx) < stroke / 2 && y > 2) ||
             (y > size - 2 - stroke && y < size - 2 && std::abs(x - cx) < size / 4);
    case 3:  // a slanted stroke
      return std::abs((x - cx) - (cy - y) * 0.4) < stroke / 2 && y > 2 && y < size - 2;
    default:  // a disc with a hole off centre
      return r < size / 2 - 3 && std::hypot(x - cx - 4, y - cy + 3) > stroke;
  }
}

host::RasterImageRecord& Page() {
  host::RasterImageRecord& page = *host::NewRasterImage();
  page.width = kWidth;
  page.height = kHeight;
  page.row_bytes = (kWidth + 7) / 8;
  page.resolution = kDpi;
  page.origin = {0, 0};
  page.bits.assign(static_cast<std::size_t>(page.row_bytes) * kHeight, 0);
  page.grey.assign(static_cast<std::size_t>(kWidth) * kHeight, 255);
  const double cell = static_cast<double>(kWidth) / (kLettersPerLine + 2);
  for (int line = 0; line < kLines; ++line) {
    for (int letter = 0; letter < kLettersPerLine; ++letter) {
      const int x0 = static_cast<int>((letter + 1) * cell);
      const int y0 = 40 + line * (kHeight - 80) / kLines;
      for (int y = 0; y < static_cast<int>(cell); ++y) {
        for (int x = 0; x < static_cast<int>(cell * 0.85); ++x) {
          if (!Ink(line * 7 + letter, x + 0.5, y + 0.5, cell * 0.85)) continue;
          const int px = x0 + x;
          const int py = y0 + y;
          page.bits[static_cast<std::size_t>(py) * page.row_bytes + px / 8] |=
              static_cast<std::uint8_t>(0x80u >> (px % 8));
        }
      }
    }
  }
  return page;
}

void VectorizePage(benchmark::State& state, double tolerance) {
  host::ResetHost();
  host::BindHostRecords(kelvra::Bound(), host::FontTableBinding::kNone);
  host::RasterImageRecord& page = Page();
  host::GetHostState().first_raster = &page;
  host::VectorizeParams params;
  params.tolerance = tolerance;
  host::FuncStatus status;
  for (auto _ : state) {
    host::UserInput corner;
    corner.point = {-1, 1};
    host::QueueInput(corner);
    corner.point = {kWidth / kDpi + 1, -kHeight / kDpi - 1};
    host::QueueInput(corner);
    host::BeginCommand();
    const int done = HF_Vectorize(&status, &params);
    host::EndCommand(done == 1);
    if (done != 1) state.SkipWithError("the trace failed");
    state.PauseTiming();
    state.counters["paths"] =
        static_cast<double>(host::CountChain(host::GetHostState().current_list));
    host::Undo();
    state.ResumeTiming();
  }
}

void BM_VectorizeTextPageAt300Dpi(benchmark::State& state) { VectorizePage(state, 1.0); }
BENCHMARK(BM_VectorizeTextPageAt300Dpi)->Unit(benchmark::kMillisecond);

void BM_VectorizeTextPageExactly(benchmark::State& state) { VectorizePage(state, 0.0); }
BENCHMARK(BM_VectorizeTextPageExactly)->Unit(benchmark::kMillisecond);

}  // namespace
