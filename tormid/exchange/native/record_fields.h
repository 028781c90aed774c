#pragma once
// The fixed fields of a native record, read from its token buffer at their byte offsets: 64-bit
// IEEE doubles, 16-bit words and bytes, little-endian. A record is checked to hold a field before
// it is read; names stop at a zero byte, their stored length, the record's end and their field.

#include <bit>
#include <cstdint>
#include <span>
#include <string>

#include "host/geometry_types.h"
#include "host/quenna.h"

namespace tormid::native {

class RecordFields {
 public:
  explicit RecordFields(const host::TokenBuffer* buffer)
      : bytes_(buffer ? std::span<const std::uint8_t>(buffer->data)
                      : std::span<const std::uint8_t>()) {}

  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  /// True when the record holds every byte before `end`.
  bool Has(std::size_t end) const { return end <= bytes_.size(); }

  std::uint8_t Byte(std::size_t at) const { return bytes_[at]; }
  std::uint16_t Word(std::size_t at) const {
    return static_cast<std::uint16_t>(bytes_[at] | bytes_[at + 1] << 8);
  }
  std::int16_t SignedWord(std::size_t at) const { return static_cast<std::int16_t>(Word(at)); }
  double Double(std::size_t at) const {
    std::uint64_t bits = 0;
    for (std::size_t i = 8; i-- > 0;) bits = bits << 8 | bytes_[at + i];
    return std::bit_cast<double>(bits);
  }
  host::Point2D Point(std::size_t at) const { return {Double(at), Double(at + 8)}; }

  /// The characters from `at`, at most `length` and `max_length` of them, up to a zero byte.
  std::string Text(std::size_t at, std::size_t length, std::size_t max_length) const {
    std::string text;
    for (std::size_t i = at;
         i < bytes_.size() && text.size() < length && text.size() < max_length && bytes_[i] != 0;
         ++i) {
      text.push_back(static_cast<char>(bytes_[i]));
    }
    return text;
  }
  /// A name stored as its length word at `at` and its characters after it.
  std::string Name(std::size_t at, std::size_t max_length) const {
    if (!Has(at + 2)) return {};
    return Text(at + 2, Word(at), max_length);
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

}  // namespace tormid::native
