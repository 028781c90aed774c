// PNG through libpng's simplified reader: any colour type, composed over white.

#include <png.h>

#include "standin/rovix/image_files.h"

namespace standin::rovix {

namespace {
constexpr double kMetresPerInch = 0.0254;
constexpr std::size_t kSignatureBytes = 8;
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
  png_color white{255, 255, 255};
  if (!png_image_finish_read(&image, &white, grey.grey.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  // The simplified reader does not give the resolution; the pHYs chunk is found by hand.
  constexpr std::size_t kChunkStart = kSignatureBytes;
  for (std::size_t at = kChunkStart; at + 12 <= file.size();) {
    const std::uint32_t length = static_cast<std::uint32_t>(file[at]) << 24 |
                                 static_cast<std::uint32_t>(file[at + 1]) << 16 |
                                 static_cast<std::uint32_t>(file[at + 2]) << 8 | file[at + 3];
    const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
    if (type == "pHYs" && length >= 9 && at + 8 + 9 <= file.size()) {
      const std::uint8_t* p = &file[at + 8];
      const std::uint32_t per_unit = static_cast<std::uint32_t>(p[0]) << 24 |
                                     static_cast<std::uint32_t>(p[1]) << 16 |
                                     static_cast<std::uint32_t>(p[2]) << 8 | p[3];
      if (p[8] == 1 && per_unit > 0) grey.resolution = per_unit * kMetresPerInch;
      break;
    }
    if (type == "IDAT" || static_cast<std::uint64_t>(length) + 12 > file.size() - at) break;
    at += static_cast<std::size_t>(length) + 12;
  }
  return grey;
}

}  // namespace standin::rovix
