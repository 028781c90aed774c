/*
 * Whole-buffer reads and writes that report a short transfer as failure and accept zero bytes even
 * on a null stream, plus a length found by seeking to the end and back.
 */
#include "standin/quenna/stream_bytes.h"

namespace standin::quenna {

bool ReadExactly(std::FILE* stream, std::size_t count, std::vector<std::uint8_t>& bytes) {
  bytes.resize(count);
  if (count == 0) return true;
  return stream && std::fread(bytes.data(), 1, count, stream) == count;
}

bool WriteAll(std::FILE* stream, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return true;
  return stream && std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}

std::optional<long> StreamLength(std::FILE* stream) {
  if (!stream) return std::nullopt;
  const long here = std::ftell(stream);
  if (here < 0 || std::fseek(stream, 0, SEEK_END) != 0) return std::nullopt;
  const long length = std::ftell(stream);
  // Seeks back before looking at the length, so a failed tell still restores the position.
  if (std::fseek(stream, here, SEEK_SET) != 0 || length < 0) return std::nullopt;
  return length;
}

}  // namespace standin::quenna
