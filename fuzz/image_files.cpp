// Feeds arbitrary bytes to the image readers: as a file of its own, and as the image data of a
// grey PNG whose size and depth the first three bytes give, its chunks framed and checked as a
// writer makes them, so that the bytes get past the chunks' checks to the rows' decompression
// and conversion.
#include <cstdint>
#include <span>
#include <vector>

#include "standin/rovix/image_files.h"
#include "standin/rovix/png_chunks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace png = standin::rovix::png;
  const std::vector<std::uint8_t> file(data, data + size);
  (void)standin::rovix::DecodePng(file);
  (void)standin::rovix::DecodeBmp(file);
  if (size < 3) return 0;
  const std::uint32_t width = 1 + data[0];
  const std::uint32_t height = 1 + data[1];
  const std::uint8_t depth = (data[2] & 1) != 0 ? 8 : 1;
  std::vector<std::uint8_t> header;
  png::PutBigEndian32(header, width);
  png::PutBigEndian32(header, height);
  header.insert(header.end(), {depth, 0, 0, 0, 0});
  std::vector<std::uint8_t> wrapped(png::kSignature.begin(), png::kSignature.end());
  png::AppendChunk(wrapped, "IHDR", header);
  png::AppendChunk(wrapped, "IDAT", std::span<const std::uint8_t>(data + 3, size - 3));
  png::AppendChunk(wrapped, "IEND", {});
  (void)standin::rovix::DecodePng(wrapped);
  return 0;
}
