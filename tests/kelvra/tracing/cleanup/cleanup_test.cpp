// Hole filling and noise cleaning: the passes on bitmaps made in the test, and the commands on
// raster images, their refusals and undo.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "host/rovix.h"
#include "host/state.h"
#include "kelvra/exports.h"
#include "kelvra/tracing/cleanup/morphology.h"
#include "kelvra/tracing/raster/pixel_boxes.h"
#include "standin/session.h"
#include "tests/kelvra/tracing/bitmaps.h"
#include "tests/kelvra/tracing/raster_images.h"
#include "tests/support/kelvra_command_test.h"

namespace sarvello::test {
namespace {

using host::Point2D;
using kelvra::Cleanup;
using kelvra::PixelRect;
using kelvra::testing::TestBitmap;

// Works on its own copy of the bitmap. The pass gets only the rows from top to bottom, so its row
// 0 is row rect.top, while the columns keep their places because whole rows are handed over. Rows
// outside the rectangle therefore cannot change here; keeping the columns beside it is up to the
// pass.
TestBitmap Cleaned(TestBitmap bitmap, Cleanup kind, PixelRect rect) {
  std::vector<std::vector<std::uint8_t>> rows(bitmap.rows.begin() + rect.top,
                                              bitmap.rows.begin() + rect.bottom);
  kelvra::CleanPixelRect(rows, rect, kind);
  std::copy(rows.begin(), rows.end(), bitmap.rows.begin() + rect.top);
  return bitmap;
}

TestBitmap Cleaned(const TestBitmap& bitmap, Cleanup kind) {
  return Cleaned(bitmap, kind, bitmap.Whole());
}

struct ShapeCase {
  std::string name;
  std::vector<std::string> before;
  std::vector<std::string> filled;   // after hole filling; empty where the pass leaves it alone
  std::vector<std::string> cleaned;  // after noise cleaning; empty where it leaves it alone
};

TEST(CleanupPasses, SmallHolesFillAndSmallSpecksGo) {
  const std::vector<std::string> solid = {
      "..........", ".########.", ".########.", ".########.",
      ".########.", ".########.", ".########.", "..........",
  };
  // An empty list in a case means unchanged, so a result with no black pixel has to be written out
  // as eight clear rows.
  const std::vector<std::string> blank(8, "..........");
  // Each shape is run through both passes and only one of them may act: gaps one pixel wide are
  // for hole filling, and thin or tiny black shapes are for noise cleaning.
  const std::vector<ShapeCase> cases = {
      {"pinhole",
       {"..........", ".########.", ".########.", ".###.####.", ".########.", ".########.",
        ".########.", ".........."},
       solid,
       {}},
      {"hole of two pixels",
       {"..........", ".########.", ".########.", ".###..###.", ".########.", ".########.",
        ".########.", ".........."},
       solid,
       {}},
      {"crack one pixel wide",
       {"..........", ".###.####.", ".###.####.", ".###.####.", ".###.####.", ".###.####.",
        ".###.####.", ".........."},
       solid,
       {}},
      {"lone pixel",
       {"..........", "..........", "..........", "....#.....", "..........", "..........",
        "..........", ".........."},
       {},
       blank},
      {"speck of 2 x 2",
       {"..........", "..........", "...##.....", "...##.....", "..........", "..........",
        "..........", ".........."},
       {},
       blank},
      {"line one pixel wide",
       {"..........", "..........", "..........", ".########.", "..........", "..........",
        "..........", ".........."},
       {},
       blank},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TestBitmap before = TestBitmap::FromText(c.before);
    const TestBitmap filled = Cleaned(before, Cleanup::kHoleFilling);
    const TestBitmap cleaned = Cleaned(before, Cleanup::kNoiseCleaning);
    // An empty expectation falls back to the shape before the pass.
    EXPECT_EQ(filled.rows, TestBitmap::FromText(c.filled.empty() ? c.before : c.filled).rows);
    EXPECT_EQ(cleaned.rows, TestBitmap::FromText(c.cleaned.empty() ? c.before : c.cleaned).rows);
  }
}

TEST(CleanupPasses, AnInnerCornerStaysWhite) {
  // The white pixel at (3, 3) has black UL, U, UR, L and DL: the dilation fills it and the
  // erosion takes it back.
  const TestBitmap before = TestBitmap::FromText({
      "########..",
      "########..",
      "########..",
      "###.......",
      "###.......",
      "###.......",
  });
  EXPECT_EQ(Cleaned(before, Cleanup::kHoleFilling).rows, before.rows);
}

TEST(CleanupPasses, OnlyTheRectangleChangesAndTheOutsideCountsAsTheFrame) {
  // A box from column 3 to 13 (no byte edge) over a field of specks: bits of the same bytes
  // outside the box keep their values.
  const TestBitmap noise = TestBitmap::Noise(24, 12, 0.3, 7);
  // The order is left, right, top, bottom, with right and bottom exclusive. Both side edges fall
  // inside a byte, so the pass has to keep the neighbouring bits of those bytes.
  const PixelRect rect{3, 13, 2, 9};
  for (Cleanup kind : {Cleanup::kHoleFilling, Cleanup::kNoiseCleaning}) {
    const TestBitmap after = Cleaned(noise, kind, rect);
    for (int y = 0; y < noise.height; ++y) {
      for (int x = 0; x < noise.width; ++x) {
        const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
        if (!inside) {
          EXPECT_EQ(after.At(x, y), noise.At(x, y)) << x << "," << y;
        }
      }
    }
  }
  // Black all round the box keeps noise cleaning from eating a black box's edge; white all
  // round keeps hole filling from filling a white one's.
  TestBitmap black = TestBitmap::Blank(16, 8);
  // Fill takes left, top, right, bottom, unlike PixelRect, so (2, 2, 10, 6) here and {2, 10, 2, 6}
  // below are the same box.
  black.Fill(2, 2, 10, 6);
  // The real pixels around the box are clear, yet the box stays whole: the pass takes the outside
  // from its own frame and not from the bitmap.
  EXPECT_EQ(Cleaned(black, Cleanup::kNoiseCleaning, {2, 10, 2, 6}).rows, black.rows);
  TestBitmap white = TestBitmap::Blank(16, 8);
  white.Fill(0, 0, 16, 8);
  white.Clear(2, 2, 10, 6);
  // The reverse case: the real surroundings are black, and taking them into account could let
  // black grow in from the edges.
  EXPECT_EQ(Cleaned(white, Cleanup::kHoleFilling, {2, 10, 2, 6}).rows, white.rows);
  EXPECT_EQ(Cleaned(white, Cleanup::kNoiseCleaning, {2, 10, 2, 6}).rows, white.rows);
}

TEST(CleanupPasses, HoleFillingOnlyBlackensAndNoiseCleaningOnlyWhitens) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    // The density rises with the seed from 0.15 to 0.9, so both sparse specks and nearly solid
    // fields with holes are covered.
    const TestBitmap noise = TestBitmap::Noise(40, 30, 0.15 * seed, seed);
    const TestBitmap filled = Cleaned(noise, Cleanup::kHoleFilling);
    const TestBitmap cleaned = Cleaned(noise, Cleanup::kNoiseCleaning);
    for (int y = 0; y < noise.height; ++y) {
      for (int x = 0; x < noise.width; ++x) {
        // Each pixel tests one pass: a black one must survive hole filling, and a white one must
        // stay white through noise cleaning. What the passes do change is left to the other tests.
        if (noise.At(x, y)) {
          EXPECT_TRUE(filled.At(x, y));
        } else {
          EXPECT_FALSE(cleaned.At(x, y));
        }
      }
    }
  }
}

TEST(ImageBoxToPixels, TruncatesTowardZeroAndClamps) {
  // A 100 by 100 pixel image at 100 pixels per unit, covering one unit square with its top-left
  // corner at (0, 1).
  const kelvra::RasterPlacement image{100, 100, 100.0, 1.0, {0, 1}};
  struct Case {
    host::Box2D box;
    std::optional<PixelRect> rect;
  };
  // Rows count down from the top, so the box's upper y gives the first row. In the second case x
  // becomes 20.5 and 59.9, cut to 20 and 59, and y becomes (1 - 0.808) x 100 = 19.2 and (1 -
  // 0.195) x 100 = 80.5, cut to 19 and 80. A box that misses the image gives no rectangle, while
  // one that only touches its side gives an empty one.
  const std::vector<Case> cases = {
      {{{-1, -1}, {2, 2}}, PixelRect{0, 100, 0, 100}},
      {{{0.205, 0.195}, {0.599, 0.808}}, PixelRect{20, 59, 19, 80}},
      {{{2, 0}, {3, 1}}, std::nullopt},                 // beyond the right side
      {{{0, 2.5}, {1, 3}}, std::nullopt},               // above the top
      {{{1, 0}, {2, 1}}, PixelRect{100, 100, 0, 100}},  // on the right side: empty
  };
  for (const Case& c : cases) EXPECT_EQ(kelvra::ImageBoxToPixels(image, c.box), c.rect);
}

class CleanupCommandTest : public KelvraCommandTest {
 protected:
  // The box's corners are queued while the arguments are evaluated, before the command starts and
  // asks for them.
  int Clean(int (*command)(host::FuncStatus*), Point2D a, Point2D b) {
    return Run(command, QueueBox(a, b));
  }
  // A 40 by 40 square with one pixel missing, so 1599 are set. Filling the pinhole makes 1600, the
  // count the tests look for.
  static TestBitmap Fixture() {
    TestBitmap bitmap = TestBitmap::Blank(100, 100);
    bitmap.Fill(20, 20, 60, 60);
    bitmap.Clear(40, 40, 41, 41);
    return bitmap;
  }
};

TEST_F(CleanupCommandTest, HoleFillingFillsThePinholeAndUndoTakesItBack) {
  const host::RasterImageRecord& image = AddImage(Fixture(), {0, 1}, 100);
  EXPECT_EQ(Clean(&HF_HoleFilling, {-1, -1}, {2, 2}), 10);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  EXPECT_EQ(BitmapOf(image).CountSet(), 1600);
  ASSERT_TRUE(host::Undo());
  // The image is read again after the undo and compared with a newly built fixture, which also
  // shows that the pinhole is back.
  EXPECT_EQ(BitmapOf(image).rows, Fixture().rows);
}

TEST_F(CleanupCommandTest, NoiseCleaningRemovesSpecksAndKeepsTheSquare) {
  TestBitmap bitmap = Fixture();
  bitmap.Set(5, 5);
  bitmap.Fill(80, 80, 82, 82);
  const host::RasterImageRecord& image = AddImage(bitmap, {0, 1}, 100);
  EXPECT_EQ(Clean(&HF_NoiseCleaning, {-1, -1}, {2, 2}), 10);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  // The lone pixel and the 2 by 2 speck are gone, and the result equals the fixture with its
  // pinhole still open, as this pass only whitens.
  EXPECT_EQ(BitmapOf(image).rows, Fixture().rows);
}

TEST_F(CleanupCommandTest, RefusalsLeaveThePixelsAlone) {
  // No image at all.
  EXPECT_EQ(Run(&HF_HoleFilling), 0);
  EXPECT_EQ(status_.status, host::StatusWord::kNothingDone);
  bool said = false;
  // Other messages may come along, so it is enough that one of them has number 30.
  for (const auto& message : standin::TakeMessages()) said |= message.number == 30;
  EXPECT_TRUE(said);
  // The same corner twice, then a box that misses the only image.
  const host::RasterImageRecord& image = AddImage(Fixture(), {0, 1}, 100);
  EXPECT_EQ(Clean(&HF_HoleFilling, {0.2, 0.2}, {0.2, 0.2}), -1);
  EXPECT_EQ(status_.status, host::StatusWord::kPoint);
  EXPECT_EQ(Clean(&HF_NoiseCleaning, {5, 5}, {6, 6}), -1);
  EXPECT_EQ(status_.status, host::StatusWord::kPoint);
  EXPECT_EQ(BitmapOf(image).rows, Fixture().rows);
}

TEST_F(CleanupCommandTest, ImagesTheBoxMissesOrWithoutPixelsAreSkipped) {
  const host::RasterImageRecord& far = AddImage(Fixture(), {10, 11}, 100);
  host::RasterImageRecord& empty = AddImage(Fixture(), {0, 1}, 100);
  // The image without pixels lies under the box and was added before the good one, so skipping it
  // must not end the loop over the images.
  empty.bits.clear();
  const host::RasterImageRecord& near = AddImage(Fixture(), {0, 1}, 100);
  EXPECT_EQ(Clean(&HF_HoleFilling, {-1, -1}, {2, 2}), 10);
  // This image covers 10 to 11 in both directions, outside the box that ends at 2, so its pinhole
  // stays.
  EXPECT_EQ(BitmapOf(far).rows, Fixture().rows);
  EXPECT_EQ(BitmapOf(near).CountSet(), 1600);
}

}  // namespace
}  // namespace sarvello::test
