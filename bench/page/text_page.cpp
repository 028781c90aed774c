/*
 * Draws artificial scans into image records obtained from the host. A page's size, stride and
 * cleared bits must be in place before Ink sets pixels in it. TextPage lays out a grid of cells
 * and asks LetterInk, by geometry alone, which pixels of each are black, so every call gives the
 * same pixels. The grey bytes stay white throughout.
 */
#include "bench/page/text_page.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace sarvello::bench {

namespace {

/// Whether pixel (x, y) of a letter cell of the given size is ink, by the letter's shape.
bool LetterInk(int shape, double x, double y, double size) {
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
      // The stroke leans right towards the top: ten rows above the centre, its middle lies 4
      // pixels to the right.
      return std::abs((x - cx) - (cy - y) * 0.4) < stroke / 2 && y > 2 && y < size - 2;
    default:  // a disc with a hole off centre
      return r < size / 2 - 3 && std::hypot(x - cx - 4, y - cy + 3) > stroke;
  }
}

}  // namespace

host::RasterImageRecord& BlankScan(int side, double dpi) {
  host::RasterImageRecord& page = *host::NewRasterImage();
  page.width = side;
  page.height = side;
  page.row_bytes = (side + 7) / 8;
  page.resolution = dpi;
  page.bits.assign(static_cast<std::size_t>(page.row_bytes) * side, 0);
  page.grey.assign(static_cast<std::size_t>(side) * side, 255);
  return page;
}

void Ink(host::RasterImageRecord& page, int x, int y) {
  page.bits[static_cast<std::size_t>(y) * page.row_bytes + x / 8] |=
      static_cast<std::uint8_t>(0x80u >> (x % 8));
}

host::RasterImageRecord& TextPage() {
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
  // Two cells more than the letters leave a blank one at each side; 3000 / 42 is about 71.4
  // pixels.
  const double cell = static_cast<double>(kTextPageWidth) / (kLettersPerLine + 2);
  for (int line = 0; line < kLines; ++line) {
    for (int letter = 0; letter < kLettersPerLine; ++letter) {
      const int x0 = static_cast<int>((letter + 1) * cell);
      // Lines start 160 rows apart, from 40 to 1800, so the last ends within the page.
      const int y0 = 40 + line * (kTextPageHeight - 80) / kLines;
      // Rows cover the whole cell, past the letter's size of about 60.7, so the stems of shapes 1
      // and 2, which have no lower bound, run on below it.
      for (int y = 0; y < static_cast<int>(cell); ++y) {
        for (int x = 0; x < static_cast<int>(cell * 0.85); ++x) {
          // Half a pixel is added to test pixel centres; the 7 moves each line's sequence on by
          // two shapes.
          if (LetterInk(line * 7 + letter, x + 0.5, y + 0.5, cell * 0.85))
            Ink(page, x0 + x, y0 + y);
        }
      }
    }
  }
  return page;
}

}  // namespace sarvello::bench
