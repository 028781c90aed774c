#pragma once
// Scans for the tracing benchmarks: a white page of pixels as the host makes an image, its ink
// set pixel by pixel, a page of 300 dpi text, and a box command timed over the whole page,
// undone between runs.

#include <benchmark/benchmark.h>

#include <cmath>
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

inline constexpr int kTextPageWidth = 3000;
inline constexpr int kTextPageHeight = 2000;
inline constexpr double kTextPageDpi = 300.0;

/// Whether pixel (x, y) of a letter cell of the given size is ink, by the letter's shape.
inline bool LetterInk(int shape, double x, double y, double size) {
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

/// A page of 3000 x 2000 pixels at 300 dpi, its top-left corner at the origin, with twelve
/// lines of forty letter-like shapes (rings, bowls, stems and slanted strokes) in its bits and
/// white grey bytes; not yet chained into the drawing.
inline host::RasterImageRecord& TextPage() {
  constexpr int kLines = 12;
  constexpr int kLettersPerLine = 40;
  host::RasterImageRecord& page = *host::NewRasterImage();
  page.width = kTextPageWidth;
  page.height = kTextPageHeight;
  page.row_bytes = (kTextPageWidth + 7) / 8;
  page.resolution = kTextPageDpi;
  page.origin = {0, 0};
  page.bits.assign(static_cast<std::size_t>(page.row_bytes) * kTextPageHeight, 0);
  page.grey.assign(static_cast<std::size_t>(kTextPageWidth) * kTextPageHeight, 255);
  const double cell = static_cast<double>(kTextPageWidth) / (kLettersPerLine + 2);
  for (int line = 0; line < kLines; ++line) {
    for (int letter = 0; letter < kLettersPerLine; ++letter) {
      const int x0 = static_cast<int>((letter + 1) * cell);
      const int y0 = 40 + line * (kTextPageHeight - 80) / kLines;
      for (int y = 0; y < static_cast<int>(cell); ++y) {
        for (int x = 0; x < static_cast<int>(cell * 0.85); ++x) {
          if (LetterInk(line * 7 + letter, x + 0.5, y + 0.5, cell * 0.85))
            Ink(page, x0 + x, y0 + y);
        }
      }
    }
  }
  return page;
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
