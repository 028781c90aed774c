// Raster images from files: an uncompressed BMP becomes one bit a pixel, dark pixels black,
// and a file that is no image is refused and chains nothing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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
