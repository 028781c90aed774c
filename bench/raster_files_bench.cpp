// The image files of a page of 300 dpi text, 3000 x 2000 pixels: reading it from a grey PNG
// (each row stored less the row above, compressed by zlib as most writers do), and writing its
// bits as the picture's two-colour PNG.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/page/page_files.h"
#include "bench/page/text_page.h"
#include "host/rovix.h"
#include "host/state.h"
#include "standin/rovix/image_files.h"

namespace {

using sarvello::bench::PagePng;

void BM_ReadTextPagePng(benchmark::State& state) {
  host::ResetHost();
  const std::vector<std::uint8_t> file = PagePng(sarvello::bench::TextPage());
  for (auto _ : state) {
    auto image = standin::rovix::DecodePng(file);
    if (!image) state.SkipWithError("the page did not read");
    benchmark::DoNotOptimize(image);
  }
}
BENCHMARK(BM_ReadTextPagePng)->Unit(benchmark::kMillisecond);

void BM_WriteTextPagePictureRaster(benchmark::State& state) {
  host::ResetHost();
  const host::RasterImageRecord& page = sarvello::bench::TextPage();
  for (auto _ : state) {
    auto file = standin::rovix::EncodeBlackOnTransparentPng(page.width, page.height, page.row_bytes,
                                                            page.bits);
    if (file.empty()) state.SkipWithError("the raster was not written");
    benchmark::DoNotOptimize(file);
  }
}
BENCHMARK(BM_WriteTextPagePictureRaster)->Unit(benchmark::kMillisecond);

}  // namespace
