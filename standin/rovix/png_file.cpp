// PNG: read through libpng, grey files of one or eight bits as stored, any other by its
// simplified reader (any colour type, composed over white); one-bit rows written as a
// two-colour file, compressed against the rows above.

#include <png.h>

#include <algorithm>
#include <array>
#include <bit>
#include <csetjmp>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

#include "standin/rovix/image_files.h"
#include "standin/rovix/png_chunks.h"
#include "standin/rovix/row_deflate.h"

namespace standin::rovix {

namespace {

constexpr std::size_t kSignatureBytes = 8;
// A chunk: its data's length (4 bytes, big-endian), its type (4 letters), the data and a CRC.
constexpr std::size_t kChunkHeaderBytes = 8;
constexpr std::size_t kChunkTypeAt = 4;
constexpr std::size_t kChunkTypeBytes = 4;
constexpr std::size_t kChunkCrcBytes = 4;
constexpr std::size_t kChunkOverhead = kChunkHeaderBytes + kChunkCrcBytes;
// pHYs: pixels per unit across and down (4 bytes each), then the unit, 1 for the metre.
constexpr std::size_t kPhysBytes = 9;
constexpr std::size_t kPhysUnitAt = 8;
constexpr std::uint8_t kUnitMetre = 1;
constexpr png_byte kWhite = 255;

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

/// The resolution of the pHYs chunk, which the simplified reader does not give; 0 when the
/// file has none before its image data, or gives no unit.
double Resolution(const std::vector<std::uint8_t>& file) {
  for (std::size_t at = kSignatureBytes; at + kChunkOverhead <= file.size();) {
    const std::uint32_t length = BigEndian32(&file[at]);
    const std::string type(reinterpret_cast<const char*>(&file[at + kChunkTypeAt]),
                           kChunkTypeBytes);
    if (type == "pHYs" && length >= kPhysBytes &&
        at + kChunkHeaderBytes + kPhysBytes <= file.size()) {
      const std::uint8_t* phys = &file[at + kChunkHeaderBytes];
      const std::uint32_t per_unit = BigEndian32(phys);
      return phys[kPhysUnitAt] == kUnitMetre && per_unit > 0 ? per_unit * kMetresPerInch : 0.0;
    }
    if (type == "IDAT" || static_cast<std::uint64_t>(length) + kChunkOverhead > file.size() - at)
      break;
    at += static_cast<std::size_t>(length) + kChunkOverhead;
  }
  return 0.0;
}

[[noreturn]] void StopOnError(png_structp png, png_const_charp /*message*/) { png_longjmp(png, 1); }

/// A PNG file in memory, read from `at` on.
struct PngSource {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t at = 0;
};

void ReadFromSource(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (length > source->size - source->at) png_error(png, "truncated");
  std::copy_n(source->data + source->at, length, out);
  source->at += length;
}

/// libpng's reading state, freed however the reading ends.
class PngReader {
 public:
  explicit PngReader(PngSource& source)
      : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, StopOnError, nullptr)) {
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
    if (info_ == nullptr) return;
    png_set_read_fn(png_, &source, ReadFromSource);
    // Every chunk's CRC already guards the compressed rows against damage; the stream's own
    // Adler-32 of the inflated bytes would cost a pass over every pixel again.
    png_set_option(png_, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
  }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;
  ~PngReader() {
    if (png_ != nullptr) png_destroy_read_struct(&png_, &info_, nullptr);
  }

  bool ok() const { return info_ != nullptr; }
  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

/// The size and depth of a grey PNG of one or eight bits that needs no conversion: no
/// transparency, no colour or gamma information, not interlaced.
struct PlainGrey {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int depth = 0;
};

/// Reads the header; false for any other kind of PNG, or when libpng stopped. An error in
/// libpng comes back here by longjmp, so this frame holds no object with a destructor.
bool ReadPlainGreyHeader(png_structp png, png_infop info, PlainGrey& header) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_read_info(png, info);
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int depth = 0;
  int colour = 0;
  int interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
  constexpr png_uint_32 kConverted =
      PNG_INFO_tRNS | PNG_INFO_gAMA | PNG_INFO_cHRM | PNG_INFO_iCCP | PNG_INFO_sRGB | PNG_INFO_sBIT;
  if (colour != PNG_COLOR_TYPE_GRAY || (depth != 1 && depth != 8) ||
      interlace != PNG_INTERLACE_NONE || png_get_valid(png, info, kConverted) != 0) {
    return false;
  }
  header = {width, height, depth};
  return true;
}

/// Reads every row as stored, `stride` bytes apart from `rows` on, and the file's end; false
/// when libpng stopped. Like ReadPlainGreyHeader, this frame holds no object with a destructor.
bool ReadStoredRows(png_structp png, png_infop info, png_byte* rows, std::size_t stride,
                    png_uint_32 height) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, rows + y * stride, nullptr);
  png_read_end(png, info);
  return true;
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

/// Turns one-bit rows as a grey PNG stores them (set for white) in `image.bits` into the
/// raster's black bits, clearing the bits past each row's last pixel, and makes the grey bytes
/// from them.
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

/// A grey PNG that needs no conversion, read without the simplified reader's conversions: an
/// eight-bit one straight into its grey bytes, a one-bit one into black bits and grey bytes
/// made from them. None when the file is of another kind or cannot be read this way.
std::optional<GreyImage> DecodePlainGreyPng(const std::vector<std::uint8_t>& file) {
  PngSource source{file.data(), file.size()};
  PngReader reader(source);
  PlainGrey header;
  if (!reader.ok() || !ReadPlainGreyHeader(reader.png(), reader.info(), header)) {
    return std::nullopt;
  }
  if (static_cast<std::uint64_t>(header.width) * header.height > kMaxPixels || header.width == 0 ||
      header.height == 0) {
    return std::nullopt;
  }
  GreyImage image;
  image.width = static_cast<int>(header.width);
  image.height = static_cast<int>(header.height);
  const std::size_t width = header.width;
  const std::size_t height = header.height;
  if (header.depth == 8) {
    image.grey.resize(width * height);
    if (!ReadStoredRows(reader.png(), reader.info(), image.grey.data(), width, header.height)) {
      return std::nullopt;
    }
    return image;
  }
  // One bit a pixel, set for white: the raster's rows, but for the sense of the bits.
  const std::size_t row_bytes = (width + 7) / 8;
  image.bits.resize(row_bytes * height);
  if (!ReadStoredRows(reader.png(), reader.info(), image.bits.data(), row_bytes, header.height)) {
    return std::nullopt;
  }
  GreyFromOneBitRows(image);
  return image;
}

}  // namespace

std::optional<GreyImage> DecodePng(const std::vector<std::uint8_t>& file) {
  if (file.size() < kSignatureBytes || png_sig_cmp(file.data(), 0, kSignatureBytes) != 0) {
    return std::nullopt;
  }
  if (std::optional<GreyImage> plain = DecodePlainGreyPng(file)) {
    plain->resolution = Resolution(file);
    return plain;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return std::nullopt;
  if (static_cast<std::uint64_t>(image.width) * image.height > kMaxPixels || image.width == 0 ||
      image.height == 0) {
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_GRAY;
  GreyImage grey;
  grey.width = static_cast<int>(image.width);
  grey.height = static_cast<int>(image.height);
  grey.grey.resize(static_cast<std::size_t>(image.width) * image.height);
  png_color white{kWhite, kWhite, kWhite};
  if (!png_image_finish_read(&image, &white, grey.grey.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  grey.resolution = Resolution(file);
  return grey;
}

std::vector<std::uint8_t> EncodeBlackOnTransparentPng(int width, int height, int row_bytes,
                                                      const std::vector<std::uint8_t>& bits) {
  if (width <= 0 || height <= 0 || row_bytes < (width + 7) / 8 ||
      bits.size() < static_cast<std::size_t>(row_bytes) * static_cast<std::size_t>(height)) {
    return {};
  }
  // The rows go out as they are stored, one bit a pixel, the first pixel in the high bit: that
  // is the PNG's own layout for this palette, so nothing is unpacked or repacked. Each row is
  // left unfiltered, and only the bits past its last pixel are cleared, as the format wants them.
  const std::size_t out_bytes = (static_cast<std::size_t>(width) + 7) / 8;
  const unsigned tail_bits = static_cast<unsigned>(width) % 8;
  const auto last_mask =
      static_cast<std::uint8_t>(tail_bits == 0 ? 0xFFu : 0xFFu << (8 - tail_bits));
  std::vector<std::uint8_t> rows((out_bytes + 1) * static_cast<std::size_t>(height));
  for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
    std::uint8_t* row = &rows[y * (out_bytes + 1)];
    const std::uint8_t* stored = bits.data() + y * static_cast<std::size_t>(row_bytes);
    std::copy(stored, stored + out_bytes, row + 1);
    row[out_bytes] &= last_mask;
  }
  std::vector<std::uint8_t> header;
  png::PutBigEndian32(header, static_cast<std::uint32_t>(width));
  png::PutBigEndian32(header, static_cast<std::uint32_t>(height));
  // One bit a pixel from a palette; deflate, adaptive filters, not interlaced.
  constexpr std::uint8_t kPaletteColour = 3;
  header.insert(header.end(), {1, kPaletteColour, 0, 0, 0});
  constexpr std::uint8_t kPerceptual = 0;
  // Index 0 is transparent, index 1 black.
  constexpr std::array<std::uint8_t, 6> kPalette{};
  constexpr std::array<std::uint8_t, 1> kAlpha{0};
  const std::vector<std::uint8_t> data = DeflateRows(rows, out_bytes + 1);
  std::vector<std::uint8_t> file(png::kSignature.begin(), png::kSignature.end());
  file.reserve(data.size() + 128);
  png::AppendChunk(file, "IHDR", header);
  png::AppendChunk(file, "sRGB", std::array<std::uint8_t, 1>{kPerceptual});
  png::AppendChunk(file, "PLTE", kPalette);
  png::AppendChunk(file, "tRNS", kAlpha);
  png::AppendChunk(file, "IDAT", data);
  png::AppendChunk(file, "IEND", {});
  return file;
}

}  // namespace standin::rovix
