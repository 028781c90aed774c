// PNG through libpng's simplified reader: any colour type, composed over white.

#include <png.h>

#include <algorithm>
#include <array>

#include "standin/rovix/image_files.h"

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

}  // namespace

std::optional<GreyImage> DecodePng(const std::vector<std::uint8_t>& file) {
  if (file.size() < kSignatureBytes || png_sig_cmp(file.data(), 0, kSignatureBytes) != 0) {
    return std::nullopt;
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
  // Two colours, so the file keeps one bit a pixel and deflate sees an eighth of the bytes.
  constexpr png_byte kTransparent = 0;
  constexpr png_byte kBlack = 1;
  constexpr std::array<png_byte, 8> kColours{0, 0, 0, 0, 0, 0, 0, 255};  // RGBA of each index
  if (width <= 0 || height <= 0) return {};
  const auto w = static_cast<std::size_t>(width);
  std::vector<png_byte> pixels(w * static_cast<std::size_t>(height), kTransparent);
  for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
    const std::uint8_t* row = bits.data() + y * static_cast<std::size_t>(row_bytes);
    png_byte* out = pixels.data() + y * w;
    for (std::size_t x = 0; x < w; x += 8) {
      const unsigned byte = row[x / 8];
      if (byte == 0) continue;  // eight transparent pixels, as filled
      const std::size_t count = std::min<std::size_t>(8, w - x);
      for (std::size_t k = 0; k < count; ++k) {
        if ((byte & (0x80u >> k)) != 0) out[x + k] = kBlack;
      }
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA_COLORMAP;
  image.colormap_entries = kColours.size() / 4;
  image.flags = PNG_IMAGE_FLAG_FAST;  // a picture is written often; its size matters less
  // Room for the image stored without compression, so that it is compressed once.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  std::vector<std::uint8_t> file(size);
  if (!png_image_write_to_memory(&image, file.data(), &size, 0, pixels.data(), 0,
                                 kColours.data())) {
    return {};
  }
  file.resize(size);
  return file;
}

}  // namespace standin::rovix
