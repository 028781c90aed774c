#pragma once
// The binary CAD stream as fixed ten-byte little-endian records over the whole file, read
// into memory so that component definitions can be revisited by position.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "host/geometry_types.h"

namespace tormid::cad {

inline constexpr std::size_t kRecordSize = 10;

struct CadRecord {
  std::array<std::uint8_t, kRecordSize> bytes{};

  /// 0 entity header, above 0 data, below 0 the end of the drawing.
  std::int16_t marker() const;
  bool IsHeader() const { return marker() == 0; }
  bool IsData() const { return marker() > 0; }
  bool IsEnd() const { return marker() < 0; }
  std::uint8_t type() const { return bytes[2]; }
  std::uint8_t layer() const { return bytes[3]; }
  std::uint8_t colour() const { return bytes[5]; }
  std::uint16_t count() const;
  /// A 32-bit float at a byte offset (2 or 6).
  float FloatAt(std::size_t offset) const;
};

/// 32-bit float at a byte offset of any block, little-endian.
float ReadFloat32(const std::uint8_t* bytes);

class RecordStream {
 public:
  /// Reads the whole stream; a read error leaves what was read before it.
  explicit RecordStream(std::FILE* file);

  bool AtEnd() const { return position_ >= bytes_.size(); }
  std::size_t position() const { return position_; }
  void Seek(std::size_t position) { position_ = std::min(position, bytes_.size()); }
  std::size_t size() const { return bytes_.size(); }
  const std::uint8_t* data() const { return bytes_.data(); }

  /// The next record; none (and the stream at its end) when fewer than ten bytes are left.
  std::optional<CadRecord> Next();

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

}  // namespace tormid::cad
