// Raster images from files: an uncompressed BMP becomes one bit a pixel, dark pixels black,
// and a file that is no image is refused and chains nothing.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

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

std::filesystem::path WriteFile(const std::string& name, const std::string& bytes) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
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
