#include "standin/rovix/grey_png.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>

#include "standin/rovix/inflate.h"
#include "standin/rovix/png_chunks.h"

namespace standin::rovix {

namespace {

constexpr std::uint8_t kWhite = 255;
using png::BigEndian32;
using png::kCrcBytes;
using png::kLengthBytes;
using png::kSignature;
using png::kTypeBytes;
constexpr std::uint32_t kLongestChunk = 0x7FFFFFFF;
// The library refuses any other chunk longer than this, and images wider or taller than this.
constexpr std::uint32_t kLongestOtherChunk = 8'000'000;
constexpr std::uint32_t kLargestSide = 1'000'000;
// A letter's case bit: clear in the first letter of a critical chunk's type.
constexpr std::uint8_t kAncillaryBit = 0x20;

constexpr std::size_t kHeaderBytes = 13;
constexpr std::size_t kDepthAt = 8;
constexpr std::uint8_t kGreyColour = 0;
constexpr std::uint8_t kOneBit = 1;
constexpr std::uint8_t kEightBits = 8;

// Row filters: each byte is stored less its left neighbour (sub), the byte above (up), their
// mean (average), or the one of left, above and above-left nearest to left + above - above-left.
enum class Filter : std::uint8_t { kNone, kSub, kUp, kAverage, kPaeth };

bool IsLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

/// One chunk of the file, its data in place.
struct Chunk {
  std::string_view type;
  std::span<const std::uint8_t> data;
  bool critical = false;
  bool crc_matches = false;
};

/// The chunk at `at`, or none when it runs past the file or its type is no name.
std::optional<Chunk> ChunkAt(const std::vector<std::uint8_t>& file, std::size_t at) {
  if (file.size() - at < kLengthBytes + kTypeBytes + kCrcBytes) return std::nullopt;
  const std::uint32_t length = BigEndian32(&file[at]);
  if (length > kLongestChunk || length > file.size() - at - kLengthBytes - kTypeBytes - kCrcBytes)
    return std::nullopt;
  const std::uint8_t* type = &file[at + kLengthBytes];
  if (!std::all_of(type, type + kTypeBytes, IsLetter)) return std::nullopt;
  Chunk chunk;
  chunk.type = {reinterpret_cast<const char*>(type), kTypeBytes};
  chunk.data = {type + kTypeBytes, length};
  chunk.critical = (type[0] & kAncillaryBit) == 0;
  chunk.crc_matches = png::ChunkCrc(type, length) == BigEndian32(chunk.data.data() + length);
  return chunk;
}

/// The ancillary chunks that make the library convert the pixels when they come before the data.
bool AsksForConversion(std::string_view type) {
  return type == "tRNS" || type == "gAMA" || type == "cHRM" || type == "iCCP" || type == "sRGB" ||
         type == "sBIT";
}

/// What the chunks hold: the header's size and depth, and the image data of the IDAT chunks,
/// which must follow each other.
struct StoredImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint8_t depth = 0;
  std::vector<std::uint8_t> data;
};

std::size_t RowBytes(const StoredImage& stored) {
  return stored.depth == kEightBits ? stored.width : (std::size_t{stored.width} + 7) / 8;
}

std::optional<StoredImage> ReadChunks(const std::vector<std::uint8_t>& file) {
  if (file.size() < kSignature.size() ||
      !std::equal(kSignature.begin(), kSignature.end(), file.begin()))
    return std::nullopt;
  std::size_t at = kSignature.size();
  const std::optional<Chunk> header = ChunkAt(file, at);
  if (!header || header->type != "IHDR" || header->data.size() != kHeaderBytes ||
      !header->crc_matches) {
    return std::nullopt;
  }
  StoredImage stored;
  const std::uint8_t* fields = header->data.data();
  stored.width = BigEndian32(fields);
  stored.height = BigEndian32(fields + 4);
  stored.depth = fields[kDepthAt];
  // Colour type, compression, filter method and interlacing follow the depth.
  const bool plain = fields[kDepthAt + 1] == kGreyColour && fields[kDepthAt + 2] == 0 &&
                     fields[kDepthAt + 3] == 0 && fields[kDepthAt + 4] == 0;
  if (!plain || (stored.depth != kOneBit && stored.depth != kEightBits) || stored.width == 0 ||
      stored.height == 0 || stored.width > kLargestSide || stored.height > kLargestSide ||
      std::uint64_t{stored.width} * stored.height > kMaxPixels) {
    return std::nullopt;
  }
  // A compressed chunk longer than the inflated rows is left to the library, which bounds it.
  const std::size_t inflated = (RowBytes(stored) + 1) * stored.height;
  enum class Stage { kBeforeData, kInData, kAfterData } stage = Stage::kBeforeData;
  at += kLengthBytes + kTypeBytes + header->data.size() + kCrcBytes;
  for (;;) {
    const std::optional<Chunk> chunk = ChunkAt(file, at);
    if (!chunk) return std::nullopt;
    at += kLengthBytes + kTypeBytes + chunk->data.size() + kCrcBytes;
    if (chunk->type == "IDAT") {
      if (stage == Stage::kAfterData || !chunk->crc_matches || chunk->data.size() > inflated)
        return std::nullopt;
      stage = Stage::kInData;
      stored.data.insert(stored.data.end(), chunk->data.begin(), chunk->data.end());
      continue;
    }
    if (stage == Stage::kInData) stage = Stage::kAfterData;
    if (chunk->type == "IEND") {
      if (stage != Stage::kAfterData || !chunk->crc_matches || !chunk->data.empty())
        return std::nullopt;
      return stored;
    }
    if (chunk->critical || chunk->data.size() > kLongestOtherChunk ||
        (stage == Stage::kBeforeData && AsksForConversion(chunk->type))) {
      return std::nullopt;
    }
  }
}

std::uint8_t Paeth(int left, int above, int above_left) {
  const int to_left = std::abs(above - above_left);
  const int to_above = std::abs(left - above_left);
  const int to_above_left = std::abs(left + above - 2 * above_left);
  // Left wins ties, then above: chosen without a branch, as the pixels give no pattern.
  const int nearer = to_above <= to_above_left ? above : above_left;
  return static_cast<std::uint8_t>(to_left <= std::min(to_above, to_above_left) ? left : nearer);
}

/// Undoes the filter of one row of `count` bytes, a byte a step as both depths filter, into
/// `out`, with `above` the row before as unfiltered (zeros above the first); false for a filter
/// that does not exist. The three never overlap.
bool Unfilter(std::uint8_t filter, const std::uint8_t* in, const std::uint8_t* above,
              std::uint8_t* out, std::size_t count) {
  switch (static_cast<Filter>(filter)) {
    case Filter::kNone:
      std::memcpy(out, in, count);
      return true;
    case Filter::kSub: {
      unsigned left = 0;
      for (std::size_t x = 0; x < count; ++x) out[x] = static_cast<std::uint8_t>(left += in[x]);
      return true;
    }
    case Filter::kUp:
      for (std::size_t x = 0; x < count; ++x) out[x] = static_cast<std::uint8_t>(in[x] + above[x]);
      return true;
    case Filter::kAverage: {
      unsigned left = 0;
      for (std::size_t x = 0; x < count; ++x) {
        left = static_cast<std::uint8_t>(in[x] + (left + above[x]) / 2);
        out[x] = static_cast<std::uint8_t>(left);
      }
      return true;
    }
    case Filter::kPaeth: {
      int left = 0;
      int above_left = 0;
      for (std::size_t x = 0; x < count; ++x) {
        left = static_cast<std::uint8_t>(in[x] + Paeth(left, above[x], above_left));
        above_left = above[x];
        out[x] = static_cast<std::uint8_t>(left);
      }
      return true;
    }
  }
  return false;
}

/// The grey bytes of eight one-bit pixels (set for black), the first in the lowest byte, so
/// that on a little-endian machine the word is the eight bytes in order.
constexpr std::array<std::uint64_t, 256> kGreyOfBits = [] {
  std::array<std::uint64_t, 256> table{};
  for (unsigned byte = 0; byte < table.size(); ++byte) {
    std::uint64_t grey = 0;
    for (unsigned k = 0; k < 8; ++k) {
      if ((byte & (0x80u >> k)) == 0) grey |= std::uint64_t{kWhite} << (8 * k);
    }
    table[byte] = grey;
  }
  return table;
}();

}  // namespace

std::optional<GreyImage> DecodeGreyPngDirectly(const std::vector<std::uint8_t>& file) {
  std::optional<StoredImage> stored = ReadChunks(file);
  if (!stored) return std::nullopt;
  const std::size_t row_bytes = RowBytes(*stored);
  const std::size_t stride = row_bytes + 1;  // each row starts with its filter
  const std::size_t height = stored->height;
  // The rows are inflated with their filter bytes and then unfiltered in place, each moving
  // down to its final place over what has already been read.
  std::vector<std::uint8_t> pixels(stride * height);
  if (!InflateZlib(stored->data, pixels)) return std::nullopt;
  std::vector<std::uint8_t> row(row_bytes);
  const std::vector<std::uint8_t> zeros(row_bytes, 0);
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t filter = pixels[y * stride];
    std::memcpy(row.data(), &pixels[y * stride + 1], row_bytes);
    const std::uint8_t* above = y == 0 ? zeros.data() : &pixels[(y - 1) * row_bytes];
    if (!Unfilter(filter, row.data(), above, &pixels[y * row_bytes], row_bytes))
      return std::nullopt;
  }
  pixels.resize(row_bytes * height);
  GreyImage image;
  image.width = static_cast<int>(stored->width);
  image.height = static_cast<int>(stored->height);
  if (stored->depth == kEightBits) {
    image.grey = std::move(pixels);
  } else {
    image.bits = std::move(pixels);
    GreyFromOneBitRows(image);
  }
  return image;
}

void GreyFromOneBitRows(GreyImage& image) {
  const auto width = static_cast<std::size_t>(image.width);
  const auto height = static_cast<std::size_t>(image.height);
  const std::size_t row_bytes = (width + 7) / 8;
  const unsigned tail_bits = width % 8;
  const auto last_mask =
      static_cast<std::uint8_t>(tail_bits == 0 ? 0xFFu : 0xFFu << (8 - tail_bits));
  const std::size_t whole_bytes = width / 8;
  image.grey.resize(width * height);
  for (std::size_t y = 0; y < height; ++y) {
    std::uint8_t* bits = image.bits.data() + y * row_bytes;
    std::uint8_t* grey = image.grey.data() + y * width;
    for (std::size_t at = 0; at < row_bytes; ++at) {
      bits[at] = static_cast<std::uint8_t>(~bits[at]);
      const std::uint64_t eight = kGreyOfBits[bits[at]];
      if (at < whole_bytes && std::endian::native == std::endian::little) {
        std::memcpy(grey + 8 * at, &eight, sizeof eight);
        continue;
      }
      if (at + 1 == row_bytes) bits[at] &= last_mask;
      const std::size_t count = std::min<std::size_t>(8, width - 8 * at);
      for (std::size_t k = 0; k < count; ++k) {
        grey[8 * at + k] = static_cast<std::uint8_t>(eight >> (8 * k));
      }
    }
  }
}

}  // namespace standin::rovix
