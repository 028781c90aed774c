#pragma once
// Scans for the tracing benchmarks: a white page of pixels as the host makes an image, its ink
// set pixel by pixel, and a box command timed over the whole page, undone between runs.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

#include "host/point_input.h"
#include "host/rovix.h"
#include "host/state.h"

namespace sarvello::bench {

/// A white page of side x side pixels at `dpi`, not yet chained into the drawing.
inline host::RasterImageRecord& BlankScan(int side, double dpi) {
  host::RasterImageRecord& page = *host::NewRasterImage();
  page.width = side;
  page.height = side;
  page.row_bytes = (side + 7) / 8;
  page.resolution = dpi;
  page.bits.assign(static_cast<std::size_t>(page.row_bytes) * side, 0);
  page.grey.assign(static_cast<std::size_t>(side) * side, 255);
  return page;
}

/// Inks the pixel at column x of row y.
inline void Ink(host::RasterImageRecord& page, int x, int y) {
  page.bits[static_cast<std::size_t>(y) * page.row_bytes + x / 8] |=
      static_cast<std::uint8_t>(0x80u >> (x % 8));
}

/// Times `command` over a box an inch wider than the page all round, its top-left corner at the
/// origin, as one command each run; a result other than `done` fails the benchmark with
/// `failure`. The work is undone between runs, off the clock.
template <class Command>
void TimeOverWholeScan(benchmark::State& state, const host::RasterImageRecord& page, int done,
                       const char* failure, Command&& command) {
  for (auto _ : state) {
    host::UserInput corner;
    corner.point = {-1, 1};
    host::QueueInput(corner);
    corner.point = {page.width / page.resolution + 1, -page.height / page.resolution - 1};
    host::QueueInput(corner);
    host::BeginCommand();
    const int result = command();
    host::EndCommand(result == done);
    if (result != done) state.SkipWithError(failure);
    state.PauseTiming();
    host::Undo();
    state.ResumeTiming();
  }
}

}  // namespace sarvello::bench
