// The Centerlining command on images made in the test: centre lines, outlines and both, the
// box on images anywhere in the drawing, its refusals, one undo step, and the extraction it
// works on.
#include <gtest/gtest.h>

#include "host/dialogs.h"
#include "host/entities.h"
#include "host/point_input.h"
#include "host/rovix.h"
#include "host/state.h"
#include "kelvra/exports.h"
#include "standin/session.h"
#include "tests/kelvra/tracing/bitmaps.h"
#include "tests/kelvra/tracing/raster_images.h"
#include "tests/support/inputs.h"
#include "tests/support/kelvra_command_test.h"
#include "tests/support/measure.h"

namespace sarvello::test {
namespace {

using host::Point2D;
using kelvra::testing::TestBitmap;

class CenterlineTest : public KelvraCommandTest {
 protected:
  int Centerline(Point2D a, Point2D b, int flags = 0) {
    return Run(&HF_Centerlining, params_, QueueBox(a, b, flags));
  }
  static bool Said(int number) {
    bool said = false;
    for (const auto& message : standin::TakeMessages()) said |= message.number == number;
    return said;
  }
  host::CenterlineParams params_;
};

TEST_F(CenterlineTest, AOnePixelLineGivesOneOpenLine) {
  TestBitmap bitmap = TestBitmap::Blank(100, 100);
  bitmap.Fill(20, 50, 80, 51);
  AddImage(bitmap, {0, 1}, 100);
  // Fitted, and at tolerance 0 as the polyline of pixel centres.
  for (double tolerance : {1.0, 0.0}) {
    params_.tolerance = tolerance;
    EXPECT_EQ(Centerline({-1, -1}, {2, 2}), 1);
    EXPECT_EQ(status_.status, host::StatusWord::kPoint);
    const std::vector<host::Handle> made = ObjectsIn();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_FALSE(IsClosed(made[0]));
    ExpectBox(BoxOf(made[0]), {{0.20, 0.495}, {0.80, 0.495}}, 1e-9);
    // The command is one undo step.
    ASSERT_TRUE(host::Undo());
    EXPECT_TRUE(ObjectsIn().empty());
  }
}

TEST_F(CenterlineTest, ASinglePixelAndASolidSquareGiveNoCentreLine) {
  TestBitmap bitmap = TestBitmap::Blank(100, 100);
  bitmap.Set(10, 10);
  bitmap.Fill(40, 40, 45, 45);
  AddImage(bitmap, {0, 1}, 100);
  EXPECT_EQ(Centerline({-1, -1}, {2, 2}), 1);
  EXPECT_EQ(status_.status, host::StatusWord::kPoint);
  EXPECT_TRUE(ObjectsIn().empty());
}

TEST_F(CenterlineTest, OutlinesCoverTheImageWhereverItLies) {
  // The outline of the square lies where its pixels do, also at negative coordinates.
  struct Case {
    Point2D corner, a, b;
    host::Box2D box;
  };
  const std::vector<Case> cases = {
      {{0, 1}, {-1, -1}, {2, 2}, {{0.2, 0.4}, {0.6, 0.8}}},
      {{-2, 1}, {-3, -1}, {0, 2}, {{-1.8, 0.4}, {-1.4, 0.8}}},
  };
  params_.outline = 1;
  params_.tolerance = 0;
  for (const Case& c : cases) {
    host::ResetHost();
    host::BindHostRecords(kelvra::Bound(), host::FontTableBinding::kNone);
    TestBitmap bitmap = TestBitmap::Blank(100, 100);
    bitmap.Fill(20, 20, 60, 60);
    AddImage(bitmap, c.corner, 100);
    EXPECT_EQ(Centerline(c.a, c.b), 1);
    const std::vector<host::Handle> made = ObjectsIn();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(IsClosed(made[0]));
    ExpectBox(BoxOf(made[0]), c.box, 1e-9);
  }
}

TEST_F(CenterlineTest, BothModesOutlineTheThickAndCentreTheThin) {
  // A stroke three pixels high beside a block of 30 x 30.
  TestBitmap bitmap = TestBitmap::Blank(120, 60);
  bitmap.Fill(5, 28, 55, 31);
  bitmap.Fill(70, 15, 100, 45);
  AddImage(bitmap, {0, 1}, 100);
  params_.outline = 1;
  params_.with_centre = 1;
  params_.thinning_limit = 3;
  EXPECT_EQ(Centerline({-1, -1}, {2, 2}), 1);
  int open = 0;
  int closed = 0;
  for (host::Handle object : ObjectsIn()) {
    const host::Box2D box = BoxOf(object);
    if (IsClosed(object)) {
      ++closed;
      EXPECT_NEAR(AbsoluteArea(object), 0.09, 0.01);
      EXPECT_GT(box.min.x, 0.65);
    } else {
      ++open;
      EXPECT_LT(box.max.x, 0.6);
      EXPECT_NEAR(box.min.y, 1 - 0.295, 0.011);
    }
  }
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(open, 1);
}

TEST_F(CenterlineTest, LoopFirstKeepsALetterOsLoopClosed) {
  TestBitmap bitmap = TestBitmap::Blank(60, 60);
  bitmap.Fill(10, 10, 50, 50);
  bitmap.Clear(16, 16, 44, 44);
  AddImage(bitmap, {0, 1}, 100);
  params_.loop_first = 1;
  EXPECT_EQ(Centerline({-1, -1}, {2, 2}), 1);
  const std::vector<host::Handle> made = ObjectsIn();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(IsClosed(made[0]));
  ExpectBox(BoxOf(made[0]), {{0.12, 0.12 + 0.4}, {0.48, 0.88}}, 0.02);
}

TEST_F(CenterlineTest, RefusalsLeaveTheDrawing) {
  // No image: message 30.
  EXPECT_EQ(Centerline({0, 0}, {1, 1}), 0);
  EXPECT_EQ(status_.status, host::StatusWord::kNothingDone);
  EXPECT_TRUE(Said(30));
  // A current image without pixels is no image either.
  host::RasterImageRecord& empty = AddImage(TestBitmap::Blank(10, 10), {0, 1}, 100);
  empty.bits.clear();
  EXPECT_EQ(Centerline({0, 0}, {1, 1}), 0);
  EXPECT_TRUE(Said(30));

  TestBitmap bitmap = TestBitmap::Blank(100, 100);
  bitmap.Fill(20, 50, 80, 51);
  AddImage(bitmap, {0, 1}, 100);
  // A box of no width: the status stays the point's.
  EXPECT_EQ(Centerline({0.2, 0.2}, {0.2, 0.9}), 0);
  EXPECT_EQ(status_.status, host::StatusWord::kPoint);
  // A box off the current image does nothing and says nothing.
  EXPECT_EQ(Centerline({5, 5}, {6, 6}), 0);
  EXPECT_EQ(status_.status, host::StatusWord::kNothingDone);
  EXPECT_FALSE(Said(14));
  // The box from the centre reaches as far the other way: (0.5, 0.5) with (0.55, 0.6) is the
  // box (0.45, 0.4)-(0.55, 0.6), which holds only the middle of the line.
  EXPECT_EQ(Centerline({0.5, 0.5}, {0.55, 0.6}, host::status_flag::kFromCentre), 1);
  ASSERT_EQ(ObjectsIn().size(), 1u);
  ExpectBox(BoxOf(ObjectsIn()[0]), {{0.45, 0.495}, {0.55, 0.495}}, 1e-9);
  EXPECT_TRUE(ObjectsIn().size() == 1u);
}

TEST_F(CenterlineTest, TheOptionsDialogKeepsTheRecordOrIsCancelled) {
  params_.thinning_limit = 7;
  EXPECT_EQ(HDH_Centerlining(&params_), 1);
  EXPECT_EQ(params_.thinning_limit, 7);
  host::QueueInput(Cancel());
  EXPECT_EQ(HDH_Centerlining(&params_), 0);
}

TEST(ExtractRasterRegion, AWhiteMarginAndThePixelsWhereTheyWere) {
  host::RasterImageRecord source;
  source.width = 20;
  source.height = 10;
  source.row_bytes = 3;
  source.resolution = 100;
  source.origin = {1, 2};
  source.bits.assign(30, 0);
  source.bits[3 * 4 + 1] = 0x80;  // pixel (8, 4)
  const std::optional<host::RasterImageRecord> region =
      host::ExtractRasterRegion(source, 5, 2, 30, 9, 8);
  ASSERT_TRUE(region);
  EXPECT_EQ(region->width, 15 + 16);
  EXPECT_EQ(region->height, 7 + 16);
  EXPECT_EQ(region->row_bytes, 4);
  // Pixel (8, 4) of the source is (11, 10) of the region, at the same place in the drawing.
  EXPECT_NEAR(region->origin.x + 11 / 100.0, 1 + 8 / 100.0, 1e-12);
  EXPECT_NEAR(region->origin.y - 10 / 100.0, 2 - 4 / 100.0, 1e-12);
  int black = 0;
  for (std::uint8_t byte : region->bits) black += __builtin_popcount(byte);
  EXPECT_EQ(black, 1);
  EXPECT_NE(region->bits[10 * 4 + 1] & 0x10, 0);
  EXPECT_FALSE(host::ExtractRasterRegion(source, 20, 0, 25, 5, 8));
  EXPECT_FALSE(host::ExtractRasterRegion(source, 4, 4, 4, 8, 8));
  host::RasterImageRecord released = *region;
  host::ReleaseRasterRecord(released);
  EXPECT_TRUE(released.bits.empty());
  EXPECT_FALSE(host::ImageHasData(host::InitRasterRecord()));
}

}  // namespace
}  // namespace sarvello::test
