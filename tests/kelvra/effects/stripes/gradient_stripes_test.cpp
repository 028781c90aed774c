// Gradient stripes: the two gap layouts, and the command's cuts, including the mirrored and
// inverted ones.
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "host/params/stripes.h"
#include "kelvra/effects/stripes/gradient_layout.h"
#include "kelvra/effects/stripes/gradient_stripes.h"
#include "kelvra/exports.h"
#include "tests/kelvra/effects/stripes/stripe_fixture.h"
#include "tests/support/measure.h"
#include "tests/support/shapes.h"

namespace kelvra {
namespace {

using host::Handle;
using host::StatusWord;
using sarvello::test::AbsoluteArea;
using sarvello::test::DrawRectangle;

// Checks gradient stripes at two levels. The layout tests hand plain boxes to GradientGaps and
// CuttingGaps and compare the spans or refusal codes that come back. The command tests draw a
// rectangle, select it, fill the parameter record and run the exported command, then read the
// layer, the status, the messages and the values written back into the record. Rounds of a loop
// share one record and one drawing, so a round sets the fields it varies and deletes what it
// wrote.
constexpr std::int16_t kFixedGap = 1;
constexpr std::int16_t kPlain = 2;

// In the proportional mode a stripe and its gap share one pitch. At ratio 0.2 the stripes take
// 0.8, 0.5 and 0.2 of it, so 2.2 = 2 pitches + 0.2 and the pitch is 1. With a fixed gap of 0.1 the
// stripes share 2.0; at ratio 0.5 the last is half the first, giving 8/9, 6/9 and 4/9. Mirrored
// fixed gaps are listed from the top down.
TEST(GradientGaps, LaysOutBothModes) {
  struct Case {
    const char* name;
    std::int16_t mode;
    double ratio;
    std::int16_t direction;
    double gap;
    std::vector<std::pair<double, double>> gaps;  // y spans, in the order laid out
  };
  const Case cases[] = {
      {"proportional", 0, 0.2, kPlain, 0.0, {{0.8, 1.0}, {1.5, 2.0}}},
      {"proportional, even", 0, 0.5, kPlain, 0.0, {{0.44, 0.88}, {1.32, 1.76}}},
      {"proportional, mirrored", 0, 0.8, kMirroredDirection, 0.0, {{0.8, 1.0}, {1.5, 2.0}}},
      {"fixed gap", kFixedGap, 0.5, kPlain, 0.1, {{8.0 / 9, 8.0 / 9 + 0.1}, {14.9 / 9, 15.8 / 9}}},
      {"fixed gap, mirrored",
       kFixedGap,
       0.5,
       kMirroredDirection,
       0.1,
       {{2.2 - 8.0 / 9 - 0.1, 2.2 - 8.0 / 9}, {4.0 / 9, 4.9 / 9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<std::vector<GapBox>> gaps =
        GradientGaps(c.mode, c.ratio, c.direction, c.gap, 3, Band{0, 0, 1, 2.2});
    // These two must stop the test: the loop below dereferences the result and indexes both lists
    // by one counter.
    ASSERT_TRUE(gaps);
    ASSERT_EQ(gaps->size(), c.gaps.size());
    for (std::size_t i = 0; i < gaps->size(); ++i) {
      EXPECT_NEAR((*gaps)[i].lower.y, c.gaps[i].first, 1e-12);
      EXPECT_NEAR((*gaps)[i].upper.y, c.gaps[i].second, 1e-12);
      EXPECT_EQ((*gaps)[i].lower.x, 0.0);
      EXPECT_EQ((*gaps)[i].upper.x, 1.0);
    }
  }
}

TEST(GradientGaps, RefusesLayoutsThatDoNotFit) {
  const Band band{0, 0, 1, 2.2};
  // Fewer than two stripes have no gap between them, which counts as success with an empty list
  // and not as a bad argument.
  EXPECT_TRUE(GradientGaps(0, 0.2, kPlain, 0.0, 1, band)->empty());
  EXPECT_TRUE(GradientGaps(0, 0.2, kPlain, 0.0, -4, band)->empty());
  // Four gaps of 0.6 leave the stripes less than nothing.
  EXPECT_EQ(GradientGaps(kFixedGap, 0.5, kPlain, 0.6, 5, band).code(), Code::kBadArgument);
  // A last stripe of -1.0 times the first makes the three widths sum to zero, so no width could
  // fill the 2.0 left beside the gaps.
  EXPECT_EQ(GradientGaps(kFixedGap, -1.0, kPlain, 0.1, 3, band).code(), Code::kBadArgument);
  EXPECT_EQ(GradientGaps(0, -0.5, kPlain, 0.0, 3, band).code(), Code::kBadArgument);

  const Box2D box{{0, 0}, {1, 2.2}};
  // The count comes first here and the gap stands before the ratio, unlike in the arguments of
  // GradientGaps. Insets of 1.5 and 1.0 need 2.5 of a box 2.2 high.
  GradientBandParams inset{3, 1.5, 1.0, 0, kPlain, 0.0, 0.2};
  EXPECT_EQ(CuttingGaps(box, inset).code(), Code::kBadArgument);  // the insets cross
  GradientBandParams narrow{3, 0.0, 0.0, kFixedGap, kPlain, -3.0, 0.5};
  EXPECT_EQ(CuttingGaps(box, narrow).code(), Code::kBadArgument);  // |gap| above the band
}

class GradientStripeTest : public StripeTest {
 protected:
  int Stripe() { return Run(STP_GradientStripe, params_); }
  // A fresh fixture is built for each test, so changes last through the rounds of one test but
  // never reach the next.
  host::GradientStripeParams params_ = [] {
    host::GradientStripeParams p;
    p.nStripes = 3;
    p.gradientDirection = kPlain;
    return p;
  }();
};

TEST_F(GradientStripeTest, CutsTheBandIntoNarrowingStripes) {
  struct Case {
    const char* name;
    std::int16_t mode;
    double ratio;
    double gap;
    std::int16_t direction;
    std::int16_t invert;
    std::int16_t n;
    double area;
  };
  // The areas follow from a shape 1 wide and 2.2 high: proportional gaps take 0.2 and 0.5 and
  // leave 1.5, while two fixed gaps of 0.1 leave 2.0, or 0.2 when the gaps are what is kept. A
  // single stripe has no gaps, and inverting it still leaves the whole 2.2.
  const Case cases[] = {
      {"proportional", 0, 0.2, 0.0, kPlain, 0, 3, 1.5},
      {"fixed gap", kFixedGap, 0.5, 0.1, kPlain, 0, 3, 2.0},
      {"fixed gap, gaps kept", kFixedGap, 0.5, 0.1, kPlain, 1, 3, 0.2},
      // The gaps of the mirrored layout come from the top; the stripes between them still cut.
      {"mirrored, gaps kept", kFixedGap, 0.5, 0.1, kMirroredDirection, 1, 3, 0.2},
      {"mirrored, four gaps kept", kFixedGap, 0.5, 0.1, kMirroredDirection, 1, 5, 0.4},
      {"one stripe, inverted", 0, 0.2, 0.0, kPlain, 1, 1, 2.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Handle source = DrawRectangle({0, 0}, {1, 2.2});
    Select({source});
    params_.gradientMode = c.mode;
    params_.gapPercent = c.ratio;
    params_.gapSize = c.gap;
    params_.gradientDirection = c.direction;
    params_.invertFlag = c.invert;
    params_.nStripes = c.n;
    ASSERT_EQ(Stripe(), 1);
    EXPECT_EQ(status_.status, StatusWord::kDone);
    EXPECT_TRUE(host::GetEntityRecord(source).dead);
    const std::vector<Handle> written = ObjectsIn(CurrentLayer());
    ASSERT_EQ(written.size(), 1u);
    EXPECT_NEAR(AbsoluteArea(written[0]), c.area, 1e-9);
    // The source is already dead, so removing the result empties the layer for the next round's
    // count of one.
    RunCommand([&] { return host::DeleteEntity(written[0]); });
  }
}

TEST_F(GradientStripeTest, DirectionsUpAndDownSetTheAngle) {
  const std::pair<std::int16_t, double> cases[] = {
      {0, kGradientUpAngle}, {1, -kGradientUpAngle}, {kPlain, 0.25}};
  for (const auto& [direction, angle] : cases) {
    SCOPED_TRACE(direction);
    const Handle source = DrawRectangle({0, 0}, {2.2, 1});
    Select({source});
    params_.gradientDirection = direction;
    // Set anew in each round because the command overwrites it: directions 0 and 1 replace it with
    // a fixed angle, and only the plain direction leaves the caller's 0.25 alone.
    params_.angle = 0.25;
    params_.gapPercent = 0.2;
    ASSERT_EQ(Stripe(), 1);
    EXPECT_EQ(params_.angle, angle);
    const std::vector<Handle> written = ObjectsIn(CurrentLayer());
    ASSERT_EQ(written.size(), 1u);
    RunCommand([&] { return host::DeleteEntity(written[0]); });
  }
}

TEST_F(GradientStripeTest, ABandNarrowerThanTheGapKeepsTheSource) {
  const Handle source = DrawRectangle({0, 0}, {1, 2.2});
  Select({source});
  params_.gradientMode = kFixedGap;
  params_.gapSize = 2.0;
  // An offset of 0.5 leaves 1.7 of the height of 2.2, less than one gap of 2.0.
  params_.firstOffset = 0.5;
  EXPECT_EQ(Stripe(), 0);
  EXPECT_EQ(status_.status, StatusWord::kNothingDone);
  EXPECT_FALSE(host::GetEntityRecord(source).dead);
  EXPECT_EQ(ObjectsIn(CurrentLayer()), std::vector<Handle>{source});
  EXPECT_EQ(MessagesShown(), std::vector<int>{6});
}

TEST_F(GradientStripeTest, TheRotatedExtentIsTheSelectionsBoxInTheStripesFrame) {
  double cx = 0.0;
  double cy = 0.0;
  host::Point2D min;
  host::Point2D max;
  EXPECT_EQ(Getlinkrotatedextend(&cx, &cy, 0.0, &min, &max), 0);  // nothing selected

  Select({DrawRectangle({1, 0}, {3, 1})});
  // Turned a quarter, the box stands upright; its centre turned back is the drawing's.
  for (const double angle : {0.0, std::numbers::pi / 2}) {
    SCOPED_TRACE(angle);
    // The return value tells success (10) from an empty selection (0).
    ASSERT_EQ(Getlinkrotatedextend(&cx, &cy, angle, &min, &max), 10);
    const bool upright = angle != 0.0;
    EXPECT_NEAR(max.x - min.x, upright ? 1.0 : 2.0, 1e-9);
    EXPECT_NEAR(max.y - min.y, upright ? 2.0 : 1.0, 1e-9);
    EXPECT_NEAR(cx, 2.0, 1e-9);
    EXPECT_NEAR(cy, 0.5, 1e-9);
  }
}

}  // namespace
}  // namespace kelvra
