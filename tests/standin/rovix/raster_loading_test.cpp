// Raster images from files: an uncompressed BMP or a PNG becomes one bit a pixel, dark pixels
// black, and a file that is no image is refused and chains nothing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/rovix.h"
#include "host/state.h"

namespace {

void Put(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

/// A 24-bit bottom-up BMP of two rows of three pixels: the top row black, white, black and the
/// bottom row white.
std::string TwoRowBmp() {
  constexpr int kWidth = 3, kHeight = 2, kStride = 12;
  std::string file = "BM";
  Put(file, 54 + kStride * kHeight, 4);
  Put(file, 0, 4);
  Put(file, 54, 4);
  Put(file, 40, 4);
  Put(file, kWidth, 4);
  Put(file, kHeight, 4);
  Put(file, 1, 2);
  Put(file, 24, 2);
  for (int i = 0; i < 6; ++i) Put(file, 0, 4);
  const std::string white(3, '\xff'), black(3, '\0'), pad(3, '\0');
  file += white + white + white + pad;  // bottom row first
  file += black + white + black + pad;
  return file;
}

/// A 24-bit BMP of one row of greys.
std::string OneRowBmp(const std::vector<std::uint8_t>& greys) {
  const auto width = static_cast<std::uint32_t>(greys.size());
  const std::uint32_t stride = (3 * width + 3) / 4 * 4;
  std::string file = "BM";
  Put(file, 54 + stride, 4);
  Put(file, 0, 4);
  Put(file, 54, 4);
  Put(file, 40, 4);
  Put(file, width, 4);
  Put(file, 1, 4);
  Put(file, 1, 2);
  Put(file, 24, 2);
  for (int i = 0; i < 6; ++i) Put(file, 0, 4);
  for (const std::uint8_t grey : greys) file.append(3, static_cast<char>(grey));
  file.append(stride - 3 * width, '\0');
  return file;
}

/// A bottom-up BMP of palette indices, `depth` bits each, with a palette of the given greys
/// (as many entries as it has, named in the header's count of colours used).
std::string PaletteBmp(int depth, int width, const std::vector<std::vector<int>>& rows,
                       const std::vector<std::uint8_t>& palette) {
  const int height = static_cast<int>(rows.size());
  const int stride = (width * depth + 31) / 32 * 4;
  const int pixels_at = 54 + 4 * static_cast<int>(palette.size());
  std::string file = "BM";
  Put(file, pixels_at + stride * height, 4);
  Put(file, 0, 4);
  Put(file, pixels_at, 4);
  Put(file, 40, 4);
  Put(file, width, 4);
  Put(file, height, 4);
  Put(file, 1, 2);
  Put(file, depth, 2);
  for (int i = 0; i < 4; ++i) Put(file, 0, 4);
  Put(file, static_cast<std::uint32_t>(palette.size()), 4);
  Put(file, 0, 4);
  for (const std::uint8_t grey : palette) {
    file.append(3, static_cast<char>(grey));
    file.push_back('\0');
  }
  for (int y = height - 1; y >= 0; --y) {
    std::string line(static_cast<std::size_t>(stride), '\0');
    for (int x = 0; x < width; ++x) {
      const int bit = x * depth;
      line[bit / 8] = static_cast<char>(line[bit / 8] | rows[y][x] << (8 - depth - bit % 8));
    }
    file += line;
  }
  return file;
}

std::filesystem::path WriteFile(const std::string& name, const std::string& bytes) {
  // Named by the process too, so that test runs side by side never share a file.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

TEST(RasterLoadingTest, BmpBecomesBitsFromTheTop) {
  host::ResetHost();
  const std::filesystem::path path = WriteFile("sarvello-two-rows.bmp", TwoRowBmp());
  host::RasterImageRecord* raster = host::NewRasterImage();
  ASSERT_TRUE(host::LoadRasterImageKind0(path.string(), raster));
  std::filesystem::remove(path);
  EXPECT_EQ(raster->width, 3);
  EXPECT_EQ(raster->height, 2);
  ASSERT_GE(raster->bits.size(), 2u * static_cast<std::size_t>(raster->row_bytes));
  EXPECT_EQ(raster->bits[0] & 0xE0, 0xA0);  // black, white, black
  EXPECT_EQ(raster->bits[static_cast<std::size_t>(raster->row_bytes)] & 0xE0, 0x00);
  EXPECT_TRUE(host::HasRasterImage());
}

TEST(RasterLoadingTest, DarkPixelsBecomeBitsAcrossWholeAndPartialBytes) {
  // Greys either side of the threshold at every position of two whole bytes and a partial one.
  const std::vector<std::uint8_t> greys = {0,   127, 128, 255, 200, 1,   126, 129, 255, 0,
                                           127, 127, 128, 128, 0,   255, 64,  130, 90};
  const std::vector<std::uint8_t> expected = {0b11000110, 0b01110010, 0b10100000};
  host::ResetHost();
  const std::filesystem::path path = WriteFile("sarvello-one-row.bmp", OneRowBmp(greys));
  host::RasterImageRecord* raster = host::NewRasterImage();
  ASSERT_TRUE(host::LoadRasterImageKind0(path.string(), raster));
  std::filesystem::remove(path);
  ASSERT_EQ(raster->width, 19);
  ASSERT_EQ(raster->row_bytes, 3);
  EXPECT_EQ(raster->bits, expected);
  EXPECT_EQ(raster->grey, greys);
}

TEST(RasterLoadingTest, PaletteBmpsOfEveryDepthGiveTheirGreys) {
  // 19 pixels a row, so that rows end inside a byte; the last index lies past a palette one
  // entry short, and reads as black.
  constexpr int kWidth = 19;
  for (const int depth : {1, 4, 8}) {
    const int entries = 1 << depth;
    std::vector<std::uint8_t> palette;
    for (int k = 0; k + 1 < entries || (depth == 1 && k < entries); ++k)
      palette.push_back(static_cast<std::uint8_t>(255 - k * 255 / (entries - 1)));
    std::vector<std::vector<int>> rows(3, std::vector<int>(kWidth));
    std::vector<std::uint8_t> greys;
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        rows[y][x] = (x * 7 + y * 3) % entries;
        const auto index = static_cast<std::size_t>(rows[y][x]);
        greys.push_back(index < palette.size() ? palette[index] : 0);
      }
    }
    host::ResetHost();
    const std::filesystem::path path =
        WriteFile("sarvello-palette.bmp", PaletteBmp(depth, kWidth, rows, palette));
    host::RasterImageRecord* raster = host::NewRasterImage();
    ASSERT_TRUE(host::LoadRasterImageKind0(path.string(), raster)) << depth;
    std::filesystem::remove(path);
    EXPECT_EQ(raster->grey, greys) << depth;
  }
}

/// A PNG checksum: CRC-32 of the chunk's type and data, or Adler-32 of the zlib stream's data.
std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    crc ^= static_cast<std::uint8_t>(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}
std::uint32_t Adler32(const std::string& bytes) {
  std::uint32_t a = 1, b = 0;
  for (const char c : bytes) {
    a = (a + static_cast<std::uint8_t>(c)) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

void PutBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

std::string Chunk(const std::string& type, const std::string& data) {
  std::string chunk;
  PutBigEndian(chunk, static_cast<std::uint32_t>(data.size()));
  chunk += type + data;
  PutBigEndian(chunk, Crc32(type + data));
  return chunk;
}

/// A grey PNG of the given depth (1 or 8) whose pixels are black where `black` says, in one
/// stored (uncompressed) deflate block; `extra` chunks come before the image data.
std::string GreyPng(int width, int height, int depth, const std::vector<bool>& black,
                    const std::string& extra) {
  std::string rows;
  for (int y = 0; y < height; ++y) {
    rows.push_back('\0');  // no filter
    if (depth == 8) {
      for (int x = 0; x < width; ++x) rows.push_back(black[y * width + x] ? '\0' : '\xff');
      continue;
    }
    for (int x0 = 0; x0 < width; x0 += 8) {
      unsigned byte = 0;  // the bits past the row's last pixel stay clear, which reads as black
      for (int x = x0; x < std::min(width, x0 + 8); ++x) {
        if (!black[y * width + x]) byte |= 0x80u >> (x - x0);
      }
      rows.push_back(static_cast<char>(byte));
    }
  }
  std::string stream = "\x78\x01\x01";  // zlib header, one final stored block
  stream.push_back(static_cast<char>(rows.size() & 0xFF));
  stream.push_back(static_cast<char>(rows.size() >> 8));
  stream.push_back(static_cast<char>(~rows.size() & 0xFF));
  stream.push_back(static_cast<char>((~rows.size() >> 8) & 0xFF));
  stream += rows;
  PutBigEndian(stream, Adler32(rows));
  std::string header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  header += {static_cast<char>(depth), 0, 0, 0, 0};
  return "\x89PNG\r\n\x1a\n" + Chunk("IHDR", header) + extra + Chunk("IDAT", stream) +
         Chunk("IEND", "");
}

TEST(RasterLoadingTest, GreyPngsOfEveryKindGiveTheSameBitsAndGreys) {
  // 11 x 3 pixels, so that each row ends inside a byte: a diagonal and a full bottom row.
  constexpr int kWidth = 11, kHeight = 3;
  std::vector<bool> black(kWidth * kHeight);
  for (int x = 0; x < kWidth; ++x) {
    black[x] = x % 3 == 0;
    black[kWidth + x] = x % 4 == 1;
    black[2 * kWidth + x] = true;
  }
  std::vector<std::uint8_t> bits(2 * kHeight), greys;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (black[y * kWidth + x]) bits[y * 2 + x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
      greys.push_back(black[y * kWidth + x] ? 0 : 255);
    }
  }
  std::string gamma;
  PutBigEndian(gamma, 45455);
  struct Case {
    const char* name;
    int depth;
    std::string extra;
  };
  // The one- and eight-bit files are read as stored; one with a gamma goes through conversion.
  const std::vector<Case> cases = {{"one bit", 1, ""},
                                   {"eight bits", 8, ""},
                                   {"eight bits with a gamma", 8, Chunk("gAMA", gamma)}};
  for (const Case& c : cases) {
    host::ResetHost();
    const std::filesystem::path path =
        WriteFile("sarvello-grey.png", GreyPng(kWidth, kHeight, c.depth, black, c.extra));
    host::RasterImageRecord* raster = host::NewRasterImage();
    ASSERT_TRUE(host::LoadRasterImageKind0(path.string(), raster)) << c.name;
    std::filesystem::remove(path);
    EXPECT_EQ(raster->width, kWidth) << c.name;
    EXPECT_EQ(raster->height, kHeight) << c.name;
    EXPECT_EQ(raster->bits, bits) << c.name;
    EXPECT_EQ(raster->grey, greys) << c.name;
  }
}

TEST(RasterLoadingTest, PngWhosePixelsWereDamagedIsRefused) {
  constexpr int kWidth = 9, kHeight = 2;
  const std::vector<bool> black(kWidth * kHeight, true);
  for (const int depth : {1, 8}) {
    std::string file = GreyPng(kWidth, kHeight, depth, black, "");
    // The first pixel byte of the stored block: past the chunk's type, the zlib header, the
    // block's header and the row's filter byte. The chunk's CRC still names the old byte.
    const std::size_t pixel = file.find("IDAT") + 4 + 2 + 5 + 1;
    file[pixel] = static_cast<char>(~file[pixel]);
    host::ResetHost();
    const std::filesystem::path path = WriteFile("sarvello-damaged.png", file);
    host::RasterImageRecord* raster = host::NewRasterImage();
    EXPECT_FALSE(host::LoadRasterImageKind0(path.string(), raster)) << depth;
    host::FreeRasterImage(raster);
    std::filesystem::remove(path);
  }
}

TEST(RasterLoadingTest, FileThatIsNoImageIsRefused) {
  host::ResetHost();
  const std::filesystem::path path = WriteFile("sarvello-not-an-image.bmp", "BM not really");
  host::RasterImageRecord* raster = host::NewRasterImage();
  EXPECT_FALSE(host::LoadRasterImageKind1(path.string(), raster));
  EXPECT_FALSE(host::LoadRasterImageKind2("/nonexistent/sarvello.png", raster));
  host::FreeRasterImage(raster);
  std::filesystem::remove(path);
  EXPECT_FALSE(host::HasRasterImage());
}

}  // namespace
