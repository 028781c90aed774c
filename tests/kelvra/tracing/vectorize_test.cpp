// The Vectorize command on images made in the test: the exact outlines at tolerance 0, its
// refusals, one undo step per image, and the chain services inside a trace.
#include <gtest/gtest.h>

#include <cmath>

#include "host/entities.h"
#include "host/guards.h"
#include "host/messages.h"
#include "host/point_input.h"
#include "host/rovix.h"
#include "host/state.h"
#include "kelvra/exports.h"
#include "kelvra/tracing/chains/chain_walk.h"
#include "kelvra/tracing/raster/pixel_boxes.h"
#include "kelvra/tracing/vectorize.h"
#include "standin/session.h"
#include "tests/kelvra/tracing/bitmaps.h"
#include "tests/kelvra/tracing/raster_images.h"
#include "tests/support/inputs.h"
#include "tests/support/kelvra_command_test.h"

namespace sarvello::test {
namespace {

using host::Point2D;
using kelvra::testing::TestBitmap;

// Places small bitmaps in a host document, runs the Vectorize command over a box and compares the
// areas and boxes of the written objects with values worked out from the pixels. The fixture's
// params_ is handed to each run, so a test sets the tolerance before it calls Vectorize. The tests
// outside the fixture call the pixel conversions, the chain services and the rubber bands
// directly. The chain services take no trace as an argument: they answer from the TracingScope
// alive at the time.
class VectorizeTest : public KelvraCommandTest {
 protected:
  // The box is queued as input for the command to read, and the command's own result is returned.
  // A result of 1 does not mean that something was traced: a box that misses the image also gives
  // 1.
  int Vectorize(Point2D a, Point2D b, int flags = 0) {
    return Run(&HF_Vectorize, params_, QueueBox(a, b, flags));
  }
  // Areas are signed, outlines positive and holes negative, so the sum is the net black area. A
  // square of 0.16 with a hole of 0.04 adds up to 0.12.
  static double TotalArea() {
    double total = 0;
    for (const Written& object : WrittenIn()) {
      for (double area : object.areas) total += area;
    }
    return total;
  }
  host::VectorizeParams params_;
};

TEST_F(VectorizeTest, TheSquareWithAHoleIsTracedExactly) {
  TestBitmap bitmap = TestBitmap::Blank(100, 100);
  bitmap.Fill(20, 20, 60, 60);
  bitmap.Clear(30, 30, 50, 50);
  // The image's top left corner is at (0, 1) and rows run downwards. At 100 pixels an inch, rows
  // 20 to 60 lie between y = 0.8 and y = 0.4, and the 40 by 40 block covers 0.4 * 0.4 = 0.16.
  AddImage(bitmap, {0, 1}, 100);
  params_.tolerance = 0;
  EXPECT_EQ(Vectorize({-1, -1}, {2, 2}), 1);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  const std::vector<Written> written = WrittenIn();
  ASSERT_EQ(written.size(), 2u);
  ASSERT_EQ(written[0].areas.size(), 1u);
  EXPECT_NEAR(written[0].areas[0], 0.16, 1e-12);
  EXPECT_NEAR(written[1].areas[0], -0.04, 1e-12);
  EXPECT_EQ(host::GetEntityBox(written[0].object).min, (Point2D{0.2, 0.4}));
  EXPECT_EQ(host::GetEntityBox(written[0].object).max, (Point2D{0.6, 0.8}));
  // One undo step takes both back.
  ASSERT_TRUE(host::Undo());
  EXPECT_TRUE(WrittenIn().empty());
}

TEST_F(VectorizeTest, ExactAreasAddUpToTheBlackPixels) {
  struct Case {
    int width, height;
    double density;
    unsigned seed;
    double dpi;
  };
  const std::vector<Case> cases = {
      {30, 20, 0.5, 1, 100}, {64, 48, 0.7, 2, 300}, {17, 90, 0.35, 3, 72}, {120, 80, 0.55, 4, 400}};
  for (const Case& c : cases) {
    // TotalArea adds up everything written, so each case starts from a reset host, and the records
    // are bound again before the image is added.
    host::ResetHost();
    host::BindHostRecords(kelvra::Bound(), host::FontTableBinding::kNone);
    const TestBitmap bitmap = TestBitmap::Noise(c.width, c.height, c.density, c.seed);
    AddImage(bitmap, {-1.5, 2.25}, c.dpi);
    // One-row runs that touch nothing give no chain.
    kelvra::RunTable table = *kelvra::CollectRuns(bitmap.Rows(), bitmap.Whole());
    // Linking has to come before the count, which reads the class of each run. Class 3 is the lone
    // run, and its right end is exclusive, so right - left is its number of pixels.
    kelvra::LinkRunBoundaries(table, 0, bitmap.height);
    std::int64_t lone = 0;
    for (std::size_t i = 1; i < table.runs.size(); ++i) {
      if (table.runs[i].run_class == 3) lone += table.runs[i].right - table.runs[i].left;
    }
    params_.tolerance = 0;
    ASSERT_EQ(Vectorize({-10, -10}, {10, 10}), 1);
    const double pixel = 1.0 / c.dpi;
    EXPECT_NEAR(TotalArea(), static_cast<double>(bitmap.CountSet() - lone) * pixel * pixel, 1e-9)
        << "seed " << c.seed;
  }
}

// Three ways of tracing nothing end differently: no image gives 0 with kNothingDone, a box without
// width gives 0 with kPoint, and a box beside the image gives 1 with kDone.
TEST_F(VectorizeTest, RefusalsLeaveTheDrawing) {
  params_.tolerance = 0;
  // No image: message 30 and nothing done.
  EXPECT_EQ(Vectorize({0, 0}, {1, 1}), 0);
  EXPECT_EQ(status_.status, host::StatusWord::kNothingDone);
  bool said = false;
  // Other messages may stand beside it; one with number 30 is enough.
  for (const auto& message : standin::TakeMessages()) said |= message.number == 30;
  EXPECT_TRUE(said);
  TestBitmap bitmap = TestBitmap::Blank(100, 100);
  bitmap.Fill(20, 20, 60, 60);
  AddImage(bitmap, {0, 1}, 100);
  // A box of no width does nothing, its status the point's.
  EXPECT_EQ(Vectorize({0.2, 0.2}, {0.2, 0.9}), 0);
  EXPECT_EQ(status_.status, host::StatusWord::kPoint);
  // A box that misses every image traces nothing, and is done.
  EXPECT_EQ(Vectorize({5, 5}, {6, 6}), 1);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  EXPECT_TRUE(WrittenIn().empty());
}

TEST_F(VectorizeTest, ABoxFromTheCentreReachesAsFarTheOtherWay) {
  // A block whose pixels lie between x 1.1 and 1.3: only the doubled box (1, 1)-(3, 3) meets it.
  TestBitmap bitmap = TestBitmap::Blank(300, 300);
  bitmap.Fill(10, 170, 30, 190);
  AddImage(bitmap, {1, 3}, 100);
  params_.tolerance = 0;
  // This box lies on the image but only over white pixels, so the command succeeds and writes
  // nothing. With the flag, (2, 2) becomes the centre and the box grows to include the block of 20
  // by 20 pixels, 0.2 * 0.2 = 0.04.
  ASSERT_EQ(Vectorize({2, 2}, {3, 3}), 1);
  EXPECT_TRUE(WrittenIn().empty());
  ASSERT_EQ(Vectorize({2, 2}, {3, 3}, host::status_flag::kFromCentre), 1);
  ASSERT_EQ(WrittenIn().size(), 1u);
  EXPECT_NEAR(WrittenIn()[0].areas[0], 0.04, 1e-12);
}

TEST_F(VectorizeTest, RasterRowsComeBackOnUndo) {
  TestBitmap bitmap = TestBitmap::Blank(12, 3);
  bitmap.Fill(2, 1, 9, 2);
  host::RasterImageRecord& raster = AddImage(bitmap, {0, 1}, 100);
  // The row is changed in place through the reference, so the comparison after the undo needs a
  // copy.
  const std::vector<std::uint8_t> before = raster.bits;
  RunCommand([&] {
    // The change is made between an open and a close mark, and the single undo below takes it
    // back.
    host::MarkDocumentChange(host::ChangeMark::kOpen);
    EXPECT_TRUE(host::SetRasterRow(raster, 1, {0xFF, 0xE0}));
    // The image has rows 0 to 2, so row 3 is refused. Twelve pixels need two bytes, so a row of
    // one byte is refused too.
    EXPECT_FALSE(host::SetRasterRow(raster, 3, {0xFF, 0xF0}));
    EXPECT_FALSE(host::SetRasterRow(raster, 0, {0xFF}));
    host::MarkDocumentChange(host::ChangeMark::kClose);
    return true;
  });
  EXPECT_EQ(*host::GetRasterRow(raster, 1), (std::vector<std::uint8_t>{0xFF, 0xE0}));
  // The grey copy follows the bits: 0xFF, 0xE0 sets the first eleven pixels and leaves the last
  // one clear. Row 1 starts at index 12, a set pixel reads 0 and a clear one 255.
  EXPECT_EQ(raster.grey[12 + 11], 255);
  EXPECT_EQ(raster.grey[12 + 0], 0);
  ASSERT_TRUE(host::Undo());
  EXPECT_EQ(raster.bits, before);
}

TEST(PixelBoxes, RoundingAndFarBoxes) {
  // Halves round away from zero on both sides.
  EXPECT_EQ(kelvra::NearestPixel(2.5), 3);
  EXPECT_EQ(kelvra::NearestPixel(-2.5), -3);
  EXPECT_EQ(kelvra::NearestPixel(2.4), 2);
  const kelvra::RasterPlacement image{100, 50, 100, 1, {0, 1}};
  struct Case {
    host::Box2D box;
    std::optional<kelvra::PixelRect> pixels;
  };
  // The image covers x from 0 to 1 and y from 1 down to 0.5, and rectangles read left, right, top,
  // bottom. In the first case y = 0.4 would be row 60 and is cut to 50. The huge boxes check that
  // coordinates past the integer range are clipped or give no rectangle: 1e18 inches at 100 pixels
  // an inch exceeds even 64 bits.
  const std::vector<Case> cases = {
      {{{0.2, 0.4}, {0.6, 0.8}}, kelvra::PixelRect{20, 60, 20, 50}},
      {{{-1e9, -1e9}, {1e9, 1e9}}, kelvra::PixelRect{0, 100, 0, 50}},
      {{{1e9, 0}, {2e9, 1}}, std::nullopt},
      {{{0, -1e18}, {1, -1e17}}, std::nullopt},
      {{{0.004, 0.5}, {0.006, 0.6}}, kelvra::PixelRect{0, 1, 40, 50}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kelvra::DrawingBoxToPixels(image, c.box), c.pixels) << c.box.min.x;
  }
}

TEST(ChainServices, ConversionsBetweenPixelsAndTheDrawing) {
  double x = 0;
  double y = 0;
  // The drawing's corner is (1, 5): x = 1 + 50 / 100 and, as rows run downwards, y = 5 - 200 /
  // 100.
  BitMapToDrawing(100, 1, 5, 50, 200, &x, &y);
  EXPECT_EQ(x, 1.5);
  EXPECT_EQ(y, 3.0);
  std::int32_t px = 0;
  std::int32_t py = 0;
  DrawingToBitMap(100, 1, 5, 1.5, 3.0, &px, &py);
  EXPECT_EQ(px, 50);
  EXPECT_EQ(py, 200);
  // A point far outside any image converts to the farthest pixel, not to whatever wraps.
  DrawingToBitMap(100, 0, 0, 1e12, -1e12, &px, &py);
  // Both come out as the largest value because a y far below the corner is a row far down the
  // image.
  EXPECT_EQ(px, INT32_MAX);
  EXPECT_EQ(py, INT32_MAX);
}

TEST(ChainServices, WithoutATracingTheyFindNothing) {
  // The 7 is a marker: the services return 1 even without a trace, so only the untouched output
  // shows that nothing was found.
  std::int16_t result = 7;
  EXPECT_EQ(SetOneChain(0, &result), 1);
  EXPECT_EQ(result, 7);
  std::int32_t chain = 7;
  const kelvra::BitmapPoint click{1, 1};
  EXPECT_EQ(GetRunBoundary(0, 10, &click, &chain, 2, 1), 1);
  EXPECT_EQ(chain, 7);
  EXPECT_EQ(RetrieveChain2(0, 0, 100), 1);
}

TEST(ChainServices, InsideATraceTheyPickAndFindChains) {
  // A ring and a block beside it: the ring's outline is chain 0, its hole chain 2.
  const TestBitmap bitmap = TestBitmap::FromText({
      "..........",
      ".#####..##",
      ".#...#..##",
      ".#...#....",
      ".#####....",
  });
  kelvra::RunTable runs = *kelvra::CollectRuns(bitmap.Rows(), bitmap.Whole());
  kelvra::LinkRunBoundaries(runs, 0, bitmap.height);
  kelvra::TracedChains traced = *kelvra::TraceChains(runs);
  ASSERT_EQ(traced.chains.size(), 3u);
  EXPECT_EQ(traced.chains[2].kind, kelvra::ChainKind::kHole);
  // Makes the runs and chains known to the services for as long as it lives. Declared after both,
  // it is destroyed before them.
  const kelvra::TracingScope shown(&runs, &traced);
  std::int16_t result = -1;
  // Each call flips the selection and reports the new state in result, while the return value is 1
  // either way.
  EXPECT_EQ(SetOneChain(1, &result), 1);
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(traced.chains[1].selected());
  EXPECT_EQ(SetOneChain(1, &result), 1);
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(traced.chains[1].selected());
  struct Case {
    kelvra::BitmapPoint click;
    std::int32_t chain;
  };
  // The nearer edge of the run at or beside the click decides.
  const std::vector<Case> cases = {{{1, 2}, 0}, {{2, 2}, 2}, {{4, 3}, 2}, {{5, 3}, 2},
                                   {{6, 3}, 0}, {{9, 1}, 1}, {{7, 1}, 0}};
  for (const Case& c : cases) {
    std::int32_t chain = -7;
    EXPECT_EQ(GetRunBoundary(0, bitmap.height, &c.click, &chain, 0, 1), 1);
    EXPECT_EQ(chain, c.chain) << c.click.x << "," << c.click.y;
  }
  EXPECT_EQ(RetrieveChain2(0, 1, 100), 1);
}

}  // namespace
}  // namespace sarvello::test

namespace sarvello::test {
namespace {

TEST_F(VectorizeTest, TheEntriesOfOtherCommandsTraceTheSameWay) {
  TestBitmap bitmap = TestBitmap::Blank(40, 40);
  bitmap.Fill(5, 5, 15, 25);
  const host::RasterImageRecord& image = AddImage(bitmap, {0, 1}, 100);
  const kelvra::WriteTarget target{CurrentLayer(), true, 0};
  RunCommand([&] {
    const host::BusyScope busy;  // as the photo cut holds it
    const Point2D one[] = {{0, 0}};
    // A single point makes no box, so the call is refused, and the one object found below shows
    // that it wrote nothing.
    EXPECT_EQ(kelvra::VectorizeBitmapBox(image, one, kelvra::VectorizeOptions{}, target),
              kelvra::Code::kBadArgument);
    // The photo cut's entry: its own rectangle, placed at the caller's corner, straight lines.
    EXPECT_EQ(kelvra::VectorizeForPhotoCut({0, 40, 0, 40}, {10, 10}, {0, 0}, {1, 1},
                                           host::kNoHandle, image, 0.0),
              kelvra::Code::kDone);
    return true;
  });
  const std::vector<Written> written = WrittenIn();
  ASSERT_EQ(written.size(), 1u);
  // The block is 10 by 20 pixels, 0.1 * 0.2 = 0.02. Measured from the caller's corner (10, 10) and
  // not from the image's own, its left edge is at 10 + 0.05 and its bottom at 10 - 0.25.
  EXPECT_NEAR(written[0].areas[0], 0.02, 1e-12);
  EXPECT_EQ(host::GetEntityBox(written[0].object).min, (Point2D{10.05, 9.75}));
}

TEST_F(VectorizeTest, TheOptionsDialogKeepsTheRecordOrIsCancelled) {
  params_.tolerance = 2.5;
  EXPECT_EQ(HDH_Vectorize(&params_), 1);
  EXPECT_EQ(params_.tolerance, 2.5);
  // The first call had no input waiting and accepted the record as it was; a queued cancel turns
  // the result to 0.
  host::QueueInput(Cancel());
  EXPECT_EQ(HDH_Vectorize(&params_), 0);
}

TEST(RubberBands, TheBandsOnlyDraw) {
  double corner[4] = {0, 0, 0, 0};
  EXPECT_EQ(RubBoxHair({10, 10}, corner, 1, 3), 3);
  const Point2D points[] = {{0, 0}, {1, 0}, {1, 1}};
  const std::int16_t count = 3;
  kelvra::PolylineBand band{points, &count};
  EXPECT_EQ(RubPolyline({5, 5}, &band, 1, 1), 1);
  std::int16_t none = 0;
  // The band holds a pointer to the count, so the variable must outlive the call. With no points
  // the result is the same as with three.
  band.count = &none;
  EXPECT_EQ(RubPolyline({5, 5}, &band, 1, 1), 1);
}

}  // namespace
}  // namespace sarvello::test
