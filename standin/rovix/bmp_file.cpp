// Uncompressed BMP: 1, 4, 8, 16, 24 and 32 bits a pixel, bottom-up or top-down rows.

#include <cstdlib>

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

class Bytes {
 public:
  explicit Bytes(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  bool Has(std::size_t at, std::size_t count) const {
    return at <= bytes_.size() && count <= bytes_.size() - at;
  }
  std::uint32_t U16(std::size_t at) const { return bytes_[at] | bytes_[at + 1] << 8; }
  std::uint32_t U32(std::size_t at) const { return U16(at) | U16(at + 2) << 16; }
  std::uint8_t U8(std::size_t at) const { return bytes_[at]; }

 private:
  const std::vector<std::uint8_t>& bytes_;
};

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

std::optional<Layout> ReadLayout(const Bytes& in) {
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
    layout.palette_count = layout.bits <= kLargestPaletteDepth ? std::size_t{1} << layout.bits : 0;
  } else if (header >= kInfoHeaderBytes) {
    if (!in.Has(info, kInfoHeaderBytes)) return std::nullopt;
    layout.width = static_cast<std::int32_t>(in.U32(info + kInfoWidthField));
    const auto height = static_cast<std::int32_t>(in.U32(info + kInfoHeightField));
    layout.top_down = height < 0;
    layout.height = std::abs(static_cast<std::int64_t>(height));
    layout.bits = in.U16(info + kInfoBitsField);
    if (in.U32(info + kInfoCompressionField) != kUncompressed) return std::nullopt;
    const auto per_metre = static_cast<std::int32_t>(in.U32(info + kInfoPixelsPerMetreField));
    if (per_metre > 0) layout.resolution = per_metre * kMetresPerInch;
    const std::uint32_t used = in.U32(info + kInfoColoursUsedField);
    if (layout.bits <= kLargestPaletteDepth) {
      layout.palette_count = used ? used : std::size_t{1} << layout.bits;
    }
  } else {
    return std::nullopt;
  }
  layout.palette_at = info + header;
  const bool known_depth = layout.bits == 1 || layout.bits == 4 || layout.bits == 8 ||
                           layout.bits == 16 || layout.bits == 24 || layout.bits == 32;
  if (!known_depth || layout.width <= 0 || layout.height <= 0 ||
      static_cast<std::uint64_t>(layout.width * layout.height) > kMaxPixels) {
    return std::nullopt;
  }
  return layout;
}

/// The grey of pixel x of the row that starts at `line`.
std::uint8_t PixelGrey(const Bytes& in, const Layout& layout, std::size_t line, std::size_t x) {
  if (layout.bits <= kLargestPaletteDepth) {
    const std::size_t bit = x * layout.bits;
    const unsigned byte = in.U8(line + bit / kBitsPerByte);
    const unsigned shift = kBitsPerByte - layout.bits - static_cast<unsigned>(bit % kBitsPerByte);
    const std::size_t index = (byte >> shift) & ((1u << layout.bits) - 1);
    // An index past the palette reads as black.
    if (index >= layout.palette_count) return 0;
    const std::size_t entry = layout.palette_at + index * layout.palette_entry;
    return Luminance(in.U8(entry + 2), in.U8(entry + 1), in.U8(entry));
  }
  if (layout.bits == kHighColourBits) {
    const std::uint32_t pixel = in.U16(line + x * 2);
    const auto channel = [pixel](unsigned shift) {
      return (pixel >> shift & kChannelMax) * kByteMax / kChannelMax;
    };
    return Luminance(channel(2 * kChannelBits), channel(kChannelBits), channel(0));
  }
  const std::size_t at = line + x * (layout.bits / kBitsPerByte);
  return Luminance(in.U8(at + 2), in.U8(at + 1), in.U8(at));
}

}  // namespace

std::optional<GreyImage> DecodeBmp(const std::vector<std::uint8_t>& file) {
  const Bytes in(file);
  const std::optional<Layout> layout = ReadLayout(in);
  if (!layout) return std::nullopt;
  const auto row_words = (layout->width * layout->bits + kRowAlignmentBits - 1) / kRowAlignmentBits;
  const auto stride = static_cast<std::size_t>(row_words) * (kRowAlignmentBits / kBitsPerByte);
  const auto height = static_cast<std::size_t>(layout->height);
  const auto width = static_cast<std::size_t>(layout->width);
  if (!in.Has(layout->pixels_at, stride * height)) return std::nullopt;
  if (layout->palette_count > 0 &&
      !in.Has(layout->palette_at, layout->palette_count * layout->palette_entry)) {
    return std::nullopt;
  }
  GreyImage image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.resolution = layout->resolution;
  image.grey.resize(width * height);
  for (std::size_t row = 0; row < height; ++row) {
    const std::size_t stored = layout->top_down ? row : height - 1 - row;
    const std::size_t line = layout->pixels_at + stored * stride;
    for (std::size_t x = 0; x < width; ++x)
      image.grey[row * width + x] = PixelGrey(in, *layout, line, x);
  }
  return image;
}

}  // namespace standin::rovix
