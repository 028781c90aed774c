// Uncompressed BMP: 1, 4, 8, 16, 24 and 32 bits a pixel, bottom-up or top-down rows.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "standin/rovix/image_files.h"

namespace standin::rovix {

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kCoreHeaderBytes = 12;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kUncompressed = 0;
constexpr unsigned kBitsPerByte = 8;
constexpr unsigned kLargestPaletteDepth = 8;  // deeper pixels hold their colour
constexpr unsigned kRowAlignmentBits = 32;    // every row is padded to whole 32-bit words

// Byte offsets of the fields read, in the file header and in the two kinds of image header.
constexpr std::size_t kPixelsAtField = 10;
constexpr std::size_t kCoreWidthField = 4;
constexpr std::size_t kCoreHeightField = 6;
constexpr std::size_t kCoreBitsField = 10;
constexpr std::size_t kCorePaletteEntryBytes = 3;
constexpr std::size_t kInfoWidthField = 4;
constexpr std::size_t kInfoHeightField = 8;
constexpr std::size_t kInfoBitsField = 14;
constexpr std::size_t kInfoCompressionField = 16;
constexpr std::size_t kInfoPixelsPerMetreField = 24;
constexpr std::size_t kInfoColoursUsedField = 32;

// A 16-bit pixel holds five bits each of red, green and blue.
constexpr unsigned kHighColourBits = 16;
constexpr unsigned kChannelBits = 5;
constexpr unsigned kChannelMax = (1u << kChannelBits) - 1;
constexpr unsigned kByteMax = 255;

// Little-endian reads from a borrowed vector, which must outlive this object. The U reads check no
// bounds: a caller must first cover the range with Has.
class Bytes {
 public:
  explicit Bytes(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  bool Has(std::size_t at, std::size_t count) const {
    // Subtracting, after the first test has ruled out a negative result, avoids the wrap that at +
    // count could have.
    return at <= bytes_.size() && count <= bytes_.size() - at;
  }
  std::uint32_t U16(std::size_t at) const { return bytes_[at] | bytes_[at + 1] << 8; }
  std::uint32_t U32(std::size_t at) const { return U16(at) | U16(at + 2) << 16; }
  std::uint8_t U8(std::size_t at) const { return bytes_[at]; }

 private:
  const std::vector<std::uint8_t>& bytes_;
};

// The weights add up to 1000 and the 500 rounds to nearest: grey 200 gives 200500 / 1000 = 200,
// pure red 255 gives 76745 / 1000 = 76.
std::uint8_t Luminance(unsigned red, unsigned green, unsigned blue) {
  // Rec. 601 weights in thousandths, so that a grey stays exactly what it was.
  return static_cast<std::uint8_t>((299 * red + 587 * green + 114 * blue + 500) / 1000);
}

struct Layout {
  std::int64_t width = 0;
  std::int64_t height = 0;
  bool top_down = false;
  unsigned bits = 0;
  std::size_t palette_at = 0;
  std::size_t palette_entry = 4;  // bytes: blue, green, red and one unused
  std::size_t palette_count = 0;
  std::size_t pixels_at = 0;
  double resolution = 0.0;
};

// Turns either kind of header into one Layout with positive sizes and a known depth. It does not
// check that the palette and pixels lie inside the file; DecodeBmp does that before anything reads
// them.
std::optional<Layout> ReadLayout(const Bytes& in) {
  // The extra 4 bytes are the image header's own size, read below to tell the two kinds apart.
  if (!in.Has(0, kFileHeaderBytes + 4) || in.U8(0) != 'B' || in.U8(1) != 'M') return std::nullopt;
  Layout layout;
  layout.pixels_at = in.U32(kPixelsAtField);
  const std::uint32_t header = in.U32(kFileHeaderBytes);
  const std::size_t info = kFileHeaderBytes;
  if (header == kCoreHeaderBytes) {
    if (!in.Has(info, kCoreHeaderBytes)) return std::nullopt;
    layout.width = in.U16(info + kCoreWidthField);
    layout.height = in.U16(info + kCoreHeightField);
    layout.bits = in.U16(info + kCoreBitsField);
    layout.palette_entry = kCorePaletteEntryBytes;
    // This header has no colour count, so the palette is always full: 4 bits give 16 entries.
    layout.palette_count = layout.bits <= kLargestPaletteDepth ? std::size_t{1} << layout.bits : 0;
  } else if (header >= kInfoHeaderBytes) {
    if (!in.Has(info, kInfoHeaderBytes)) return std::nullopt;
    layout.width = static_cast<std::int32_t>(in.U32(info + kInfoWidthField));
    const auto height = static_cast<std::int32_t>(in.U32(info + kInfoHeightField));
    layout.top_down = height < 0;
    // Widened before the sign is dropped, because -2^31 has no positive counterpart in 32 bits.
    layout.height = std::abs(static_cast<std::int64_t>(height));
    layout.bits = in.U16(info + kInfoBitsField);
    if (in.U32(info + kInfoCompressionField) != kUncompressed) return std::nullopt;
    const auto per_metre = static_cast<std::int32_t>(in.U32(info + kInfoPixelsPerMetreField));
    // 2835 pixels per metre become about 72 per inch; zero or a negative value leaves the
    // resolution at 0, meaning unknown.
    if (per_metre > 0) layout.resolution = per_metre * kMetresPerInch;
    const std::uint32_t used = in.U32(info + kInfoColoursUsedField);
    if (layout.bits <= kLargestPaletteDepth) {
      // A count of zero stands for the full palette. A stored count may exceed 256, which
      // RowReader caps.
      layout.palette_count = used ? used : std::size_t{1} << layout.bits;
    }
  } else {
    return std::nullopt;
  }
  // Uses the header's stated size, so longer headers that start with the same 40 bytes also work.
  layout.palette_at = info + header;
  const bool known_depth = layout.bits == 1 || layout.bits == 4 || layout.bits == 8 ||
                           layout.bits == 16 || layout.bits == 24 || layout.bits == 32;
  // Both sides are below 2^32 in size, and at most 2^31 here, so the 64-bit product cannot
  // overflow. The pixel limit also keeps each side within an int for GreyImage.
  if (!known_depth || layout.width <= 0 || layout.height <= 0 ||
      static_cast<std::uint64_t>(layout.width * layout.height) > kMaxPixels) {
    return std::nullopt;
  }
  return layout;
}

/// The greys of rows of pixels, with the palette's greys worked out once.
class RowReader {
 public:
  // Reads the palette unchecked, so DecodeBmp must have verified its range first. Both arguments
  // are kept by reference and must outlive the reader.
  RowReader(const Bytes& in, const Layout& layout) : in_(in), layout_(layout) {
    // An index past the palette reads as black.
    const std::size_t count = std::min(layout.palette_count, palette_.size());
    for (std::size_t index = 0; index < count; ++index) {
      const std::size_t entry = layout.palette_at + index * layout.palette_entry;
      palette_[index] = Luminance(in.U8(entry + 2), in.U8(entry + 1), in.U8(entry));
    }
    if (layout.bits == 1) {
      // The first pixel of a byte in the lowest byte of its word.
      for (unsigned byte = 0; byte < eights_.size(); ++byte) {
        for (unsigned k = 0; k < kBitsPerByte; ++k) {
          // With a palette of greys 0 and 255, byte 0x80 has only its first pixel set, so the word
          // is 0xFF: that pixel's grey sits in the lowest byte.
          eights_[byte] |= std::uint64_t{palette_[(byte >> (7 - k)) & 1u]} << (kBitsPerByte * k);
        }
      }
    }
  }

  /// The greys of the `width` pixels of the row that starts at `line`.
  void Row(std::size_t line, std::size_t width, std::uint8_t* grey) const {
    const unsigned bits = layout_.bits;
    std::size_t x = 0;
    if (bits == kLargestPaletteDepth) {
      for (; x < width; ++x) grey[x] = palette_[in_.U8(line + x)];
      return;
    }
    // Copying a word puts its lowest byte first only on a little-endian machine; others take the
    // loop below for the whole row. That loop also finishes a partial byte: of 13 pixels, 8 are
    // copied here and 5 are left, with x carried over.
    if (bits == 1 && std::endian::native == std::endian::little) {
      for (; x + kBitsPerByte <= width; x += kBitsPerByte) {
        std::memcpy(grey + x, &eights_[in_.U8(line + x / kBitsPerByte)], kBitsPerByte);
      }
    }
    if (bits < kLargestPaletteDepth) {
      const unsigned mask = (1u << bits) - 1;
      for (; x < width; ++x) {
        const std::size_t bit = x * bits;
        const unsigned byte = in_.U8(line + bit / kBitsPerByte);
        // The leftmost pixel is in the highest bits. At 4 bits, pixel 3 starts at bit 12, so it is
        // in byte 1 with shift 8 - 4 - 4 = 0, the low half.
        const unsigned shift = kBitsPerByte - bits - static_cast<unsigned>(bit % kBitsPerByte);
        grey[x] = palette_[(byte >> shift) & mask];
      }
      return;
    }
    if (bits == kHighColourBits) {
      for (; x < width; ++x) {
        const std::uint32_t pixel = in_.U16(line + x * 2);
        const auto channel = [pixel](unsigned shift) {
          // Scales 0 to 31 onto 0 to 255, rounding down: 31 gives 255 and 16 gives 131. The
          // pixel's top bit is never used.
          return (pixel >> shift & kChannelMax) * kByteMax / kChannelMax;
        };
        grey[x] = Luminance(channel(2 * kChannelBits), channel(kChannelBits), channel(0));
      }
      return;
    }
    // 3 or 4 bytes a pixel; the fourth byte of a 32-bit pixel is skipped, not treated as
    // transparency.
    const std::size_t step = bits / kBitsPerByte;
    for (std::size_t at = line; x < width; ++x, at += step) {
      grey[x] = Luminance(in_.U8(at + 2), in_.U8(at + 1), in_.U8(at));
    }
  }

 private:
  const Bytes& in_;
  const Layout& layout_;
  std::array<std::uint8_t, 256> palette_{};
  std::array<std::uint64_t, 256> eights_{};
};

}  // namespace

std::optional<GreyImage> DecodeBmp(const std::vector<std::uint8_t>& file) {
  const Bytes in(file);
  const std::optional<Layout> layout = ReadLayout(in);
  if (!layout) return std::nullopt;
  // Rounds the row up to whole words: 3 pixels of 24 bits are 72 bits, so 3 words and a stride of
  // 12 bytes, 3 of them padding.
  const auto row_words = (layout->width * layout->bits + kRowAlignmentBits - 1) / kRowAlignmentBits;
  const auto stride = static_cast<std::size_t>(row_words) * (kRowAlignmentBits / kBitsPerByte);
  const auto height = static_cast<std::size_t>(layout->height);
  const auto width = static_cast<std::size_t>(layout->width);
  // This one check covers every read that Row makes, since each row stays within its stride.
  if (!in.Has(layout->pixels_at, stride * height)) return std::nullopt;
  // The whole declared palette must be present, even entries past the 256 that are used. Deeper
  // pixels have a count of 0 and skip this.
  if (layout->palette_count > 0 &&
      !in.Has(layout->palette_at, layout->palette_count * layout->palette_entry)) {
    return std::nullopt;
  }
  GreyImage image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.resolution = layout->resolution;
  image.grey.resize(width * height);
  const RowReader rows(in, *layout);
  for (std::size_t row = 0; row < height; ++row) {
    // Output rows run from the top, so a bottom-up file is read backwards: with height 3, row 0
    // comes from stored row 2.
    const std::size_t stored = layout->top_down ? row : height - 1 - row;
    rows.Row(layout->pixels_at + stored * stride, width, image.grey.data() + row * width);
  }
  return image;
}

}  // namespace standin::rovix
