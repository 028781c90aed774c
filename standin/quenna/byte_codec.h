/*
 * Turns numbers and character arrays into bytes and back, whatever the machine's own byte order.
 * The writer stores no tags or lengths, so a reader has to take the same types in the same order
 * as they were put. A take that fails changes neither its target nor the reader's position.
 */
#pragma once
// Little-endian fields in byte strings: a writer that appends them and a reader that takes them
// in order and fails, rather than reading past the end, when the bytes run out.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

namespace standin::quenna {

class ByteWriter {
 public:
  template <class T>
  void Put(T value) {
    static_assert(std::is_arithmetic_v<T>);
    if constexpr (std::is_floating_point_v<T>) {
      // A floating type travels as the eight bytes of a double, so a float takes eight too; Take
      // narrows it back.
      Put(std::bit_cast<std::uint64_t>(static_cast<double>(value)));
    } else {
      using Unsigned = std::make_unsigned_t<T>;
      auto bits = static_cast<Unsigned>(value);
      for (std::size_t i = 0; i < sizeof(T); ++i) {
        // The low byte goes first: a 16-bit 0x1234 is appended as 0x34, then 0x12.
        bytes_.push_back(static_cast<std::uint8_t>(bits & 0xFFu));
        bits = static_cast<Unsigned>(bits >> 8);
      }
    }
  }
  void PutBytes(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  }
  template <std::size_t N>
  void PutChars(const std::array<char, N>& chars) {
    for (char c : chars) bytes_.push_back(static_cast<std::uint8_t>(c));
  }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  template <class T>
  bool Take(T& value) {
    static_assert(std::is_arithmetic_v<T>);
    if constexpr (std::is_floating_point_v<T>) {
      std::uint64_t bits = 0;
      if (!Take(bits)) return false;
      value = static_cast<T>(std::bit_cast<double>(bits));
      return true;
    } else {
      // The room left is compared rather than a sum; at_ never passes the size, so the subtraction
      // cannot wrap.
      if (bytes_.size() - at_ < sizeof(T)) return false;
      std::make_unsigned_t<T> bits = 0;
      for (std::size_t i = sizeof(T); i-- > 0;) {
        // Going from the last byte down, 0x34 0x12 gives 0x12 first and then 0x1234.
        bits = static_cast<std::make_unsigned_t<T>>((bits << 8) | bytes_[at_ + i]);
      }
      at_ += sizeof(T);
      value = static_cast<T>(bits);
      return true;
    }
  }
  template <std::size_t N>
  bool TakeChars(std::array<char, N>& chars) {
    if (bytes_.size() - at_ < N) return false;
    std::memcpy(chars.data(), bytes_.data() + at_, N);
    at_ += N;
    return true;
  }
  template <std::size_t N>
  bool TakeBytes(std::array<std::uint8_t, N>& out) {
    if (bytes_.size() - at_ < N) return false;
    std::memcpy(out.data(), bytes_.data() + at_, N);
    at_ += N;
    return true;
  }

 private:
  // A view, not a copy: the bytes have to outlive the reader.
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

}  // namespace standin::quenna
