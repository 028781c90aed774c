#include "standin/rovix/row_deflate.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "standin/rovix/deflate_codes.h"

namespace standin::rovix {

namespace {

using deflate::kLongestString;
using deflate::kShortestString;

/// A code as it is written: its bits lowest first, and how many there are.
struct Code {
  std::uint32_t bits = 0;
  int count = 0;
};

constexpr std::uint32_t Reversed(std::uint32_t code, int count) {
  std::uint32_t reversed = 0;
  for (int k = 0; k < count; ++k) reversed |= ((code >> k) & 1u) << (count - 1 - k);
  return reversed;
}

/// The fixed code of each literal and length symbol.
constexpr std::array<Code, 288> kFixedCodes = [] {
  std::array<Code, 288> codes{};
  // Within each range the codes count up from the range's first code.
  constexpr std::array<std::uint32_t, 4> kFirstCodes = {0x30, 0x190, 0x00, 0xC0};
  int from = 0;
  for (std::size_t range = 0; range < kFirstCodes.size(); ++range) {
    const int count = deflate::kFixedCodeLengths[range];
    for (int symbol = from; symbol < deflate::kFixedCodeEnds[range]; ++symbol) {
      codes[static_cast<std::size_t>(symbol)] = {
          Reversed(kFirstCodes[range] + static_cast<std::uint32_t>(symbol - from), count), count};
    }
    from = deflate::kFixedCodeEnds[range];
  }
  return codes;
}();

/// The code and extra bits of each string length, 3 to 258.
constexpr std::array<Code, kLongestString + 1> kLengthCodes = [] {
  std::array<Code, kLongestString + 1> codes{};
  std::size_t symbol = 0;
  for (std::size_t length = kShortestString; length <= kLongestString; ++length) {
    while (symbol + 1 < deflate::kLengthSymbols && deflate::kLengthBase[symbol + 1] <= length) {
      ++symbol;
    }
    const Code code = kFixedCodes[deflate::kFirstLengthSymbol + symbol];
    const auto extra = static_cast<std::uint32_t>(length - deflate::kLengthBase[symbol]);
    codes[length] = {code.bits | extra << code.count, code.count + deflate::kLengthExtra[symbol]};
  }
  return codes;
}();

/// The code and extra bits of a distance, 1 to 32768.
Code DistanceCode(std::size_t distance) {
  int symbol = 0;
  while (symbol + 1 < deflate::kDistanceSymbols &&
         deflate::kDistanceBase[static_cast<std::size_t>(symbol) + 1] <= distance) {
    ++symbol;
  }
  const auto extra = static_cast<std::uint32_t>(
      distance - deflate::kDistanceBase[static_cast<std::size_t>(symbol)]);
  const std::uint32_t code =
      Reversed(static_cast<std::uint32_t>(symbol), deflate::kFixedDistanceBits);
  return {code | extra << deflate::kFixedDistanceBits,
          deflate::kFixedDistanceBits + deflate::kDistanceExtra[static_cast<std::size_t>(symbol)]};
}

/// Bits written lowest first into bytes.
class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  void Put(Code code) {
    bits_ |= static_cast<std::uint64_t>(code.bits) << count_;
    count_ += code.count;
    constexpr int kWordBits = 32;
    if (count_ >= kWordBits) {
      for (int k = 0; k < kWordBits; k += 8) out_.push_back(static_cast<std::uint8_t>(bits_ >> k));
      bits_ >>= kWordBits;
      count_ -= kWordBits;
    }
  }

  /// Writes the last bits, the rest of their byte clear.
  void Finish() {
    for (; count_ > 0; count_ -= 8, bits_ >>= 8) out_.push_back(static_cast<std::uint8_t>(bits_));
    count_ = 0;
  }

 private:
  std::vector<std::uint8_t>& out_;
  std::uint64_t bits_ = 0;
  int count_ = 0;
};

/// How many bytes from `at` on equal those `distance` before them, up to `most`.
std::size_t RepeatLength(const std::uint8_t* at, std::size_t distance, std::size_t most) {
  std::size_t length = 0;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::size_t kWord = 8;
    for (; length + kWord <= most; length += kWord) {
      std::uint64_t here = 0;
      std::uint64_t before = 0;
      std::memcpy(&here, at + length, kWord);
      std::memcpy(&before, at + length - distance, kWord);
      if (here != before)
        return length + static_cast<std::size_t>(std::countr_zero(here ^ before)) / 8;
    }
  }
  while (length < most && at[length] == at[length - distance]) ++length;
  return length;
}

}  // namespace

std::vector<std::uint8_t> DeflateRows(std::span<const std::uint8_t> data, std::size_t stride) {
  // A zlib header (deflate, a window of 32 KB, the fastest level) and one final block of the
  // fixed codes.
  std::vector<std::uint8_t> out = {0x78, 0x01};
  out.reserve(data.size() / 4 + 16);
  BitWriter writer(out);
  constexpr Code kFinalFixedBlock = {0b011, 3};
  writer.Put(kFinalFixedBlock);
  const bool above_in_window = stride > 0 && stride <= deflate::kLargestWindow;
  const Code above = above_in_window ? DistanceCode(stride) : Code{};
  const Code before = DistanceCode(1);
  const std::size_t size = data.size();
  for (std::size_t at = 0; at < size;) {
    const std::size_t most = std::min(kLongestString, size - at);
    if (above_in_window && at >= stride) {
      const std::size_t length = RepeatLength(data.data() + at, stride, most);
      if (length >= kShortestString) {
        writer.Put(kLengthCodes[length]);
        writer.Put(above);
        at += length;
        continue;
      }
    }
    if (at >= 1) {
      const std::size_t length = RepeatLength(data.data() + at, 1, most);
      if (length >= kShortestString) {
        writer.Put(kLengthCodes[length]);
        writer.Put(before);
        at += length;
        continue;
      }
    }
    writer.Put(kFixedCodes[data[at]]);
    ++at;
  }
  writer.Put(kFixedCodes[deflate::kEndOfBlock]);
  writer.Finish();
  const auto adler =
      static_cast<std::uint32_t>(adler32_z(adler32_z(0, nullptr, 0), data.data(), data.size()));
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(adler >> shift));
  return out;
}

}  // namespace standin::rovix
