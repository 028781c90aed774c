// Noise cleaning and hole filling of a speckled scan of 3000 x 3000 pixels at 300 dots to the
// inch, as the program runs them: a tenth of the page is ink in bars and discs, with specks on
// the paper and pinholes in the ink.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "bench/scan_page.h"
#include "host/point_input.h"
#include "host/rovix.h"
#include "host/state.h"
#include "kelvra/exports.h"
#include "kelvra/kernel/module.h"
#include "kelvra/tracing/centerline/thinning.h"

namespace {

constexpr int kSide = 3000;
constexpr double kDpi = 300.0;
constexpr int kCell = 100;

host::RasterImageRecord& SpeckledScan() {
  host::RasterImageRecord& page = sarvello::bench::BlankScan(kSide, kDpi);
  std::mt19937 random(5);
  std::bernoulli_distribution speck(0.002);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const int cx = x % kCell - kCell / 2;
      const int cy = y % kCell - kCell / 2;
      const bool ink =
          ((x / kCell + y / kCell) % 2 == 0) ? std::hypot(cx, cy) < 18 : std::abs(cx) < 6;
      if (ink == speck(random)) continue;  // a speck flips the pixel
      sarvello::bench::Ink(page, x, y);
    }
  }
  return page;
}

void CleanScan(benchmark::State& state, int (*command)(host::FuncStatus*)) {
  host::ResetHost();
  host::BindHostRecords(kelvra::Bound(), host::FontTableBinding::kNone);
  host::RasterImageRecord& scan = SpeckledScan();
  host::GetHostState().first_raster = &scan;
  host::FuncStatus status;
  sarvello::bench::TimeOverWholeScan(state, scan, 10, "the clean-up failed",
                                     [&] { return command(&status); });
}

void BM_NoiseCleaningScan3000(benchmark::State& state) { CleanScan(state, &HF_NoiseCleaning); }
BENCHMARK(BM_NoiseCleaningScan3000)->Unit(benchmark::kMillisecond);

void BM_HoleFillingScan3000(benchmark::State& state) { CleanScan(state, &HF_HoleFilling); }
BENCHMARK(BM_HoleFillingScan3000)->Unit(benchmark::kMillisecond);

/// Thinning the scan's strokes (bars 12 pixels wide, discs 36 across) to their skeletons.
void BM_ThinningScan3000(benchmark::State& state) {
  host::ResetHost();
  const host::RasterImageRecord& scan = SpeckledScan();
  constexpr std::int32_t kMargin = 8;
  kelvra::BitBlock block = kelvra::BitBlock::Blank(kSide + 2 * kMargin, scan.row_bytes + 2);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      if ((scan.bits[static_cast<std::size_t>(y) * scan.row_bytes + x / 8] & (0x80u >> (x % 8))) !=
          0) {
        block.Set(x + kMargin, y + kMargin, true);
      }
    }
  }
  for (auto _ : state) {
    kelvra::BitBlock work = block;
    benchmark::DoNotOptimize(kelvra::ThinImage(work, {}));
  }
}
BENCHMARK(BM_ThinningScan3000)->Unit(benchmark::kMillisecond);

}  // namespace
