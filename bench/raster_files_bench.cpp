// The image files of a page of 300 dpi text, 3000 x 2000 pixels: reading it from a grey PNG
// (each row stored less the row above, compressed by zlib as most writers do), and writing its
// bits as the picture's two-colour PNG.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "bench/scan_page.h"
#include "host/rovix.h"
#include "host/state.h"
#include "standin/rovix/image_files.h"
#include "standin/rovix/png_chunks.h"

namespace {

namespace png = standin::rovix::png;

/// The page as an eight-bit grey PNG, black where its bits are set.
std::vector<std::uint8_t> PagePng(const host::RasterImageRecord& page) {
  constexpr std::uint8_t kUpFilter = 2;
  const auto width = static_cast<std::size_t>(page.width);
  std::vector<std::uint8_t> grey(width * static_cast<std::size_t>(page.height));
  for (std::size_t y = 0; y < static_cast<std::size_t>(page.height); ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      const bool black = (page.bits[y * static_cast<std::size_t>(page.row_bytes) + x / 8] &
                          (0x80u >> (x % 8))) != 0;
      grey[y * width + x] = black ? 0 : 255;
    }
  }
  std::vector<std::uint8_t> raw;
  for (std::size_t y = 0; y < static_cast<std::size_t>(page.height); ++y) {
    raw.push_back(kUpFilter);
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint8_t above = y > 0 ? grey[(y - 1) * width + x] : 0;
      raw.push_back(static_cast<std::uint8_t>(grey[y * width + x] - above));
    }
  }
  std::vector<std::uint8_t> data(compressBound(static_cast<uLong>(raw.size())));
  uLongf size = static_cast<uLongf>(data.size());
  compress2(data.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION);
  data.resize(size);
  std::vector<std::uint8_t> header;
  png::PutBigEndian32(header, static_cast<std::uint32_t>(page.width));
  png::PutBigEndian32(header, static_cast<std::uint32_t>(page.height));
  header.insert(header.end(), {8, 0, 0, 0, 0});
  std::vector<std::uint8_t> file(png::kSignature.begin(), png::kSignature.end());
  png::AppendChunk(file, "IHDR", header);
  png::AppendChunk(file, "IDAT", data);
  png::AppendChunk(file, "IEND", {});
  return file;
}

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
