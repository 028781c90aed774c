// Centerlining a scan of 3000 x 3000 pixels at 300 dots to the inch, as the program runs it:
// rings and strokes eight pixels wide in a grid, like a page of hand lettering. And thinning's
// cost against the black pixels times the stroke width, over bars of one area and of widths
// from 4 to 32 pixels.

#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/scan_page.h"
#include "host/params/centerline.h"
#include "host/point_input.h"
#include "host/rovix.h"
#include "host/state.h"
#include "kelvra/exports.h"
#include "kelvra/kernel/module.h"
#include "kelvra/tracing/centerline/thinning.h"

namespace {

constexpr int kSide = 3000;
constexpr double kDpi = 300.0;
constexpr int kCell = 120;
constexpr double kRing = 40.0;
constexpr double kStroke = 8.0;

host::RasterImageRecord& LetteredScan() {
  host::RasterImageRecord& page = sarvello::bench::BlankScan(kSide, kDpi);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const int cx = x % kCell - kCell / 2;
      const int cy = y % kCell - kCell / 2;
      // A ring with a tail down its right side, as an "a" or a "q" has.
      const bool ring = std::abs(std::hypot(cx, cy) - kRing) < kStroke / 2;
      const bool tail = std::abs(cx - kRing) < kStroke / 2 && cy > 0 && cy < kCell / 2 - 4;
      if (!ring && !tail) continue;
      sarvello::bench::Ink(page, x, y);
    }
  }
  return page;
}

void CenterlineScan(benchmark::State& state, bool loop_first) {
  host::ResetHost();
  host::BindHostRecords(kelvra::Bound(), host::FontTableBinding::kNone);
  host::RasterImageRecord& scan = LetteredScan();
  host::GetHostState().first_raster = &scan;
  host::GetHostState().current_raster = &scan;
  host::CenterlineParams params;
  params.loop_first = loop_first ? 1 : 0;
  host::FuncStatus status;
  sarvello::bench::TimeOverWholeScan(state, scan, 1, "the centerlining failed",
                                     [&] { return HF_Centerlining(&status, &params); });
}

void BM_CenterliningScan3000(benchmark::State& state) { CenterlineScan(state, false); }
BENCHMARK(BM_CenterliningScan3000)->Unit(benchmark::kMillisecond);

void BM_CenterliningLoopsFirstScan3000(benchmark::State& state) { CenterlineScan(state, true); }
BENCHMARK(BM_CenterliningLoopsFirstScan3000)->Unit(benchmark::kMillisecond);

/// Horizontal bars of the given width covering about a million pixels in all; the counter is
/// the time per black pixel and pixel of width, which stays level or falls while thinning's
/// cost is at most a multiple of the black pixels times the stroke width.
void BM_ThinningBars(benchmark::State& state) {
  const auto width = static_cast<std::int32_t>(state.range(0));
  constexpr std::int32_t kMargin = 8;
  constexpr std::int32_t kLength = 1000;
  constexpr std::int64_t kBlack = 1'000'000;
  const std::int32_t bars =
      static_cast<std::int32_t>(kBlack / (static_cast<std::int64_t>(width) * kLength));
  const std::int32_t rows = bars * width * 2 + 2 * kMargin;
  kelvra::BitBlock block = kelvra::BitBlock::Blank(rows, (kLength + 7) / 8 + 3);
  std::int64_t black = 0;
  for (std::int32_t bar = 0; bar < bars; ++bar) {
    for (std::int32_t y = 0; y < width; ++y) {
      for (std::int32_t x = 0; x < kLength; ++x) {
        block.Set(x + kMargin, kMargin + bar * width * 2 + y, true);
        ++black;
      }
    }
  }
  for (auto _ : state) {
    kelvra::BitBlock work = block;
    benchmark::DoNotOptimize(kelvra::ThinImage(work, {}));
  }
  // Seconds per black pixel and pixel of width.
  state.counters["per_black_x_width"] = benchmark::Counter(
      static_cast<double>(black) * width,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ThinningBars)->Arg(4)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace
