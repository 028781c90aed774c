// The photo-cut command on pictures made in the test: the spacing it offers, the stripes it
// traces and where they lie, its refusals (the drawing as it was after each), images the box
// misses, one undo step per image, and the dialog's proportional result size.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/entities.h"
#include "host/path_queries.h"
#include "host/point_input.h"
#include "host/rovix.h"
#include "host/state.h"
#include "kelvra/exports.h"
#include "kelvra/kernel/module.h"
#include "kelvra/resources/photocut_dialog.h"
#include "standin/session.h"
#include "tests/kelvra/tracing/bitmaps.h"
#include "tests/kelvra/tracing/raster_images.h"
#include "tests/support/inputs.h"
#include "tests/support/kelvra_command_test.h"
#include "tests/support/measure.h"

namespace sarvello::test {
namespace {

namespace id = kelvra::resources::photocut_control;
using host::Point2D;
using kelvra::testing::TestBitmap;

/// An image of `width` by `height` pixels at 100 to the inch, its top-left corner at `corner`,
/// whose grey at (x, y) from the top left is `grey`.
host::RasterImageRecord& AddGreyImage(int width, int height, Point2D corner,
                                      const std::function<std::uint8_t(int, int)>& grey) {
  host::RasterImageRecord& image = AddImage(TestBitmap::Blank(width, height), corner, 100);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.grey[static_cast<std::size_t>(y) * width + x] = grey(x, y);
    }
  }
  return image;
}

host::RasterImageRecord& AddWhiteImage(Point2D corner) {
  return AddGreyImage(100, 100, corner, [](int, int) { return std::uint8_t{255}; });
}

/// Whether the point lies inside the objects' paths, by the even-odd rule over every object's
/// paths, curves flattened finely.
bool InkedBy(const std::vector<host::Handle>& objects, Point2D point) {
  bool inside = false;
  const auto cross = [&](Point2D a, Point2D b) {
    if ((a.y > point.y) != (b.y > point.y) &&
        point.x < a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
      inside = !inside;
    }
  };
  for (host::Handle object : objects) {
    std::vector<host::Handle> paths;
    if (host::IsPathEntity(object)) {
      paths.push_back(object);
    } else {
      for (host::Handle member : host::Members(object)) paths.push_back(member);
    }
    for (host::Handle path : paths) {
      std::vector<Point2D> points;
      for (host::Handle node : host::Members(path)) {
        const host::EntityRecord& record = host::GetEntityRecord(node);
        if (const auto* control = record.As<host::CurveControl>()) {
          const host::Cubic cubic{points.back(), control->control1, control->control2,
                                  control->end};
          for (int step = 1; step <= 16; ++step) points.push_back(cubic.At(step / 16.0));
        } else {
          points.push_back(record.first());
        }
      }
      for (std::size_t i = 0; i < points.size(); ++i) {
        cross(points[i], points[(i + 1) % points.size()]);
      }
    }
  }
  return inside;
}

/// The centre of pixel (x, y) of an image at 100 to the inch whose corner is `corner`.
Point2D PixelCentre(Point2D corner, int x, int y) {
  return {corner.x + (x + 0.5) / 100, corner.y - (y + 0.5) / 100};
}

class PhotoCutTest : public KelvraCommandTest {
 protected:
  void SetUp() override {
    KelvraCommandTest::SetUp();
    if (kelvra::Bound().module == nullptr) {
      ASSERT_EQ(LibMain(nullptr, 0, 0, ""), 1);
    }
    standin::TakeMessages();
  }

  static void Set(int control, const std::string& text) {
    host::UserInput input;
    input.kind = host::UserInput::Kind::kDialog;
    input.dialog.kind = host::DialogAction::Kind::kSet;
    input.dialog.control = control;
    input.dialog.text = text;
    host::QueueInput(input);
  }
  static void PressControl(int control) {
    host::UserInput input;
    input.kind = host::UserInput::Kind::kDialog;
    input.dialog.kind = host::DialogAction::Kind::kPress;
    input.dialog.control = control;
    host::QueueInput(input);
  }
  static void Answer(host::UserInput::Reply reply) { host::QueueInput(AnswerWith(reply)); }
  /// Queues the box's corners and the dialog's spacing and darkness, then OK.
  static void Queue(Point2D a, Point2D b, const std::string& spacing,
                    const std::string& darkness = "50") {
    QueueBox(a, b);
    Set(id::kSpacing, spacing);
    Set(id::kDarkness, darkness);
    Answer(host::UserInput::Reply::kOk);
  }
  int PhotoCut() {
    const int result = Run(&HF_PhotoCut, params_);
    messages_ = standin::TakeMessages();
    return result;
  }
  /// The numbers shown from one table, in order.
  std::vector<int> Shown(host::MessageTable table) const {
    std::vector<int> numbers;
    for (const auto& message : messages_) {
      if (message.table == table) numbers.push_back(message.number);
    }
    return numbers;
  }
  static bool Inked(Point2D point) { return InkedBy(ObjectsIn(), point); }
  static double InkArea() {
    double area = 0;
    for (host::Handle object : ObjectsIn()) area += AbsoluteArea(object);
    return area;
  }

  host::PhotoCutParams params_;
  std::vector<standin::LoggedMessage> messages_;
};

TEST_F(PhotoCutTest, TheFixtureIsCutIntoTwoBandsOfFullStripes) {
  // Spacing 0.1 at 100 to the inch, darkness 50 %: gap 2, edges 4, core 2, a period of 12;
  // bands of 96 and 4 rows. On white every edge is full: each period is 10 rows of ink over
  // the whole width, the bar of 2 columns joins them, and the last band ends in an edge of 2.
  AddWhiteImage({0, 1});
  Queue({0, 0}, {1, 1}, "0.1");
  EXPECT_EQ(PhotoCut(), 10);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  EXPECT_EQ(params_.spacing, 0.1);
  EXPECT_EQ(params_.lightness, 50);
  EXPECT_EQ(ObjectsIn().size(), 2u);
  // 8 periods of 10 rows of 100 pixels, 30 pixels of bar in the gaps, and the last band's
  // 2 rows of 98 pixels with 6 of bar.
  EXPECT_NEAR(InkArea(), (8000 + 30 + 196 + 6) / 1e4, 0.004);
  for (int period = 0; period < 8; ++period) {
    EXPECT_FALSE(Inked(PixelCentre({0, 1}, 50, 12 * period))) << period;      // the gap
    EXPECT_TRUE(Inked(PixelCentre({0, 1}, 50, 12 * period + 2))) << period;   // an edge
    EXPECT_TRUE(Inked(PixelCentre({0, 1}, 50, 12 * period + 11))) << period;  // the other
  }
  EXPECT_TRUE(Inked(PixelCentre({0, 1}, 99, 12)));  // the bar crosses the gap
  EXPECT_TRUE(Inked(PixelCentre({0, 1}, 50, 98)));  // the last band's edge
  // One undo step takes the image's stripes back.
  ASSERT_TRUE(host::Undo());
  EXPECT_TRUE(ObjectsIn().empty());
}

TEST_F(PhotoCutTest, TheStripesFollowThePictureUprightAndEitherWay) {
  // Dark at the top, light at the bottom: the top stripes keep only their cores, the bottom
  // ones are full. Vertical stripes do the same from left to right.
  const auto dark_top = [](int, int y) { return static_cast<std::uint8_t>(y < 48 ? 0 : 255); };
  AddGreyImage(100, 96, {0, 1}, dark_top);
  Queue({-1, -1}, {2, 2}, "0.1");
  ASSERT_EQ(PhotoCut(), 10);
  for (int x : {10, 30, 60}) {
    EXPECT_FALSE(Inked(PixelCentre({0, 1}, x, 3))) << x;  // a dark edge
    EXPECT_TRUE(Inked(PixelCentre({0, 1}, x, 6))) << x;   // its core
    EXPECT_TRUE(Inked(PixelCentre({0, 1}, x, 87))) << x;  // a light edge
    EXPECT_TRUE(Inked(PixelCentre({0, 1}, x, 93))) << x;  // the other light edge
  }

  host::ResetHost();
  host::BindHostRecords(kelvra::Bound(), host::FontTableBinding::kNone);
  const auto dark_left = [](int x, int) { return static_cast<std::uint8_t>(x < 48 ? 0 : 255); };
  AddGreyImage(96, 100, {0, 1}, dark_left);
  params_.direction = 1;
  Queue({-1, -1}, {2, 2}, "0.1");
  ASSERT_EQ(PhotoCut(), 10);
  for (int y : {10, 30, 60}) {
    EXPECT_FALSE(Inked(PixelCentre({0, 1}, 3, y))) << y;
    EXPECT_TRUE(Inked(PixelCentre({0, 1}, 6, y))) << y;
    EXPECT_TRUE(Inked(PixelCentre({0, 1}, 87, y))) << y;
    EXPECT_TRUE(Inked(PixelCentre({0, 1}, 93, y))) << y;
  }
}

TEST_F(PhotoCutTest, InvertedStripesAreWhiteOnBlack) {
  // Inverted on white the edges are full and white: only the gaps and the bar are ink.
  AddWhiteImage({0, 1});
  params_.invert = 1;
  Queue({0, 0}, {1, 1}, "0.1");
  ASSERT_EQ(PhotoCut(), 10);
  EXPECT_TRUE(Inked(PixelCentre({0, 1}, 50, 12)));
  EXPECT_FALSE(Inked(PixelCentre({0, 1}, 50, 14)));
  EXPECT_FALSE(Inked(PixelCentre({0, 1}, 50, 17)));
  EXPECT_TRUE(Inked(PixelCentre({0, 1}, 99, 17)));
}

TEST_F(PhotoCutTest, LongPeriodsAndBoxesNarrowerThanTheBarAreCut) {
  // At 10 pixels to the inch a spacing of 1.2 is a period of 14 pixels, longer than one inch:
  // the bands are one period each.
  host::RasterImageRecord& coarse = AddWhiteImage({0, 10});
  coarse.resolution = 10;
  Queue({0, 0}, {10, 10}, "1.2");
  EXPECT_EQ(PhotoCut(), 10);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  // 7 bands of 14 rows; the 2 rows left end in the gap and hold only 2 pixels of bar, which the
  // fit drops as it drops any speck of that size.
  EXPECT_EQ(ObjectsIn().size(), 7u);
  ASSERT_TRUE(host::Undo());
  // A box one pixel wide under a bar of two columns: the bar stays in the band.
  host::ResetHost();
  host::BindHostRecords(kelvra::Bound(), host::FontTableBinding::kNone);
  AddWhiteImage({0, 1});
  Queue({0.5, 0}, {0.515, 1}, "0.1");
  EXPECT_EQ(PhotoCut(), 10);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  EXPECT_FALSE(ObjectsIn().empty());
  for (host::Handle object : ObjectsIn()) {
    const host::Box2D box = BoxOf(object);
    EXPECT_GE(box.min.x, 0.5 - 0.006);
    EXPECT_LE(box.max.x, 0.51 + 0.006);
  }
}

TEST_F(PhotoCutTest, RefusalsLeaveTheDrawingAsItWas) {
  struct Case {
    std::string name;
    std::string spacing;
    int result;
    std::vector<int> status_messages;
  };
  const std::vector<Case> cases = {
      {"spacing not below the box", "1.0", -4, {6}},
      {"a period with nothing to draw", "0.01", -4, {6}},
  };
  AddWhiteImage({0, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Queue({0, 0}, {1, 1}, c.spacing);
    EXPECT_EQ(PhotoCut(), c.result);
    EXPECT_EQ(status_.status, host::StatusWord::kNothingDone);
    EXPECT_EQ(Shown(host::MessageTable::kStatus), c.status_messages);
    EXPECT_TRUE(ObjectsIn().empty());
  }
  // The same corner twice: nothing, no dialog.
  QueueBox({0.5, 0.5}, {0.5, 0.5});
  EXPECT_EQ(PhotoCut(), 10);
  EXPECT_EQ(status_.status, host::StatusWord::kPoint);
  // A spacing of 0 shows message 41 and the dialog again; cancelled, nothing is done.
  QueueBox({0, 0}, {1, 1});
  Set(id::kSpacing, "0");
  Answer(host::UserInput::Reply::kOk);
  Answer(host::UserInput::Reply::kCancel);
  EXPECT_EQ(PhotoCut(), 10);
  EXPECT_EQ(Shown(host::MessageTable::kMessage), std::vector<int>{41});
  EXPECT_TRUE(Shown(host::MessageTable::kStatus).empty());
  EXPECT_TRUE(ObjectsIn().empty());
  // The spacing offered for a box of 100 pixels is 6 pixels.
  EXPECT_NEAR(params_.spacing, 0.06, 1e-15);
}

TEST_F(PhotoCutTest, WithoutAnImageNothingIsAskedOrShown) {
  EXPECT_EQ(PhotoCut(), 10);
  EXPECT_EQ(status_.status, host::StatusWord::kNothingDone);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(PhotoCutTest, ImagesTheBoxMissesAreSkippedAndEachImageIsOneUndoStep) {
  // The first image lies far from the box; the two under it are cut, each in its own change.
  AddWhiteImage({10, 11});
  AddWhiteImage({0, 1});
  AddWhiteImage({0, 1});
  Queue({0, 0}, {1, 1}, "0.1");
  EXPECT_EQ(PhotoCut(), 10);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  EXPECT_EQ(ObjectsIn().size(), 4u);
  ASSERT_TRUE(host::Undo());
  EXPECT_EQ(ObjectsIn().size(), 2u);
  ASSERT_TRUE(host::Undo());
  EXPECT_TRUE(ObjectsIn().empty());
  // A box that misses every image fails with message 14.
  Queue({5, 5}, {6, 6}, "0.1");
  EXPECT_EQ(PhotoCut(), -1);
  EXPECT_EQ(status_.status, host::StatusWord::kNothingDone);
  EXPECT_EQ(Shown(host::MessageTable::kStatus), std::vector<int>{14});
  EXPECT_TRUE(ObjectsIn().empty());
}

TEST_F(PhotoCutTest, TheDialogKeepsTheResultInProportionAndClampsTheDarkness) {
  AddWhiteImage({0, 1});
  // A box of 1 by 0.5: typing a result height of 0.25 makes the width 0.5.
  QueueBox({0, 0.5}, {1, 1});
  Set(id::kResultHeight, "0.25");
  Set(id::kDarkness, "150");
  PressControl(id::kVertical);
  Answer(host::UserInput::Reply::kCancel);
  EXPECT_EQ(PhotoCut(), 10);
  EXPECT_EQ(params_.result_scale, 1.0);  // cancelled: the record keeps its values
  EXPECT_EQ(params_.lightness, 50);

  QueueBox({0, 0.5}, {1, 1});
  Set(id::kSpacing, "0.2");
  Set(id::kResultHeight, "0.25");
  Set(id::kDarkness, "150");
  PressControl(id::kVertical);
  PressControl(id::kInvert);
  Answer(host::UserInput::Reply::kOk);
  EXPECT_EQ(PhotoCut(), 10);
  EXPECT_EQ(params_.result_scale, 0.5);
  EXPECT_EQ(params_.lightness, 0);
  EXPECT_EQ(params_.direction, 1);
  EXPECT_EQ(params_.invert, 1);
  // And typing the width sets the height; a result width of 0 is refused with message 41.
  QueueBox({0, 0.5}, {1, 1});
  Set(id::kResultWidth, "0");
  Answer(host::UserInput::Reply::kOk);
  Answer(host::UserInput::Reply::kCancel);
  EXPECT_EQ(PhotoCut(), 10);
  EXPECT_EQ(Shown(host::MessageTable::kMessage), std::vector<int>{41});
}

}  // namespace
}  // namespace sarvello::test
