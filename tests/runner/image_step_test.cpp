// The image step as a job uses it: a PNG read as a raster image, traced by Vectorize or cut into
// stripes, and shown in the picture beside its outlines; a file that is no image stops the job.

#include <gtest/gtest.h>

#include <fstream>

#include "standin/rovix/image_files.h"
#include "tests/runner/program_folder.h"

namespace {

class ImageStepTest : public sarvello::test::ProgramFolderTest {
 protected:
  /// A PNG of 100 x 100 pixels, black [20, 60) x [20, 60) with white [30, 50) x [30, 50).
  void WriteSquareWithHole(const std::string& name) const {
    constexpr int kSize = 100;
    // Rows start on a whole byte: 100 pixels need (100 + 7) / 8 = 13 bytes, which leaves the last
    // 4 bits of a row unused.
    constexpr int kRowBytes = (kSize + 7) / 8;
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(kRowBytes) * kSize, 0);
    for (int y = 20; y < 60; ++y) {
      for (int x = 20; x < 60; ++x) {
        if (x >= 30 && x < 50 && y >= 30 && y < 50) continue;
        // The leftmost pixel of a byte is its highest bit, so x = 20 is bit 0x08 of byte 2 in its
        // row.
        bits[static_cast<std::size_t>(y * kRowBytes + x / 8)] |=
            static_cast<std::uint8_t>(0x80u >> (x % 8));
      }
    }
    const std::vector<std::uint8_t> png =
        standin::rovix::EncodeBlackOnTransparentPng(kSize, kSize, kRowBytes, bits);
    std::ofstream(folder_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
};

TEST_F(ImageStepTest, AnImageIsTracedAndPictured) {
  WriteSquareWithHole("in.png");
  std::string err;
  // The drag encloses the whole image, which at 100 dots per inch spans one inch each way, from
  // (0, 0) to (1, 1).
  ASSERT_EQ(RunJob("image in.png 0 1 100\nVectorize tolerance=0 drag@-1,-1:2,2\n"
                   "picture out.svg\n",
                   &err),
            0)
      << err;
  const std::string svg = Read("out.svg");
  EXPECT_NE(svg.find("<image data-kind=\"raster\" data-x=\"0\" data-y=\"1\" data-dpi=\"100\""),
            std::string::npos);
  // The image hangs from its top edge at y = 1 and pixel rows count downwards, so row 20 lies at 1
  // - 20 / 100 = 0.8 and row 60 at 0.4.
  EXPECT_NE(svg.find("d=\"M 0.6 0.8 L 0.2 0.8 L 0.2 0.4 L 0.6 0.4 L 0.6 0.8 Z\""),
            std::string::npos);
  // The hole runs the opposite way round to the outer outline, so a change in the direction of
  // either one fails here.
  EXPECT_NE(svg.find("d=\"M 0.3 0.7 L 0.5 0.7 L 0.5 0.5 L 0.3 0.5 L 0.3 0.7 Z\""),
            std::string::npos);
}

TEST_F(ImageStepTest, APictureIsCutIntoStripesAndWithoutOneTheJobSaysSo) {
  std::string err;
  EXPECT_EQ(RunJob("PhotoCut drag@0,0:1,1\n", &err), 1);
  EXPECT_NE(err.find("no raster image is loaded"), std::string::npos) << err;
  WriteSquareWithHole("in.png");
  ASSERT_EQ(RunJob("image in.png 0 1 100\nPhotoCut drag@0,0:1,1 dialog:set:100:0.1 ok\n"
                   "picture out.svg\n",
                   &err),
            0)
      << err;
  const std::string svg = Read("out.svg");
  std::size_t paths = 0;
  // The next search starts one character past the last match; from the match itself it would find
  // the same place for ever.
  for (std::size_t at = svg.find("data-kind=\"path\""); at != std::string::npos;
       at = svg.find("data-kind=\"path\"", at + 1)) {
    ++paths;
  }
  EXPECT_EQ(paths, 2u) << "one for each band";
}

TEST_F(ImageStepTest, AFileThatIsNoImageStopsTheJob) {
  Write("in.png", "not an image");
  std::string err;
  EXPECT_EQ(RunJob("image in.png 0 1 100\npicture out.svg\n", &err), 1);
  EXPECT_NE(err.find("could not read"), std::string::npos) << err;
  // The file is still no image, yet a resolution of 0 gives 2 instead of 1, which tells a wrong
  // value apart from a file that cannot be read.
  EXPECT_EQ(RunJob("image in.png 0 1 0\n", &err), 2) << err;
}

}  // namespace
