/*
 * Reads a file into memory once and hands it out as ten-byte records, so a caller can note
 * position(), Seek elsewhere and come back. Next copies one record and advances; the CadRecord
 * accessors decode fields from that copy.
 */
#include "tormid/exchange/cad_records/record_stream.h"

#include <bit>
#include <cstring>

namespace tormid::cad {

namespace {
constexpr std::size_t kReadChunk = 1 << 16;
}

// The cast brings back the sign: bytes FF FF join to 65535 and become -1, which IsEnd accepts.
std::int16_t CadRecord::marker() const {
  return static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
}

std::uint16_t CadRecord::count() const {
  return static_cast<std::uint16_t>(bytes[8] | (bytes[9] << 8));
}

float CadRecord::FloatAt(std::size_t offset) const { return ReadFloat32(bytes.data() + offset); }

float ReadFloat32(const std::uint8_t* bytes) {
  const std::uint32_t word =
      static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
      (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
  return std::bit_cast<float>(word);
}

RecordStream::RecordStream(std::FILE* file) {
  if (!file) return;
  std::vector<std::uint8_t> chunk(kReadChunk);
  for (;;) {
    const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file);
    bytes_.insert(bytes_.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    if (got < chunk.size()) break;
  }
}

std::optional<CadRecord> RecordStream::Next() {
  // The subtraction cannot wrap, since Seek and this method keep position_ at or below the size.
  if (bytes_.size() - position_ < kRecordSize) {
    position_ = bytes_.size();
    return std::nullopt;
  }
  CadRecord record;
  std::memcpy(record.bytes.data(), bytes_.data() + position_, kRecordSize);
  position_ += kRecordSize;
  return record;
}

}  // namespace tormid::cad
