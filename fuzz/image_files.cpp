// Feeds arbitrary bytes to the image readers: as a file of its own, and as the image data of a
// grey PNG whose size and depth the first three bytes give, its chunks framed and checked as a
// writer makes them, so that the bytes reach the inflater.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "standin/rovix/image_files.h"

namespace {

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data,
              std::size_t size) {
  PutBigEndian(out, static_cast<std::uint32_t>(size));
  const std::size_t type_at = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  const uLong crc = crc32(0, out.data() + type_at, static_cast<uInt>(4 + size));
  PutBigEndian(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> file(data, data + size);
  (void)standin::rovix::DecodePng(file);
  (void)standin::rovix::DecodeBmp(file);
  if (size < 3) return 0;
  const std::uint32_t width = 1 + data[0];
  const std::uint32_t height = 1 + data[1];
  const std::uint8_t depth = (data[2] & 1) != 0 ? 8 : 1;
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutBigEndian(header, width);
  PutBigEndian(header, height);
  header.insert(header.end(), {depth, 0, 0, 0, 0});
  PutChunk(png, "IHDR", header.data(), header.size());
  PutChunk(png, "IDAT", data + 3, size - 3);
  PutChunk(png, "IEND", nullptr, 0);
  (void)standin::rovix::DecodePng(png);
  return 0;
}
