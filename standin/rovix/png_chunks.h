#pragma once
// The frame of a PNG file: its signature, and chunks of a big-endian length, a type of four
// letters, the data and a CRC-32 of the type and data.

#include <zlib.h>

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace standin::rovix::png {

inline constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P',  'N',  'G',
                                                           '\r', '\n', 0x1A, '\n'};
inline constexpr std::size_t kTypeBytes = 4;

inline void PutBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

/// The CRC of a chunk whose type starts at `type`, its data following.
inline std::uint32_t ChunkCrc(const std::uint8_t* type, std::size_t data_bytes) {
  return static_cast<std::uint32_t>(crc32_z(0, type, kTypeBytes + data_bytes));
}

/// Appends a chunk of `type` (four letters) and `data`.
inline void AppendChunk(std::vector<std::uint8_t>& out, std::string_view type,
                        std::span<const std::uint8_t> data) {
  PutBigEndian32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t type_at = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  PutBigEndian32(out, ChunkCrc(out.data() + type_at, data.size()));
}

}  // namespace standin::rovix::png
