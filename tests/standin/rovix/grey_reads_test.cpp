// The grey reads of a raster image count rows and columns from the top and refuse any range
// that leaves the image; a band image starts blank white where its box puts it.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/rovix.h"
#include "host/state.h"

namespace {

/// A 5 × 3 image whose grey value at (x, y) from the top left is 10 × y + x.
host::RasterImageRecord& GreyRamp() {
  host::RasterImageRecord& raster = *host::NewRasterImage();
  raster.width = 5;
  raster.height = 3;
  // At one bit for each pixel, five pixels fit in one byte, so three rows need three bytes. The
  // grey values take a whole byte each, row after row from the top.
  raster.row_bytes = 1;
  raster.bits.assign(3, 0);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) raster.grey.push_back(static_cast<std::uint8_t>(10 * y + x));
  }
  return raster;
}

using Bytes = std::vector<std::uint8_t>;

TEST(GreyReadsTest, RowsAndColumnsCountFromTheTop) {
  host::ResetHost();
  const host::RasterImageRecord& raster = GreyRamp();
  EXPECT_EQ(host::ReadImageRowBytes(raster, 0, 0, 5), (Bytes{0, 1, 2, 3, 4}));
  // The end of a range is not part of it: columns 1 to 4 of row 2 give the values at 1, 2 and 3.
  EXPECT_EQ(host::ReadImageRowBytes(raster, 2, 1, 4), (Bytes{21, 22, 23}));
  EXPECT_EQ(host::ReadImageColumn(raster, 3, 0, 3), (Bytes{3, 13, 23}));
  EXPECT_EQ(host::ReadImageColumn(raster, 4, 1, 2), (Bytes{14}));
  // An empty range inside the image is allowed and gives an empty vector, not the empty optional
  // of a refusal.
  EXPECT_EQ(host::ReadImageRowBytes(raster, 1, 2, 2), Bytes{});
}

TEST(GreyReadsTest, RangesThatLeaveTheImageGiveNothing) {
  host::ResetHost();
  const host::RasterImageRecord& raster = GreyRamp();
  struct Case {
    int line, from, to;
  };
  // In turn: a row above the image, one below it, a start before column 0, an end past the width
  // of 5, and an end before its start.
  for (const Case& c :
       {Case{-1, 0, 5}, Case{3, 0, 5}, Case{0, -1, 5}, Case{0, 0, 6}, Case{0, 3, 2}}) {
    EXPECT_FALSE(host::ReadImageRowBytes(raster, c.line, c.from, c.to)) << c.line << c.from << c.to;
  }
  // For columns the limits change places: the line may go up to 4 and the range may end at 3 at
  // most.
  for (const Case& c :
       {Case{-1, 0, 3}, Case{5, 0, 3}, Case{0, -1, 3}, Case{0, 0, 4}, Case{0, 2, 1}}) {
    EXPECT_FALSE(host::ReadImageColumn(raster, c.line, c.from, c.to)) << c.line << c.from << c.to;
  }
  // An image that was given no size has no row 0, so even an empty range is refused.
  host::RasterImageRecord& empty = *host::NewRasterImage();
  EXPECT_FALSE(host::ReadImageRowBytes(empty, 0, 0, 0));
}

TEST(GreyReadsTest, BandImageIsBlankWhiteAtItsBoxAndInNoChain) {
  host::ResetHost();
  host::RasterImageRecord& source = GreyRamp();
  source.resolution = 100.0;
  source.scale = 2.0;
  // The box runs from (1, -2) to (3, 0.5), and the origin checked below is its top left corner,
  // (1, 0.5).
  host::RasterImageRecord* band = host::ExtractBandImage(source, 10, 4, {{1.0, -2.0}, {3.0, 0.5}});
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->width, 10);
  EXPECT_EQ(band->height, 4);
  EXPECT_EQ(band->row_bytes, 2);
  EXPECT_EQ(band->resolution, 100.0);
  EXPECT_EQ(band->scale, 2.0);
  EXPECT_EQ(band->origin.x, 1.0);
  EXPECT_EQ(band->origin.y, 0.5);
  // Ten pixels need two bytes a row, and four rows make the 8 zero bytes, which agree with the
  // grey value 255 as white.
  EXPECT_EQ(band->bits, Bytes(8, 0));
  EXPECT_EQ(host::ReadImageColumn(*band, 9, 0, 4), Bytes(4, 255));
  EXPECT_EQ(host::GetHostState().first_raster, nullptr);
  // The band is in no chain of the host, so whoever extracted it has to free it.
  host::FreeExtractedImage(band);
  // A width of 0 or a negative height gives null rather than an empty image.
  EXPECT_EQ(host::ExtractBandImage(source, 0, 4, {{0, 0}, {1, 1}}), nullptr);
  EXPECT_EQ(host::ExtractBandImage(source, 4, -1, {{0, 0}, {1, 1}}), nullptr);
}

}  // namespace
