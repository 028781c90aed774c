/*
 * Turns a page of packed bits, eight pixels to a byte with the leftmost in the high bit, into the
 * bytes of three image formats, all built in memory. The PNG widens each bit to a grey byte before
 * filtering and compressing, while the PBM and BMP copy the packed rows unchanged because they
 * share that bit order. The writers read the page's bits and leave its grey bytes alone. They step
 * through the source by row_bytes, so its stride may be wider than the pixels need.
 */
#include "bench/page/page_files.h"

#include <zlib.h>

#include <cmath>
#include <cstddef>
#include <string>

#include "standin/rovix/png_chunks.h"

namespace sarvello::bench {

namespace {

namespace png = standin::rovix::png;

// Pixel 10 of a row is byte 1 under the mask 0x80 >> 2, which is 0x20. The pixel must lie inside
// the page.
bool IsInk(const host::RasterImageRecord& page, std::size_t x, std::size_t y) {
  return (page.bits[y * static_cast<std::size_t>(page.row_bytes) + x / 8] & (0x80u >> (x % 8))) !=
         0;
}

// Low byte first, so 62 in four bytes is 3E 00 00 00; bytes may be at most 4, the width of value.
void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) out.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
}

}  // namespace

std::vector<std::uint8_t> PagePng(const host::RasterImageRecord& page) {
  constexpr std::uint8_t kUpFilter = 2;
  constexpr std::uint8_t kGreyDepth = 8;
  const auto width = static_cast<std::size_t>(page.width);
  const auto height = static_cast<std::size_t>(page.height);
  std::vector<std::uint8_t> grey(width * height);
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) grey[y * width + x] = IsInk(page, x, y) ? 0 : 255;
  }
  std::vector<std::uint8_t> raw;
  raw.reserve((width + 1) * height);
  for (std::size_t y = 0; y < height; ++y) {
    raw.push_back(kUpFilter);
    for (std::size_t x = 0; x < width; ++x) {
      // The filter takes the row above the first as zeros.
      const std::uint8_t above = y > 0 ? grey[(y - 1) * width + x] : 0;
      // The difference wraps modulo 256, as the filter expects: black under white is 0 - 255,
      // stored as 1.
      raw.push_back(static_cast<std::uint8_t>(grey[y * width + x] - above));
    }
  }
  // compressBound gives the worst case, so the output fits; size goes in as the capacity and comes
  // back as the length used.
  std::vector<std::uint8_t> data(compressBound(static_cast<uLong>(raw.size())));
  uLongf size = static_cast<uLongf>(data.size());
  compress2(data.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION);
  data.resize(size);
  std::vector<std::uint8_t> header;
  png::PutBigEndian32(header, static_cast<std::uint32_t>(page.width));
  png::PutBigEndian32(header, static_cast<std::uint32_t>(page.height));
  // The zeros are grey colour, deflate, the standard filter set and no interlacing.
  header.insert(header.end(), {kGreyDepth, 0, 0, 0, 0});
  std::vector<std::uint8_t> file(png::kSignature.begin(), png::kSignature.end());
  png::AppendChunk(file, "IHDR", header);
  png::AppendChunk(file, "IDAT", data);
  png::AppendChunk(file, "IEND", {});
  return file;
}

std::vector<std::uint8_t> PagePbm(const host::RasterImageRecord& page) {
  // A PBM row is the page's row of bits, one for black, padded to whole bytes.
  const std::string header =
      "P4\n" + std::to_string(page.width) + " " + std::to_string(page.height) + "\n";
  std::vector<std::uint8_t> file(header.begin(), header.end());
  const auto row_bytes = static_cast<std::size_t>(page.width + 7) / 8;
  for (std::size_t y = 0; y < static_cast<std::size_t>(page.height); ++y) {
    const auto row = page.bits.begin() + static_cast<std::ptrdiff_t>(y * page.row_bytes);
    file.insert(file.end(), row, row + static_cast<std::ptrdiff_t>(row_bytes));
  }
  return file;
}

std::vector<std::uint8_t> PageBmp(const host::RasterImageRecord& page) {
  constexpr std::uint32_t kFileHeaderBytes = 14;
  constexpr std::uint32_t kInfoHeaderBytes = 40;
  constexpr std::uint32_t kPaletteBytes = 2 * 4;
  constexpr std::uint32_t kPixelsAt = kFileHeaderBytes + kInfoHeaderBytes + kPaletteBytes;
  constexpr double kInchesPerMetre = 1000.0 / 25.4;
  // BMP rows fill whole four-byte words: 3000 pixels take 94 words, 376 bytes, against 375 packed.
  const auto row_bytes = static_cast<std::uint32_t>((page.width + 31) / 32 * 4);
  const auto height = static_cast<std::uint32_t>(page.height);
  const auto dots_per_metre =
      static_cast<std::uint32_t>(std::lround(page.resolution * kInchesPerMetre));
  std::vector<std::uint8_t> file{'B', 'M'};
  PutLittleEndian(file, kPixelsAt + row_bytes * height, 4);
  PutLittleEndian(file, 0, 4);
  PutLittleEndian(file, kPixelsAt, 4);
  PutLittleEndian(file, kInfoHeaderBytes, 4);
  PutLittleEndian(file, static_cast<std::uint32_t>(page.width), 4);
  // A positive height means that rows are stored from the bottom up, which the loop below must
  // match.
  PutLittleEndian(file, height, 4);
  PutLittleEndian(file, 1, 2);  // planes
  PutLittleEndian(file, 1, 2);  // bits a pixel
  PutLittleEndian(file, 0, 4);  // not compressed
  PutLittleEndian(file, row_bytes * height, 4);
  PutLittleEndian(file, dots_per_metre, 4);
  PutLittleEndian(file, dots_per_metre, 4);
  PutLittleEndian(file, 2, 4);  // colours used
  PutLittleEndian(file, 0, 4);
  PutLittleEndian(file, 0x00FFFFFFu, 4);  // index 0 white
  PutLittleEndian(file, 0x00000000u, 4);  // index 1 black
  const auto page_row_bytes = static_cast<std::size_t>(page.width + 7) / 8;
  // Testing before the decrement lets the unsigned y reach row 0 and stop.
  for (std::size_t y = height; y-- > 0;) {
    const auto row = page.bits.begin() + static_cast<std::ptrdiff_t>(y * page.row_bytes);
    file.insert(file.end(), row, row + static_cast<std::ptrdiff_t>(page_row_bytes));
    file.resize(file.size() + (row_bytes - page_row_bytes), 0);
  }
  return file;
}

}  // namespace sarvello::bench
