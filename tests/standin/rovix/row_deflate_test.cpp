// Rows compressed against the rows above read back as they were through zlib, and a picture's
// two-colour raster made from them reads back through libpng as the bits it was made from.

#include "standin/rovix/row_deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "standin/rovix/image_files.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

/// What zlib makes of the stream into `size` bytes: empty unless it ends
/// there exactly, with its checksum.
std::optional<Bytes> ZlibInflate(const Bytes& stream, std::size_t size) {
  Bytes out(size + 1);
  uLongf length = static_cast<uLongf>(out.size());
  uLong used = static_cast<uLong>(stream.size());
  if (uncompress2(out.data(), &length, stream.data(), &used) != Z_OK || length != size ||
      used != stream.size()) {
    return std::nullopt;
  }
  out.resize(size);
  return out;
}

/// Samples of what image data holds: noise, long runs, rows that repeat with small changes,
/// short repeats one to fifteen bytes back, and nothing at all.
std::vector<Bytes> Samples() {
  std::mt19937 random(7);
  Bytes noise(70'000);
  for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());
  Bytes runs;
  for (int run = 0; run < 400; ++run)
    runs.insert(runs.end(), random() % 700, static_cast<std::uint8_t>(random() % 3 * 127));
  Bytes rows;
  Bytes row(1'201, 255);
  for (int y = 0; y < 300; ++y) {
    row[random() % row.size()] = static_cast<std::uint8_t>(random());
    rows.insert(rows.end(), row.begin(), row.end());
  }
  Bytes near;
  for (int k = 0; k < 20'000; ++k) {
    const std::size_t back = 1 + random() % 15;
    near.push_back(near.size() >= back && random() % 8 != 0 ? near[near.size() - back]
                                                            : static_cast<std::uint8_t>(random()));
  }
  return {noise, runs, rows, near, Bytes{}, Bytes{42}};
}

TEST(RowDeflateTest, DeflatedRowsReadBackAsTheyWere) {
  // Strides that reach the row above, one that lies past the largest window, and none.
  const std::vector<Bytes> samples = Samples();
  for (const std::size_t stride : {1'201u, 1u, 7u, 40'000u, 0u}) {
    for (std::size_t s = 0; s < samples.size(); ++s) {
      const Bytes stream = standin::rovix::DeflateRows(samples[s], stride);
      EXPECT_EQ(ZlibInflate(stream, samples[s].size()), samples[s]) << s << " " << stride;
    }
  }
  // Rows that repeat the one above compress to a few strings each.
  const Bytes& rows = samples[2];
  EXPECT_LT(standin::rovix::DeflateRows(rows, 1'201).size(), rows.size() / 50);
}

TEST(RowDeflateTest, PictureRasterReadsBackThroughLibpngAsItsBits) {
  // Widths that end a row inside a byte or on one, rows stored with spare bytes past the pixels
  // (which must not show), and a row too long for the row above to lie in the window.
  struct Size {
    int width;
    int height;
    int row_bytes;
  };
  std::mt19937 random(5);
  for (const Size size : {Size{1, 1, 1}, Size{13, 9, 4}, Size{64, 40, 8}, Size{1'203, 120, 151},
                          Size{300'001, 3, 37'501}}) {
    Bytes bits(static_cast<std::size_t>(size.row_bytes) * static_cast<std::size_t>(size.height));
    for (auto& byte : bits) byte = static_cast<std::uint8_t>(random() % 4 == 0 ? random() : 0);
    // Rows mostly like the one above, as in a scan.
    for (std::size_t at = static_cast<std::size_t>(size.row_bytes); at < bits.size(); ++at) {
      if (random() % 5 != 0) bits[at] = bits[at - static_cast<std::size_t>(size.row_bytes)];
    }
    const Bytes file =
        standin::rovix::EncodeBlackOnTransparentPng(size.width, size.height, size.row_bytes, bits);
    const std::optional<standin::rovix::GreyImage> back = standin::rovix::DecodePng(file);
    ASSERT_TRUE(back.has_value()) << size.width;
    ASSERT_EQ(back->width, size.width);
    ASSERT_EQ(back->height, size.height);
    std::size_t wrong = 0;
    for (std::size_t y = 0; y < static_cast<std::size_t>(size.height); ++y) {
      for (std::size_t x = 0; x < static_cast<std::size_t>(size.width); ++x) {
        const bool black =
            (bits[y * static_cast<std::size_t>(size.row_bytes) + x / 8] & (0x80u >> (x % 8))) != 0;
        if (back->grey[y * static_cast<std::size_t>(size.width) + x] != (black ? 0 : 255)) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0u) << size.width << " x " << size.height;
  }
}

}  // namespace
