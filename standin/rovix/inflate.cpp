#include "standin/rovix/inflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include "standin/rovix/deflate_codes.h"

namespace standin::rovix {

namespace {

constexpr int kMaxCodeBits = 15;
// Codes of at most this many bits are found by one look-up; longer ones, which are rare, are
// found by counting through the code lengths.
constexpr int kFastBits = 10;
constexpr std::size_t kFastEntries = std::size_t{1} << kFastBits;
constexpr std::size_t kMaxSymbols = 288;

using deflate::kDistanceBase;
using deflate::kDistanceExtra;
using deflate::kDistanceSymbols;
using deflate::kEndOfBlock;
using deflate::kFirstLengthSymbol;
using deflate::kLengthBase;
using deflate::kLengthExtra;
using deflate::kLengthSymbols;
constexpr int kMaxLiteralLengthCodes = 286;
constexpr int kMaxDistanceCodes = 30;
constexpr int kCodeLengthSymbols = 19;

// The order in which a dynamic block gives the lengths of the code-length code.
constexpr std::array<std::uint8_t, kCodeLengthSymbols> kCodeLengthOrder = {
    16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
// Code-length symbols 16 to 18: repeat the last length, or a zero, this many times and more.
constexpr int kRepeatPrevious = 16;
constexpr int kRepeatZeros = 17;
constexpr int kRepeatManyZeros = 18;

/// A canonical Huffman code, decoded from bits read lowest first.
class HuffmanCode {
 public:
  enum class Use { kCodeLengths, kSymbols };

  /// False for lengths that over-subscribe the code, or leave it incomplete other than with a
  /// single one-bit code (the code-length code must be complete).
  bool Build(const std::uint8_t* lengths, std::size_t count, Use use) {
    counts_.fill(0);
    for (std::size_t s = 0; s < count; ++s) ++counts_[lengths[s]];
    if (counts_[0] == count) {
      // No codes at all: whatever is read fails to decode.
      fast_.fill({});
      return use == Use::kSymbols;
    }
    int longest = kMaxCodeBits;
    while (counts_[static_cast<std::size_t>(longest)] == 0) --longest;
    int left = 1;
    for (int length = 1; length <= kMaxCodeBits; ++length) {
      left = 2 * left - counts_[static_cast<std::size_t>(length)];
      if (left < 0) return false;
    }
    if (left > 0 && (use == Use::kCodeLengths || longest != 1)) return false;
    std::array<std::uint16_t, kMaxCodeBits + 2> offsets{};
    for (int length = 1; length <= kMaxCodeBits; ++length) {
      offsets[static_cast<std::size_t>(length) + 1] = static_cast<std::uint16_t>(
          offsets[static_cast<std::size_t>(length)] + counts_[static_cast<std::size_t>(length)]);
    }
    for (std::size_t s = 0; s < count; ++s) {
      if (lengths[s] != 0) sorted_[offsets[lengths[s]]++] = static_cast<std::uint16_t>(s);
    }
    // Each short code fills every entry whose low bits are the code, read in stream order.
    fast_.fill({});
    unsigned code = 0;
    std::size_t index = 0;
    for (int length = 1; length <= kFastBits; ++length) {
      for (unsigned k = 0; k < counts_[static_cast<std::size_t>(length)]; ++k, ++code, ++index) {
        const unsigned reversed = Reversed(code, length);
        for (std::size_t entry = reversed; entry < kFastEntries; entry += std::size_t{1} << length)
          fast_[entry] = {sorted_[index], static_cast<std::uint8_t>(length)};
      }
      code <<= 1;
    }
    return true;
  }

  /// The symbol whose code starts the bits, and the code's length in `used`; -1 when none does.
  int Decode(std::uint64_t bits, int& used) const {
    const FastEntry entry = fast_[bits & (kFastEntries - 1)];
    if (entry.length != 0) {
      used = entry.length;
      return entry.symbol;
    }
    int code = 0;
    int first = 0;
    int index = 0;
    for (int length = 1; length <= kMaxCodeBits; ++length) {
      code |= static_cast<int>((bits >> (length - 1)) & 1u);
      const int count = counts_[static_cast<std::size_t>(length)];
      if (code - count < first) {
        used = length;
        return sorted_[static_cast<std::size_t>(index + code - first)];
      }
      index += count;
      first = (first + count) << 1;
      code <<= 1;
    }
    return -1;
  }

 private:
  struct FastEntry {
    std::uint16_t symbol = 0;
    std::uint8_t length = 0;  // 0 where no code of at most kFastBits bits matches
  };

  static unsigned Reversed(unsigned code, int length) {
    unsigned reversed = 0;
    for (int k = 0; k < length; ++k) reversed |= ((code >> k) & 1u) << (length - 1 - k);
    return reversed;
  }

  std::array<FastEntry, kFastEntries> fast_{};
  std::array<std::uint16_t, kMaxCodeBits + 1> counts_{};
  std::array<std::uint16_t, kMaxSymbols> sorted_{};
};

/// The codes of a block of fixed codes, made once.
struct FixedCodes {
  HuffmanCode literals;
  HuffmanCode distances;
  FixedCodes() {
    std::array<std::uint8_t, kMaxSymbols> lengths{};
    int from = 0;
    for (std::size_t range = 0; range < std::size(deflate::kFixedCodeEnds); ++range) {
      std::fill(lengths.begin() + from, lengths.begin() + deflate::kFixedCodeEnds[range],
                static_cast<std::uint8_t>(deflate::kFixedCodeLengths[range]));
      from = deflate::kFixedCodeEnds[range];
    }
    literals.Build(lengths.data(), lengths.size(), HuffmanCode::Use::kSymbols);
    constexpr std::size_t kFixedDistanceCodes = 32;
    lengths.fill(deflate::kFixedDistanceBits);
    distances.Build(lengths.data(), kFixedDistanceCodes, HuffmanCode::Use::kSymbols);
  }
};

/// The deflate data, read lowest bit first.
class BitReader {
 public:
  explicit BitReader(std::span<const std::uint8_t> bytes)
      : at_(bytes.data()), end_(bytes.data() + bytes.size()) {}

  /// Loads bits until at least 56 are held or the input is spent.
  void Refill() {
    constexpr int kWordBits = 64;
    if (std::endian::native == std::endian::little && end_ - at_ >= 8) {
      // Loading the whole next word takes in the bytes that fit; the bits of a byte only partly
      // taken are loaded again next time, to the same value.
      std::uint64_t word = 0;
      std::memcpy(&word, at_, sizeof word);
      bits_ |= word << have_;
      at_ += (kWordBits - 1 - have_) >> 3;
      have_ |= kWordBits - 8;
      return;
    }
    while (have_ <= kWordBits - 8 && at_ < end_) {
      bits_ |= static_cast<std::uint64_t>(*at_++) << have_;
      have_ += 8;
    }
  }

  std::uint64_t bits() const { return bits_; }
  int have() const { return have_; }

  /// Drops `count` bits, at most those held.
  void Drop(int count) {
    bits_ >>= count;
    have_ -= count;
  }

  /// The next `count` bits (at most 32) as a number; false when the input ends first.
  bool Take(int count, unsigned& value) {
    if (count > have_) {
      Refill();
      if (count > have_) return false;
    }
    value = static_cast<unsigned>(bits_ & ((std::uint64_t{1} << count) - 1));
    Drop(count);
    return true;
  }

  void AlignToByte() { Drop(have_ & 7); }

  /// Copies `count` bytes after a byte alignment; false when the input ends first.
  bool CopyBytes(std::uint8_t* to, std::size_t count) {
    unsigned byte = 0;
    for (; count > 0 && have_ >= 8; --count) {
      Take(8, byte);
      *to++ = static_cast<std::uint8_t>(byte);
    }
    if (count == 0) return true;
    // The bits held are spent: what lies beyond them is read from the bytes themselves.
    bits_ = 0;
    if (static_cast<std::size_t>(end_ - at_) < count) return false;
    std::memcpy(to, at_, count);
    at_ += count;
    return true;
  }

  /// True when every byte has been read.
  bool Spent() const { return have_ == 0 && at_ == end_; }

 private:
  const std::uint8_t* at_;
  const std::uint8_t* end_;
  std::uint64_t bits_ = 0;
  int have_ = 0;
};

class Inflater {
 public:
  Inflater(std::span<const std::uint8_t> data, std::span<std::uint8_t> out, std::size_t window)
      : in_(data), out_(out.data()), size_(out.size()), window_(window) {}

  /// Inflates every block; false when one is damaged or the output does not fit exactly.
  bool Blocks() {
    constexpr unsigned kStored = 0;
    constexpr unsigned kFixed = 1;
    constexpr unsigned kDynamic = 2;
    unsigned last = 0;
    do {
      unsigned type = 0;
      if (!in_.Take(1, last) || !in_.Take(2, type)) return false;
      bool ok = false;
      if (type == kStored) {
        ok = Stored();
      } else if (type == kFixed) {
        static const FixedCodes fixed;
        ok = Codes(fixed.literals, fixed.distances);
      } else if (type == kDynamic) {
        ok = Dynamic();
      }
      if (!ok) return false;
    } while (last == 0);
    return at_ == size_;
  }

  BitReader& input() { return in_; }

 private:
  bool Stored() {
    constexpr unsigned kLengthCheck = 0xFFFF;
    in_.AlignToByte();
    unsigned length = 0;
    unsigned check = 0;
    if (!in_.Take(16, length) || !in_.Take(16, check) || (length ^ check) != kLengthCheck ||
        length > size_ - at_) {
      return false;
    }
    if (!in_.CopyBytes(out_ + at_, length)) return false;
    at_ += length;
    return true;
  }

  bool Dynamic() {
    constexpr int kLiteralCountBits = 5;
    constexpr int kDistanceCountBits = 5;
    constexpr int kCodeLengthCountBits = 4;
    constexpr int kCodeLengthBits = 3;
    unsigned literal_count = 0;
    unsigned distance_count = 0;
    unsigned code_length_count = 0;
    if (!in_.Take(kLiteralCountBits, literal_count) ||
        !in_.Take(kDistanceCountBits, distance_count) ||
        !in_.Take(kCodeLengthCountBits, code_length_count)) {
      return false;
    }
    literal_count += kFirstLengthSymbol;
    distance_count += 1;
    code_length_count += 4;
    if (literal_count > kMaxLiteralLengthCodes || distance_count > kMaxDistanceCodes) return false;
    std::array<std::uint8_t, kCodeLengthSymbols> code_lengths{};
    for (unsigned k = 0; k < code_length_count; ++k) {
      unsigned length = 0;
      if (!in_.Take(kCodeLengthBits, length)) return false;
      code_lengths[kCodeLengthOrder[k]] = static_cast<std::uint8_t>(length);
    }
    HuffmanCode& length_code = literals_;  // built again below, once the lengths are read
    if (!length_code.Build(code_lengths.data(), code_lengths.size(),
                           HuffmanCode::Use::kCodeLengths)) {
      return false;
    }
    std::array<std::uint8_t, kMaxLiteralLengthCodes + kMaxDistanceCodes> lengths{};
    const std::size_t total = literal_count + distance_count;
    for (std::size_t n = 0; n < total;) {
      in_.Refill();
      int used = 0;
      const int symbol = length_code.Decode(in_.bits(), used);
      if (symbol < 0 || used > in_.have()) return false;
      in_.Drop(used);
      if (symbol < kRepeatPrevious) {
        lengths[n++] = static_cast<std::uint8_t>(symbol);
        continue;
      }
      unsigned repeat = 0;
      std::uint8_t value = 0;
      if (symbol == kRepeatPrevious) {
        if (n == 0 || !in_.Take(2, repeat)) return false;
        repeat += 3;
        value = lengths[n - 1];
      } else if (symbol == kRepeatZeros) {
        if (!in_.Take(3, repeat)) return false;
        repeat += 3;
      } else if (symbol == kRepeatManyZeros) {
        if (!in_.Take(7, repeat)) return false;
        repeat += 11;
      } else {
        return false;
      }
      if (repeat > total - n) return false;
      std::fill_n(lengths.begin() + static_cast<std::ptrdiff_t>(n), repeat, value);
      n += repeat;
    }
    if (lengths[kEndOfBlock] == 0) return false;
    if (!literals_.Build(lengths.data(), literal_count, HuffmanCode::Use::kSymbols) ||
        !distances_.Build(lengths.data() + literal_count, distance_count,
                          HuffmanCode::Use::kSymbols)) {
      return false;
    }
    return Codes(literals_, distances_);
  }

  /// The literals and strings of one block, up to its end code.
  bool Codes(const HuffmanCode& literals, const HuffmanCode& distances) {
    for (;;) {
      in_.Refill();
      int used = 0;
      int symbol = literals.Decode(in_.bits(), used);
      if (symbol < 0 || used > in_.have()) return false;
      in_.Drop(used);
      if (symbol < kEndOfBlock) {
        if (at_ == size_) return false;
        out_[at_++] = static_cast<std::uint8_t>(symbol);
        continue;
      }
      if (symbol == kEndOfBlock) return true;
      symbol -= kFirstLengthSymbol;
      if (symbol >= kLengthSymbols) return false;
      unsigned extra = 0;
      if (!in_.Take(kLengthExtra[static_cast<std::size_t>(symbol)], extra)) return false;
      const std::size_t length = kLengthBase[static_cast<std::size_t>(symbol)] + extra;
      in_.Refill();
      symbol = distances.Decode(in_.bits(), used);
      if (symbol < 0 || used > in_.have() || symbol >= kDistanceSymbols) return false;
      in_.Drop(used);
      if (!in_.Take(kDistanceExtra[static_cast<std::size_t>(symbol)], extra)) return false;
      const std::size_t distance = kDistanceBase[static_cast<std::size_t>(symbol)] + extra;
      if (distance > at_ || distance > window_ || length > size_ - at_) return false;
      CopyString(distance, length);
    }
  }

  /// Copies `length` bytes from `distance` back, which both fit.
  void CopyString(std::size_t distance, std::size_t length) {
    constexpr std::size_t kWide = 16;
    std::uint8_t* to = out_ + at_;
    const std::uint8_t* from = to - distance;
    at_ += length;
    if (distance >= kWide && size_ - at_ >= kWide) {
      // Whole chunks, the last one running past the string into room that later bytes fill:
      // each chunk reads only bytes already final, since it starts at least a chunk back.
      const std::uint8_t* const end = out_ + at_;
      do {
        std::memcpy(to, from, kWide);
        to += kWide;
        from += kWide;
      } while (to < end);
    } else if (distance == 1) {
      std::memset(to, *from, length);
    } else {
      for (std::size_t k = 0; k < length; ++k) to[k] = from[k];
    }
  }

  BitReader in_;
  std::uint8_t* out_;
  std::size_t size_;
  std::size_t at_ = 0;
  std::size_t window_;
  HuffmanCode literals_;
  HuffmanCode distances_;
};

}  // namespace

std::uint32_t Adler32(std::uint32_t adler, std::span<const std::uint8_t> bytes) {
  constexpr std::uint32_t kModulus = 65521;
  // Wide enough that the compiler keeps the lanes in vector registers.
  constexpr std::size_t kLanes = 32;
  // Lane sums stay below 2^32 over this many chunks of lanes.
  constexpr std::size_t kChunksPerBlock = 1024;
  std::uint64_t a = adler & 0xFFFFu;
  std::uint64_t b = adler >> 16;
  const std::uint8_t* at = bytes.data();
  std::size_t left = bytes.size();
  while (left >= kLanes) {
    const std::size_t chunks = std::min(left / kLanes, kChunksPerBlock);
    // Each lane sums its bytes, and sums those sums chunk by chunk, which gives the weights of
    // the bytes in b with no carry from one byte to the next.
    std::array<std::uint32_t, kLanes> sums{};
    std::array<std::uint32_t, kLanes> sums_of_sums{};
    for (std::size_t chunk = 0; chunk < chunks; ++chunk, at += kLanes) {
      for (std::size_t k = 0; k < kLanes; ++k) {
        sums_of_sums[k] += sums[k];
        sums[k] += at[k];
      }
    }
    std::uint64_t total = 0;
    std::uint64_t weighted = 0;
    for (std::size_t k = 0; k < kLanes; ++k) {
      total += sums[k];
      weighted += kLanes * std::uint64_t{sums_of_sums[k]} + (kLanes - k) * std::uint64_t{sums[k]};
    }
    b = (b + chunks * kLanes * a + weighted) % kModulus;
    a = (a + total) % kModulus;
    left -= chunks * kLanes;
  }
  for (; left > 0; --left) {
    a += *at++;
    b += a;
  }
  return static_cast<std::uint32_t>((b % kModulus) << 16 | (a % kModulus));
}

bool InflateZlib(std::span<const std::uint8_t> stream, std::span<std::uint8_t> out) {
  constexpr std::size_t kHeaderBytes = 2;
  constexpr std::size_t kChecksumBytes = 4;
  constexpr unsigned kDeflate = 8;
  constexpr unsigned kMethodMask = 0x0F;
  constexpr unsigned kLargestWindowCode = 7;  // a window of 2^15 bytes
  constexpr unsigned kLeastWindowBits = 8;
  constexpr unsigned kHeaderCheck = 31;
  constexpr unsigned kPresetDictionary = 0x20;
  if (stream.size() < kHeaderBytes + kChecksumBytes) return false;
  const unsigned method = stream[0];
  const unsigned flags = stream[1];
  if ((method & kMethodMask) != kDeflate || (method >> 4) > kLargestWindowCode ||
      (method << 8 | flags) % kHeaderCheck != 0 || (flags & kPresetDictionary) != 0) {
    return false;
  }
  const std::size_t window = std::size_t{1} << ((method >> 4) + kLeastWindowBits);
  Inflater inflater(stream.subspan(kHeaderBytes), out, window);
  if (!inflater.Blocks()) return false;
  BitReader& in = inflater.input();
  in.AlignToByte();
  std::uint32_t stored = 0;
  for (std::size_t k = 0; k < kChecksumBytes; ++k) {
    unsigned byte = 0;
    if (!in.Take(8, byte)) return false;
    stored = stored << 8 | byte;
  }
  return in.Spent() && stored == Adler32(1, out);
}

}  // namespace standin::rovix
